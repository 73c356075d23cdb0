/*
 * Presents a data set's shown rows as a read-only Qt table model that reads each cell from the
 * data set only when a view asks for it. The model listens to the data set: rowsReset and its
 * destruction trigger a full reset that snapshots the row count and rebuilds the column list;
 * rowChanged refreshes one row; afterScroll is passed on as currentRowChanged. The column list
 * (m_shown) is rebuilt from the configured columns or, when none are set, from every field of the
 * data set, and it picks up the per-field mappers and check flags. The display helpers turn stored
 * values into Turkish-formatted text and check states.
 */
#include "DataSetModel.h"

#include "DataSet.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace {

// Built once on first use and shared by every formatting call.
const QLocale &turkishLocale()
{
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

} // namespace

DataSetModel::DataSetModel(QObject *parent) : QAbstractTableModel(parent)
{
}

DataSetModel::DataSetModel(DataSet *dataSet, QObject *parent) : QAbstractTableModel(parent)
{
    setDataSet(dataSet);
}

DataSetModel::~DataSetModel() = default;

DataSet *DataSetModel::dataSet() const
{
    return m_dataSet;
}

void DataSetModel::setDataSet(DataSet *dataSet)
{
    if (m_dataSet == dataSet)
        return;
    // Drops every connection from the old data set to this model, so a replaced set can no longer
    // reset or refresh it.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    if (dataSet) {
        connect(dataSet, &DataSet::rowsReset, this, &DataSetModel::resetFromDataSet);
        connect(dataSet, &DataSet::rowChanged, this, &DataSetModel::dataSetRowChanged);
        connect(dataSet, &DataSet::afterScroll, this, &DataSetModel::dataSetScrolled);
        // The QPointer is already null by then; the rows must go with it.
        connect(dataSet, &QObject::destroyed, this, &DataSetModel::resetFromDataSet);
    }
    // Runs even when the new data set is null, so views are left with no rows and no columns.
    resetFromDataSet();
}

void DataSetModel::setColumns(const QList<Column> &columns)
{
    // A full reset is needed because the number and order of columns can change.
    beginResetModel();
    m_columns = columns;
    resolveColumns();
    endResetModel();
}

int DataSetModel::columnOfField(const QString &field) const
{
    // A linear scan; if a field is listed twice, the first column showing it wins.
    for (std::size_t i = 0; i < m_shown.size(); ++i) {
        if (m_shown[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

void DataSetModel::setDisplayMapper(const QString &field, DisplayMapper mapper)
{
    if (mapper)
        m_mappers.insert(field.toUpper(), std::move(mapper));
    else
        m_mappers.remove(field.toUpper());
    // Mappers are copied into m_shown, so a change takes effect only once the columns are resolved
    // again.
    emitColumnChanged(field);
}

void DataSetModel::setCheckColumn(const QString &field, bool check)
{
    if (check)
        m_checkFields.insert(field.toUpper());
    else
        m_checkFields.remove(field.toUpper());
    emitColumnChanged(field);
}

bool DataSetModel::isCheckColumn(const QString &field) const
{
    return m_checkFields.contains(field.toUpper());
}

void DataSetModel::emitColumnChanged(const QString &field)
{
    // Rebuilds m_shown so the new mapper or check flag is seen; the column count stays the same,
    // so dataChanged is enough and no reset is needed.
    resolveColumns();
    const int column = columnOfField(field);
    // Uses m_rowCount, not the data set's current count, so the range never goes past the rows
    // views were told about.
    if (column >= 0 && m_rowCount > 0)
        Q_EMIT dataChanged(index(0, column), index(m_rowCount - 1, column));
}

void DataSetModel::resolveColumns()
{
    m_shown.clear();
    auto add = [this](const QString &field, const QString &caption) {
        Shown shown;
        shown.field = field;
        shown.caption = caption.isEmpty() ? field : caption;
        // A configured field the data set lacks keeps index -1 and type Unknown, so it is shown
        // but never aligned as a number.
        shown.index = m_dataSet ? m_dataSet->fieldIndex(field) : -1;
        if (shown.index >= 0)
            shown.type = m_dataSet->column(shown.index).type;
        const QString key = field.toUpper();
        shown.mapper = m_mappers.value(key);
        shown.check = m_checkFields.contains(key);
        m_shown.push_back(std::move(shown));
    };
    // Configured columns take precedence; the field list of the data set is used only when none
    // are set.
    if (!m_columns.isEmpty()) {
        for (const Column &column : m_columns)
            add(column.field, column.caption);
    } else if (m_dataSet) {
        for (int i = 0; i < m_dataSet->fieldCount(); ++i)
            add(m_dataSet->column(i).name, QString());
    }
}

void DataSetModel::resetFromDataSet()
{
    beginResetModel();
    // Taken between beginResetModel and endResetModel, so views see the new count together with
    // the new columns; once the data set is gone the count is 0.
    m_rowCount = m_dataSet ? m_dataSet->recordCount() : 0;
    resolveColumns();
    endResetModel();
    // A reset clears the views' current index; they take the data set's row again.
    if (m_dataSet && m_dataSet->isActive())
        Q_EMIT currentRowChanged(m_dataSet->recordIndex());
}

void DataSetModel::dataSetRowChanged(int row)
{
    // A row past m_rowCount belongs to a reset that views have not yet heard of and is ignored.
    if (row < 0 || row >= m_rowCount || m_shown.empty())
        return;
    Q_EMIT dataChanged(index(row, 0), index(row, static_cast<int>(m_shown.size()) - 1));
}

void DataSetModel::dataSetScrolled()
{
    Q_EMIT currentRowChanged(m_dataSet->recordIndex());
}

void DataSetModel::setCurrentRow(int row)
{
    // Nothing happens when the row is already current, so a view echoing currentRowChanged back
    // does not start another move.
    if (!m_dataSet || !m_dataSet->isActive() || row < 0 || row == m_dataSet->recordIndex())
        return;
    m_dataSet->moveTo(row);
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rowCount || index.column() >= static_cast<int>(m_shown.size()) ||
        !m_dataSet)
        return {};
    const Shown &shown = m_shown[std::size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole: {
        const QVariant value = m_dataSet->valueAt(index.row(), shown.index);
        // A mapper takes precedence over the check box and over the default formatting.
        if (shown.mapper)
            return shown.mapper(value);
        if (shown.check)
            return QString(); // the box says it
        return displayText(value);
    }
    case Qt::EditRole:
    case RawValueRole:
        return m_dataSet->valueAt(index.row(), shown.index);
    case Qt::CheckStateRole:
        if (!shown.check)
            return {};
        // Qt expects the check state as an int, hence the cast of the enum.
        return int(isCheckedValue(m_dataSet->valueAt(index.row(), shown.index)) ? Qt::Checked
                                                                                : Qt::Unchecked);
    case Qt::TextAlignmentRole: {
        // A mapped number reads as a word, and words line up on the left.
        const bool right = isNumeric(shown.type) && !shown.mapper && !shown.check;
        return int((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < static_cast<int>(m_shown.size()))
        return m_shown[std::size_t(section)].caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // ItemIsEditable is never set; changes go through the data set.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QString DataSetModel::displayText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    // Currency is a custom metatype that the typeId switch below cannot match, so it is tested
    // first.
    if (value.metaType() == QMetaType::fromType<Currency>())
        return currencyText(value.value<Currency>());
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm"));
    case QMetaType::Double:
    case QMetaType::Float:
        // FloatingPointShortest prints the fewest digits that read back as the same double, with
        // the locale's decimal comma: 2.5 becomes "2,5".
        return turkishLocale().toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Evet") : QStringLiteral("Hayır");
    case QMetaType::QByteArray:
        return {};
    default:
        return value.toString();
    }
}

QString DataSetModel::currencyText(Currency value)
{
    const qint64 units = value.units();
    // Negated in unsigned arithmetic, so even the most negative qint64 yields its magnitude
    // without overflow.
    const quint64 magnitude = units < 0 ? 0 - quint64(units) : quint64(units);
    constexpr quint64 unitsPerCent = Currency::UnitsPerOne / 100;
    // Adding half a cent before dividing rounds the magnitude half up; the sign is added
    // afterwards, which makes the rounding half away from zero.
    const quint64 cents = (magnitude + unitsPerCent / 2) / unitsPerCent;
    const QLocale &locale = turkishLocale();
    // The whole part gets the locale's group separators and the cents are padded to two digits: 5
    // cents gives "0,05".
    QString text = locale.toString(qulonglong(cents / 100)) + locale.decimalPoint() +
                   QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
    // An amount that rounds to zero cents shows "0,00" without a minus sign.
    if (units < 0 && cents != 0)
        text.prepend(locale.negativeSign());
    return text;
}

bool DataSetModel::isNumeric(SqlType type)
{
    return type == SqlType::Integer || type == SqlType::BigInt || type == SqlType::Decimal ||
           type == SqlType::Float;
}

bool DataSetModel::isCheckedValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>().units() == Currency::UnitsPerOne;
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed() == QLatin1String("1");
    bool ok = false;
    // Numbers and bools are compared after conversion: true and 1 both become 1.0; a value that
    // does not convert is unchecked.
    const double number = value.toDouble(&ok);
    return ok && number == 1.0;
}
