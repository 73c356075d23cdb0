#include "Editors.h"

#include "controls/data/DataSet.h"
#include "controls/data/TurkishText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QLocale>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

#include <functional>
#include <utility>

namespace {

// A validator whose rule is a function, so each editor keeps its rule next to its parser.
class RuleValidator : public QValidator
{
public:
    using Rule = std::function<QValidator::State(const QString &)>;

    RuleValidator(Rule rule, QObject *parent) : QValidator(parent), m_rule(std::move(rule)) {}

    State validate(QString &input, int &) const override { return m_rule(input); }

private:
    Rule m_rule;
};

const QLocale &turkishLocale()
{
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

bool sameKey(const QVariant &a, const QVariant &b)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull && bNull;
    return a == b;
}

constexpr qint64 powerOfTen(int exponent)
{
    qint64 result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

} // namespace

// --- TextEdit, MemoEdit ------------------------------------------------------------

TextEdit::TextEdit(QWidget *parent) : QLineEdit(parent)
{
}

MemoEdit::MemoEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_settingText)
            Q_EMIT textEdited(toPlainText());
    });
}

void MemoEdit::setText(const QString &text)
{
    if (text == toPlainText())
        return;
    const bool wasSetting = std::exchange(m_settingText, true);
    setPlainText(text);
    m_settingText = wasSetting;
}

void MemoEdit::clear()
{
    setText(QString());
}

// --- ButtonEdit --------------------------------------------------------------------

ButtonEdit::ButtonEdit(QWidget *parent) : QLineEdit(parent)
{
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
    const int index = int(m_buttons.size());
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
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool press = (event->key() == Qt::Key_F4 && modifiers == Qt::NoModifier) ||
                       (event->key() == Qt::Key_Down && modifiers == Qt::AltModifier);
    if (press) {
        QToolButton *target = button(m_defaultButton);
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
    const int h = qMax(0, height() - 2 * frame);
    int left = frame;
    int right = width() - frame;
    for (const Button &b : std::as_const(m_buttons)) {
        if (b.button->isHidden())
            continue;
        const int w = qMax(h, b.button->sizeHint().width());
        if (b.left) {
            b.button->setGeometry(left, frame, w, h);
            left += w;
        } else {
            right -= w;
            b.button->setGeometry(right, frame, w, h);
        }
    }
    setTextMargins(left - frame, 0, width() - frame - right, 0);
}

// --- HyperlinkEdit -----------------------------------------------------------------

HyperlinkEdit::HyperlinkEdit(QWidget *parent) : QLineEdit(parent)
{
    QPalette look = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        look.setColor(group, QPalette::Text, look.color(group, QPalette::Link));
    setPalette(look);
    QFont font = this->font();
    font.setUnderline(true);
    setFont(font);
    setToolTip(tr("Açmak için Ctrl tuşuyla tıklayın."));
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

// --- DateEdit ----------------------------------------------------------------------

DateEdit::DateEdit(QWidget *parent)
    : QWidget(parent), m_edit(new ButtonEdit(this)), m_popup(new QFrame(this, Qt::Popup)),
      m_calendar(new QCalendarWidget(m_popup))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
    setSizePolicy(m_edit->sizePolicy());
    setFocusPolicy(m_edit->focusPolicy());
    setFocusProxy(m_edit);

    m_edit->setMaxLength(10);
    m_edit->setValidator(new RuleValidator(
        [](const QString &input) {
            if (input.isEmpty())
                return QValidator::Acceptable;
            static const QRegularExpression shape(
                QStringLiteral("^(\\d{0,2}([./-]\\d{0,2}([./-]\\d{0,4})?)?|\\d{0,8})$"));
            if (!shape.match(input).hasMatch())
                return QValidator::Invalid;
            return parse(input).isValid() ? QValidator::Acceptable : QValidator::Intermediate;
        },
        m_edit));
    m_edit->addButton(QStringLiteral("▾"), style()->standardIcon(QStyle::SP_ArrowDown));
    m_edit->installEventFilter(this);
    connect(m_edit, &ButtonEdit::buttonClicked, this,
            [this] { isCalendarVisible() ? hideCalendar() : showCalendar(); });
    connect(m_edit, &QLineEdit::textEdited, this, &DateEdit::textEdited);

    m_popup->setFrameShape(QFrame::StyledPanel);
    auto *popupLayout = new QVBoxLayout(m_popup);
    popupLayout->setContentsMargins(1, 1, 1, 1);
    popupLayout->addWidget(m_calendar);
    m_calendar->setLocale(QLocale());
    connect(m_calendar, &QCalendarWidget::clicked, this, &DateEdit::calendarPicked);
    connect(m_calendar, &QCalendarWidget::activated, this, &DateEdit::calendarPicked);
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
    const QDate accepted = date.isValid() ? date : QDate();
    const QString text = format(accepted);
    if (m_edit->text() != text)
        m_edit->setText(text);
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

void DateEdit::showCalendar()
{
    if (isReadOnly() || m_popup->isVisible())
        return;
    const QDate current = date().isValid() ? date() : m_date;
    m_calendar->setSelectedDate(current.isValid() ? current : QDate::currentDate());
    m_popup->adjustSize();
    QPoint position = mapToGlobal(QPoint(0, height()));
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        if (position.y() + m_popup->height() > area.bottom())
            position.setY(mapToGlobal(QPoint(0, 0)).y() - m_popup->height());
        position.setX(qBound(area.left(), position.x(), qMax(area.left(), area.right() - m_popup->width())));
    }
    m_popup->move(position);
    m_popup->show();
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
    static const QRegularExpression separated(QStringLiteral("^(\\d{1,2})[./-](\\d{1,2})[./-](\\d{4})$"));
    static const QRegularExpression digits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
    const QString trimmed = text.trimmed();
    QRegularExpressionMatch match = separated.match(trimmed);
    if (!match.hasMatch())
        match = digits.match(trimmed);
    if (!match.hasMatch())
        return {};
    return QDate(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
}

QString DateEdit::format(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

bool DateEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // A popup (the calendar, a context menu) or another window takes the focus only for a while.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            leaveEditor();
    }
    return QWidget::eventFilter(watched, event);
}

void DateEdit::textEdited(const QString &text)
{
    if (text.trimmed().isEmpty()) {
        accept(QDate(), true);
        return;
    }
    const QDate typed = parse(text);
    if (typed.isValid())
        accept(typed, true);
}

void DateEdit::accept(const QDate &date, bool byUser)
{
    if (date == m_date)
        return;
    m_date = date;
    Q_EMIT dateChanged(date);
    if (byUser)
        Q_EMIT dateEdited(date);
}

void DateEdit::calendarPicked(const QDate &date)
{
    hideCalendar();
    if (isReadOnly())
        return;
    m_edit->setText(format(date));
    accept(date, true);
    m_edit->setFocus(Qt::PopupFocusReason);
}

void DateEdit::leaveEditor()
{
    if (isEmpty()) {
        m_edit->clear();
        accept(QDate(), true);
        return;
    }
    const QDate whole = date();
    if (whole.isValid()) {
        m_edit->setText(format(whole)); // "1.2.2024" and "01022024" read back as "01.02.2024"
        accept(whole, true);
        return;
    }
    const QString typed = m_edit->text();
    m_edit->setText(format(m_date));
    Q_EMIT invalidInput(typed);
}

// --- SpinEdit ----------------------------------------------------------------------

SpinEdit::SpinEdit(QWidget *parent) : QAbstractSpinBox(parent)
{
    connect(lineEdit(), &QLineEdit::textEdited, this, &SpinEdit::textEdited);
    connect(this, &QAbstractSpinBox::editingFinished, this, &SpinEdit::finishEditing);
}

QVariant SpinEdit::variantValue() const
{
    return m_value ? QVariant(qlonglong(*m_value)) : QVariant();
}

void SpinEdit::setValue(std::optional<qint64> value)
{
    if (value)
        value = qBound(m_minimum, *value, m_maximum);
    setValueInternal(value, false, true);
}

void SpinEdit::setRange(qint64 minimum, qint64 maximum)
{
    m_minimum = minimum;
    m_maximum = qMax(minimum, maximum);
    if (m_value && (*m_value < m_minimum || *m_value > m_maximum))
        setValue(m_value);
}

void SpinEdit::stepBy(int steps)
{
    if (isReadOnly())
        return;
    qint64 next;
    if (!m_value) {
        next = qBound(m_minimum, qint64(0), m_maximum);
    } else if (steps > 0) {
        next = *m_value > m_maximum - steps ? m_maximum : *m_value + steps;
    } else {
        next = *m_value < m_minimum - steps ? m_minimum : *m_value + steps;
    }
    setValueInternal(qBound(m_minimum, next, m_maximum), true, true);
    selectAll();
}

QValidator::State SpinEdit::validate(QString &input, int &) const
{
    if (input.isEmpty())
        return QValidator::Acceptable;
    static const QRegularExpression shape(QStringLiteral("^[-+]?\\d*$"));
    if (!shape.match(input).hasMatch())
        return QValidator::Invalid;
    if (input.startsWith(QLatin1Char('-')) && m_minimum >= 0)
        return QValidator::Invalid;
    if (input == QLatin1String("-") || input == QLatin1String("+"))
        return QValidator::Intermediate;
    bool ok = false;
    const qint64 number = input.toLongLong(&ok);
    if (!ok)
        return QValidator::Invalid;
    if (number >= m_minimum && number <= m_maximum)
        return QValidator::Acceptable;
    // More digits only move a number away from zero.
    if (number >= 0)
        return number > m_maximum ? QValidator::Invalid : QValidator::Intermediate;
    return number < m_minimum ? QValidator::Invalid : QValidator::Intermediate;
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    if (!m_value)
        return StepUpEnabled | StepDownEnabled;
    StepEnabled enabled = StepNone;
    if (*m_value < m_maximum)
        enabled |= StepUpEnabled;
    if (*m_value > m_minimum)
        enabled |= StepDownEnabled;
    return enabled;
}

void SpinEdit::textEdited(const QString &text)
{
    if (text.isEmpty()) {
        setValueInternal(std::nullopt, true, false);
        return;
    }
    QString input = text;
    int position = 0;
    if (validate(input, position) == QValidator::Acceptable)
        setValueInternal(input.toLongLong(), true, false);
}

void SpinEdit::finishEditing()
{
    const QString wanted = m_value ? QString::number(*m_value) : QString();
    if (lineEdit()->text() != wanted)
        lineEdit()->setText(wanted);
}

void SpinEdit::setValueInternal(std::optional<qint64> value, bool byUser, bool updateText)
{
    if (updateText) {
        const QString text = value ? QString::number(*value) : QString();
        if (lineEdit()->text() != text)
            lineEdit()->setText(text);
    }
    if (value == m_value)
        return;
    m_value = value;
    update(); // the arrows' enabled state follows the value
    Q_EMIT valueChanged(value);
    if (byUser)
        Q_EMIT valueEdited(value);
}

// --- CurrencyEdit ------------------------------------------------------------------

CurrencyEdit::CurrencyEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new RuleValidator(
        [this](const QString &input) {
            if (input.trimmed().isEmpty() || parse(input))
                return QValidator::Acceptable;
            static const QRegularExpression partial(QStringLiteral("^\\s*[-+]?[0-9.,\\s]*$"));
            return partial.match(input).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
        },
        this));
    connect(this, &QLineEdit::textEdited, this, &CurrencyEdit::textEditedByUser);
}

QVariant CurrencyEdit::value() const
{
    return m_value ? QVariant(m_value->toDouble()) : QVariant();
}

void CurrencyEdit::setValue(const QVariant &value)
{
    std::optional<Currency> number;
    if (value.isValid() && !value.isNull()) {
        try {
            if (value.metaType() == QMetaType::fromType<Currency>()) {
                number = value.value<Currency>();
            } else if (value.typeId() == QMetaType::QString) {
                number = parse(value.toString());
            } else {
                bool ok = false;
                const double d = value.toDouble(&ok);
                if (ok)
                    number = Currency::fromDouble(d);
            }
        } catch (const std::overflow_error &) {
            number.reset();
        }
    }
    setCurrency(number);
}

void CurrencyEdit::setCurrency(std::optional<Currency> value)
{
    setValueInternal(value, false);
    showValue();
}

void CurrencyEdit::clear()
{
    setCurrency(std::nullopt);
}

QString CurrencyEdit::sqlNumber() const
{
    return m_value ? m_value->toSqlString() : QString();
}

void CurrencyEdit::setDecimals(int decimals)
{
    m_decimals = qBound(0, decimals, Currency::Decimals);
    showValue();
}

void CurrencyEdit::setSuffix(const QString &suffix)
{
    m_suffix = suffix;
    showValue();
}

void CurrencyEdit::setGrouping(bool grouping)
{
    m_grouping = grouping;
    showValue();
}

namespace {

// One section of a display format: text before the number, the number's pattern, text after.
struct FormatSection
{
    QString prefix;
    QString suffix;
    bool grouping = false;
    int decimals = 0;
};

FormatSection parseSection(const QString &section)
{
    FormatSection parsed;
    auto isPattern = [](QChar c) {
        return c == QLatin1Char(',') || c == QLatin1Char('.') || c == QLatin1Char('0') || c == QLatin1Char('#');
    };
    int i = 0;
    while (i < section.size() && !isPattern(section.at(i)))
        ++i;
    parsed.prefix = section.left(i);
    bool afterPoint = false;
    for (; i < section.size() && isPattern(section.at(i)); ++i) {
        const QChar c = section.at(i);
        if (c == QLatin1Char(','))
            parsed.grouping = true;
        else if (c == QLatin1Char('.'))
            afterPoint = true;
        else if (afterPoint)
            ++parsed.decimals;
    }
    parsed.suffix = section.mid(i);
    for (QString *text : {&parsed.prefix, &parsed.suffix})
        text->remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
    return parsed;
}

} // namespace

void CurrencyEdit::setDisplayFormat(const QString &format)
{
    const FormatSection positive = parseSection(format.section(QLatin1Char(';'), 0, 0));
    m_grouping = positive.grouping;
    m_decimals = qBound(0, positive.decimals, Currency::Decimals);
    m_prefix = positive.prefix;
    m_suffix = positive.suffix;
    m_negativeSection = format.contains(QLatin1Char(';'));
    if (m_negativeSection) {
        const FormatSection negative = parseSection(format.section(QLatin1Char(';'), 1, 1));
        m_negativePrefix = negative.prefix;
        m_negativeSuffix = negative.suffix;
    }
    showValue();
}

QString CurrencyEdit::displayFormat() const
{
    QString number = m_grouping ? QStringLiteral(",0") : QStringLiteral("0");
    if (m_decimals > 0)
        number += QLatin1Char('.') + QString(m_decimals, QLatin1Char('0'));
    QString format = m_prefix + number + m_suffix;
    if (m_negativeSection)
        format += QLatin1Char(';') + m_negativePrefix + number + m_negativeSuffix;
    return format;
}

QString CurrencyEdit::displayText(std::optional<Currency> value) const
{
    if (!value)
        return {};
    const qint64 units = rounded(*value).units();
    const quint64 magnitude = units < 0 ? 0 - quint64(units) : quint64(units);
    const quint64 whole = magnitude / quint64(Currency::UnitsPerOne);
    const quint64 fraction = magnitude % quint64(Currency::UnitsPerOne);
    QString text = m_grouping ? turkishLocale().toString(qulonglong(whole)) : QString::number(whole);
    if (m_decimals > 0) {
        const quint64 digits = fraction / quint64(powerOfTen(Currency::Decimals - m_decimals));
        text += turkishLocale().decimalPoint() +
                QStringLiteral("%1").arg(digits, m_decimals, 10, QLatin1Char('0'));
    }
    if (units < 0) {
        if (m_negativeSection)
            return m_negativePrefix + text + m_negativeSuffix;
        return QLatin1Char('-') + m_prefix + text + m_suffix;
    }
    return m_prefix + text + m_suffix;
}

QString CurrencyEdit::editText(std::optional<Currency> value) const
{
    if (!value)
        return {};
    return rounded(*value).toSqlString().replace(QLatin1Char('.'), QLatin1Char(','));
}

std::optional<Currency> CurrencyEdit::parse(const QString &text) const
{
    QString t = text.trimmed();
    bool negative = false;
    // The negative section's own form first ("-% 12,00"), then the positive one.
    const QString negativePrefix = m_negativePrefix.trimmed();
    if (m_negativeSection && !negativePrefix.isEmpty() && t.startsWith(negativePrefix)) {
        t = t.mid(negativePrefix.size()).trimmed();
        const QString negativeSuffix = m_negativeSuffix.trimmed();
        if (!negativeSuffix.isEmpty() && t.endsWith(negativeSuffix, Qt::CaseInsensitive))
            t.chop(negativeSuffix.size());
        negative = true;
    }
    const QString prefix = m_prefix.trimmed();
    if (!prefix.isEmpty() && t.startsWith(prefix))
        t = t.mid(prefix.size()).trimmed();
    const QString suffix = m_suffix.trimmed();
    if (!suffix.isEmpty() && t.endsWith(suffix, Qt::CaseInsensitive))
        t.chop(suffix.size());
    t.remove(QLatin1Char(' ')).remove(QChar(0x00A0));
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = negative || t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    static const QRegularExpression allowed(QStringLiteral("^[0-9.,]+$"));
    if (!allowed.match(t).hasMatch() || t.count(QLatin1Char(',')) > 1)
        return std::nullopt;

    QString whole;
    QString fraction;
    if (t.contains(QLatin1Char(','))) {
        // Turkish form: ',' is the decimal point, '.' groups thousands.
        whole = t.section(QLatin1Char(','), 0, 0);
        fraction = t.section(QLatin1Char(','), 1);
        if (fraction.contains(QLatin1Char('.')))
            return std::nullopt;
    } else if (t.count(QLatin1Char('.')) == 1) {
        // "1.234" is a thousand to a Turkish reader; "1234.5" and "0.125" are SQL decimals.
        const QString before = t.section(QLatin1Char('.'), 0, 0);
        const QString after = t.section(QLatin1Char('.'), 1);
        const bool groups = after.size() == 3 && !before.isEmpty() && before.size() <= 3 &&
                            !before.startsWith(QLatin1Char('0'));
        if (groups) {
            whole = t;
        } else {
            whole = before;
            fraction = after;
        }
    } else {
        whole = t;
    }
    whole.remove(QLatin1Char('.'));
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    // Fourteen digits keep the ten-thousandths inside 64 bits.
    if (whole.size() > 14)
        return std::nullopt;

    qint64 units = whole.isEmpty() ? 0 : whole.toLongLong() * Currency::UnitsPerOne;
    const qint64 step = powerOfTen(Currency::Decimals - m_decimals);
    const QString kept = fraction.left(m_decimals).leftJustified(m_decimals, QLatin1Char('0'));
    units += (kept.isEmpty() ? 0 : kept.toLongLong()) * step;
    // Half away from zero on the first dropped digit.
    if (fraction.size() > m_decimals && fraction.at(m_decimals) >= QLatin1Char('5'))
        units += step;
    return Currency::fromUnits(negative ? -units : units);
}

void CurrencyEdit::focusInEvent(QFocusEvent *event)
{
    if (event->reason() != Qt::PopupFocusReason) {
        m_editing = true;
        showValue();
    }
    QLineEdit::focusInEvent(event);
}

void CurrencyEdit::focusOutEvent(QFocusEvent *event)
{
    if (event->reason() != Qt::PopupFocusReason) {
        if (text().trimmed().isEmpty()) {
            setValueInternal(std::nullopt, true);
        } else if (const std::optional<Currency> typed = parse(text())) {
            setValueInternal(typed, true);
        }
        m_editing = false;
        showValue(); // also drops a half-typed "-" or ","
    }
    QLineEdit::focusOutEvent(event);
}

void CurrencyEdit::keyPressEvent(QKeyEvent *event)
{
    // The keypad's point is the Turkish decimal comma.
    if (event->modifiers().testFlag(Qt::KeypadModifier) && event->text() == QLatin1String(".")) {
        QKeyEvent comma(event->type(), Qt::Key_Comma, event->modifiers() & ~Qt::KeypadModifier,
                        QStringLiteral(","));
        QLineEdit::keyPressEvent(&comma);
        event->setAccepted(comma.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CurrencyEdit::textEditedByUser(const QString &text)
{
    if (text.trimmed().isEmpty())
        setValueInternal(std::nullopt, true);
    else if (const std::optional<Currency> typed = parse(text))
        setValueInternal(typed, true);
}

void CurrencyEdit::setValueInternal(std::optional<Currency> value, bool byUser)
{
    if (value)
        value = rounded(*value);
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT valueChanged(this->value());
    if (byUser)
        Q_EMIT valueEdited(this->value());
}

void CurrencyEdit::showValue()
{
    const QString text = m_editing ? editText(m_value) : displayText(m_value);
    if (this->text() != text)
        setText(text);
}

Currency CurrencyEdit::rounded(Currency value) const
{
    const qint64 step = powerOfTen(Currency::Decimals - m_decimals);
    const qint64 units = value.units();
    const qint64 remainder = units % step;
    qint64 result = units - remainder;
    if (2 * (remainder < 0 ? -remainder : remainder) >= step)
        result += units < 0 ? -step : step;
    return Currency::fromUnits(result);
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
    return !m_readOnly && QCheckBox::hitButton(pos);
}

void CheckBox::keyPressEvent(QKeyEvent *event)
{
    if (m_readOnly && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select)) {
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
    connect(m_group, &QButtonGroup::idToggled, this, &RadioGroup::buttonToggled);
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroup::buttonClicked);
}

int RadioGroup::addItem(const QString &caption)
{
    auto *button = new QRadioButton(caption, this);
    const int index = int(m_buttons.size());
    m_group->addButton(button, index);
    m_buttons.append(button);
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
    if (!button(index))
        index = -1;
    if (index == m_index)
        return;
    if (index >= 0) {
        m_buttons.at(index)->setChecked(true); // buttonToggled reports it
        m_toggled = false;
        return;
    }
    // An exclusive group never lets its last checked button go.
    m_group->setExclusive(false);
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
    const int rows = qMax(1, (count + m_columns - 1) / m_columns);
    for (int i = 0; i < count; ++i)
        m_layout->addWidget(m_buttons.at(i), i % rows, i / rows);
}

CheckGroupBox::CheckGroupBox(QWidget *parent) : CheckGroupBox(QString(), parent)
{
}

CheckGroupBox::CheckGroupBox(const QString &title, QWidget *parent) : QGroupBox(title, parent)
{
    setCheckable(true);
}

// --- LookupComboBox ----------------------------------------------------------------

LookupComboBox::LookupComboBox(QWidget *parent) : QComboBox(parent), m_model(new DataSetModel(this))
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr); // type-ahead follows Turkish case rules, which QCompleter does not know
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    setModel(m_model);
    connect(m_model, &QAbstractItemModel::modelReset, this, &LookupComboBox::listReset);
    connect(this, &QComboBox::activated, this, &LookupComboBox::activatedByUser);
    connect(lineEdit(), &QLineEdit::textEdited, this, &LookupComboBox::typed);
}

void LookupComboBox::setListSource(DataSet *dataSet)
{
    m_model->setDataSet(dataSet);
    applyColumns();
}

DataSet *LookupComboBox::listSource() const
{
    return m_model->dataSet();
}

void LookupComboBox::setKeyField(const QString &field)
{
    m_keyField = field;
    listReset();
}

void LookupComboBox::setListFields(const QStringList &fields)
{
    m_listFields = fields;
    applyColumns();
}

void LookupComboBox::setListColumns(const QList<DataSetModel::Column> &columns)
{
    m_listColumns = columns;
    applyColumns();
}

void LookupComboBox::setEditValue(const QVariant &key)
{
    choose(rowOfKey(key), false);
}

QString LookupComboBox::text() const
{
    const int row = currentIndex();
    return row >= 0 ? itemText(row) : QString();
}

void LookupComboBox::clear()
{
    choose(-1, false);
}

int LookupComboBox::rowOfKey(const QVariant &key) const
{
    const DataSet *dataSet = listSource();
    if (!dataSet || !dataSet->isActive() || !key.isValid() || key.isNull() ||
        dataSet->fieldIndex(m_keyField) < 0)
        return -1;
    const int row = dataSet->find(m_keyField, key);
    return row < count() ? row : -1;
}

void LookupComboBox::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    lineEdit()->setReadOnly(readOnly);
    if (readOnly)
        hidePopup();
}

void LookupComboBox::showPopup()
{
    if (m_readOnly)
        return;
    if (auto *table = qobject_cast<QTableView *>(view())) {
        // Wide enough for every column; the last one takes what is left.
        int width = table->verticalScrollBar()->sizeHint().width() + 2 * table->frameWidth();
        for (int column = 0; column < m_model->columnCount(); ++column) {
            const int content = qMax(static_cast<QAbstractItemView *>(table)->sizeHintForColumn(column),
                                     table->horizontalHeader()->sectionSizeHint(column));
            table->setColumnWidth(column, content);
            width += content;
        }
        table->setMinimumWidth(qMax(width, this->width()));
    }
    QComboBox::showPopup();
}

void LookupComboBox::hidePopup()
{
    const bool wasVisible = view()->isVisible();
    QComboBox::hidePopup();
    if (!wasVisible)
        return;
    // A choice made in the popup is reported right after the popup hides.
    m_popupClosing = true;
    QTimer::singleShot(0, this, [this] { m_popupClosing = false; });
}

void LookupComboBox::keyPressEvent(QKeyEvent *event)
{
    m_deleting = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (m_readOnly) {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_F4:
            event->accept();
            return;
        default:
            break;
        }
    }
    QComboBox::keyPressEvent(event);
}

void LookupComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason)
        return;
    // Typed text that chose nothing (or only a prefix of the row) gives way to the chosen row.
    const QString chosen = text();
    if (lineEdit()->text() != chosen)
        lineEdit()->setText(chosen);
}

void LookupComboBox::wheelEvent(QWheelEvent *event)
{
    if (m_readOnly) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

void LookupComboBox::applyColumns()
{
    QList<DataSetModel::Column> columns = m_listColumns;
    if (columns.isEmpty()) {
        for (const QString &field : std::as_const(m_listFields))
            columns.append({field, QString()});
    }
    m_model->setColumns(columns);

    const bool table = columns.size() > 1;
    if (table && !qobject_cast<QTableView *>(view())) {
        auto *popup = new QTableView;
        popup->verticalHeader()->hide();
        popup->horizontalHeader()->setStretchLastSection(true);
        popup->horizontalHeader()->setHighlightSections(false);
        popup->setSelectionBehavior(QAbstractItemView::SelectRows);
        popup->setSelectionMode(QAbstractItemView::SingleSelection);
        popup->setEditTriggers(QAbstractItemView::NoEditTriggers);
        popup->setShowGrid(false);
        popup->setWordWrap(false);
        popup->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
        setView(popup);
    } else if (!table && qobject_cast<QTableView *>(view())) {
        setView(new QListView);
    }
    setModelColumn(textColumn());
    listReset();
}

void LookupComboBox::typed(const QString &text)
{
    if (m_readOnly)
        return;
    const bool deleting = std::exchange(m_deleting, false);
    QLineEdit *edit = lineEdit();
    if (text.isEmpty()) {
        choose(-1, true);
        return;
    }
    const LikePattern prefix = LikePattern::startingWith(text, true);
    int row = -1;
    for (int i = 0; i < count() && row < 0; ++i) {
        if (prefix.matches(itemText(i)))
            row = i;
    }
    choose(row, true); // the box shows the row's text: the typed text goes back in
    if (row < 0 || deleting) {
        edit->setText(text);
        return;
    }
    const QString full = itemText(row);
    edit->setText(full);
    edit->setCursorPosition(int(full.size()));
    edit->cursorBackward(true, int(full.size() - text.size()));
}

void LookupComboBox::activatedByUser(int row)
{
    choose(row, true);
    if (std::exchange(m_popupClosing, false))
        Q_EMIT closeUp();
}

void LookupComboBox::choose(int row, bool byUser)
{
    if (row != currentIndex())
        setCurrentIndex(row);
    const QVariant key = keyAt(row);
    const bool changed = !sameKey(key, m_key);
    m_key = key;
    if (!changed)
        return;
    Q_EMIT editValueChanged(key);
    if (byUser)
        Q_EMIT editValueEdited(key);
}

void LookupComboBox::listReset()
{
    // The combo box picks the first row after a reset; the chosen key decides instead.
    const int row = rowOfKey(m_key);
    setCurrentIndex(row);
    const bool lost = row < 0 && m_key.isValid();
    m_key = keyAt(row);
    if (lost)
        Q_EMIT editValueChanged(m_key);
}

QVariant LookupComboBox::keyAt(int row) const
{
    const DataSet *dataSet = listSource();
    if (!dataSet || row < 0 || row >= count())
        return {};
    const int column = dataSet->fieldIndex(m_keyField);
    return column < 0 ? QVariant() : dataSet->valueAt(row, column);
}

int LookupComboBox::textColumn() const
{
    const QString field = !m_listFields.isEmpty()    ? m_listFields.first()
                          : !m_listColumns.isEmpty() ? m_listColumns.first().field
                                                     : QString();
    return qMax(0, m_model->columnOfField(field));
}
