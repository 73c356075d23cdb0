// Grid exports written and read back: each format from a real grid over a real data set
// (visible columns in view order, displayed texts, numbers as numbers in workbooks), a
// tree exported fully expanded, workbooks continuing on further sheets, the file written
// whole or not at all when cancelled or refused, and the clipboard text of rows.
#include "controls/data/DataSet.h"
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlScript.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/DataTree.h"
#include "controls/widgets/GridExport.h"
#include "controls/widgets/XlsWriter.h"
#include "support/ModalHelper.h"
#include "support/SheetReaders.h"
#include "support/TestDatabase.h"

#include <QAbstractTableModel>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <ostream>

#include <sys/mount.h>
#include <unistd.h>

namespace {

using GridExport::Format;

// "Uzun açıklama " is 14 characters, so 22 of them make 308; trimming the final space leaves 307.
const QString LongText = QString(QStringLiteral("Uzun açıklama ")).repeated(22).trimmed(); // over 255

// What the grid shows: the captions, then the rows, as the user reads them.
const QList<QStringList> Shown = {
    {"Tutar", "Adı", "Adet", "Tarih", "İlçe"},
    {"1.234,50", "Çağrı & <Şirket> \"İğdır\"", "3", "15.03.2024", "Kadıköy"},
    {"", LongText, "-7", "", ""},
    {"12,00", "Kablo", "0", "", "Aliağa"},
};
// The same in a workbook: numbers as numbers.
const QList<QStringList> InWorkbook = {
    {"Tutar", "Adı", "Adet", "Tarih", "İlçe"},
    {"1234.5", "Çağrı & <Şirket> \"İğdır\"", "3", "15.03.2024", "Kadıköy"},
    {"", LongText, "-7", "", ""},
    {"12", "Kablo", "0", "", "Aliağa"},
};

// A missing or unreadable file gives an empty array, so a check against it fails instead of
// throwing.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads only the first sheet, `columns` cells per row; a book with no sheets gives no rows.
QList<QStringList> workbookRows(const WorkbookContent &book, int columns)
{
    QList<QStringList> rows;
    if (book.sheets.isEmpty())
        return rows;
    const SheetContent &sheet = book.sheets.first();
    for (int row = 0; row < sheet.rowCount(); ++row)
        rows << sheet.row(row, columns);
    return rows;
}

// A text export must start with the UTF-8 byte order mark, end its lines with CRLF and separate
// cells with tabs. SkipEmptyParts drops the empty piece after the last CRLF, while empty cells
// inside a line stay, like row 2's blank Tutar.
QList<QStringList> textRows(const QString &path)
{
    QByteArray bytes = fileBytes(path);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    bytes.remove(0, 3);
    QList<QStringList> rows;
    for (const QString &line : QString::fromUtf8(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        rows << line.split(QLatin1Char('\t'));
    return rows;
}

// <th>/<td> of each <tr>, or <column>s and <row>/<cell>s.
QList<QStringList> markupRows(const QString &path, const QString &rowTag, const QStringList &cellTags)
{
    // A row tag opens a new row. A column element, when asked for, is a caption kept aside; any
    // other cell tag goes to the latest row. readElementText consumes the element, so its text is
    // not read twice.
    QXmlStreamReader xml(fileBytes(path));
    QList<QStringList> rows;
    QStringList header;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == rowTag)
            rows << QStringList();
        else if (cellTags.contains(xml.name().toString()) && xml.name() == QLatin1String("column"))
            header << xml.readElementText();
        else if (cellTags.contains(xml.name().toString()) && !rows.isEmpty())
            rows.last() << xml.readElementText();
    }
    // The file must be well-formed XML. The name holding &, < and quotes would fail here if the
    // export did not escape it.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // XML captions come as column elements before any row. Putting them first lets both markup
    // formats compare against Shown.
    if (!header.isEmpty())
        rows.prepend(header);
    return rows;
}

// Runs the external pdfinfo tool. If the tool is missing, the output is empty and the PDF checks
// fail rather than skip.
QString pdfInfo(const QString &path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    info.waitForFinished(60000);
    return QString::fromUtf8(info.readAllStandardOutput());
}

QString pdfText(const QString &path)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    text.waitForFinished(60000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

// A4 turned on its side: 297 x 210 mm, in points.
bool isLandscapeA4(const QString &info)
{
    // 297 mm is 297 / 25.4 * 72 = 841.9 points and 210 mm is 595.3. The tool gives width first, so
    // a portrait A4 page does not match. 1.5 points allow for rounding in the printed sizes.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    return m.hasMatch() && qAbs(m.captured(1).toDouble() - 841.9) < 1.5 &&
           qAbs(m.captured(2).toDouble() - 595.3) < 1.5;
}

int pdfPages(const QString &info)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // Gives -1 when no page count was printed, which no expected count matches.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Rows generated on demand: "Satır <r>" and r * 2 (a number), like a large grid.
class CountingModel : public QAbstractTableModel
{
public:
    // Rows are made on request, so tens of thousands need no database.
    CountingModel(int rows, int textWidth) : m_rows(rows), m_textWidth(textWidth) {}
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        if (index.column() == 0)
            return QStringLiteral("Satır %1 ").arg(index.row()).leftJustified(m_textWidth, QLatin1Char('.'));
        // Shows r * 2 as text and holds the same number for editing, so the exporter can tell the
        // text is the number itself.
        return role == Qt::EditRole ? QVariant(index.row() * 2) : QVariant(QString::number(index.row() * 2));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return section == 0 ? QStringLiteral("Metin") : QStringLiteral("Sayı");
        return {};
    }

private:
    int m_rows;
    int m_textWidth;
};

class ExportTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        database = new TestDatabase();
        SqlConnection connection;
        connection.setParams(database->params());
        connection.connect();
        // The rows are the ones Shown lists, in the grid's column order. In EXPORT_GRUP, -1 marks
        // a top group. LongText is spliced straight into the statement, which works only because
        // it holds no quote.
        SqlScript::run(
            connection,
            QStringLiteral("CREATE TABLE EXPORT_TEST (\n"
                           "  ID INTEGER NOT NULL PRIMARY KEY,\n"
                           "  AD VARCHAR(400),\n"
                           "  ADET INTEGER,\n"
                           "  TUTAR NUMERIC(18,2),\n"
                           "  TARIH DATE,\n"
                           "  ILCE_ID INTEGER);\n"
                           "CREATE TABLE EXPORT_GRUP (\n"
                           "  ID INTEGER NOT NULL PRIMARY KEY,\n"
                           "  PARENT_ID INTEGER,\n"
                           "  AD VARCHAR(60));\n"
                           "COMMIT;\n"
                           "INSERT INTO EXPORT_TEST VALUES (1, 'Çağrı & <Şirket> \"İğdır\"', 3, 1234.5, "
                           "'2024-03-15', 1444);\n"
                           "INSERT INTO EXPORT_TEST VALUES (2, '") +
                LongText +
                QStringLiteral("', -7, NULL, NULL, NULL);\n"
                               "INSERT INTO EXPORT_TEST VALUES (3, 'Kablo', 0, 12, NULL, 1461);\n"
                               "INSERT INTO EXPORT_GRUP VALUES (1, -1, 'Kameralar');\n"
                               "INSERT INTO EXPORT_GRUP VALUES (2, 1, 'Dome Kamera');\n"
                               "INSERT INTO EXPORT_GRUP VALUES (3, 1, 'Bullet Kamera');\n"
                               "INSERT INTO EXPORT_GRUP VALUES (4, -1, 'Kablolar');\n"
                               "INSERT INTO EXPORT_GRUP VALUES (5, 4, 'Koaksiyel');\n"
                               "COMMIT;"));
    }
    static void TearDownTestSuite()
    {
        delete database;
        database = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        connection.setParams(database->params());
        connection.connect();
        places.setConnection(&connection);
        // KOD_IL_ILCE is not created here; it comes from the test database and feeds the İlçe
        // lookup.
        places.setSql(QStringLiteral("SELECT * FROM KOD_IL_ILCE ORDER BY ID"));
        places.open();
        items.setConnection(&connection);
        items.setSql(QStringLiteral("SELECT * FROM EXPORT_TEST ORDER BY ID"));
        items.open();
        groups.setConnection(&connection);
        groups.setSql(QStringLiteral("SELECT * FROM EXPORT_GRUP ORDER BY ID"));
        groups.open();

        grid.setDataSource(&itemSource);
        grid.setColumns({{QStringLiteral("AD"), QStringLiteral("Adı")},
                         {QStringLiteral("ADET"), QStringLiteral("Adet")},
                         {QStringLiteral("TUTAR"), QStringLiteral("Tutar")},
                         {QStringLiteral("TARIH"), QStringLiteral("Tarih")},
                         {QStringLiteral("ILCE_ID"), QStringLiteral("İlçe")},
                         {QStringLiteral("ID"), QStringLiteral("No")}});
        // The grid shows places.AD for each ILCE_ID, so 1444 appears as Kadıköy and NULL as an
        // empty cell.
        grid.setLookupColumn(QStringLiteral("ILCE_ID"), &places, QStringLiteral("ID"), QStringLiteral("AD"));
        // The user hid "No" and dragged "Tutar" to the front.
        grid.view()->setColumnHidden(5, true);
        // moveSection works on visual positions. Tutar moves from third to first, giving the order
        // Tutar, Adı, Adet, Tarih, İlçe that Shown expects.
        grid.view()->horizontalHeader()->moveSection(2, 0);
    }

    void TearDown() override
    {
        // Some tests call setProgressObserver with a lambda that captures their locals by
        // reference. The reset runs after every test so that no such observer reaches the next
        // one.
        GridExport::resetTestState();
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    QString path(const QString &name) const { return dir.filePath(name); }
    // Hidden files are listed too, so a dot-named temporary file left behind by an export would
    // still be seen.
    QStringList leftovers() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    GridExport::Result exportGrid(Format format, const QString &file)
    {
        GridExport::Options options;
        options.title = QStringLiteral("Başlık");
        options.sheetName = QStringLiteral("Sayfa1");
        return GridExport::exportView(grid.view(), format, file, options);
    }

    // Member order matters. The connection precedes the data sets that use it, and items and
    // groups precede the sources built from their addresses. The grid comes last, so it is
    // destroyed first, before anything it reads.
    static TestDatabase *database;
    QTemporaryDir dir;
    SqlConnection connection;
    DataSet places;
    DataSet items;
    DataSet groups;
    DataSource itemSource{&items};
    DataSource groupSource{&groups};
    DataGrid grid;
};

TestDatabase *ExportTest::database = nullptr;

struct FormatCase
{
    Format format;
    const char *name;
};

void PrintTo(const FormatCase &c, std::ostream *os)
{
    *os << c.name;
}

class ExportFormat : public ExportTest, public ::testing::WithParamInterface<FormatCase>
{
};

TEST_P(ExportFormat, WritesTheShownColumnsAndTextsAndReadsBack)
{
    const Format format = GetParam().format;
    const QString file = path(QStringLiteral("liste.") + GridExport::extension(format));
    const GridExport::Result result = exportGrid(format, file);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(leftovers(), QStringList{QFileInfo(file).fileName()}) << "no temporary file is left";

    switch (format) {
    case Format::Xls: {
        const WorkbookContent book = readXls(file);
        ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
        ASSERT_EQ(book.sheets.size(), 1);
        EXPECT_EQ(book.sheets.first().name, QStringLiteral("Sayfa1"));
        // In a workbook the amounts come back as 1234.5 and 12, which shows they were written as
        // numbers, not as the grid's text.
        EXPECT_EQ(workbookRows(book, 5), InWorkbook);
        break;
    }
    case Format::Xlsx: {
        const WorkbookContent book = readXlsx(file);
        ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
        ASSERT_EQ(book.sheets.size(), 1);
        EXPECT_EQ(book.sheets.first().name, QStringLiteral("Sayfa1"));
        EXPECT_EQ(workbookRows(book, 5), InWorkbook);
        break;
    }
    case Format::Html:
        EXPECT_EQ(markupRows(file, QStringLiteral("tr"), {QStringLiteral("th"), QStringLiteral("td")}),
                  Shown);
        break;
    case Format::Xml:
        EXPECT_EQ(markupRows(file, QStringLiteral("row"), {QStringLiteral("column"), QStringLiteral("cell")}),
                  Shown);
        break;
    case Format::Text: {
        QList<QStringList> rows = textRows(file);
        EXPECT_EQ(rows, Shown);
        break;
    }
    case Format::Pdf: {
        const QString info = pdfInfo(file);
        EXPECT_EQ(pdfPages(info), 1) << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Başlık\\n"))))
            << info.toStdString();
        EXPECT_TRUE(isLandscapeA4(info)) << info.toStdString();
        const QString text = pdfText(file);
        for (const QString &shown :
             {QStringLiteral("Başlık"), QStringLiteral("Tutar"), QStringLiteral("İlçe"),
              QStringLiteral("Kadıköy"), QStringLiteral("1.234,50"), QStringLiteral("15.03.2024"),
              QStringLiteral("Aliağa")})
            EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << " in\n" << text.toStdString();
        // The caption of the hidden ID column must not appear anywhere.
        EXPECT_FALSE(text.contains(QStringLiteral("No "))) << "hidden column";
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportFormat,
                         ::testing::Values(FormatCase{Format::Xls, "Xls"}, FormatCase{Format::Xlsx, "Xlsx"},
                                           FormatCase{Format::Html, "Html"}, FormatCase{Format::Xml, "Xml"},
                                           FormatCase{Format::Text, "Text"}, FormatCase{Format::Pdf, "Pdf"}),
                         [](const ::testing::TestParamInfo<FormatCase> &info) { return info.param.name; });

TEST_F(ExportTest, CollapsedTreeIsWrittenExpanded)
{
    DataTree tree;
    tree.setDataSource(&groupSource);
    tree.setTreeFields(QStringLiteral("ID"), QStringLiteral("PARENT_ID"), QStringLiteral("AD"),
                       QStringLiteral("Grup"));
    // Collapsing hides every child row in the view, yet all five groups must be written, each
    // under its parent.
    tree.collapseAll();
    const QString text = path(QStringLiteral("gruplar.txt"));
    ASSERT_TRUE(GridExport::exportView(tree.view(), Format::Text, text, {}).ok());
    EXPECT_EQ(textRows(text),
              (QList<QStringList>{
                  {"Grup"}, {"Kameralar"}, {"Dome Kamera"}, {"Bullet Kamera"}, {"Kablolar"}, {"Koaksiyel"}}));

    // The XML says which rows stand inside a group.
    const QString xml = path(QStringLiteral("gruplar.xml"));
    ASSERT_TRUE(GridExport::exportView(tree.view(), Format::Xml, xml, {}).ok());
    QXmlStreamReader reader(fileBytes(xml));
    QStringList levels;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("row"))
            levels << reader.attributes().value(QStringLiteral("level")).toString();
    }
    // Top groups carry no level attribute and so read as empty; their children carry 1.
    EXPECT_EQ(levels, (QStringList{"", "1", "1", "", "1"}));
}

struct SheetCase
{
    Format format;
    const char *name;
    int rows;
    int textWidth;
    bool extendedIndex; // the compound file's table index runs past its header
};

void PrintTo(const SheetCase &c, std::ostream *os)
{
    *os << c.name << " " << c.rows << " rows";
}

class ExportSheets : public ExportTest, public ::testing::WithParamInterface<SheetCase>
{
};

// 65,536 rows to an Excel 97 sheet, the captions on top of each: the rest continue on
// further sheets. Texts over 255 characters go through the string table (split over
// CONTINUE records); the wide texts make the compound file need an extended table index.
TEST_P(ExportSheets, RowsPastTheSheetLimitContinueOnTheNextSheet)
{
    const SheetCase c = GetParam();
    CountingModel model(c.rows, c.textWidth);
    const QString file = path(QStringLiteral("buyuk.xls"));
    const GridExport::Result result = GridExport::write(GridExport::Table(&model), c.format, file, {});
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    const WorkbookContent book = readXls(file);
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();

    // Row 0 of every sheet repeats the captions, so a 65,536-row sheet holds 65,535 data rows.
    // 70000 rows need (70000 + 65534) / 65535 = 2 sheets. 0 rows still give one sheet, with only
    // the captions.
    const int perSheet = XlsWriter::MaxRows - 1;
    const int sheets = qMax(1, (c.rows + perSheet - 1) / perSheet);
    ASSERT_EQ(book.sheets.size(), sheets);
    int seen = 0;
    for (int s = 0; s < sheets; ++s) {
        const SheetContent &sheet = book.sheets.at(s);
        EXPECT_EQ(sheet.row(0, 2), (QStringList{"Metin", "Sayı"})) << "sheet " << s + 1;
        EXPECT_LE(sheet.rowCount(), XlsWriter::MaxRows);
        // seen keeps counting across sheets, so sheet 2 must start at model row 65,535. The first
        // wrong row ends that sheet's check instead of reporting thousands.
        for (int row = 1; row < sheet.rowCount(); ++row, ++seen) {
            const QString expected =
                QStringLiteral("Satır %1 ").arg(seen).leftJustified(c.textWidth, QLatin1Char('.'));
            if (sheet.cells.value({row, 0}) != expected) {
                ADD_FAILURE() << "sheet " << s + 1 << " row " << row;
                break;
            }
        }
    }
    const QByteArray bytes = fileBytes(file);
    // The compound file header holds the count of extended table index sectors at byte 72,
    // little-endian; the two low bytes are read.
    const quint32 difatSectors = quint32(quint8(bytes[72])) | quint32(quint8(bytes[73])) << 8;
    EXPECT_EQ(difatSectors > 0, c.extendedIndex);
    EXPECT_EQ(seen, c.rows);
    const SheetContent &last = book.sheets.last();
    const int lastRow = c.rows - 1;
    // The model's very last row must be present, text and number, so nothing is lost at a sheet's
    // end.
    if (c.rows > 0) {
        EXPECT_EQ(last.row(last.rowCount() - 1, 2),
                  (QStringList{
                      QStringLiteral("Satır %1 ").arg(lastRow).leftJustified(c.textWidth, QLatin1Char('.')),
                      QString::number(lastRow * 2)}));
    }
    // With no sheet name given, the default is used, and a continuation sheet adds a counter to
    // it.
    EXPECT_EQ(book.sheets.at(0).name, QStringLiteral("Sheet1"));
    if (sheets > 1) {
        EXPECT_EQ(book.sheets.at(1).name, QStringLiteral("Sheet1 (2)"));
    }
}

// OneSheetFull fills exactly one sheet and must not start a second. The 300-character texts of
// LongTextsInTheStringTable are past 255.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ExportSheets,
    ::testing::Values(SheetCase{Format::Xls, "Empty", 0, 10, false},
                      SheetCase{Format::Xls, "LongTextsInTheStringTable", 100, 300, false},
                      SheetCase{Format::Xls, "OneSheetFull", XlsWriter::MaxRows - 1, 10, false},
                      SheetCase{Format::Xls, "TwoSheetsWide", 70000, 100, true}),
    [](const ::testing::TestParamInfo<SheetCase> &info) { return info.param.name; });

struct CancelCase
{
    const char *name;
    int cancelAtCall; // the progress step that answers "cancel"
};

void PrintTo(const CancelCase &c, std::ostream *os)
{
    *os << c.name;
}

class ExportCancel : public ExportTest, public ::testing::WithParamInterface<CancelCase>
{
};

// Cancelling at the start, half-way or after the last row leaves the old file as it was
// and no temporary file beside it.
TEST_P(ExportCancel, LeavesTheTargetAsItWas)
{
    CountingModel model(5000, 10);
    QTableView view;
    view.setModel(&model);
    const QString file = path(QStringLiteral("eski.xlsx"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("eski içerik");
    }
    int calls = 0;
    QList<int> values;
    // Returning false cancels. With cancelAtCall 1 the very first call cancels; with 5, calls one
    // to four go on and the fifth cancels. maximum is 1000 for 5000 rows, so progress is reported
    // on a scale of its own, not in rows.
    GridExport::setProgressObserver([&](qint64 value, qint64 maximum) {
        values << int(value);
        EXPECT_EQ(maximum, 1000);
        return ++calls < GetParam().cancelAtCall;
    });
    GridExport::Options options;
    options.parent = &view;
    const GridExport::Result result = GridExport::exportView(&view, Format::Xlsx, file, options);
    EXPECT_EQ(result.status, GridExport::Result::Status::Cancelled);
    // Exactly cancelAtCall calls are expected: once cancelled, the export asks no more.
    EXPECT_EQ(calls, GetParam().cancelAtCall);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    // The old file keeps its bytes, whatever step the cancel came at.
    EXPECT_EQ(fileBytes(file), QByteArray("eski içerik"));
    EXPECT_EQ(leftovers(), QStringList{QStringLiteral("eski.xlsx")});
}

INSTANTIATE_TEST_SUITE_P(Steps, ExportCancel,
                         ::testing::Values(CancelCase{"AtStart", 1}, CancelCase{"HalfWay", 5},
                                           CancelCase{"AfterLastRow", 11}),
                         [](const ::testing::TestParamInfo<CancelCase> &info) { return info.param.name; });

TEST_F(ExportTest, ProgressRunsToTheEndAndTheNewFileReplacesTheOld)
{
    const QString file = path(QStringLiteral("liste.txt"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("eski");
    }
    QList<int> values;
    GridExport::setProgressObserver([&](qint64 value, qint64) {
        values << int(value);
        return true;
    });
    ASSERT_TRUE(exportGrid(Format::Text, file).ok());
    ASSERT_FALSE(values.isEmpty());
    // A finished export must report the full 1000.
    EXPECT_EQ(values.last(), 1000);
    EXPECT_EQ(textRows(file), Shown);
    EXPECT_EQ(leftovers(), QStringList{QStringLiteral("liste.txt")});
}

struct RefusedCase
{
    const char *name;
    const char *target; // under the test folder; %1 is the folder
    GridExport::Result::Problem problem;
};

void PrintTo(const RefusedCase &c, std::ostream *os)
{
    *os << c.name;
}

class ExportRefused : public ExportTest, public ::testing::WithParamInterface<RefusedCase>
{
};

TEST_P(ExportRefused, SaysWhyAndLeavesNoFile)
{
    QDir(dir.path()).mkdir(QStringLiteral("klasor"));
    const QString target = QString::fromUtf8(GetParam().target).arg(dir.path());
    // Html and Xml are tried only in the disk cases below.
    for (const Format format : {Format::Xls, Format::Xlsx, Format::Text, Format::Pdf}) {
        const GridExport::Result result = exportGrid(format, target);
        EXPECT_EQ(result.status, GridExport::Result::Status::Failed);
        EXPECT_EQ(result.problem, GetParam().problem);
        EXPECT_FALSE(result.error.isEmpty());
    }
    EXPECT_TRUE(leftovers().isEmpty());
    // A folder given as the target is refused without being removed or replaced.
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("klasor"))).isDir());
}

// A small disk of its own mounted on a folder of the test (mounting needs root; the
// cases that need one are skipped without it).
class SmallDisk
{
public:
    SmallDisk(const QString &folder, bool readOnly) : m_path(QFile::encodeName(folder))
    {
        QDir().mkpath(folder);
        // A 64 KiB tmpfs, read-only when asked. Without the needed rights the mount fails, and
        // mounted() then tells the case to skip.
        m_mounted = ::mount("tmpfs", m_path.constData(), "tmpfs", readOnly ? MS_RDONLY : 0, "size=64k") == 0;
    }
    ~SmallDisk()
    {
        // MNT_DETACH unmounts even while a file on the disk is still open.
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }

private:
    QByteArray m_path;
    bool m_mounted = false;
};

// Takes every byte the disk under `folder` has left.
void fillDisk(const QString &folder)
{
    QFile filler(folder + QStringLiteral("/dolgu"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    // QFile buffers writes, so it is the flush that meets the full disk. The loop stops at the
    // first short write or failed flush, leaving the disk full; the filler stays behind as dolgu.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
}

struct DiskCase
{
    const char *name;
    // The target to export to, or empty when this machine cannot make the case.
    std::function<QString(const QString &dir, std::unique_ptr<SmallDisk> &disk)> target;
    GridExport::Result::Problem problem;
};

void PrintTo(const DiskCase &c, std::ostream *os)
{
    *os << c.name;
}

class ExportRefusedByDisk : public ExportTest, public ::testing::WithParamInterface<DiskCase>
{
protected:
    // Held by the fixture so the mount outlives the export loop. This class's members are
    // destroyed before the base's dir, so the disk is unmounted before the temporary folder is
    // removed.
    std::unique_ptr<SmallDisk> disk;
};

// Each refusal is told apart by what the system said: a missing folder is never a full
// disk, a refused right never a missing folder.
TEST_P(ExportRefusedByDisk, SaysWhatTheSystemRefused)
{
    const QString target = GetParam().target(dir.path(), disk);
    if (target.isEmpty())
        GTEST_SKIP() << "this machine cannot make the case (mounting needs root)";
    for (const Format format :
         {Format::Xls, Format::Xlsx, Format::Html, Format::Xml, Format::Text, Format::Pdf}) {
        const GridExport::Result result = exportGrid(format, target);
        EXPECT_EQ(result.status, GridExport::Result::Status::Failed) << int(format);
        EXPECT_EQ(result.problem, GetParam().problem) << int(format) << " " << result.error.toStdString();
        EXPECT_FALSE(result.error.isEmpty());
        // A refused export must leave no target behind, in any format.
        EXPECT_FALSE(QFileInfo::exists(target));
    }
    const QStringList left = QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    // Only the filler file of the full-disk case may remain beside the target.
    EXPECT_TRUE(left.isEmpty() || left == QStringList{QStringLiteral("dolgu")})
        << left.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Disks, ExportRefusedByDisk,
    ::testing::Values(DiskCase{"FolderMissing",
                               [](const QString &dir, std::unique_ptr<SmallDisk> &) {
                                   return dir + QStringLiteral("/yok/liste.xls");
                               },
                               GridExport::Result::Problem::FolderMissing},
                      DiskCase{"PathThroughAFile",
                               [](const QString &dir, std::unique_ptr<SmallDisk> &) {
                                   // A plain file used as a folder is expected to count as a
                                   // missing folder.
                                   QFile file(dir + QStringLiteral("/dosya"));
                                   return file.open(QIODevice::WriteOnly)
                                              ? dir + QStringLiteral("/dosya/liste.xls")
                                              : QString();
                               },
                               GridExport::Result::Problem::FolderMissing},
                      DiskCase{"NoRightToWrite",
                               [](const QString &dir, std::unique_ptr<SmallDisk> &) {
                                   // A user is kept out by the folder's mode; the system's own folders keep
                                   // out root too.
                                   if (::geteuid() == 0)
                                       return QFileInfo(QStringLiteral("/sys/kernel")).isDir()
                                                  ? QStringLiteral("/sys/liste.xls")
                                                  : QString();
                                   const QString locked = dir + QStringLiteral("/kilitli");
                                   QDir().mkpath(locked);
                                   // The owner may list and enter the folder but not create files
                                   // in it. Mode bits do not stop root, hence /sys above.
                                   QFile::setPermissions(locked,
                                                         QFileDevice::ReadOwner | QFileDevice::ExeOwner);
                                   return locked + QStringLiteral("/liste.xls");
                               },
                               GridExport::Result::Problem::FolderNotWritable},
                      DiskCase{"ReadOnlyDisk",
                               [](const QString &dir, std::unique_ptr<SmallDisk> &disk) {
                                   disk = std::make_unique<SmallDisk>(dir + QStringLiteral("/salt"), true);
                                   return disk->mounted() ? dir + QStringLiteral("/salt/liste.xls")
                                                          : QString();
                               },
                               GridExport::Result::Problem::ReadOnlyDisk},
                      DiskCase{"DiskFull",
                               [](const QString &dir, std::unique_ptr<SmallDisk> &disk) {
                                   const QString folder = dir + QStringLiteral("/dolu");
                                   disk = std::make_unique<SmallDisk>(folder, false);
                                   if (!disk->mounted())
                                       return QString();
                                   fillDisk(folder);
                                   return folder + QStringLiteral("/liste.xls");
                               },
                               GridExport::Result::Problem::DiskFull}),
    [](const ::testing::TestParamInfo<DiskCase> &info) { return info.param.name; });

// An existing folder given as the target is reported as a target that cannot be written, not as a
// folder problem.
INSTANTIATE_TEST_SUITE_P(Targets, ExportRefused,
                         ::testing::Values(RefusedCase{"FolderMissing", "%1/yok/liste.xls",
                                                       GridExport::Result::Problem::FolderMissing},
                                           RefusedCase{"TargetIsAFolder", "%1/klasor",
                                                       GridExport::Result::Problem::TargetNotWritable}),
                         [](const ::testing::TestParamInfo<RefusedCase> &info) { return info.param.name; });

struct ExtensionCase
{
    const char *chosen;
    Format format;
    const char *written;
};

void PrintTo(const ExtensionCase &c, std::ostream *os)
{
    *os << c.chosen << " -> " << c.written;
}

class ExportExtension : public ::testing::TestWithParam<ExtensionCase>
{
};

TEST_P(ExportExtension, TheFormatsExtensionReplacesTheChosenOne)
{
    EXPECT_EQ(GridExport::withExtension(QString::fromUtf8(GetParam().chosen), GetParam().format),
              QString::fromUtf8(GetParam().written));
}

INSTANTIATE_TEST_SUITE_P(
    Names, ExportExtension,
    ::testing::Values(ExtensionCase{"/tmp/liste.abc", Format::Xls, "/tmp/liste.xls"},
                      ExtensionCase{"/tmp/liste", Format::Xlsx, "/tmp/liste.xlsx"},
                      ExtensionCase{"/tmp/a.b/liste", Format::Html, "/tmp/a.b/liste.html"},
                      ExtensionCase{"/tmp/rapor.pdf", Format::Pdf, "/tmp/rapor.pdf"},
                      ExtensionCase{"/tmp/yıl.2024.txt", Format::Xml, "/tmp/yıl.2024.xml"},
                      ExtensionCase{"/tmp/.gizli", Format::Text, "/tmp/.gizli.txt"}),
    [](const ::testing::TestParamInfo<ExtensionCase> &info) { return std::to_string(info.index); });

TEST_F(ExportTest, WideGridShrinksToOneLandscapePageWidth)
{
    // Forty columns of 200 pixels: four times the page's width.
    DataGrid wide;
    wide.setDataSource(&itemSource);
    QList<DataSetModel::Column> columns;
    for (int i = 0; i < 40; ++i)
        columns.append({QStringLiteral("AD"), QStringLiteral("Sütun%1").arg(i + 1)});
    wide.setColumns(columns);
    // 40 × 200 = 8000 pixels of columns, which the PDF must scale down to one landscape page.
    for (int i = 0; i < 40; ++i)
        wide.view()->setColumnWidth(i, 200);
    const QString file = path(QStringLiteral("genis.pdf"));
    ASSERT_TRUE(GridExport::exportView(wide.view(), Format::Pdf, file, {}).ok());
    const QString info = pdfInfo(file);
    EXPECT_EQ(pdfPages(info), 1) << info.toStdString();
    EXPECT_TRUE(isLandscapeA4(info)) << info.toStdString();
    const QString text = pdfText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("Sütun1"))) << text.toStdString();
    // Sütun1 and Sütun40 on the same single page show the width was scaled down, not cut.
    EXPECT_TRUE(text.contains(QStringLiteral("Sütun40"))) << "the last column is on the page, not cut off";
}

struct NumberCase
{
    const char *name;
    QString shown;  // the grid's text
    QVariant value; // the model's value behind it
    bool numeric;   // written as a number
    double number;
};

void PrintTo(const NumberCase &c, std::ostream *os)
{
    *os << c.name << " \"" << c.shown.toStdString() << "\"";
}

// One cell: the text shown, the value for editing.
class OneCellModel : public QAbstractTableModel
{
public:
    OneCellModel(const QString &shown, const QVariant &value) : m_shown(shown), m_value(value) {}
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 1; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex &, int role) const override
    {
        // Display gives the shown text and edit gives the value behind it; the exporter compares
        // the two.
        return role == Qt::DisplayRole ? QVariant(m_shown) : role == Qt::EditRole ? m_value : QVariant();
    }

private:
    QString m_shown;
    QVariant m_value;
};

class ExportNumbers : public ::testing::TestWithParam<NumberCase>
{
};

// Only a number shown in its plain form is written as a number; a code with leading
// zeros, a name looked up for a key or a formatted amount stays the text the user sees.
TEST_P(ExportNumbers, ANumberShownAsItselfIsWrittenAsANumber)
{
    const NumberCase c = GetParam();
    OneCellModel model(c.shown, c.value);
    QList<GridExport::Cell> cells;
    // Fills one Cell for each column of row 0.
    GridExport::Table(&model).row(0, cells);
    ASSERT_EQ(cells.size(), 1);
    EXPECT_EQ(cells.at(0).text, c.shown);
    EXPECT_EQ(cells.at(0).numeric, c.numeric);
    if (c.numeric) {
        EXPECT_EQ(cells.at(0).number, c.number);
    }
}

// A cell is numeric only when its text is exactly the value written plainly. 007, -0, "7 ", 15 for
// 16, the grouped 1.234 and Arabic-Indic digits all stay text, and a value held as a string is
// never a number. The largest qlonglong becomes 9223372036854775808 as a double, with the same
// rounding on both sides.
INSTANTIATE_TEST_SUITE_P(
    Cells, ExportNumbers,
    ::testing::Values(
        NumberCase{"Whole", "1444", QVariant(1444), true, 1444},
        NumberCase{"Negative", "-7", QVariant(-7), true, -7}, NumberCase{"Zero", "0", QVariant(0), true, 0},
        NumberCase{"Short", "12", QVariant::fromValue<short>(12), true, 12},
        NumberCase{"Largest", "9223372036854775807", QVariant(std::numeric_limits<qlonglong>::max()), true,
                   double(std::numeric_limits<qlonglong>::max())},
        NumberCase{"Smallest", "-9223372036854775808", QVariant(std::numeric_limits<qlonglong>::min()), true,
                   double(std::numeric_limits<qlonglong>::min())},
        NumberCase{"LeadingZeros", "007", QVariant(7), false, 0},
        NumberCase{"NegativeZero", "-0", QVariant(0), false, 0},
        NumberCase{"TrailingBlank", "7 ", QVariant(7), false, 0},
        NumberCase{"OtherNumber", "15", QVariant(16), false, 0},
        NumberCase{"Grouped", "1.234", QVariant(1234), false, 0},
        NumberCase{"LookedUpName", "Kadıköy", QVariant(1444), false, 0},
        NumberCase{"OtherDigits", QString::fromUtf8("١٢"), QVariant(12), false, 0},
        NumberCase{"TextValue", "12", QVariant(QStringLiteral("12")), false, 0}),
    [](const ::testing::TestParamInfo<NumberCase> &info) { return info.param.name; });

TEST_F(ExportTest, ClipboardTextOfRows)
{
    const GridExport::Table table(grid.view());
    // Rows 0 and 2 with captions, in view order and without the hidden column. Each line ends in a
    // bare line feed, unlike the CRLF of the text export.
    EXPECT_EQ(GridExport::clipboardText(table, {0, 2}, true),
              QStringLiteral("Tutar\tAdı\tAdet\tTarih\tİlçe\n"
                             "1.234,50\tÇağrı & <Şirket> \"İğdır\"\t3\t15.03.2024\tKadıköy\n"
                             "12,00\tKablo\t0\t\tAliağa\n"));
    // Row 1 without captions; its empty cells still keep their tabs.
    EXPECT_EQ(GridExport::clipboardText(table, {1}, false), QStringLiteral("\t") + LongText + "\t-7\t\t\n");
}

} // namespace
