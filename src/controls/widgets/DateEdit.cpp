/*
 * A date editor that may also be empty, built from a line edit with a drop-down button and a popup
 * calendar. A validator lets through only date-shaped text, parse() turns text into a date, and
 * accept() stores it in m_date. accept() emits dateChanged, and also dateEdited when the change
 * came from the user. When the line edit loses focus for any reason other than a popup or a window
 * switch, commitText either rewrites the text as dd.MM.yyyy or keeps it and marks it through
 * setInvalid. While the calendar is open, the event filter sends typed digits and separators back
 * to the text.
 */
#include "DateEdit.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The ground of a date editor holding text that is no date.
const QColor InvalidGround(255, 228, 228);

} // namespace

// m_popup is a top-level Qt::Popup window owned by this widget, and the calendar lives inside it;
// the members are declared in this order, so m_popup exists before the calendar is given it as
// parent.
DateEdit::DateEdit(QWidget *parent)
    : QWidget(parent), m_edit(new ButtonEdit(this)), m_popup(new QFrame(this, Qt::Popup)),
      m_calendar(new QCalendarWidget(m_popup))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
    // The outer widget takes the line edit's size and focus behaviour, and passes any focus it
    // gets on to the line edit.
    setSizePolicy(m_edit->sizePolicy());
    setFocusPolicy(m_edit->focusPolicy());
    setFocusProxy(m_edit);

    // Ten characters is exactly the length of "dd.MM.yyyy".
    m_edit->setMaxLength(10);
    m_edit->setValidator(new RuleValidator(
        [](const QString &input) {
            // Empty text is a whole value, because the date may be empty.
            if (input.isEmpty())
                return QValidator::Acceptable;
            // Allows up to two digits, then optionally a separator and up to two digits, then
            // optionally another separator and up to four digits; or up to eight bare digits. For
            // example, "1.2." and "0102" fit the shape, but a letter is refused as it is typed.
            static const QRegularExpression shape(
                QStringLiteral("^(\\d{0,2}([./-]\\d{0,2}([./-]\\d{0,4})?)?|\\d{0,8})$"));
            if (!shape.match(input).hasMatch())
                return QValidator::Invalid;
            // Text that fits the shape but is not yet a date, such as "1.2.20" or "31.02.2024", is
            // Intermediate, so it can stay in the editor; only text that parse() reads as a date
            // counts as Acceptable.
            return parse(input).isValid() ? QValidator::Acceptable : QValidator::Intermediate;
        },
        m_edit));
    m_edit->addButton(QStringLiteral("▾"), style()->standardIcon(QStyle::SP_ArrowDown));
    // This filter catches the line edit's FocusOut, which triggers the commit.
    m_edit->installEventFilter(this);
    connect(m_edit, &ButtonEdit::buttonClicked, this,
            [this] { isCalendarVisible() ? hideCalendar() : showCalendar(); });
    // textEdited fires only for the user's own typing, so setText from setDate or commitText does
    // not loop back here.
    connect(m_edit, &QLineEdit::textEdited, this, &DateEdit::textEdited);

    m_popup->setFrameShape(QFrame::StyledPanel);
    auto *popupLayout = new QVBoxLayout(m_popup);
    popupLayout->setContentsMargins(1, 1, 1, 1);
    popupLayout->addWidget(m_calendar);
    m_calendar->setLocale(QLocale());
    // A single click and activation (Enter or a double click) both take the date.
    connect(m_calendar, &QCalendarWidget::clicked, this, &DateEdit::calendarPicked);
    connect(m_calendar, &QCalendarWidget::activated, this, &DateEdit::calendarPicked);
    // The calendar holds the keyboard while it is open; a date typed then belongs to the text.
    m_calendar->installEventFilter(this);
    // Key presses reach whichever child of the calendar has focus, not the calendar itself, so
    // each child present at this point gets the filter too.
    for (QWidget *part : m_calendar->findChildren<QWidget *>())
        part->installEventFilter(this);
}

DateEdit::~DateEdit() = default;

QString DateEdit::text() const
{
    return m_edit->text();
}

QDate DateEdit::date() const
{
    return parse(m_edit->text());
}

bool DateEdit::isEmpty() const
{
    return m_edit->text().trimmed().isEmpty();
}

void DateEdit::setDate(const QDate &date)
{
    // Any invalid date is treated as "no date" and shows as empty text.
    const QDate accepted = date.isValid() ? date : QDate();
    const QString text = format(accepted);
    if (m_edit->text() != text)
        m_edit->setText(text);
    // Setting a date from code also removes any earlier invalid mark.
    setInvalid(false);
    // byUser is false, so only dateChanged fires; code that writes only on dateEdited does not see
    // its own value come back.
    accept(accepted, false);
}

void DateEdit::setReadOnly(bool readOnly)
{
    m_edit->setReadOnly(readOnly);
    m_edit->setButtonsEnabled(!readOnly);
    if (readOnly)
        hideCalendar();
}

bool DateEdit::isReadOnly() const
{
    return m_edit->isReadOnly();
}

bool DateEdit::commitText()
{
    // Whitespace-only text counts as empty and is cleared, which the user means as "no date".
    if (isEmpty()) {
        m_edit->clear();
        setInvalid(false);
        accept(QDate(), true);
        return true;
    }
    const QDate whole = date();
    if (whole.isValid()) {
        // Rewriting the text makes every accepted spelling look the same.
        m_edit->setText(format(whole)); // "1.2.2024" and "01022024" read back as "01.02.2024"
        setInvalid(false);
        accept(whole, true);
        return true;
    }
    // The text stays as typed and m_date keeps the last accepted date.
    const QString typed = m_edit->text();
    setInvalid(true);
    InputNotice::show(this, InputNotice::notADate(typed));
    Q_EMIT invalidInput(typed);
    return false;
}

void DateEdit::showCalendar()
{
    if (isReadOnly() || m_popup->isVisible())
        return;
    // Prefers the date in the text, then the last accepted date (the text may be only half typed),
    // then today.
    const QDate current = date().isValid() ? date() : m_date;
    m_calendar->setSelectedDate(current.isValid() ? current : QDate::currentDate());
    // The popup is sized first so that its height and width are correct for the placement below.
    m_popup->adjustSize();
    QPoint position = mapToGlobal(QPoint(0, height()));
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // If the popup would run past the bottom of the screen, it opens above the editor instead,
        // with its bottom edge at the editor's top edge.
        if (position.y() + m_popup->height() > area.bottom())
            position.setY(mapToGlobal(QPoint(0, 0)).y() - m_popup->height());
        // Keeps the popup's right edge on screen. qMax keeps the upper bound no lower than the
        // lower bound when the popup is wider than the screen. For example, with left 0, right
        // 1919 and width 300, an x of 1800 becomes 1619.
        position.setX(qBound(area.left(), position.x(), qMax(area.left(), area.right() - m_popup->width())));
    }
    m_popup->move(position);
    m_popup->show();
    // PopupFocusReason makes the line edit's FocusOut skip the commit.
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DateEdit::hideCalendar()
{
    m_popup->hide();
}

bool DateEdit::isCalendarVisible() const
{
    return m_popup->isVisible();
}

QDate DateEdit::parse(const QString &text)
{
    // Day and month may have one or two digits and the year must have four; each separator may be
    // ".", "/" or "-", and the two may differ.
    static const QRegularExpression separated(QStringLiteral("^(\\d{1,2})[./-](\\d{1,2})[./-](\\d{4})$"));
    static const QRegularExpression digits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
    const QString trimmed = text.trimmed();
    QRegularExpressionMatch match = separated.match(trimmed);
    if (!match.hasMatch())
        match = digits.match(trimmed);
    if (!match.hasMatch())
        return {};
    // For example, "1.2.2024" gives day 1, month 2, year 2024. "31.02.2024" fits the pattern, but
    // QDate returns an invalid date.
    return QDate(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
}

QString DateEdit::format(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

bool DateEdit::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses going to the calendar's widgets while the popup is open; the line edit's
    // own keys pass through unchanged.
    if (event->type() == QEvent::KeyPress && watched != m_edit && m_popup->isVisible()) {
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        if (typed.size() == 1 && (typed.at(0).isDigit() || QStringLiteral("./-").contains(typed.at(0)))) {
            hideCalendar();
            m_edit->setFocus(Qt::PopupFocusReason);
            // The same key event is delivered to the line edit, so the typed character lands in
            // the text; returning true stops the calendar from handling it too.
            QCoreApplication::sendEvent(m_edit, event);
            return true;
        }
    }
    if (watched == m_edit && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // A popup (the calendar, a context menu) or another window takes the focus only for a while.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            commitText();
    }
    return QWidget::eventFilter(watched, event);
}

void DateEdit::textEdited(const QString &text)
{
    // Emptying the text is taken at once as "no date".
    if (text.trimmed().isEmpty()) {
        setInvalid(false);
        accept(QDate(), true);
        return;
    }
    // A half-typed date changes nothing here. A whole date is accepted while typing, but the text
    // is not rewritten until the commit.
    const QDate typed = parse(text);
    if (typed.isValid()) {
        setInvalid(false);
        accept(typed, true);
    }
}

void DateEdit::accept(const QDate &date, bool byUser)
{
    // An unchanged date emits nothing, so committing the same date again is silent.
    if (date == m_date)
        return;
    m_date = date;
    Q_EMIT dateChanged(date);
    if (byUser)
        Q_EMIT dateEdited(date);
}

void DateEdit::calendarPicked(const QDate &date)
{
    // The popup closes before the read-only check, so a pick on a read-only editor only closes the
    // calendar.
    hideCalendar();
    if (isReadOnly())
        return;
    m_edit->setText(format(date));
    setInvalid(false);
    accept(date, true);
    // PopupFocusReason again, so giving focus back does not look like leaving the editor.
    m_edit->setFocus(Qt::PopupFocusReason);
}

void DateEdit::setInvalid(bool invalid)
{
    if (invalid) {
        const QString message = InputNotice::notADate(m_edit->text());
        // The tooltip is saved only on the first mark, so marking twice does not save the error
        // message as the tooltip to restore.
        if (!m_invalid)
            m_savedToolTip = m_edit->toolTip();
        m_edit->setToolTip(message);
        QPalette look = m_edit->palette();
        // Only the Active and Inactive groups are tinted; the Disabled look is left unchanged.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            look.setColor(group, QPalette::Base, InvalidGround);
        m_edit->setPalette(look);
    } else if (m_invalid) {
        m_edit->setToolTip(m_savedToolTip);
        m_edit->setPalette(QPalette());
        InputNotice::clear(this);
    }
    m_invalid = invalid;
    // The mark is also exposed as a dynamic property on the line edit.
    m_edit->setProperty("invalidInput", invalid);
}
