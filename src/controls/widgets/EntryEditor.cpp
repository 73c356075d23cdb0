/*
 * Turns column metadata into ColumnLimit values for the editors and keeps the notices that editors
 * show when they refuse input. fromColumn reads an SqlColumn and fromSchema reads raw schema
 * fields; both map integer storage to a range through storageOf and wholeNumber, and scaled types
 * to digit counts through scaledNumber. InputNotice stores each notice in a widget property, shows
 * it as a tooltip beside a focused editor, and builds the translated message texts.
 */
#include "EntryEditor.h"

#include "controls/sql/SqlStatement.h"

#include <QApplication>
#include <QCoreApplication>
#include <QToolTip>
#include <QVariant>
#include <QWidget>

#include <limits>

namespace {

// Dynamic property holding the editor's latest notice, read back by last() and removed by clear().
constexpr const char *NoticeProperty = "inputNotice";
constexpr int NoticeShownMs = 4000;
// UTF-8 columns reserve four bytes for every character.
constexpr int BytesPerCharacter = 4;

// The most digits and the range of Firebird's whole-number storages by byte size.
struct Storage
{
    int precision;
    qint64 minimum;
    qint64 maximum;
};

Storage storageOf(int bytes)
{
    switch (bytes) {
    case 2:
        return {4, -32768, 32767};
    case 4:
        return {9, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    default:
        // Any size other than 2 or 4 is taken as 8 bytes.
        return {18, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    }
}

int digitsOf(qint64 value)
{
    int digits = 1;
    // The magnitude is taken in unsigned arithmetic so that negating the smallest qint64 does not
    // overflow; 32767 gives 5 digits.
    for (quint64 v = value < 0 ? 0 - quint64(value) : quint64(value); v >= 10; v /= 10)
        ++digits;
    return digits;
}

ColumnLimit wholeNumber(const Storage &storage)
{
    ColumnLimit limit;
    limit.kind = ColumnLimit::Kind::Number;
    // Symmetric, so that a negative number is never refused where its positive twin is taken.
    limit.minimum = -storage.maximum;
    limit.maximum = storage.maximum;
    // With the storages above this is 5, 10 or 19 digits.
    limit.integerDigits = digitsOf(storage.maximum);
    return limit;
}

ColumnLimit scaledNumber(int precision, int scale)
{
    ColumnLimit limit;
    limit.kind = ColumnLimit::Kind::Number;
    limit.scale = qMax(0, scale);
    // Precision 9 with scale 2 leaves 7 integer digits; a scale above the precision leaves 0.
    limit.integerDigits = qMax(0, precision - limit.scale);
    return limit;
}

} // namespace

ColumnLimit ColumnLimit::fromColumn(const SqlColumn &column)
{
    switch (column.type) {
    case SqlType::Text: {
        ColumnLimit limit;
        limit.kind = Kind::Text;
        // Bytes over 4, at least 1: 40 bytes give 10 characters and 2 bytes give 1; a length of 0
        // gives 0, which the editors take as no limit.
        limit.maxLength = column.length > 0 ? qMax(1, column.length / BytesPerCharacter) : 0;
        return limit;
    }
    case SqlType::Integer:
        return wholeNumber(storageOf(column.length));
    case SqlType::BigInt:
        return wholeNumber(storageOf(8));
    case SqlType::Decimal:
        // The column's scale is negative and negated counts decimals, so a 4-byte column with
        // scale -2 allows 9 digits, 2 after the point and 7 before.
        return scaledNumber(storageOf(column.length).precision, -column.scale);
    case SqlType::Float: {
        ColumnLimit limit;
        limit.kind = Kind::Number;
        return limit;
    }
    default:
        return {};
    }
}

ColumnLimit ColumnLimit::fromSchema(int fieldType, int subType, int scale, int precision, int characterLength,
                                    int fieldLength)
{
    enum FieldType
    {
        Short = 7,
        Long = 8,
        Float = 10,
        Char = 14,
        Double = 27,
        Int64 = 16,
        Varchar = 37,
    };
    switch (fieldType) {
    case Char:
    case Varchar: {
        ColumnLimit limit;
        limit.kind = Kind::Text;
        // A declared character length wins; without one the byte length is divided as in
        // fromColumn.
        limit.maxLength = characterLength > 0 ? characterLength : qMax(1, fieldLength / BytesPerCharacter);
        return limit;
    }
    case Short:
    case Long:
    case Int64: {
        const Storage storage = storageOf(fieldType == Short ? 2 : fieldType == Long ? 4 : 8);
        // subType 1 and 2 are NUMERIC and DECIMAL: their precision is the limit, not the storage.
        const bool declared = (subType == 1 || subType == 2) && precision > 0;
        if (scale < 0)
            return scaledNumber(declared ? precision : storage.precision, -scale);
        ColumnLimit limit = wholeNumber(storage);
        // A declared precision below the storage's digits narrows the range to that many nines:
        // precision 4 on a Long gives -9999 to 9999 instead of the full 32-bit range.
        if (declared && precision < limit.integerDigits) {
            qint64 largest = 0;
            for (int i = 0; i < precision; ++i)
                largest = largest * 10 + 9;
            limit.integerDigits = precision;
            limit.minimum = -largest;
            limit.maximum = largest;
        }
        return limit;
    }
    case Float:
    case Double: {
        ColumnLimit limit;
        limit.kind = Kind::Number;
        return limit;
    }
    default:
        return {};
    }
}

namespace InputNotice {

void show(QWidget *editor, const QString &text)
{
    if (!editor)
        return;
    editor->setProperty(NoticeProperty, text);
    // The text is stored even when no tooltip shows, so last() still reports it.
    if (!editor->isVisible() || text.isEmpty() || !editor->hasFocus())
        return;
    // Beside the editor, not over the next field: a tooltip takes the click meant
    // for what lies under it. It goes as soon as the focus leaves the editor.
    QToolTip::showText(editor->mapToGlobal(QPoint(editor->width() + 4, 0)), text, editor, QRect(), NoticeShownMs);
    // One watcher serves every editor: the previous connection is dropped first, so only the
    // latest notice waits for the focus to leave; with editor as context object the connection
    // also ends when the editor is destroyed.
    static QMetaObject::Connection watch;
    QObject::disconnect(watch);
    watch = QObject::connect(qApp, &QApplication::focusChanged, editor, [editor](QWidget *, QWidget *now) {
        // Focus landing on the editor or one of its children keeps the tooltip.
        if (now == editor || editor->isAncestorOf(now))
            return;
        QToolTip::hideText();
        QObject::disconnect(watch);
    });
}

QString last(const QWidget *editor)
{
    return editor ? editor->property(NoticeProperty).toString() : QString();
}

void clear(QWidget *editor)
{
    if (editor)
        editor->setProperty(NoticeProperty, QVariant());
}

QString tooLong(int maxLength)
{
    // The message goes through translate in the InputNotice context, with %1 replaced by the
    // limit.
    return QCoreApplication::translate("InputNotice", "En fazla %1 karakter girilebilir.").arg(maxLength);
}

QString tooManyDigits(int integerDigits)
{
    return QCoreApplication::translate("InputNotice", "Sayının tam kısmı en fazla %1 basamak olabilir.")
        .arg(integerDigits);
}

QString outOfRange(const QString &minimum, const QString &maximum)
{
    return QCoreApplication::translate("InputNotice", "Değer %1 ile %2 arasında olmalıdır.")
        .arg(minimum, maximum);
}

QString notADate(const QString &text)
{
    return QCoreApplication::translate("InputNotice", "%1 geçerli bir tarih değil.").arg(text.trimmed());
}

QString notANumber(const QString &text)
{
    return QCoreApplication::translate("InputNotice", "\"%1\" geçerli bir sayı değil.").arg(text.trimmed());
}

} // namespace InputNotice
