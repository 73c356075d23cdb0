/*
 * Implements the ribbon and the private widgets it is built from: flat command buttons, the
 * accent-coloured application button, a tab bar that paints its own tabs, and group separators. A
 * Ribbon stacks one RibbonTab page per tab-bar entry, keeping both in the same order, and each tab
 * holds RibbonGroups of buttons and widgets. The child widgets take no colours of their own: at
 * paint time each walks up its parents to the Ribbon and reads its current colours, falling back
 * to the palette when none is found. The Ribbon places its quick-access bar, application button,
 * tab bar and page stack by hand from font metrics rather than through a layout.
 */
#include "controls/widgets/Ribbon.h"

#include "Painting.h"

#include "controls/widgets/Backstage.h"

#include <QAction>
#include <QActionEvent>
#include <QBoxLayout>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>

namespace {

// Large buttons reserve this much width and height for the icon, whatever its size.
constexpr int IconArea = 36;
// Narrowest a large button may be; largeLines also keeps text this narrow on one line.
constexpr int LargeMinimumWidth = 48;
// Fixed height of quick-access buttons and of the bar that holds them.
constexpr int QuickAccessHeight = 22;
// Width reserved for the drop-down triangle of a button with a menu.
constexpr int MenuArrowWidth = 9;

using Painting::isDark;
using Painting::luma;
using Painting::mix;

// Action texts carry mnemonics ("&Kaydet", "Ar&&Ge"); the ribbon paints them plain.
QString plainText(const QString &text)
{
    // Each '&' is dropped and the character after it kept as a plain character, so "&Kaydet" gives
    // "Kaydet" and "Ar&&Ge" gives "Ar&Ge"; a lone trailing '&' is dropped.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&') {
            if (i + 1 < text.size() && text.at(i + 1) == u'&')
                out += u'&';
            // Skips the '&' itself; if it was the last character, nothing follows to keep.
            ++i;
            if (i >= text.size())
                break;
            // The second '&' of a pair was already appended above, so it must not be added again.
            if (text.at(i) == u'&')
                continue;
        }
        out += text.at(i);
    }
    return out;
}

int smallRowHeight(const QFontMetrics &fm)
{
    // One small-button row: at least 22 px, more for taller fonts (font height 16 gives 23).
    return qMax(22, fm.height() + 7);
}

// Height of a group's item area, shared by large buttons, columns of three small buttons and
// Ribbon::panelHeight.
int contentHeight(const QFontMetrics &fm)
{
    // Icon band plus two text lines; line spacing 16 gives 2 + 36 + 32 + 4 = 74, against 3 * 23 +
    // 2 = 71 for the rows, so 74 wins.
    const int large = 2 + IconArea + 2 * fm.lineSpacing() + 4;
    return qMax(large, 3 * smallRowHeight(fm) + 2);
}

int tabRowHeight(const QFontMetrics &fm)
{
    // Height of the row holding the application button and the tabs.
    return fm.height() + 8;
}

// Finds the nearest Ribbon among the widget and its ancestors, or null when the widget is not
// inside one, so painters can fall back to palette colours.
const Ribbon *ribbonOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (const auto *ribbon = qobject_cast<const Ribbon *>(w))
            return ribbon;
    }
    return nullptr;
}

QColor fallbackHover(const QPalette &pal)
{
    // Hover fill used outside a ribbon and as the Ribbon's default; pressed uses a stronger
    // Highlight weight below.
    return mix(pal.color(QPalette::Base), pal.color(QPalette::Highlight), 0.22);
}

QColor fallbackPressed(const QPalette &pal)
{
    return mix(pal.color(QPalette::Base), pal.color(QPalette::Highlight), 0.45);
}

void drawMenuArrow(QPainter &p, const QPointF &center, const QColor &color)
{
    // A downward triangle 7 px wide and 3.5 px tall around the given centre.
    QPainterPath path;
    path.moveTo(center.x() - 3.5, center.y() - 1.5);
    path.lineTo(center.x() + 3.5, center.y() - 1.5);
    path.lineTo(center.x(), center.y() + 2.0);
    path.closeSubpath();
    p.fillPath(path, color);
}

// A ribbon command: painted flat, with the skin's hover and pressed colours, text wrapped
// onto two lines for large buttons.
class RibbonButton : public QToolButton
{
public:
    enum Kind
    {
        Large,
        Small,
        QuickAccess
    };

    // Large buttons expand vertically to fill the group's height; small and quick-access ones keep
    // their hinted size. The default action supplies text, icon, enabled and checked state.
    RibbonButton(Kind kind, QAction *action, QWidget *parent) : QToolButton(parent), m_kind(kind)
    {
        setAutoRaise(true);
        setFocusPolicy(Qt::NoFocus);
        setIconSize(kind == Large ? QSize(32, 32) : QSize(16, 16));
        setToolButtonStyle(kind == Large   ? Qt::ToolButtonTextUnderIcon
                           : kind == Small ? Qt::ToolButtonTextBesideIcon
                                           : Qt::ToolButtonIconOnly);
        setSizePolicy(QSizePolicy::Fixed, kind == Large ? QSizePolicy::Expanding : QSizePolicy::Fixed);
        setDefaultAction(action);
        setObjectName(action->objectName());
        followMenu();
    }

    QSize sizeHint() const override
    {
        const QFontMetrics fm(font());
        const bool menu = hasMenu();
        // Large: the widest wrapped line plus 10 px, at least LargeMinimumWidth, always the full
        // content height.
        if (m_kind == Large) {
            const QStringList lines = largeLines();
            int width = 0;
            for (const QString &line : lines)
                width = qMax(width, fm.horizontalAdvance(line));
            // With two lines the arrow follows the second line after a 3 px gap; with one line it
            // sits on a row of its own, so only its width counts.
            if (menu)
                width = qMax(width, (lines.size() > 1 ? fm.horizontalAdvance(lines.last()) + 3 : 0) +
                                        MenuArrowWidth);
            return {qMax(LargeMinimumWidth, width + 10), contentHeight(fm)};
        }
        // Small and quick-access buttons lay out as 6 px padding, icon, 5 px gap, text and 2 px,
        // then the arrow; e.g. a 16 px icon, 40 px text and a menu give 6 + 16 + 5 + 40 + 2 + 11 =
        // 80.
        const int height =
            m_kind == Small ? qMax(smallRowHeight(fm), iconSize().height() + 6) : QuickAccessHeight;
        int width = 6;
        if (!icon().isNull())
            width += iconSize().width();
        if (showsText()) {
            width += (icon().isNull() ? 0 : 5) + fm.horizontalAdvance(plainText(text())) + 2;
        }
        if (menu)
            width += MenuArrowWidth + 2;
        return {width, height};
    }

    // Keeping the minimum equal to the hint stops layouts from squeezing buttons and eliding their
    // text.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void actionEvent(QActionEvent *event) override
    {
        // The base class updates text, icon and state first; a changed action may have gained a
        // menu, and its text may change the width, hence the new geometry.
        QToolButton::actionEvent(event);
        if (event->type() == QEvent::ActionChanged)
            followMenu();
        updateGeometry();
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Ribbon *ribbon = ribbonOf(this);
        const QPalette &pal = palette();
        // A checked button paints as pressed; pressed and hovered together goes slightly darker.
        const bool down = isDown() || isChecked();
        const bool hot = isEnabled() && underMouse();
        if (down || hot) {
            QColor fill = down ? (ribbon ? ribbon->pressedColor() : fallbackPressed(pal))
                               : (ribbon ? ribbon->hoverColor() : fallbackHover(pal));
            if (down && hot)
                fill = fill.darker(104);
            // The outline is a lighter shade on dark fills and a darker shade on light ones, so it
            // shows on either.
            p.setPen(isDark(fill) ? fill.lighter(125) : fill.darker(118));
            p.setBrush(fill);
            p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);
        }

        const QColor textColor =
            pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
        const QIcon::Mode mode = !isEnabled() ? QIcon::Disabled : hot ? QIcon::Active : QIcon::Normal;
        const QIcon::State state = isChecked() ? QIcon::On : QIcon::Off;
        const QPixmap pixmap =
            icon().isNull() ? QPixmap() : icon().pixmap(iconSize(), devicePixelRatioF(), mode, state);
        const QSize pixmapSize = pixmap.isNull() ? QSize() : pixmap.deviceIndependentSize().toSize();
        const QFontMetrics fm(font());
        p.setPen(textColor);

        if (m_kind == Large) {
            // The icon is centred horizontally and within the 36 px band below a 2 px top margin,
            // whatever its actual size.
            if (!pixmap.isNull())
                p.drawPixmap((width() - pixmapSize.width()) / 2, 2 + (IconArea - pixmapSize.height()) / 2,
                             pixmap);
            const QStringList lines = largeLines();
            int y = 2 + IconArea;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                // Only a second line gets an inline arrow, so its width includes the arrow and the
                // whole line plus arrow is centred.
                const bool arrowHere = hasMenu() && i == 1;
                const int w = fm.horizontalAdvance(lines.at(i)) + (arrowHere ? MenuArrowWidth + 3 : 0);
                const int x = (width() - w) / 2;
                p.drawText(QRect(x, y, w, fm.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, lines.at(i));
                if (arrowHere)
                    drawMenuArrow(p, QPointF(x + w - MenuArrowWidth / 2.0, y + fm.lineSpacing() / 2.0 + 0.5),
                                  textColor);
                y += fm.lineSpacing();
            }
            // A one-line caption leaves the arrow centred on the row beneath it, the room sizeHint
            // left for it.
            if (hasMenu() && lines.size() == 1)
                drawMenuArrow(p, QPointF(width() / 2.0, y + fm.lineSpacing() / 2.0 + 0.5), textColor);
            return;
        }

        int x = 3;
        if (!pixmap.isNull()) {
            // An icon-only button without a menu centres its icon; otherwise the icon starts 3 px
            // from the left.
            const int left = showsText() || hasMenu() ? 3 : (width() - pixmapSize.width()) / 2;
            p.drawPixmap(left, (height() - pixmapSize.height()) / 2, pixmap);
            x = left + iconSize().width() + 5;
        }
        if (showsText()) {
            // Text stops before the arrow, if any, and is elided when the button is narrower than
            // its hint.
            const int right = hasMenu() ? width() - MenuArrowWidth - 2 : width() - 2;
            p.drawText(QRect(x, 0, right - x, height()), Qt::AlignLeft | Qt::AlignVCenter,
                       fm.elidedText(plainText(text()), Qt::ElideRight, right - x));
        }
        if (hasMenu())
            drawMenuArrow(p, QPointF(width() - 2 - MenuArrowWidth / 2.0, height() / 2.0 + 0.5), textColor);
    }

private:
    // A menu may be set on the button itself or come with its action.
    bool hasMenu() const { return menu() || (defaultAction() && defaultAction()->menu()); }
    // Quick-access buttons show text only when they have no icon to show instead.
    bool showsText() const { return m_kind == Small || icon().isNull(); }

    void followMenu()
    {
        // Opens the menu on press instead of needing a separate arrow click; the mode is never set
        // back if the menu later goes away.
        if (hasMenu())
            setPopupMode(QToolButton::InstantPopup);
    }

    // Two lines when that makes the button narrower than the single line would be.
    QStringList largeLines() const
    {
        // Mnemonics are removed and whitespace collapsed, so splitting on single spaces covers
        // every word break.
        const QString text = plainText(this->text()).simplified();
        const QFontMetrics fm(font());
        // Text without a space, or already no wider than the minimum width, stays on one line.
        if (!text.contains(u' ') || fm.horizontalAdvance(text) <= LargeMinimumWidth)
            return {text};
        qsizetype best = -1;
        int bestWidth = fm.horizontalAdvance(text);
        // Tries each space and keeps the split whose wider half is narrowest; e.g. with "Yeni
        // Belge Ekle" it compares "Yeni" | "Belge Ekle" with "Yeni Belge" | "Ekle". The strict
        // comparison keeps the earliest of equal splits.
        for (qsizetype i = text.indexOf(u' '); i >= 0; i = text.indexOf(u' ', i + 1)) {
            const int w = qMax(fm.horizontalAdvance(text.left(i)), fm.horizontalAdvance(text.mid(i + 1)));
            if (w < bestWidth) {
                bestWidth = w;
                best = i;
            }
        }
        // No split beat the single line, so it stays whole.
        if (best < 0)
            return {text};
        return {text.left(best), text.mid(best + 1)};
    }

    Kind m_kind;
};

// The "Dosya" button: the accent colour, like a tab of its own at the start of the row.
class ApplicationButton : public QToolButton
{
public:
    explicit ApplicationButton(QWidget *parent) : QToolButton(parent)
    {
        setAutoRaise(true);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics fm(font());
        // At least 56 px wide, with 15 px either side of the text; height matches the tab row.
        return {qMax(56, fm.horizontalAdvance(plainText(text())) + 30), tabRowHeight(fm)};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Ribbon *ribbon = ribbonOf(this);
        QColor fill = ribbon ? ribbon->accentColor() : palette().color(QPalette::Highlight);
        // Pressed darkens and hover lightens the accent, in that order of priority.
        if (isDown())
            fill = fill.darker(112);
        else if (underMouse())
            fill = fill.lighter(112);
        QPainterPath path;
        // Drops one pixel from the top and rounds the top corners by 2 px; the bottom is left
        // square so the button sits on the panel like a tab.
        const QRectF r = QRectF(rect()).adjusted(0, 1, 0, 0);
        path.moveTo(r.bottomLeft());
        path.lineTo(r.left(), r.top() + 2);
        path.quadTo(r.topLeft(), QPointF(r.left() + 2, r.top()));
        path.lineTo(r.right() - 2, r.top());
        path.quadTo(r.topRight(), QPointF(r.right(), r.top() + 2));
        path.lineTo(r.bottomRight());
        path.closeSubpath();
        QLinearGradient gradient(r.topLeft(), r.bottomLeft());
        gradient.setColorAt(0, fill.lighter(108));
        gradient.setColorAt(1, fill);
        p.fillPath(path, gradient);
        // Black or white text, whichever isDark says contrasts with the fill.
        p.setPen(isDark(fill) ? QColor(Qt::white) : QColor(Qt::black));
        p.drawText(rect().adjusted(0, 1, 0, 0), Qt::AlignCenter, plainText(text()));
    }
};

// Tabs drawn the Office way: the current one opens into the group panel below it.
class RibbonTabBar : public QTabBar
{
public:
    explicit RibbonTabBar(QWidget *parent) : QTabBar(parent)
    {
        // Document mode with no base line and no expanding: the Ribbon's own panel border and
        // paintEvent below draw everything.
        setDrawBase(false);
        setExpanding(false);
        setDocumentMode(true);
        setElideMode(Qt::ElideNone);
        // Mouse tracking is what makes mouseMoveEvent arrive without a button held, so hover can
        // be tracked.
        setMouseTracking(true);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    QSize tabSizeHint(int index) const override
    {
        const QFontMetrics fm(font());
        // One pixel more than the row: the current tab covers the panel's top border.
        return {fm.horizontalAdvance(plainText(tabText(index))) + 26, tabRowHeight(fm) + 1};
    }

    // Like the buttons, tabs are never squeezed below their full text width.
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        // Repaints only when the hovered index changes, not on every move.
        const int hovered = tabAt(event->position().toPoint());
        if (hovered != m_hovered) {
            m_hovered = hovered;
            update();
        }
        QTabBar::mouseMoveEvent(event);
    }

    void leaveEvent(QEvent *event) override
    {
        // -1 means no tab is hovered.
        m_hovered = -1;
        update();
        QTabBar::leaveEvent(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Ribbon *ribbon = ribbonOf(this);
        // Outside a ribbon there are no colours to read, so nothing is painted, not even the tab
        // texts.
        if (!ribbon)
            return;
        const QColor panel = ribbon->panelColor();
        const QColor border = ribbon->borderColor();
        const QColor area = ribbon->tabAreaColor();
        const QColor windowText = palette().color(QPalette::WindowText);
        const QColor accent = ribbon->accentColor();
        // The accent is used for the current tab's text only when its luma differs from the
        // panel's by more than 90; otherwise it could be hard to read, so window text is used.
        const QColor currentText = qAbs(luma(accent) - luma(panel)) > 90 ? accent : windowText;
        for (int i = 0; i < count(); ++i) {
            if (!isTabVisible(i))
                continue;
            // Half-pixel insets put the 1 px outline on pixel centres; the top inset leaves room
            // above the tab.
            const QRectF r = QRectF(tabRect(i)).adjusted(0.5, 1.5, -0.5, 0);
            const bool current = i == currentIndex();
            const bool hovered = i == m_hovered && isEnabled();
            if (current || hovered) {
                QPainterPath path;
                // The current tab's outline runs one pixel below its rectangle and is left open at
                // the bottom, so its panel fill covers the panel's top border and the tab merges
                // into the panel.
                path.moveTo(r.left(), r.bottom() + 1);
                path.lineTo(r.left(), r.top() + 2);
                path.quadTo(r.topLeft(), QPointF(r.left() + 2, r.top()));
                path.lineTo(r.right() - 2, r.top());
                path.quadTo(r.topRight(), QPointF(r.right(), r.top() + 2));
                path.lineTo(r.right(), r.bottom() + 1);
                if (current) {
                    p.fillPath(path, panel);
                    p.setPen(border);
                } else {
                    // Hover uses a lighter tab-area colour on dark skins and a blend toward the
                    // panel colour on light ones; the outline follows the same rule.
                    const QColor hover = isDark(area) ? area.lighter(125) : mix(area, panel, 0.6);
                    // The fill is closed so it covers the whole shape, while the outline path is
                    // rebuilt open.
                    QPainterPath fill = path;
                    fill.closeSubpath();
                    p.fillPath(fill, hover);
                    p.setPen(isDark(area) ? area.lighter(150) : mix(area, border, 0.6));
                    // A hovered tab stays above the panel's border line.
                    path = QPainterPath();
                    path.moveTo(r.left(), r.bottom() - 1);
                    path.lineTo(r.left(), r.top() + 2);
                    path.quadTo(r.topLeft(), QPointF(r.left() + 2, r.top()));
                    path.lineTo(r.right() - 2, r.top());
                    path.quadTo(r.topRight(), QPointF(r.right(), r.top() + 2));
                    path.lineTo(r.right(), r.bottom() - 1);
                }
                p.setBrush(Qt::NoBrush);
                p.drawPath(path);
            }
            p.setPen(current ? currentText : ribbon->tabTextColor());
            p.drawText(tabRect(i).adjusted(0, 1, 0, -1), Qt::AlignCenter, plainText(tabText(i)));
        }
    }

private:
    int m_hovered = -1;
};

// A thin line between items of a group.
class GroupSeparator : public QWidget
{
public:
    explicit GroupSeparator(QWidget *parent) : QWidget(parent)
    {
        // Fixed 7 px width with the line drawn at x = 3 and inset 3 px from top and bottom.
        setFixedWidth(7);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const Ribbon *ribbon = ribbonOf(this);
        p.setPen(ribbon ? ribbon->borderColor() : palette().color(QPalette::Mid));
        p.drawLine(3, 3, 3, height() - 4);
    }
};

} // namespace

// ---- RibbonGroup -------------------------------------------------------------------------

RibbonGroup::RibbonGroup(const QString &caption, QWidget *parent) : QWidget(parent), m_caption(caption)
{
    // The outer layout applies no size constraint, leaving RibbonGroup::sizeHint to decide the
    // group's size; the nested item layout holds the buttons and columns.
    auto *layout = new QHBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setSpacing(0);
    m_items = new QHBoxLayout();
    m_items->setSpacing(1);
    layout->addLayout(m_items);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // Reserves the bottom margin for the caption; repeated whenever the font changes.
    updateMargins();
}

void RibbonGroup::setCaption(const QString &caption)
{
    m_caption = caption;
    // The caption's width takes part in sizeHint, so the group may need to widen.
    updateGeometry();
    update();
}

QToolButton *RibbonGroup::addLargeButton(QAction *action)
{
    // Anything other than a small button closes the current column, so later small buttons start a
    // fresh column to its right.
    closeColumn();
    auto *button = new RibbonButton(RibbonButton::Large, action, this);
    m_items->addWidget(button);
    return button;
}

QToolButton *RibbonGroup::addSmallButton(QAction *action)
{
    // A column counts its trailing stretch, so more than 3 items means three buttons; a full or
    // closed column makes a new one.
    if (!m_column || m_column->count() > 3) {
        const QFontMetrics fm(font());
        m_column = new QVBoxLayout();
        // Spreads three rows over the content height; e.g. 74 - 3 * 23 = 5 gives 2 px of spacing,
        // and never below zero.
        m_column->setSpacing(qMax(0, (contentHeight(fm) - 3 * smallRowHeight(fm)) / 2));
        // The stretch stays last so buttons pack at the top of a column that is not yet full.
        m_column->addStretch(1);
        m_items->addLayout(m_column);
    }
    auto *button = new RibbonButton(RibbonButton::Small, action, this);
    // Inserted just before the stretch, keeping buttons in the order they were added.
    m_column->insertWidget(m_column->count() - 1, button);
    // Three buttons plus the stretch: the column is full and the next small button starts another.
    if (m_column->count() > 3)
        closeColumn();
    return button;
}

void RibbonGroup::addSeparator()
{
    closeColumn();
    m_items->addWidget(new GroupSeparator(this));
}

void RibbonGroup::addWidget(QWidget *widget)
{
    closeColumn();
    m_items->addWidget(widget);
}

int RibbonGroup::captionHeight() const
{
    // Height of the caption band under the items, one font height plus 3 px.
    return QFontMetrics(font()).height() + 3;
}

void RibbonGroup::updateMargins()
{
    layout()->setContentsMargins(3, 0, 4, captionHeight());
}

QSize RibbonGroup::sizeHint() const
{
    QSize size = QWidget::sizeHint();
    const QFontMetrics fm(font());
    // Never narrower than the caption plus 14 px; the height is fixed so every group matches the
    // panel.
    size.setWidth(qMax(size.width(), fm.horizontalAdvance(m_caption) + 14));
    size.setHeight(contentHeight(fm) + captionHeight());
    return size;
}

QSize RibbonGroup::minimumSizeHint() const
{
    return sizeHint();
}

void RibbonGroup::changeEvent(QEvent *event)
{
    // The caption band depends on the font, so the margin holding it is recomputed.
    if (event->type() == QEvent::FontChange)
        updateMargins();
    QWidget::changeEvent(event);
}

void RibbonGroup::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const Ribbon *ribbon = ribbonOf(this);
    const QColor border = ribbon ? ribbon->borderColor() : palette().color(QPalette::Mid);
    const QColor caption = ribbon ? ribbon->groupCaptionColor() : palette().color(QPalette::WindowText);
    // The line between groups fades out at both ends.
    QLinearGradient line(0, 2, 0, height() - 2);
    QColor clear = border;
    clear.setAlpha(0);
    line.setColorAt(0, clear);
    line.setColorAt(0.15, border);
    line.setColorAt(0.85, border);
    line.setColorAt(1, clear);
    p.fillRect(QRect(width() - 1, 2, 1, height() - 4), line);
    p.setPen(caption);
    // The caption fills the bottom band, excluding the separator column, and is elided when the
    // group is narrower than its text.
    p.drawText(QRect(0, height() - captionHeight(), width() - 1, captionHeight() - 1), Qt::AlignCenter,
               QFontMetrics(font()).elidedText(m_caption, Qt::ElideRight, width() - 6));
}

// ---- RibbonTab ---------------------------------------------------------------------------

RibbonTab::RibbonTab(const QString &caption, QWidget *parent) : QWidget(parent), m_caption(caption)
{
    m_layout = new QHBoxLayout(this);
    // These 2 px top and 1 px bottom margins are counted in Ribbon::panelHeight.
    m_layout->setContentsMargins(3, 2, 3, 1);
    m_layout->setSpacing(1);
    // Groups are inserted before this stretch, so they pack to the left in the order added.
    m_layout->addStretch(1);
}

RibbonGroup *RibbonTab::addGroup(const QString &objectName, const QString &caption)
{
    auto *group = new RibbonGroup(caption, this);
    group->setObjectName(objectName);
    // Goes before the trailing stretch so groups stay left-aligned in order.
    m_layout->insertWidget(m_layout->count() - 1, group);
    m_groups.append(group);
    return group;
}

RibbonGroup *RibbonTab::groupByName(const QString &objectName) const
{
    // Returns the first group with that object name, or null when none has it.
    for (RibbonGroup *group : m_groups) {
        if (group->objectName() == objectName)
            return group;
    }
    return nullptr;
}

// ---- Ribbon ------------------------------------------------------------------------------

Ribbon::Ribbon(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_quickAccessBar = new QWidget(this);
    m_quickAccessBar->setObjectName(QStringLiteral("quickAccessBar"));
    // The bar stays hidden until addQuickAccess adds its first action.
    m_quickAccessBar->setToolTip(tr("Hızlı Erişim Çubuğu"));
    m_quickAccessLayout = new QHBoxLayout(m_quickAccessBar);
    m_quickAccessLayout->setContentsMargins(0, 0, 0, 0);
    m_quickAccessLayout->setSpacing(1);
    m_quickAccessBar->hide();

    m_applicationButton = new ApplicationButton(this);
    m_applicationButton->setObjectName(QStringLiteral("applicationButton"));
    m_applicationButton->setText(tr("Dosya"));
    connect(m_applicationButton, &QToolButton::clicked, this, &Ribbon::openBackstage);

    m_tabBar = new RibbonTabBar(this);
    m_tabBar->setObjectName(QStringLiteral("ribbonTabBar"));
    connect(m_tabBar, &QTabBar::currentChanged, this, &Ribbon::onTabBarChanged);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("ribbonPages"));
}

Ribbon::~Ribbon() = default;

RibbonTab *Ribbon::addTab(const QString &objectName, const QString &caption)
{
    // The page is added to the stack, the list and the tab bar in the same order, so one index
    // means the same tab in all three; currentTab and onTabBarChanged rely on this.
    auto *tab = new RibbonTab(caption, m_pages);
    tab->setObjectName(objectName);
    m_pages->addWidget(tab);
    m_tabs.append(tab);
    m_tabBar->addTab(caption);
    // The tab bar's hint grows with each tab; children are placed again.
    layoutChildren();
    return tab;
}

RibbonTab *Ribbon::tabByName(const QString &objectName) const
{
    for (RibbonTab *tab : m_tabs) {
        if (tab->objectName() == objectName)
            return tab;
    }
    return nullptr;
}

RibbonTab *Ribbon::currentTab() const
{
    const int index = m_tabBar->currentIndex();
    // The tab bar reports -1 when it has no tabs, which gives null here.
    return index >= 0 && index < m_tabs.size() ? m_tabs.at(index) : nullptr;
}

void Ribbon::setCurrentTab(RibbonTab *tab)
{
    // A tab not added to this ribbon is ignored.
    const int index = m_tabs.indexOf(tab);
    if (index >= 0)
        m_tabBar->setCurrentIndex(index);
}

void Ribbon::setTabVisible(RibbonTab *tab, bool visible)
{
    const int index = m_tabs.indexOf(tab);
    // QTabBar itself moves the current index off a tab it hides.
    if (index >= 0)
        m_tabBar->setTabVisible(index, visible);
}

bool Ribbon::isTabVisible(RibbonTab *tab) const
{
    const int index = m_tabs.indexOf(tab);
    return index >= 0 && m_tabBar->isTabVisible(index);
}

void Ribbon::onTabBarChanged(int index)
{
    // Guards against -1 from the tab bar and any index without a page.
    if (index < 0 || index >= m_tabs.size())
        return;
    m_pages->setCurrentIndex(index);
    Q_EMIT currentTabChanged(m_tabs.at(index));
}

void Ribbon::addQuickAccess(QAction *action)
{
    auto *button = new RibbonButton(RibbonButton::QuickAccess, action, m_quickAccessBar);
    // The same action usually has a ribbon button too; that one keeps the plain name.
    button->setObjectName(QStringLiteral("quickAccess_") + action->objectName());
    m_quickAccessLayout->addWidget(button);
    m_quickAccessActions.append(action);
    m_quickAccessBar->show();
    // The first action makes quickAccessHeight non-zero, so the ribbon's height hint grows by 24
    // px.
    updateGeometry();
    layoutChildren();
}

QString Ribbon::applicationButtonCaption() const
{
    return m_applicationButton->text();
}

void Ribbon::setApplicationButtonCaption(const QString &caption)
{
    m_applicationButton->setText(caption);
    layoutChildren();
}

void Ribbon::setBackstage(Backstage *backstage)
{
    m_backstage = backstage;
    // Only an accent set from code is pushed to the backstage; a skin accent alone is not.
    if (backstage && m_accent.isValid())
        backstage->setAccentColor(m_accent);
}

Backstage *Ribbon::backstage() const
{
    return m_backstage;
}

void Ribbon::openBackstage()
{
    if (!m_backstage)
        return;
    // An unparented backstage is adopted by the top-level window so it can open over it.
    if (!m_backstage->parentWidget())
        m_backstage->setParent(window());
    m_backstage->showBackstage();
}

QColor Ribbon::color(ColorRole role) const
{
    // A colour set by the skin wins; an invalid one falls back to a palette-derived default below.
    if (m_colors[role].isValid())
        return m_colors[role];
    const QPalette &pal = palette();
    switch (role) {
    case Accent:
        return pal.color(QPalette::Highlight);
    case TabArea:
        return pal.color(QPalette::Window);
    case TabText:
        return pal.color(QPalette::WindowText);
    case Panel:
        return mix(pal.color(QPalette::Window), pal.color(QPalette::Base), 0.55);
    case Border:
        return mix(pal.color(QPalette::Window), pal.color(QPalette::Mid), 0.6);
    case GroupCaption:
        return mix(pal.color(QPalette::WindowText), pal.color(QPalette::Window), 0.35);
    case Hover:
        return fallbackHover(pal);
    case Pressed:
        return fallbackPressed(pal);
    // Only marks the array size; it has no colour and returns an invalid one.
    case ColorRoleCount:
        break;
    }
    return {};
}

void Ribbon::setColor(ColorRole role, const QColor &color)
{
    // Skips the repaint when nothing changes; setting an invalid colour clears the role back to
    // its default.
    if (m_colors[role] == color)
        return;
    m_colors[role] = color;
    repaintAll();
}

void Ribbon::repaintAll()
{
    update();
    // Buttons, tabs and groups read colours from the ribbon while painting, so each must repaint
    // to pick up a change.
    for (QWidget *child : findChildren<QWidget *>())
        child->update();
}

QColor Ribbon::accentColor() const
{
    // An accent set from code overrides the skin's accent and the palette default.
    return m_accent.isValid() ? m_accent : color(Accent);
}

void Ribbon::setAccentColor(const QColor &color)
{
    if (m_accent != color) {
        m_accent = color;
        repaintAll();
    }
    // Forwarded to the backstage even when the ribbon's accent was already this colour.
    if (m_backstage)
        m_backstage->setAccentColor(color);
}

QColor Ribbon::skinAccentColor() const
{
    return color(Accent);
}

void Ribbon::setSkinAccentColor(const QColor &color)
{
    setColor(Accent, color);
}

QColor Ribbon::tabAreaColor() const
{
    return color(TabArea);
}

void Ribbon::setTabAreaColor(const QColor &color)
{
    setColor(TabArea, color);
}

QColor Ribbon::tabTextColor() const
{
    return color(TabText);
}

void Ribbon::setTabTextColor(const QColor &color)
{
    setColor(TabText, color);
}

QColor Ribbon::panelColor() const
{
    return color(Panel);
}

void Ribbon::setPanelColor(const QColor &color)
{
    setColor(Panel, color);
}

QColor Ribbon::borderColor() const
{
    return color(Border);
}

void Ribbon::setBorderColor(const QColor &color)
{
    setColor(Border, color);
}

QColor Ribbon::groupCaptionColor() const
{
    return color(GroupCaption);
}

void Ribbon::setGroupCaptionColor(const QColor &color)
{
    setColor(GroupCaption, color);
}

QColor Ribbon::hoverColor() const
{
    return color(Hover);
}

void Ribbon::setHoverColor(const QColor &color)
{
    setColor(Hover, color);
}

QColor Ribbon::pressedColor() const
{
    return color(Pressed);
}

void Ribbon::setPressedColor(const QColor &color)
{
    setColor(Pressed, color);
}

void Ribbon::resetSkinColors()
{
    // Clears every role one by one, each requesting a repaint; m_accent is left alone.
    for (int role = 0; role < ColorRoleCount; ++role)
        setColor(ColorRole(role), QColor());
}

int Ribbon::quickAccessHeight() const
{
    // The bar's 22 px plus 2 px of margin, or nothing while the bar holds no actions.
    return m_quickAccessActions.isEmpty() ? 0 : QuickAccessHeight + 2;
}

int Ribbon::panelHeight() const
{
    // Font height 16 with line spacing 16 gives 2 + 3 + 74 + 16 + 3 = 98.
    const QFontMetrics fm(font());
    // Borders, the tab's margins, then the groups' items and captions.
    return 2 + 3 + contentHeight(fm) + fm.height() + 3;
}

QSize Ribbon::sizeHint() const
{
    const QFontMetrics fm(font());
    // 4 px gaps around the application button before the tab bar's own width.
    const int width = 4 + m_applicationButton->sizeHint().width() + 4 + m_tabBar->sizeHint().width();
    // The wider of the tab row and the current page, plus 2 px; height stacks quick access, tab
    // row and panel, e.g. 0 + 24 + 98 = 122.
    return {qMax(width, m_pages->currentWidget() ? m_pages->currentWidget()->sizeHint().width() + 2 : 0),
            quickAccessHeight() + tabRowHeight(fm) + panelHeight()};
}

QSize Ribbon::minimumSizeHint() const
{
    // The width can shrink to 120 px, but the height never goes below the full ribbon.
    return {120, sizeHint().height()};
}

void Ribbon::layoutChildren()
{
    const QFontMetrics fm(font());
    const int qat = quickAccessHeight();
    const int row = tabRowHeight(fm);
    if (qat > 0) {
        const QSize hint = m_quickAccessBar->sizeHint();
        // The bar is never wider than the ribbon less 4 px each side.
        m_quickAccessBar->setGeometry(4, 1, qMin(hint.width(), width() - 8), QuickAccessHeight);
    }
    const QSize appHint = m_applicationButton->sizeHint();
    m_applicationButton->setGeometry(2, qat, appHint.width(), row);
    const int tabsLeft = 2 + appHint.width() + 4;
    // One pixel taller than the row so the current tab overlaps the panel's top border line.
    m_tabBar->setGeometry(tabsLeft, qat, qMax(0, width() - tabsLeft - 2), row + 1);
    // Pages start one pixel below the panel's top border and end just above its bottom border,
    // leaving both lines drawn in paintEvent visible.
    m_pages->setGeometry(0, qat + row + 1, width(), panelHeight() - 2);
}

bool Ribbon::event(QEvent *event)
{
    // Children placed by hand (quick-access bar, application button) ask here for room.
    if (event->type() == QEvent::LayoutRequest)
        layoutChildren();
    // The base class still handles the event, including layout requests.
    return QWidget::event(event);
}

void Ribbon::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void Ribbon::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        // Every height here derives from the font, so both the hint and the children's positions
        // change.
        updateGeometry();
        layoutChildren();
    }
    QWidget::changeEvent(event);
}

void Ribbon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QFontMetrics fm(font());
    // The tab area fills the whole ribbon first, then the panel is drawn over its lower part.
    p.fillRect(rect(), tabAreaColor());
    const int top = quickAccessHeight() + tabRowHeight(fm);
    const QRect panel(0, top, width(), panelHeight());
    const QColor fill = panelColor();
    QLinearGradient gradient(panel.topLeft(), panel.bottomLeft());
    gradient.setColorAt(0, fill);
    // Light panels darken slightly toward the bottom; dark panels stay flat.
    gradient.setColorAt(1, isDark(fill) ? fill : fill.darker(102));
    p.fillRect(panel, gradient);
    p.setPen(borderColor());
    // The top line is the one the current tab covers; the bottom line sits just below the page
    // stack.
    p.drawLine(panel.left(), panel.top(), panel.right(), panel.top());
    p.drawLine(panel.left(), panel.bottom(), panel.right(), panel.bottom());
}
