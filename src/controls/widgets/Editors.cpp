/*
 * Implements the entry editors: line edits and a memo that follow a column's text limit and say
 * why they cut input, a line edit with tool buttons laid inside its frame, a link-styled line
 * edit, a check box that can refuse changes, a radio group indexed by position, and a checkable
 * group box. The line edits share two helpers: applyTextLimit turns a ColumnLimit into QLineEdit's
 * maxLength, and noticeLengthLimit explains rejected input through InputNotice. MemoEdit enforces
 * its own limit on each text change, since QPlainTextEdit has none.
 */
#include "Editors.h"

#include <QButtonGroup>
#include <QDesktopServices>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStyle>
#include <QTextCursor>
#include <QToolButton>

#include <utility>

namespace {

// QLineEdit cuts a keystroke or a paste at its length limit and only reports that
// something was refused: this says what.
void noticeLengthLimit(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit] {
        const int limit = edit->maxLength();
        // 32767 is QLineEdit's default and what applyTextLimit sets for no limit, so only a real
        // limit that the text has reached gives a notice; a rejection for another reason stays
        // silent.
        if (limit < 32767 && edit->text().size() >= limit)
            InputNotice::show(edit, InputNotice::tooLong(limit));
    });
}

// Only a CHAR or VARCHAR column limits text; a text blob, or a number or date shown as
// text, takes any length.
void applyTextLimit(QLineEdit *edit, const ColumnLimit &limit)
{
    const bool limited = limit.kind == ColumnLimit::Kind::Text && limit.maxLength > 0;
    edit->setMaxLength(limited ? limit.maxLength : 32767);
}

} // namespace

// --- TextEdit, MemoEdit ------------------------------------------------------------

TextEdit::TextEdit(QWidget *parent) : QLineEdit(parent)
{
    noticeLengthLimit(this);
}

void TextEdit::setColumnLimit(const ColumnLimit &limit)
{
    applyTextLimit(this, limit);
}

MemoEdit::MemoEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    // Text set through setText raises m_settingText and is neither cut nor reported. When a user
    // change is cut, the removal emits textChanged again, and that second pass, now within the
    // limit, emits textEdited once with the shortened text.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // What a paste brought beyond the limit goes; the shortened text reports itself.
        if (!m_settingText && !cutToLimit())
            Q_EMIT textEdited(toPlainText());
    });
}

void MemoEdit::setText(const QString &text)
{
    // Equal text returns early so setPlainText does not reset the cursor and emit textChanged for
    // nothing.
    if (text == toPlainText())
        return;
    // Restoring the previous flag rather than false keeps an outer setText guarded when calls
    // nest.
    const bool wasSetting = std::exchange(m_settingText, true);
    setPlainText(text);
    m_settingText = wasSetting;
}

void MemoEdit::clear()
{
    // The stored notice goes with the text, so InputNotice::last no longer reports it for the
    // empty memo.
    InputNotice::clear(this);
    setText(QString());
}

void MemoEdit::setMaxLength(int maxLength)
{
    m_maxLength = qMax(0, maxLength);
}

void MemoEdit::setColumnLimit(const ColumnLimit &limit)
{
    // A non-text limit gives 0, so a memo over a number or date column is never cut.
    setMaxLength(limit.kind == ColumnLimit::Kind::Text ? limit.maxLength : 0);
}

bool MemoEdit::cutToLimit()
{
    // Example: limit 10, 8 characters and a 5-character paste ending at position 13 give excess 3,
    // so positions 10 to 13 are removed and the cursor stays at 10; qMax keeps the start at 0 when
    // the cursor is closer to the start than the excess.
    const int excess = int(toPlainText().size()) - m_maxLength;
    if (m_maxLength == 0 || excess <= 0)
        return false;
    // The characters just typed or pasted stand before the cursor.
    QTextCursor cursor = textCursor();
    const int end = cursor.position();
    cursor.setPosition(qMax(0, end - excess));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
    InputNotice::show(this, InputNotice::tooLong(m_maxLength));
    return true;
}

// --- ButtonEdit --------------------------------------------------------------------

ButtonEdit::ButtonEdit(QWidget *parent) : QLineEdit(parent)
{
    noticeLengthLimit(this);
}

void ButtonEdit::setColumnLimit(const ColumnLimit &limit)
{
    applyTextLimit(this, limit);
}

int ButtonEdit::addButton(const QString &caption, const QIcon &icon, Qt::Alignment side)
{
    auto *button = new QToolButton(this);
    button->setText(caption);
    button->setIcon(icon);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    button->setAutoRaise(true);
    // The index is the button's place in m_buttons; buttons are only ever added, so it stays valid
    // for the lambda and for button().
    const int index = int(m_buttons.size());
    // Any side without AlignLeft means right; right buttons stack from the edge inward, the first
    // added outermost.
    m_buttons.append({button, side.testFlag(Qt::AlignLeft)});
    connect(button, &QToolButton::clicked, this, [this, index] { Q_EMIT buttonClicked(index); });
    layoutButtons();
    return index;
}

QToolButton *ButtonEdit::button(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index).button : nullptr;
}

void ButtonEdit::setButtonVisible(int index, bool visible)
{
    if (QToolButton *b = button(index)) {
        b->setVisible(visible);
        layoutButtons();
    }
}

void ButtonEdit::setButtonsEnabled(bool enabled)
{
    for (const Button &b : std::as_const(m_buttons))
        b.button->setEnabled(enabled);
}

void ButtonEdit::setDefaultButton(int index)
{
    // An index with no button clears the default. The default is drawn bold and without auto-raise
    // so its frame always shows, and layout runs again because a bold caption can need a wider
    // button.
    m_defaultButton = button(index) ? index : -1;
    for (int i = 0; i < m_buttons.size(); ++i) {
        QToolButton *b = m_buttons.at(i).button;
        QFont font = b->font();
        font.setBold(i == m_defaultButton);
        b->setFont(font);
        b->setAutoRaise(i != m_defaultButton);
    }
    layoutButtons();
}

void ButtonEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    layoutButtons();
}

void ButtonEdit::keyPressEvent(QKeyEvent *event)
{
    // The keypad flag is dropped so Alt with the keypad's Down arrow counts as well.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool press = (event->key() == Qt::Key_F4 && modifiers == Qt::NoModifier) ||
                       (event->key() == Qt::Key_Down && modifiers == Qt::AltModifier);
    if (press) {
        QToolButton *target = button(m_defaultButton);
        // Without a valid default the first button not explicitly hidden is taken; isHidden,
        // unlike isVisible, already holds before the edit is shown.
        for (int i = 0; !target && i < m_buttons.size(); ++i) {
            if (!m_buttons.at(i).button->isHidden())
                target = m_buttons.at(i).button;
        }
        if (target && target->isEnabled()) {
            target->click();
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void ButtonEdit::layoutButtons()
{
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    // Buttons fill the height inside the frame; left and right are cursors that move inward as
    // each button is placed.
    const int h = qMax(0, height() - 2 * frame);
    int left = frame;
    int right = width() - frame;
    for (const Button &b : std::as_const(m_buttons)) {
        if (b.button->isHidden())
            continue;
        // An icon button is square: a wider one (the skins pad tool buttons) would take
        // clicks meant for the text, invisibly, since it is drawn only when hovered.
        const int w = b.button->icon().isNull() ? qMax(h, b.button->sizeHint().width()) : h;
        if (b.left) {
            b.button->setGeometry(left, frame, w, h);
            left += w;
        } else {
            right -= w;
            b.button->setGeometry(right, frame, w, h);
        }
    }
    // The margins equal the width taken on each side so text never runs under a button: a 200 by
    // 24 edit with frame 2 and one right icon button gets h 20, right ends at 178 and the right
    // margin is 20.
    setTextMargins(left - frame, 0, width() - frame - right, 0);
}

// --- HyperlinkEdit -----------------------------------------------------------------

HyperlinkEdit::HyperlinkEdit(QWidget *parent) : QLineEdit(parent)
{
    QPalette look = palette();
    // Only the active and inactive groups take the link colour, so a disabled edit keeps the
    // style's disabled text colour.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        look.setColor(group, QPalette::Text, look.color(group, QPalette::Link));
    setPalette(look);
    QFont font = this->font();
    font.setUnderline(true);
    setFont(font);
    setToolTip(tr("Açmak için Ctrl tuşuyla tıklayın."));
    noticeLengthLimit(this);
}

void HyperlinkEdit::setColumnLimit(const ColumnLimit &limit)
{
    applyTextLimit(this, limit);
}

QUrl HyperlinkEdit::url() const
{
    return urlFromText(text());
}

QUrl HyperlinkEdit::urlFromText(const QString &text)
{
    const QString address = text.trimmed();
    if (address.isEmpty())
        return {};
    if (address.contains(QLatin1String("://")) ||
        address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return QUrl(address);
    if (address.contains(QLatin1Char('@')) && !address.contains(QLatin1Char('/')))
        return QUrl(QStringLiteral("mailto:") + address);
    return QUrl::fromUserInput(address);
}

void HyperlinkEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::ControlModifier)) {
        const QUrl link = url();
        // An invalid address, as empty text gives, falls through so the Ctrl+click acts as an
        // ordinary click.
        if (link.isValid()) {
            event->accept();
            Q_EMIT linkActivated(link);
            if (m_opensLinks)
                QDesktopServices::openUrl(link);
            return;
        }
    }
    QLineEdit::mousePressEvent(event);
}

void HyperlinkEdit::mouseMoveEvent(QMouseEvent *event)
{
    // The hand tells the user that a Ctrl+click follows the link.
    const bool link = event->modifiers().testFlag(Qt::ControlModifier) && !text().trimmed().isEmpty();
    setCursor(link ? Qt::PointingHandCursor : Qt::IBeamCursor);
    QLineEdit::mouseMoveEvent(event);
}

void HyperlinkEdit::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Control)
        setCursor(Qt::IBeamCursor);
    QLineEdit::keyReleaseEvent(event);
}

// --- CheckBox, RadioGroup, CheckGroupBox -------------------------------------------

CheckBox::CheckBox(QWidget *parent) : QCheckBox(parent)
{
}

CheckBox::CheckBox(const QString &text, QWidget *parent) : QCheckBox(text, parent)
{
}

void CheckBox::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
}

bool CheckBox::hitButton(const QPoint &pos) const
{
    // Refusing every hit makes mouse clicks leave a read-only box unchanged.
    return !m_readOnly && QCheckBox::hitButton(pos);
}

void CheckBox::keyPressEvent(QKeyEvent *event)
{
    if (m_readOnly && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select)) {
        // Ignored keys go on to the parent widget instead of toggling the box.
        event->ignore();
        return;
    }
    QCheckBox::keyPressEvent(event);
}

RadioGroup::RadioGroup(QWidget *parent) : RadioGroup(QString(), parent)
{
}

RadioGroup::RadioGroup(const QString &title, QWidget *parent)
    : QGroupBox(title, parent), m_group(new QButtonGroup(this)), m_layout(new QGridLayout(this))
{
    m_group->setExclusive(true);
    // Button ids are the item indexes, so both signals carry the index itself.
    connect(m_group, &QButtonGroup::idToggled, this, &RadioGroup::buttonToggled);
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroup::buttonClicked);
}

int RadioGroup::addItem(const QString &caption)
{
    auto *button = new QRadioButton(caption, this);
    const int index = int(m_buttons.size());
    m_group->addButton(button, index);
    m_buttons.append(button);
    // The group filters each button's events so setReadOnly can block them.
    button->installEventFilter(this);
    relayout();
    return index;
}

void RadioGroup::setItems(const QStringList &captions)
{
    clearItems();
    for (const QString &caption : captions)
        addItem(caption);
}

void RadioGroup::clearItems()
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    if (m_index != -1) {
        m_index = -1;
        Q_EMIT itemIndexChanged(-1);
    }
}

QString RadioGroup::itemText(int index) const
{
    const QRadioButton *b = button(index);
    return b ? b->text() : QString();
}

QRadioButton *RadioGroup::button(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}

void RadioGroup::setItemIndex(int index)
{
    // An index without a button means none, so setItemIndex(5) on three items clears the choice.
    if (!button(index))
        index = -1;
    if (index == m_index)
        return;
    if (index >= 0) {
        m_buttons.at(index)->setChecked(true); // buttonToggled reports it
        // Clearing the flag that buttonToggled just set keeps a later click on this button from
        // being reported as an edit.
        m_toggled = false;
        return;
    }
    // An exclusive group never lets its last checked button go.
    m_group->setExclusive(false);
    // m_index names a checked button here, since index is -1 and differs from it.
    m_buttons.at(m_index)->setChecked(false);
    m_group->setExclusive(true);
    m_index = -1;
    Q_EMIT itemIndexChanged(-1);
}

void RadioGroup::setColumns(int columns)
{
    m_columns = qMax(1, columns);
    relayout();
}

void RadioGroup::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
}

bool RadioGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_readOnly)
        return QGroupBox::eventFilter(watched, event);
    // Read-only swallows clicks and the selection and arrow keys, which would check a button or
    // move the check to a neighbour; every other event passes.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        return key == Qt::Key_Space || key == Qt::Key_Select || key == Qt::Key_Up || key == Qt::Key_Down ||
               key == Qt::Key_Left || key == Qt::Key_Right;
    }
    default:
        return QGroupBox::eventFilter(watched, event);
    }
}

void RadioGroup::buttonToggled(int id, bool checked)
{
    // Switching buttons unchecks the old one first; only the new one counts.
    if (!checked || id == m_index)
        return;
    // m_toggled tells buttonClicked, which runs after the toggle, that this click changed the
    // choice.
    m_index = id;
    m_toggled = true;
    Q_EMIT itemIndexChanged(id);
}

void RadioGroup::buttonClicked(int id)
{
    // Clicking the button already checked changes nothing.
    if (std::exchange(m_toggled, false) && id == m_index)
        Q_EMIT itemIndexEdited(id);
}

void RadioGroup::relayout()
{
    for (QRadioButton *b : std::as_const(m_buttons))
        m_layout->removeWidget(b);
    const int count = int(m_buttons.size());
    // Items fill columns top to bottom: 5 items in 2 columns give 3 rows, and item 3 goes to row
    // 0, column 1; qMax keeps one row when there are no items.
    const int rows = qMax(1, (count + m_columns - 1) / m_columns);
    for (int i = 0; i < count; ++i)
        m_layout->addWidget(m_buttons.at(i), i % rows, i / rows);
}

CheckGroupBox::CheckGroupBox(QWidget *parent) : CheckGroupBox(QString(), parent)
{
}

CheckGroupBox::CheckGroupBox(const QString &title, QWidget *parent) : QGroupBox(title, parent)
{
    // A checkable QGroupBox enables its children only while its caption is checked.
    setCheckable(true);
}
