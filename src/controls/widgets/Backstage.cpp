/*
 * Builds a backstage view that covers its parent widget. A coloured column on the left holds a
 * back arrow, tab buttons and command buttons; on the right, a large title sits over a stacked
 * widget with one BackstageTab page per tab. setCurrentTab lets listeners veto a switch through
 * tabChanging, and syncButtons keeps each tab button's check state matching m_current.
 * showBackstage follows the parent's resizes through an event filter and remembers the focused
 * widget, so hideBackstage can give focus back. BackstageGallery is a scrolling list of group
 * captions and mutually exclusive checkable items, all coloured from the nearest Backstage's
 * accent.
 */
#include "controls/widgets/Backstage.h"

#include "Painting.h"

#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>

namespace {

using Painting::isDark;
using Painting::luma;
using Painting::mix;

// Mnemonic ampersands are dropped. "&&" is parked as \x01 so it survives the removal of lone '&',
// then it comes back as one '&': "Save && &Close" becomes "Save & Close".
QString plainText(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

QColor accentOf(const QWidget *widget)
{
    // The nearest Backstage ancestor supplies its accent, which is its own colour, else the skin
    // colour, else its Highlight. Without such an ancestor, the widget's own Highlight is used.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (const auto *backstage = qobject_cast<const Backstage *>(w))
            return backstage->accentColor();
    }
    return widget->palette().color(QPalette::Highlight);
}

// An entry of the coloured column: a tab (checked while current) or a command.
class ColumnButton : public QAbstractButton
{
public:
    explicit ColumnButton(const QString &text, QWidget *parent) : QAbstractButton(parent)
    {
        setText(text);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics fm(font());
        // The extra 48 pixels cover the 24-pixel left inset used in paintEvent plus room on the
        // right; the extra 20 give vertical padding.
        return {fm.horizontalAdvance(plainText(text())) + 48, fm.height() + 20};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QColor accent = accentOf(this);
        // One darkness test picks both the ink, white on a dark accent and black on a light one,
        // and whether the checked and hovered fills darken or lighten the accent.
        const bool dark = isDark(accent);
        if (isChecked())
            p.fillRect(rect(), dark ? accent.darker(125) : accent.darker(112));
        else if (underMouse() && isEnabled())
            p.fillRect(rect(), dark ? accent.lighter(118) : accent.lighter(106));
        QColor text = dark ? QColor(Qt::white) : QColor(Qt::black);
        // A disabled entry draws its text at half opacity.
        if (!isEnabled())
            text.setAlphaF(0.5);
        p.setPen(text);
        p.drawText(rect().adjusted(24, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, plainText(this->text()));
    }
};

// The round "back" arrow at the top of the column.
class BackButton : public QAbstractButton
{
public:
    explicit BackButton(QWidget *parent) : QAbstractButton(parent)
    {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
        // The fixed 36 by 36 size matches sizeHint and the circle geometry below.
        setFixedSize(36, 36);
        setCursor(Qt::PointingHandCursor);
    }

    QSize sizeHint() const override { return {36, 36}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor accent = accentOf(this);
        const QColor ink = isDark(accent) ? QColor(Qt::white) : QColor(Qt::black);
        // Insetting 4.5 on each side leaves a circle 27 pixels across, drawn with the same darker
        // or lighter fill rules as ColumnButton while pressed or hovered.
        const QRectF circle = QRectF(rect()).adjusted(4.5, 4.5, -4.5, -4.5);
        if (isDown())
            p.setBrush(isDark(accent) ? accent.darker(125) : accent.darker(112));
        else if (underMouse())
            p.setBrush(isDark(accent) ? accent.lighter(118) : accent.lighter(106));
        else
            p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 1.6));
        p.drawEllipse(circle);
        const QPointF c = circle.center();
        // The path is a 12-pixel shaft through the centre, plus a head whose two strokes meet at
        // its left end, 5 pixels above and below.
        QPainterPath arrow;
        arrow.moveTo(c.x() + 6, c.y());
        arrow.lineTo(c.x() - 6, c.y());
        arrow.moveTo(c.x() - 1, c.y() - 5);
        arrow.lineTo(c.x() - 6, c.y());
        arrow.lineTo(c.x() - 1, c.y() + 5);
        // The brush is cleared so the open arrow path is not filled with the circle's hover
        // colour.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(arrow);
    }
};

// A group caption in a backstage gallery: the text over a thin rule.
class GalleryCaption : public QWidget
{
public:
    GalleryCaption(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
    {
        QFont f = font();
        f.setBold(true);
        setFont(f);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics fm(font());
        // The extra 14 pixels of height hold the 6-pixel top offset of the text and the rule drawn
        // 3 pixels above the bottom.
        return {fm.horizontalAdvance(m_text) + 8, fm.height() + 14};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QFontMetrics fm(font());
        const QColor text = palette().color(QPalette::WindowText);
        p.setPen(text);
        p.drawText(QRect(2, 6, width() - 4, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
        p.setPen(mix(palette().color(QPalette::Window), text, 0.25));
        p.drawLine(2, height() - 3, width() - 3, height() - 3);
    }

private:
    QString m_text;
};

// One large choice: a caption over a description line, an optional icon on the left.
class GalleryItem : public QAbstractButton
{
public:
    GalleryItem(const QString &caption, const QString &description, QWidget *parent)
        : QAbstractButton(parent), m_description(description)
    {
        setText(caption);
        setCheckable(true);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::TabFocus);
        setIconSize(QSize(32, 32));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setToolTip(description);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics caption(captionFont());
        const QFontMetrics description(font());
        const int textWidth =
            qMax(caption.horizontalAdvance(text()), description.horizontalAdvance(m_description));
        // The icon's width and a 12-pixel gap count only when an icon is set, matching the x
        // advance in paintEvent.
        const int iconWidth = icon().isNull() ? 0 : iconSize().width() + 12;
        // Height is the larger of the two text lines plus 22 and the icon plus 16: a 32-pixel icon
        // forces at least 48.
        return {textWidth + iconWidth + 28,
                qMax(caption.height() + description.height() + 22, iconSize().height() + 16)};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPalette &pal = palette();
        const QColor base = pal.color(QPalette::Base);
        const QColor highlight = pal.color(QPalette::Highlight);
        const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        Painting::paintChoiceBackground(p, *this, frame, 2);
        // The dotted focus ring is drawn only on an unchecked item.
        if (hasFocus() && !isChecked()) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(mix(base, highlight, 0.6), 1, Qt::DotLine));
            p.drawRoundedRect(frame.adjusted(1, 1, -1, -1), 2, 2);
        }
        int x = 12;
        if (!icon().isNull()) {
            const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
            icon().paint(
                &p, QRect(x, (height() - iconSize().height()) / 2, iconSize().width(), iconSize().height()),
                Qt::AlignCenter, mode);
            x += iconSize().width() + 12;
        }
        const QFont captionFont = this->captionFont();
        const QFontMetrics caption(captionFont);
        const QFontMetrics description(font());
        // The caption, a 2-pixel gap and the description are centred as one block vertically.
        const int top = (height() - caption.height() - description.height() - 2) / 2;
        const QColor text =
            pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
        p.setFont(captionFont);
        p.setPen(text);
        p.drawText(QRect(x, top, width() - x - 8, caption.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   caption.elidedText(plainText(this->text()), Qt::ElideRight, width() - x - 8));
        p.setFont(font());
        p.setPen(mix(text, pal.color(QPalette::Window), 0.4));
        p.drawText(QRect(x, top + caption.height() + 2, width() - x - 8, description.height()),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   description.elidedText(m_description, Qt::ElideRight, width() - x - 8));
    }

private:
    QFont captionFont() const
    {
        QFont f = font();
        // The caption font is 15% larger than the widget font, and sizeHint measures it the same
        // way.
        f.setPointSizeF(f.pointSizeF() * 1.15);
        return f;
    }

    QString m_description;
};

} // namespace

// ---- BackstageTab ------------------------------------------------------------------------

BackstageTab::BackstageTab(const QString &caption, QWidget *parent) : QWidget(parent), m_caption(caption)
{
}

// ---- Backstage ---------------------------------------------------------------------------

Backstage::Backstage(QWidget *parent) : QWidget(parent)
{
    // Strong focus lets Escape reach keyPressEvent after showBackstage focuses the widget.
    setFocusPolicy(Qt::StrongFocus);
    // The background is not filled automatically, because paintEvent paints it, column colour
    // included.
    setAutoFillBackground(false);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_column = new QWidget(this);
    m_column->setObjectName(QStringLiteral("backstageColumn"));
    m_columnLayout = new QVBoxLayout(m_column);
    m_columnLayout->setContentsMargins(0, 12, 0, 12);
    m_columnLayout->setSpacing(0);
    m_backButton = new BackButton(m_column);
    m_backButton->setObjectName(QStringLiteral("backstageBack"));
    m_backButton->setToolTip(tr("Geri"));
    connect(m_backButton, &QAbstractButton::clicked, this, &Backstage::hideBackstage);
    auto *backRow = new QHBoxLayout();
    backRow->setContentsMargins(14, 0, 0, 14);
    backRow->addWidget(m_backButton);
    backRow->addStretch(1);
    // The back row is item 0 of the column layout and the stretch is item 1; addTab's insertion
    // index depends on this order.
    m_columnLayout->addLayout(backRow);
    m_columnLayout->addStretch(1);
    layout->addWidget(m_column);

    auto *right = new QVBoxLayout();
    right->setContentsMargins(36, 18, 36, 24);
    right->setSpacing(16);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("backstageTitle"));
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 2.0);
    m_title->setFont(titleFont);
    right->addWidget(m_title);
    m_pages = new QStackedWidget(this);
    right->addWidget(m_pages, 1);
    layout->addLayout(right, 1);

    // The backstage starts hidden and appears only through showBackstage.
    updateColumnWidth();
    hide();
}

BackstageTab *Backstage::addTab(const QString &objectName, const QString &caption)
{
    auto *tab = new BackstageTab(caption, m_pages);
    tab->setObjectName(objectName);
    m_pages->addWidget(tab);
    auto *button = new ColumnButton(caption, m_column);
    button->setObjectName(objectName + QStringLiteral("Button"));
    button->setCheckable(true);
    connect(button, &QAbstractButton::clicked, this, [this, tab] { setCurrentTab(tab); });
    // Tabs come before the stretch and the commands below it.
    m_columnLayout->insertWidget(1 + int(m_tabs.size()), button);
    m_tabs.append(tab);
    m_tabButtons.append(button);
    // The first tab added becomes current directly, without emitting tabChanging or
    // currentTabChanged.
    if (!m_current) {
        m_current = tab;
        m_pages->setCurrentWidget(tab);
        m_title->setText(tab->caption());
    }
    syncButtons();
    updateColumnWidth();
    return tab;
}

QAbstractButton *Backstage::addCommand(QAction *action)
{
    auto *button = new ColumnButton(action->text(), m_column);
    button->setObjectName(action->objectName());
    button->setEnabled(action->isEnabled());
    // Text, enabled state and visibility follow the action on every change, but visibility is not
    // copied when the button is created.
    connect(action, &QAction::changed, button, [button, action] {
        button->setText(action->text());
        button->setEnabled(action->isEnabled());
        button->setVisible(action->isVisible());
    });
    // The backstage hides first, giving focus back, before the action runs.
    connect(button, &QAbstractButton::clicked, this, [this, action] {
        hideBackstage();
        action->trigger();
    });
    // Appended after the stretch, commands collect at the bottom of the column, below every tab.
    m_columnLayout->addWidget(button);
    updateColumnWidth();
    return button;
}

BackstageTab *Backstage::tabByName(const QString &objectName) const
{
    for (BackstageTab *tab : m_tabs) {
        if (tab->objectName() == objectName)
            return tab;
    }
    return nullptr;
}

QAbstractButton *Backstage::tabButton(BackstageTab *tab) const
{
    const qsizetype index = m_tabs.indexOf(tab);
    // Buttons are found by the tab's position, since m_tabs and m_tabButtons stay parallel lists.
    return index >= 0 ? m_tabButtons.at(index) : nullptr;
}

bool Backstage::setCurrentTab(BackstageTab *tab)
{
    if (!tab || !m_tabs.contains(tab))
        return false;
    // Clicking the current tab toggled its checkable button, so only the check states are
    // restored.
    if (tab == m_current) {
        syncButtons();
        return true;
    }
    bool allow = true;
    // A handler connected directly can clear *allow to veto the switch; the clicked button's
    // toggled state is then undone by syncButtons.
    Q_EMIT tabChanging(tab, &allow);
    if (!allow) {
        syncButtons();
        return false;
    }
    m_current = tab;
    m_pages->setCurrentWidget(tab);
    m_title->setText(tab->caption());
    syncButtons();
    Q_EMIT currentTabChanged(tab);
    return true;
}

void Backstage::syncButtons()
{
    for (qsizetype i = 0; i < m_tabs.size(); ++i)
        m_tabButtons.at(i)->setChecked(m_tabs.at(i) == m_current);
}

void Backstage::updateColumnWidth()
{
    // The column is at least 160 pixels wide and grows to the widest size hint among its buttons,
    // back button included.
    int width = 160;
    for (QAbstractButton *button : m_column->findChildren<QAbstractButton *>())
        width = qMax(width, button->sizeHint().width());
    m_column->setFixedWidth(width);
}

void Backstage::showBackstage()
{
    QWidget *host = parentWidget();
    // When the backstage has been reparented, the resize filter moves from the old host to the new
    // one.
    if (host != m_host) {
        if (m_host)
            m_host->removeEventFilter(this);
        m_host = host;
        if (host)
            host->installEventFilter(this);
    }
    // Showing an already visible backstage keeps the widget focused before the first show, unless
    // none is remembered.
    if (!isShown() || !m_focusBefore)
        m_focusBefore = (host ? host->window() : window())->focusWidget();
    // The backstage covers the whole host area, in the host's coordinates.
    if (host)
        setGeometry(host->rect());
    raise();
    show();
    setFocus(Qt::OtherFocusReason);
    Q_EMIT shown();
}

void Backstage::hideBackstage()
{
    if (!isShown())
        return;
    hide();
    if (m_focusBefore)
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    // The remembered widget is cleared, so the next show records a fresh one.
    m_focusBefore = nullptr;
    Q_EMIT hidden();
}

QColor Backstage::accentColor() const
{
    if (m_accent.isValid())
        return m_accent;
    // An explicit accent wins over the skin accent, which wins over the palette's Highlight.
    return m_skinAccent.isValid() ? m_skinAccent : palette().color(QPalette::Highlight);
}

void Backstage::setAccentColor(const QColor &color)
{
    m_accent = color;
    update();
    // The column is repainted as well, because its buttons read the accent while painting.
    m_column->update();
}

QColor Backstage::skinAccentColor() const
{
    return m_skinAccent.isValid() ? m_skinAccent : palette().color(QPalette::Highlight);
}

void Backstage::setSkinAccentColor(const QColor &color)
{
    m_skinAccent = color;
    update();
    m_column->update();
}

void Backstage::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        hideBackstage();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool Backstage::eventFilter(QObject *watched, QEvent *event)
{
    // Host resizes are followed only while the backstage is shown; showBackstage fits it again on
    // the next show.
    if (watched == m_host && event->type() == QEvent::Resize && isShown())
        setGeometry(m_host->rect());
    return QWidget::eventFilter(watched, event);
}

void Backstage::changeEvent(QEvent *event)
{
    // After a font change, the title is rebuilt at twice the new size and the column width is
    // recomputed, since button size hints depend on the font.
    if (event->type() == QEvent::FontChange) {
        QFont titleFont = font();
        titleFont.setPointSizeF(titleFont.pointSizeF() * 2.0);
        m_title->setFont(titleFont);
        updateColumnWidth();
    }
    QWidget::changeEvent(event);
}

void Backstage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette &pal = palette();
    p.fillRect(rect(), mix(pal.color(QPalette::Window), pal.color(QPalette::Base), 0.6));
    // The column area is filled with the accent behind the transparent column widget, and the rest
    // gets a blend of the Window and Base colours.
    p.fillRect(m_column->geometry(), accentColor());
}

// ---- BackstageGallery --------------------------------------------------------------------

BackstageGallery::BackstageGallery(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    m_content = new QWidget(scroll);
    m_layout = new QVBoxLayout(m_content);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
    // A trailing stretch keeps entries at the top; every insert goes at count() - 1, just before
    // it.
    m_layout->addStretch(1);
    scroll->setWidget(m_content);
    // The items sit on the backstage's own background, not on a box of their own.
    m_content->setAutoFillBackground(false);
    outer->addWidget(scroll);

    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::buttonClicked, this, &BackstageGallery::itemClicked);
}

void BackstageGallery::addGroup(const QString &caption)
{
    auto *label = new GalleryCaption(caption, m_content);
    // The 10-pixel spacing separates groups, so it is skipped when the layout holds only the
    // stretch.
    if (m_layout->count() > 1)
        m_layout->insertSpacing(m_layout->count() - 1, 10);
    m_layout->insertWidget(m_layout->count() - 1, label);
}

QAbstractButton *BackstageGallery::addItem(const QString &objectName, const QString &caption,
                                           const QString &description)
{
    auto *item = new GalleryItem(caption, description, m_content);
    item->setObjectName(objectName);
    m_group->addButton(item);
    m_layout->insertWidget(m_layout->count() - 1, item);
    return item;
}

QList<QAbstractButton *> BackstageGallery::items() const
{
    return m_group->buttons();
}

QAbstractButton *BackstageGallery::selectedItem() const
{
    return m_group->checkedButton();
}

void BackstageGallery::setSelectedItem(QAbstractButton *item)
{
    // Only an item of this gallery's group can be selected; anything else, null included, clears
    // the selection.
    if (item && m_group->buttons().contains(item)) {
        item->setChecked(true);
        return;
    }
    // An exclusive group will not let its last checked button go.
    if (QAbstractButton *checked = m_group->checkedButton()) {
        // Exclusivity is dropped for a moment, since unchecking is refused while it is on.
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
}
