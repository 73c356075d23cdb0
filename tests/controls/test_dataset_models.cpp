// The table and tree models over data sets of a real database: both stay valid item
// models through open, filter, refresh and close, show values as a Turkish user reads
// them, follow the current row both ways and shape provinces and districts into a tree.
#include "controls/data/DataSet.h"
#include "controls/data/DataSetModel.h"
#include "controls/data/DataSetTreeModel.h"
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlScript.h"
#include "support/TestDatabase.h"

#include <QAbstractItemModelTester>
#include <QCollator>
#include <QLocale>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Collects what QAbstractItemModelTester reports, so a broken model fails the test
// instead of only printing a warning.
class ModelCheck
{
public:
    // Clears messages left from an earlier check and installs the handler before the tester is
    // created, so the checks the tester runs on construction are captured too. The previous
    // handler is kept in the member, to restore it later, and in the static, because the handler
    // is a plain function with no object to read from.
    explicit ModelCheck(QAbstractItemModel *model)
    {
        s_messages.clear();
        m_previous = qInstallMessageHandler(&ModelCheck::handle);
        s_previous = m_previous;
        m_tester = std::make_unique<QAbstractItemModelTester>(
            model, QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    // The tester is destroyed before the old handler is restored, so anything it reports while
    // going away is still collected. The message list and s_previous are static, so only one
    // ModelCheck should be alive at a time.
    ~ModelCheck()
    {
        m_tester.reset();
        qInstallMessageHandler(m_previous);
    }
    static QStringList messages() { return s_messages; }

private:
    // Only warnings or worse from the "qt.modeltest" category are collected; every other message
    // is passed on to the previous handler, and is dropped if there was none.
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (context.category && qstrcmp(context.category, "qt.modeltest") == 0 && type >= QtWarningMsg)
            s_messages << message;
        else if (s_previous)
            s_previous(type, context, message);
    }

    // Shared by all instances; each new ModelCheck clears it.
    static inline QStringList s_messages;
    static inline QtMessageHandler s_previous = nullptr;
    QtMessageHandler m_previous = nullptr;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

// Depth-first count of every row under `parent`, following column 0. For a flat table the children
// have no rows, so the count equals rowCount(); for the place tree it is 81 provinces plus 973
// districts.
int countNodes(const QAbstractItemModel &model, const QModelIndex &parent = {})
{
    int count = 0;
    for (int row = 0; row < model.rowCount(parent); ++row)
        count += 1 + countNodes(model, model.index(row, 0, parent));
    return count;
}

// Display text of column 0 of each direct child of `parent`, in model order.
QStringList childTexts(const QAbstractItemModel &model, const QModelIndex &parent = {})
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(parent); ++row)
        texts << model.index(row, 0, parent).data().toString();
    return texts;
}

// One test database per suite, seeded once with the MODEL_ORNEK and MODEL_AGAC tables. Each test
// gets its own connection and a `places` set over KOD_IL_ILCE, set up but not opened, so a test
// can attach a model to the closed set first.
class ModelTest : public ::testing::Test
{
protected:
    // MODEL_ORNEK row 1 fills every column, rows 2 and 4 leave most columns null and rows 3 and 4
    // test negatives and rounding. MODEL_AGAC holds a root (1), a ring 2→3→4→2, a row that is its
    // own parent (5), a child of the ring (6), an orphan whose parent 99 does not exist (7), a
    // NULL parent (8) and a child of the root (9).
    static void SetUpTestSuite()
    {
        database = new TestDatabase();
        // A local connection used only to seed; the script ends with COMMIT so each test's own
        // connection sees the tables.
        SqlConnection connection;
        connection.setParams(database->params());
        connection.connect();
        SqlScript::run(
            connection,
            QStringLiteral(
                "CREATE TABLE MODEL_ORNEK (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(40), TARIH DATE,\n"
                "  ZAMAN TIMESTAMP, SAAT TIME, TUTAR NUMERIC(18,4), ORAN DOUBLE PRECISION, ADET INTEGER,\n"
                "  AKTIF SMALLINT, ONAY CHAR(1), EVET BOOLEAN, ILCE_ID INTEGER);\n"
                "INSERT INTO MODEL_ORNEK VALUES (1, 'Işıklı İş', '2024-03-05', '2024-03-05 14:07:09', "
                "'09:05:00',\n"
                "  1234.5, 1234.5, 12345, 1, '1', TRUE, 1423);\n"
                "INSERT INTO MODEL_ORNEK (ID, TUTAR) VALUES (2, 1234567.125);\n"
                "INSERT INTO MODEL_ORNEK (ID, TUTAR, ORAN, AKTIF, ONAY, EVET) VALUES (3, -1234.005, -0.5, 0, "
                "'0', FALSE);\n"
                "INSERT INTO MODEL_ORNEK (ID, TUTAR) VALUES (4, -0.004);\n"
                "CREATE TABLE MODEL_AGAC (ID INTEGER NOT NULL PRIMARY KEY, PARENT_ID INTEGER, AD "
                "VARCHAR(40));\n"
                "INSERT INTO MODEL_AGAC VALUES (1, -1, 'Kök');\n"
                "INSERT INTO MODEL_AGAC VALUES (2, 3, 'Halka A');\n"
                "INSERT INTO MODEL_AGAC VALUES (3, 4, 'Halka B');\n"
                "INSERT INTO MODEL_AGAC VALUES (4, 2, 'Halka C');\n"
                "INSERT INTO MODEL_AGAC VALUES (5, 5, 'Kendi');\n"
                "INSERT INTO MODEL_AGAC VALUES (6, 2, 'A altı');\n"
                "INSERT INTO MODEL_AGAC VALUES (7, 99, 'Yetim');\n"
                "INSERT INTO MODEL_AGAC VALUES (8, NULL, 'Boş');\n"
                "INSERT INTO MODEL_AGAC VALUES (9, 1, 'Kök altı');\n"
                "COMMIT;"));
    }
    static void TearDownTestSuite()
    {
        delete database;
        database = nullptr;
    }
    void SetUp() override
    {
        connection.setParams(database->params());
        connection.connect();
        places.setConnection(&connection);
        places.setSql(QStringLiteral("SELECT * FROM KOD_IL_ILCE"));
        places.setFilterOptions(FilterOptions{true, false});
    }

    // Counts taken straight from the database, to compare with what the models show.
    int scalar(const QString &sql) { return connection.scalar(sql).toInt(); }

    static TestDatabase *database;
    SqlConnection connection;
    DataSet places;
};

TestDatabase *ModelTest::database = nullptr;

// --- Both models through the life of a data set --------------------------------

enum class ModelKind
{
    Table,
    Tree
};

void PrintTo(ModelKind kind, std::ostream *os)
{
    *os << (kind == ModelKind::Table ? "Table" : "Tree");
}

class ModelLifecycle : public ModelTest, public ::testing::WithParamInterface<ModelKind>
{
protected:
    // A table model reads `places` directly. The tree needs its key, parent and text fields, an
    // extra ID column captioned "Kod" and sorting set before it is attached to the set.
    std::unique_ptr<QAbstractItemModel> makeModel()
    {
        if (GetParam() == ModelKind::Table)
            return std::make_unique<DataSetModel>(&places);
        auto tree = std::make_unique<DataSetTreeModel>();
        tree->setTreeFields(QStringLiteral("ID"), QStringLiteral("PARENT_ID"), QStringLiteral("AD"),
                            QStringLiteral("İl / İlçe"));
        tree->setExtraColumns({{QStringLiteral("ID"), QStringLiteral("Kod")}});
        tree->setSorted(true);
        tree->setDataSet(&places);
        return tree;
    }
};

TEST_P(ModelLifecycle, StaysAValidModelThroughOpenFilterRefreshAndClose)
{
    // The model is created while `places` is still closed, so it sees the set's whole life from
    // open to close.
    const std::unique_ptr<QAbstractItemModel> model = makeModel();
    ModelCheck check(model.get());
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    // A closed set gives a model with no rows.
    EXPECT_EQ(countNodes(*model), 0);

    places.open();
    const int all = scalar(QStringLiteral("SELECT COUNT(*) FROM KOD_IL_ILCE"));
    // 81 provinces plus 973 districts are expected in KOD_IL_ILCE.
    ASSERT_EQ(all, 81 + 973);
    EXPECT_EQ(countNodes(*model), all);

    // Turkish casing: 'İ%' takes "İzmir" and "iskele" but neither "Isparta" nor "Iğdır".
    places.setFilter(QStringLiteral("AD LIKE 'İ%'"));
    places.setFiltered(true);
    // The expected count is taken by the server with STARTING WITH for both 'İ' and 'i', since the
    // filter is expected to ignore case under Turkish rules.
    const int dotted = scalar(QStringLiteral(
        "SELECT COUNT(*) FROM KOD_IL_ILCE WHERE AD STARTING WITH 'İ' OR AD STARTING WITH 'i'"));
    // More than two matches, so the comparison is not satisfied by a near-empty result.
    ASSERT_GT(dotted, 2);
    EXPECT_EQ(places.recordCount(), dotted);
    EXPECT_EQ(countNodes(*model), dotted);
    // "Isparta" starts with dotless I, so it must not appear anywhere, not even deep in the tree.
    const QModelIndexList isparta =
        model->match(model->index(0, 0), Qt::DisplayRole, QStringLiteral("Isparta"), 1,
                     Qt::MatchExactly | Qt::MatchRecursive);
    EXPECT_TRUE(isparta.isEmpty());

    places.setFiltered(false);
    EXPECT_EQ(countNodes(*model), all);
    places.refresh();
    EXPECT_EQ(countNodes(*model), all);
    places.close();
    EXPECT_EQ(countNodes(*model), 0);

    // At least one reset each for open, filter on, filter off, refresh and close.
    EXPECT_GE(resets.count(), 5);
    EXPECT_TRUE(ModelCheck::messages().isEmpty()) << ModelCheck::messages().join(u'\n').toStdString();
}

TEST_P(ModelLifecycle, FollowsTheCurrentRowBothWays)
{
    const std::unique_ptr<QAbstractItemModel> model = makeModel();
    places.open();
    // Exactly one of `table` and `tree` is non-null, depending on the parameter.
    DataSetModel *table = qobject_cast<DataSetModel *>(model.get());
    DataSetTreeModel *tree = qobject_cast<DataSetTreeModel *>(model.get());
    auto setCurrentRow = [&](int row) { table ? table->setCurrentRow(row) : tree->setCurrentRow(row); };
    std::unique_ptr<QSignalSpy> current =
        table ? std::make_unique<QSignalSpy>(table, &DataSetModel::currentRowChanged)
              : std::make_unique<QSignalSpy>(tree, &DataSetTreeModel::currentRowChanged);

    // Model to set: moving the model's current row moves the set and tells the views once, with
    // row 40.
    setCurrentRow(40);
    EXPECT_EQ(places.recordIndex(), 40);
    ASSERT_EQ(current->count(), 1);
    EXPECT_EQ(current->last().at(0).toInt(), 40);

    // Set to model: locate() moves the set, and the model reports the new row a second time.
    ASSERT_TRUE(places.locate(QStringLiteral("AD"), QStringLiteral("İzmir")));
    ASSERT_EQ(current->count(), 2);
    const int izmir = current->last().at(0).toInt();
    EXPECT_EQ(izmir, places.recordIndex());
    // The table is asked for the AD column, and the tree maps the data set row to its node.
    const QModelIndex shown =
        table ? table->index(izmir, table->columnOfField(QStringLiteral("AD"))) : tree->indexForRow(izmir);
    EXPECT_EQ(shown.data().toString(), QStringLiteral("İzmir"));

    // The row the views already show is no move at all.
    setCurrentRow(izmir);
    EXPECT_EQ(current->count(), 2);

    // A reset clears a view's current index, so the row is told again.
    places.refresh();
    // After the refresh the last reported row is İzmir again.
    EXPECT_EQ(current->last().at(0).toInt(), izmir);
}

// An edit to one row must be reported as a data change of that row, never as a reset.
TEST_P(ModelLifecycle, ReportsAChangedRowWithoutAReset)
{
    const std::unique_ptr<QAbstractItemModel> model = makeModel();
    places.open();
    ModelCheck check(model.get());
    ASSERT_TRUE(places.locate(QStringLiteral("AD"), QStringLiteral("Adalar")));
    const int row = places.recordIndex();
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);

    places.edit();
    places.setValue(QStringLiteral("AD"), QStringLiteral("Adalar Kazası"));
    // setValue() alone, before any post, produces exactly one dataChanged.
    ASSERT_EQ(changed.count(), 1);
    const QModelIndex topLeft = changed.last().at(0).value<QModelIndex>();
    // In the tree, the index row is a position among siblings, so it is mapped back to a data set
    // row first.
    if (auto *tree = qobject_cast<DataSetTreeModel *>(model.get()))
        EXPECT_EQ(tree->dataSetRow(topLeft), row);
    else
        EXPECT_EQ(topLeft.row(), row);
    // The bottom-right index reaches the last column, so the whole row is reported as changed.
    EXPECT_EQ(changed.last().at(1).value<QModelIndex>().column(), model->columnCount() - 1);
    places.cancel();
    // Cancelling puts the old value back and reports the row once more.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_TRUE(ModelCheck::messages().isEmpty()) << ModelCheck::messages().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Models, ModelLifecycle, ::testing::Values(ModelKind::Table, ModelKind::Tree),
                         [](const ::testing::TestParamInfo<ModelKind> &info) {
                             return info.param == ModelKind::Table ? "Table" : "Tree";
                         });

// --- What the table shows ------------------------------------------------------

struct DisplayCase
{
    // `id` picks a MODEL_ORNEK row, `field` its column, `display` the expected text and `right`
    // whether the cell is right-aligned.
    int id;
    const char *field;
    const char *display;
    bool right;
};

// Names a failing case by its ID and field.
void PrintTo(const DisplayCase &c, std::ostream *out)
{
    *out << c.id << ' ' << c.field;
}

// The sample rows are shown through a table model with AKTIF as the check column and display
// mappers for ONAY and ILCE_ID; `places` is opened so ILCE_ID can be looked up.
class TableDisplay : public ModelTest, public ::testing::WithParamInterface<DisplayCase>
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        sample.setConnection(&connection);
        sample.setSql(QStringLiteral("SELECT * FROM MODEL_ORNEK ORDER BY ID"));
        sample.open();
        places.open();
        model.setDataSet(&sample);
        model.setCheckColumn(QStringLiteral("AKTIF"));
        // "1" shows as Evet; anything else, null included, shows as Hayır, which is why row 2
        // expects Hayır.
        model.setDisplayMapper(QStringLiteral("ONAY"), [](const QVariant &value) {
            return value.toString() == QLatin1String("1") ? QStringLiteral("Evet") : QStringLiteral("Hayır");
        });
        // Looks the district ID up in `places` and shows its AD; an invalid value or an ID not
        // found gives empty text, so 1423 shows Arnavutköy and row 2's null shows nothing.
        model.setDisplayMapper(QStringLiteral("ILCE_ID"), [this](const QVariant &value) {
            const int row = value.isValid() ? places.find(QStringLiteral("ID"), value) : -1;
            return row < 0 ? QString()
                           : places.valueAt(row, places.fieldIndex(QStringLiteral("AD"))).toString();
        });
    }

    DataSet sample;
    DataSetModel model;
};

TEST_P(TableDisplay, ShowsValuesAsATurkishUserReadsThem)
{
    const DisplayCase &c = GetParam();
    // The row is found by ID, not assumed from the ORDER BY.
    const int row = sample.find(QStringLiteral("ID"), c.id);
    const int column = model.columnOfField(QString::fromLatin1(c.field));
    ASSERT_GE(row, 0);
    ASSERT_GE(column, 0);
    const QModelIndex index = model.index(row, column);
    EXPECT_EQ(index.data(Qt::DisplayRole).toString(), QString::fromUtf8(c.display));
    const QVariant raw = sample.valueAt(row, sample.fieldIndex(QString::fromLatin1(c.field)));
    // Raw and edit roles both give the stored value unformatted; only the display role is shaped
    // for reading.
    EXPECT_EQ(index.data(DataSetModel::RawValueRole), raw);
    EXPECT_EQ(index.data(Qt::EditRole), raw);
    // Only the horizontal alignment bits are compared: numbers to the right, everything else to
    // the left.
    EXPECT_EQ(index.data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
              int(c.right ? Qt::AlignRight : Qt::AlignLeft));
}

// Turkish display rules: dates as dd.MM.yyyy, times to the minute, a dot for thousands and a comma
// for decimals. TUTAR keeps two decimals, so 1234567.125 shows as 1.234.567,13, -1234.005 as
// -1.234,01 and -0.004 as 0,00 with no sign. ORAN shows its own digits, ADET has no grouping,
// nulls are empty and the check column shows no text.
INSTANTIATE_TEST_SUITE_P(
    Values, TableDisplay,
    ::testing::Values(DisplayCase{1, "AD", "Işıklı İş", false}, DisplayCase{1, "TARIH", "05.03.2024", false},
                      DisplayCase{1, "ZAMAN", "05.03.2024 14:07", false},
                      DisplayCase{1, "SAAT", "09:05", false}, DisplayCase{1, "TUTAR", "1.234,50", true},
                      DisplayCase{1, "ORAN", "1.234,5", true}, DisplayCase{1, "ADET", "12345", true},
                      DisplayCase{1, "EVET", "Evet", false}, DisplayCase{1, "ONAY", "Evet", false},
                      DisplayCase{1, "ILCE_ID", "Arnavutköy", false}, DisplayCase{1, "AKTIF", "", false},
                      DisplayCase{2, "AD", "", false}, DisplayCase{2, "TARIH", "", false},
                      DisplayCase{2, "ORAN", "", true}, DisplayCase{2, "TUTAR", "1.234.567,13", true},
                      DisplayCase{2, "ONAY", "Hayır", false}, DisplayCase{2, "ILCE_ID", "", false},
                      DisplayCase{3, "TUTAR", "-1.234,01", true}, DisplayCase{3, "ORAN", "-0,5", true},
                      DisplayCase{3, "EVET", "Hayır", false}, DisplayCase{4, "TUTAR", "0,00", true}),
    [](const ::testing::TestParamInfo<DisplayCase> &info) {
        // Test names such as Id1_AD.
        return "Id" + std::to_string(info.param.id) + "_" + info.param.field;
    });

// Columns chosen before open appear in the order given; an empty caption falls back to the field
// name; field lookup ignores case, so "aktif" is column 1, while an unchosen field gives -1.
TEST_F(ModelTest, ShowsChosenColumnsUnderCaptionsAndCheckBoxes)
{
    DataSet sample;
    sample.setConnection(&connection);
    sample.setSql(QStringLiteral("SELECT * FROM MODEL_ORNEK ORDER BY ID"));
    DataSetModel model(&sample);
    ModelCheck check(&model);
    model.setColumns({{QStringLiteral("AD"), QStringLiteral("Adı")},
                      {QStringLiteral("AKTIF"), QStringLiteral("Aktif")},
                      {QStringLiteral("TUTAR"), QString()}});
    model.setCheckColumn(QStringLiteral("AKTIF"));
    sample.open();

    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Adı"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("TUTAR"));
    EXPECT_EQ(model.columnOfField(QStringLiteral("aktif")), 1);
    EXPECT_EQ(model.columnOfField(QStringLiteral("ORAN")), -1);
    const QList<int> states{model.index(0, 1).data(Qt::CheckStateRole).toInt(),
                            model.index(1, 1).data(Qt::CheckStateRole).toInt(),
                            model.index(2, 1).data(Qt::CheckStateRole).toInt()};
    // AKTIF 1 is checked; 0 and row 2's null are both unchecked.
    EXPECT_EQ(states, (QList<int>{Qt::Checked, Qt::Unchecked, Qt::Unchecked}));
    // Only the check column answers the check-state role, and it is not editable.
    EXPECT_FALSE(model.index(0, 0).data(Qt::CheckStateRole).isValid());
    EXPECT_FALSE(model.flags(model.index(0, 1)).testFlag(Qt::ItemIsEditable));

    // A mapper added after open reports its whole column changed, from row 0 to the last row, in
    // one signal.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setDisplayMapper(QStringLiteral("AD"),
                           [](const QVariant &value) { return value.toString().toUpper(); });
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.last().at(0).value<QModelIndex>(), model.index(0, 0));
    EXPECT_EQ(changed.last().at(1).value<QModelIndex>(), model.index(model.rowCount() - 1, 0));
    EXPECT_TRUE(ModelCheck::messages().isEmpty()) << ModelCheck::messages().join(u'\n').toStdString();
}

// Screens give number columns display rules of their own (two decimals, a unit) that read
// the cell with QVariant's conversions; NUMERIC cells of either scale answer them with the
// stored value, as integer and floating-point cells do.
TEST_F(ModelTest, DisplayRulesReadNumericCellsAsNumbers)
{
    DataSet sample;
    sample.setConnection(&connection);
    // KM is TUTAR cast to scale 2, so both NUMERIC scales are read; only rows 1 and 3 are fetched.
    sample.setSql(QStringLiteral("SELECT ID, TUTAR, CAST(TUTAR AS NUMERIC(18,2)) AS KM, ORAN, ADET "
                                 "FROM MODEL_ORNEK WHERE ID IN (1, 3) ORDER BY ID"));
    sample.open();
    DataSetModel model(&sample);
    ModelCheck check(&model);
    // Null shows as empty text, which gives row 3's null ADET its empty last field; a value that
    // will not convert to double shows "okunamadı".
    const auto ikiOndalik = [](const QVariant &value) {
        if (!value.isValid() || value.isNull())
            return QString();
        bool ok = false;
        const double number = value.toDouble(&ok);
        return ok ? QLocale(QLocale::Turkish).toString(number, 'f', 2) : QStringLiteral("okunamadı");
    };
    const QStringList fields{QStringLiteral("TUTAR"), QStringLiteral("KM"), QStringLiteral("ORAN"),
                             QStringLiteral("ADET")};
    for (const QString &field : fields)
        model.setDisplayMapper(field, ikiOndalik);

    const auto shown = [&](int row) {
        QStringList texts;
        for (const QString &field : fields)
            texts << model.index(row, model.columnOfField(field)).data().toString();
        return texts.join(QStringLiteral(" | ")).toStdString();
    };
    // Row 1: TUTAR 1234.5, KM 1234.50, ORAN 1234.5 and ADET 12345 all come out with two decimals
    // and grouping.
    EXPECT_EQ(shown(0), "1.234,50 | 1.234,50 | 1.234,50 | 12.345,00");
    // Row 3: -1234.005 is expected to show as -1.234,01, both as TUTAR and after the cast to KM;
    // ORAN is -0,50 and ADET is null.
    EXPECT_EQ(shown(1), "-1.234,01 | -1.234,01 | -0,50 | ");

    // A rule that reads the cell as text gets the SQL form of the number.
    const QVariant km = sample.valueAt(0, sample.fieldIndex(QStringLiteral("KM")));
    EXPECT_TRUE(km.canConvert<double>());
    // Read as text, the scale-2 cell gives "1234.5", not "1234.50".
    EXPECT_EQ(km.toString().toStdString(), "1234.5");
    EXPECT_EQ(sample.valueAt(1, sample.fieldIndex(QStringLiteral("TUTAR"))).toString().toStdString(), "-1234.005");
    EXPECT_TRUE(ModelCheck::messages().isEmpty()) << ModelCheck::messages().join(u'\n').toStdString();
}

// --- The tree ------------------------------------------------------------------

class TreeTest : public ModelTest
{
protected:
    // A tree over `places` with only key, parent and text fields, sorted, and attached before the
    // set is opened.
    void SetUp() override
    {
        ModelTest::SetUp();
        model.setTreeFields(QStringLiteral("ID"), QStringLiteral("PARENT_ID"), QStringLiteral("AD"));
        model.setSorted(true);
        model.setDataSet(&places);
        places.open();
    }

    // First exact match of `text` anywhere in the tree, or an invalid index if there is none.
    QModelIndex find(const QString &text)
    {
        const QModelIndexList found =
            model.match(model.index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? QModelIndex() : found.first();
    }

    DataSetTreeModel model;
};

TEST_F(TreeTest, PutsDistrictsUnderTheirProvinceInTurkishOrder)
{
    ModelCheck check(&model);
    ASSERT_EQ(model.rowCount(), 81);
    const int idColumn = places.fieldIndex(QStringLiteral("ID"));
    const int parentColumn = places.fieldIndex(QStringLiteral("PARENT_ID"));
    int districts = 0;
    // Each top-level row must have PARENT_ID -1, each child's PARENT_ID must equal its province's
    // ID, districts must be leaves, and indexForRow must give back the node that dataSetRow came
    // from.
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex province = model.index(row, 0);
        const QVariant id = places.valueAt(model.dataSetRow(province), idColumn);
        EXPECT_EQ(places.valueAt(model.dataSetRow(province), parentColumn).toInt(), -1);
        for (int child = 0; child < model.rowCount(province); ++child) {
            const QModelIndex district = model.index(child, 0, province);
            EXPECT_EQ(places.valueAt(model.dataSetRow(district), parentColumn), id);
            EXPECT_EQ(model.rowCount(district), 0);
            EXPECT_EQ(model.indexForRow(model.dataSetRow(district)), district);
            ++districts;
        }
    }
    EXPECT_EQ(districts, 973);

    const QModelIndex istanbul = find(QStringLiteral("İstanbul"));
    ASSERT_TRUE(istanbul.isValid());
    EXPECT_FALSE(istanbul.parent().isValid());
    // İstanbul's child count must match the rows whose PARENT_ID is 34.
    EXPECT_EQ(model.rowCount(istanbul),
              scalar(QStringLiteral("SELECT COUNT(*) FROM KOD_IL_ILCE WHERE PARENT_ID = 34")));
    EXPECT_TRUE(childTexts(model, istanbul).contains(QStringLiteral("Kadıköy")));

    // The Turkish alphabet: ... B C Ç D ... H I İ J ... O Ö P ... S Ş T U Ü ...
    const QStringList provinces = childTexts(model);
    // False if either name is missing, so a missing province fails the check instead of passing
    // it.
    auto before = [&](const char *a, const char *b) {
        const qsizetype first = provinces.indexOf(QString::fromUtf8(a));
        const qsizetype second = provinces.indexOf(QString::fromUtf8(b));
        return first >= 0 && second >= 0 && first < second;
    };
    EXPECT_EQ(provinces.first(), QStringLiteral("Adana"));
    EXPECT_EQ(provinces.last(), QStringLiteral("Zonguldak"));
    EXPECT_TRUE(before("Bursa", "Çanakkale"));
    EXPECT_TRUE(before("Çankırı", "Denizli"));
    EXPECT_TRUE(before("Çorum", "Denizli"));
    EXPECT_TRUE(before("Hatay", "Iğdır"));
    EXPECT_TRUE(before("Iğdır", "Isparta"));
    EXPECT_TRUE(before("Isparta", "İstanbul"));
    EXPECT_TRUE(before("İzmir", "Kahramanmaraş"));
    EXPECT_TRUE(before("Sivas", "Şanlıurfa"));
    EXPECT_TRUE(before("Şırnak", "Tekirdağ"));
    EXPECT_TRUE(before("Uşak", "Van"));
    // Beyond the sampled pairs, the whole province list must be in the order of the tree's own
    // collator.
    const QCollator turkish = DataSetTree::collator();
    EXPECT_TRUE(std::is_sorted(provinces.begin(), provinces.end(), [&](const QString &a, const QString &b) {
        return turkish.compare(a, b) < 0;
    }));
    EXPECT_TRUE(ModelCheck::messages().isEmpty()) << ModelCheck::messages().join(u'\n').toStdString();
}

TEST_F(TreeTest, KeepsTheRowsOrderWhenNotSorted)
{
    // Without sorting, the top-level nodes keep the data set's order, so their data set rows
    // strictly increase.
    model.setSorted(false);
    ASSERT_EQ(model.rowCount(), 81);
    for (int row = 1; row < model.rowCount(); ++row)
        EXPECT_LT(model.dataSetRow(model.index(row - 1, 0)), model.dataSetRow(model.index(row, 0)));
}

TEST_F(TreeTest, MovesAPostedRowThatChangedItsParentOrPlace)
{
    ModelCheck check(&model);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // A new name that keeps its place among the siblings is only an update.
    ASSERT_TRUE(places.locate(QStringLiteral("AD"), QStringLiteral("Adalar")));
    places.edit();
    places.setValue(QStringLiteral("AD"), QStringLiteral("Adalar İlçesi"));
    places.post();
    // A rename that keeps the node's place among its siblings is reported as a data change, with
    // no reset.
    EXPECT_EQ(resets.count(), 0);
    EXPECT_GE(changed.count(), 1);

    // Beykoz moves from İstanbul to İzmir.
    ASSERT_TRUE(places.locate(QStringLiteral("AD"), QStringLiteral("Beykoz")));
    places.edit();
    places.setValue(QStringLiteral("PARENT_ID"), 35);
    // Changing PARENT_ID in the buffer does not yet move the node; the move comes with the post,
    // as one reset.
    EXPECT_EQ(resets.count(), 0);
    places.post();
    EXPECT_EQ(resets.count(), 1);
    // After the post, Beykoz is a child of İzmir.
    EXPECT_EQ(find(QStringLiteral("Beykoz")).parent().data().toString(), QStringLiteral("İzmir"));

    // Renamed to the end of the alphabet, it moves to the end of its siblings.
    places.edit();
    places.setValue(QStringLiteral("AD"), QStringLiteral("Zzz"));
    places.post();
    // Moving to the end of its siblings changes the structure, so it costs a second reset.
    EXPECT_EQ(resets.count(), 2);
    const QModelIndex izmir = find(QStringLiteral("İzmir"));
    EXPECT_EQ(childTexts(model, izmir).last(), QStringLiteral("Zzz"));
    EXPECT_TRUE(ModelCheck::messages().isEmpty()) << ModelCheck::messages().join(u'\n').toStdString();
}

// With no sorting set, top-level nodes follow the ID order. Rows that cannot reach a root are
// lifted to the top: the ring members 2, 3 and 4 and the self-parent 5. The orphan 7 and the NULL
// parent 8 are top-level as well.
TEST_F(ModelTest, LiftsRowsThatAreTheirOwnAncestorsToTheTop)
{
    DataSet nodes;
    nodes.setConnection(&connection);
    nodes.setSql(QStringLiteral("SELECT * FROM MODEL_AGAC ORDER BY ID"));
    DataSetTreeModel model;
    model.setTreeFields(QStringLiteral("ID"), QStringLiteral("PARENT_ID"), QStringLiteral("AD"));
    model.setDataSet(&nodes);
    ModelCheck check(&model);
    nodes.open();

    EXPECT_EQ(childTexts(model),
              (QStringList{QStringLiteral("Kök"), QStringLiteral("Halka A"), QStringLiteral("Halka B"),
                           QStringLiteral("Halka C"), QStringLiteral("Kendi"), QStringLiteral("Yetim"),
                           QStringLiteral("Boş")}));
    // 'A altı' stays under 'Halka A', at top position 1, even though its parent was lifted out of
    // a ring.
    EXPECT_EQ(childTexts(model, model.index(1, 0)), QStringList{QStringLiteral("A altı")});
    EXPECT_EQ(childTexts(model, model.index(0, 0)), QStringList{QStringLiteral("Kök altı")});
    const DataSetTree &tree = model.tree();
    // wasCut takes data set rows: rows 1 to 4 (IDs 2 to 5) had their parent link cut, while the
    // root at row 0 and the orphan at row 6 (ID 7) are top-level without a cut.
    EXPECT_EQ((QList<bool>{tree.wasCut(0), tree.wasCut(1), tree.wasCut(2), tree.wasCut(3), tree.wasCut(4),
                           tree.wasCut(6)}),
              (QList<bool>{false, true, true, true, true, false}));
    EXPECT_TRUE(ModelCheck::messages().isEmpty()) << ModelCheck::messages().join(u'\n').toStdString();
}

// Deep chains and one long ring: the builder follows parents without recursion and
// visits each row a bounded number of times.
TEST(DataSetTreeBuild, HandlesAHundredThousandDeepChainAndRing)
{
    constexpr int rows = 100000;
    // The first function gives each row's key and the second its parent's key. Row r has key r+1
    // and parent key r, so row 0's parent key 0 matches no row, and rows 1 to 99,999 hang in one
    // chain 100,000 deep under it.
    const DataSetTree chain = DataSetTree::build(
        rows, [](int row) { return QVariant(row + 1); }, [](int row) { return QVariant(row); });
    EXPECT_EQ(chain.childCount(-1), 1);
    EXPECT_EQ(chain.parent(rows - 1), rows - 2);
    EXPECT_EQ(chain.childCount(rows - 1), 0);

    // Row r has key r and parent key (r+1) % rows, so the last row points back to row 0 and all
    // rows form one ring; the third function gives each row a text counting down from 100000.
    const DataSetTree ring = DataSetTree::build(
        rows, [](int row) { return QVariant(row); }, [](int row) { return QVariant((row + 1) % rows); },
        [](int row) { return QString::number(rows - row); });
    // Every row of the ring is expected at the top level, with its link cut.
    EXPECT_EQ(ring.childCount(-1), rows);
    EXPECT_TRUE(ring.wasCut(0));
    EXPECT_TRUE(ring.wasCut(rows - 1));
}

} // namespace
