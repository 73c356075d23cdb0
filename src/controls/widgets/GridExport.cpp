/*
 * Writes the rows a grid view shows into one of six file formats. Table reads the model once: the
 * visible columns in visual order and, for a tree, every node flattened depth-first with its
 * depth. Table::row then builds cells holding the shown text and, where that text is the number
 * itself, the number. write() drives one Sink per format through begin, a row() for each table row
 * and end, into a temporary file beside the target. That file is renamed over the target only
 * after everything succeeded, and a failure is classified by problemOf. exportView adds a progress
 * dialog, and a process-wide observer can watch or cancel any export.
 */
#include "GridExport.h"

#include "XlsWriter.h"
#include "controls/data/Currency.h"
#include "controls/data/DataSetModel.h"

#include <QAbstractItemView>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProgressDialog>
#include <QStorageInfo>
#include <QTableView>
#include <QTemporaryFile>
#include <QTreeView>
#include <QXmlStreamWriter>

#include <xlsxwriter.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace GridExport {

namespace {

// The progress callback is asked at row 0, 512, 1024 and so on, and once more at the end.
constexpr qint64 ProgressStep = 512; // rows between two progress reports
// BufferedSink hands its bytes to the file once they reach 1 MiB, and once more at end().
constexpr qint64 FlushSize = 1 << 20;
// The most rows one XLSX worksheet holds. XlsxSink starts another sheet, captions included, when
// it reaches this.
constexpr int XlsxMaxRows = 1048576;

Progress &observer()
{
    static Progress instance;
    return instance;
}

// Characters XML 1.0 cannot carry (and no HTML page should) are left out.
QString xmlSafe(const QString &text)
{
    // The scan comes first, so a clean text is returned as is. A copy is built only when a control
    // character other than tab, LF or CR is found.
    for (const QChar c : text) {
        if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
            c != QLatin1Char('\r')) {
            QString clean;
            clean.reserve(text.size());
            for (const QChar d : text) {
                if (d.unicode() >= 0x20 || d == QLatin1Char('\t') || d == QLatin1Char('\n') ||
                    d == QLatin1Char('\r'))
                    clean.append(d);
            }
            return clean;
        }
    }
    return text;
}

// One cell per field on one line: tabs and line breaks inside a text become blanks.
QString oneLine(const QString &text)
{
    if (!text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString line = text;
    // "\r\n" is replaced first so a Windows line break becomes one blank, not two.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar &c : line) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return line;
}

bool numericType(const QVariant &value, bool *money)
{
    *money = value.metaType() == QMetaType::fromType<Currency>();
    if (*money)
        return true;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// The whole number a variant of an integer type holds, read in place (no conversion).
inline qint64 wholeNumber(const QVariant &value)
{
    // The stored int, long long or short is read in place. Any other type goes through toLongLong.
    switch (value.typeId()) {
    case QMetaType::Int:
        return *static_cast<const int *>(value.constData());
    case QMetaType::LongLong:
        return *static_cast<const qlonglong *>(value.constData());
    case QMetaType::Short:
        return *static_cast<const short *>(value.constData());
    default:
        return value.toLongLong();
    }
}

// Whether a number's shown text is the number itself. Whole numbers are written out and
// compared character by character: the plain decimal form is the only one that counts
// ("007" or " 7" may be a code that happens to hold a number), and writing it costs far
// less than reading the text back through the locale machinery.
bool showsItself(const QString &text, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short: {
        // Twenty-four characters hold any signed 64-bit value. For the value 7, the text "7"
        // matches while "007" or "7 " does not.
        char digits[24];
        const auto [end, status] = std::to_chars(digits, digits + sizeof digits, wholeNumber(value));
        const qsizetype size = end - digits;
        if (status != std::errc() || text.size() != size)
            return false;
        const QChar *chars = text.constData();
        for (qsizetype i = 0; i < size; ++i) {
            if (chars[i].unicode() != char16_t(digits[i]))
                return false;
        }
        return true;
    }
    default:
        // Types other than the whole-number ones are compared with the model's own display
        // formatting of the value.
        return text == DataSetModel::displayText(value);
    }
}

// The number a numeric variant holds, as a double.
double numberOf(const QVariant &value, bool money)
{
    // A Currency's units are divided by UnitsPerOne to give the amount as a double.
    if (money)
        return double(value.value<Currency>().units()) / Currency::UnitsPerOne;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return double(wholeNumber(value));
    case QMetaType::Double:
        return *static_cast<const double *>(value.constData());
    default:
        return value.toDouble();
    }
}

// --- The file each format writes ------------------------------------------------------

class Sink
{
public:
    // Each export calls begin once, row once for every table row in order, then end. A false
    // return stops it, and error then holds the reason.
    virtual ~Sink() = default;
    virtual bool begin(const Table &table) = 0;
    virtual bool row(const QList<Cell> &cells, int depth) = 0;
    virtual bool end() = 0;
    QString error;
};

// Text formats collect their bytes and hand them to the file in large pieces.
class BufferedSink : public Sink
{
public:
    explicit BufferedSink(QFile *file) : m_file(file) {}

protected:
    bool put(const QString &text)
    {
        m_buffer.append(text.toUtf8());
        // Returns false only when a flush writes short. Below the flush size, put always succeeds.
        return m_buffer.size() < FlushSize || flush();
    }
    bool flush()
    {
        if (m_file->write(m_buffer) != m_buffer.size()) {
            error = m_file->errorString();
            return false;
        }
        m_buffer.clear();
        return true;
    }

    QFile *m_file;
    QByteArray m_buffer;
};

class TextSink : public BufferedSink
{
public:
    using BufferedSink::BufferedSink;
    bool begin(const Table &table) override
    {
        // The byte order mark tells Windows editors and spreadsheets the text is UTF-8.
        m_buffer.append("\xEF\xBB\xBF");
        // The caption line goes through the same tab joining as data rows, so the first line holds
        // the column names.
        return line(table.captions());
    }
    bool row(const QList<Cell> &cells, int) override
    {
        QStringList texts;
        texts.reserve(cells.size());
        for (const Cell &cell : cells)
            texts << cell.text;
        return line(texts);
    }
    bool end() override { return flush(); }

private:
    bool line(const QStringList &texts)
    {
        QString text;
        for (int i = 0; i < texts.size(); ++i) {
            if (i)
                text += QLatin1Char('\t');
            text += oneLine(texts.at(i));
        }
        // CRLF ends every line, captions included.
        text += QLatin1String("\r\n");
        return put(text);
    }
};

class HtmlSink : public BufferedSink
{
public:
    HtmlSink(QFile *file, const QString &title) : BufferedSink(file), m_title(title) {}
    bool begin(const Table &table) override
    {
        QString head = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\"/>\n<title>") +
                       xmlSafe(m_title).toHtmlEscaped() +
                       QStringLiteral("</title>\n</head>\n<body>\n<table border=\"1\" cellspacing=\"0\" "
                                      "cellpadding=\"2\">\n<thead>\n<tr>");
        for (const QString &caption : table.captions())
            head += QStringLiteral("<th>") + xmlSafe(caption).toHtmlEscaped() + QStringLiteral("</th>");
        head += QStringLiteral("</tr>\n</thead>\n<tbody>\n");
        return put(head);
    }
    bool row(const QList<Cell> &cells, int) override
    {
        QString text = QStringLiteral("<tr>");
        for (const Cell &cell : cells) {
            // Numeric cells are right-aligned like numbers in a grid; everything else is escaped
            // text.
            text += cell.numeric ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>");
            text += xmlSafe(cell.text).toHtmlEscaped();
            text += QStringLiteral("</td>");
        }
        text += QStringLiteral("</tr>\n");
        return put(text);
    }
    // The closing tags go through the buffer and the final flush writes out whatever is left.
    bool end() override { return put(QStringLiteral("</tbody>\n</table>\n</body>\n</html>\n")) && flush(); }

private:
    QString m_title;
};

class XmlSink : public Sink
{
public:
    // The stream writes straight to the file. check() after each step turns a stream error into
    // the file's error text.
    explicit XmlSink(QFile *file) : m_file(file), m_xml(file) { m_xml.setAutoFormatting(true); }
    bool begin(const Table &table) override
    {
        m_xml.writeStartDocument();
        m_xml.writeStartElement(QStringLiteral("table"));
        m_xml.writeStartElement(QStringLiteral("columns"));
        for (const QString &caption : table.captions())
            m_xml.writeTextElement(QStringLiteral("column"), xmlSafe(caption));
        m_xml.writeEndElement();
        m_xml.writeStartElement(QStringLiteral("rows"));
        return check();
    }
    bool row(const QList<Cell> &cells, int depth) override
    {
        m_xml.writeStartElement(QStringLiteral("row"));
        // A level attribute is written only for nested tree rows; top-level and flat rows carry
        // none.
        if (depth > 0)
            m_xml.writeAttribute(QStringLiteral("level"), QString::number(depth));
        for (const Cell &cell : cells)
            m_xml.writeTextElement(QStringLiteral("cell"), xmlSafe(cell.text));
        m_xml.writeEndElement();
        return check();
    }
    bool end() override
    {
        // The two closing calls end "rows" and then "table", in that order.
        m_xml.writeEndElement();
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
        return check();
    }

private:
    bool check()
    {
        if (!m_xml.hasError())
            return true;
        error = m_file->errorString();
        return false;
    }
    QFile *m_file;
    QXmlStreamWriter m_xml;
};

class XlsSink : public Sink
{
public:
    XlsSink(QFile *file, const QString &sheetName) : m_file(file), m_writer(sheetName) {}
    bool begin(const Table &table) override
    {
        // An error the writer already holds stops the export before any row is written.
        error = m_writer.errorString();
        m_writer.setHeader(table.captions());
        return error.isEmpty();
    }
    bool row(const QList<Cell> &cells, int) override
    {
        m_writer.beginRow();
        for (int column = 0; column < cells.size(); ++column) {
            const Cell &cell = cells.at(column);
            const auto style = cell.money ? XlsWriter::Style::Money : XlsWriter::Style::General;
            if (cell.numeric)
                m_writer.writeNumber(column, cell.number, style);
            else
                m_writer.writeText(column, cell.text, style);
        }
        // Rows are only collected here; a failure to write shows up in end() through finish.
        return true;
    }
    bool end() override
    {
        if (m_writer.finish(m_file))
            return true;
        error = m_writer.errorString();
        return false;
    }

private:
    QFile *m_file;
    XlsWriter m_writer;
};

class XlsxSink : public Sink
{
public:
    XlsxSink(const QString &path, const QString &sheetName) : m_sheetName(sheetName)
    {
        lxw_workbook_options options{};
        // With constant_memory, libxlsxwriter writes each row out as it goes, so rows must arrive
        // in ascending order, as write() supplies them.
        options.constant_memory = LXW_TRUE;
        m_book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    }
    ~XlsxSink() override
    {
        // A workbook given up is still closed to free it; its file is thrown away.
        if (m_book)
            workbook_close(m_book);
    }
    bool begin(const Table &table) override
    {
        if (!m_book) {
            error = QStringLiteral("cannot create the workbook");
            return false;
        }
        m_captions = table.captions();
        m_header = workbook_add_format(m_book);
        format_set_bold(m_header);
        m_money = workbook_add_format(m_book);
        format_set_num_format(m_money, "#,##0.00");
        return true;
    }
    bool row(const QList<Cell> &cells, int) override
    {
        // The first sheet is made lazily with the first row, and a full sheet leads to a new one.
        if (!m_sheet || m_row >= XlsxMaxRows) {
            if (!startSheet())
                return false;
        }
        for (int column = 0; column < cells.size(); ++column) {
            const Cell &cell = cells.at(column);
            lxw_error result = LXW_NO_ERROR;
            if (cell.numeric) {
                result = worksheet_write_number(m_sheet, lxw_row_t(m_row), lxw_col_t(column), cell.number,
                                                cell.money ? m_money : nullptr);
            } else if (!cell.text.isEmpty()) {
                // Text is cut to XlsWriter::MaxTextLength characters. The UTF-8 bytes live in a
                // member so the pointer given to the library stays valid through the call.
                m_utf8 = cell.text.left(XlsWriter::MaxTextLength).toUtf8();
                result = worksheet_write_string(m_sheet, lxw_row_t(m_row), lxw_col_t(column),
                                                m_utf8.constData(), nullptr);
            }
            // A cell past the sheet's last column is dropped rather than ending the export; any
            // other library error stops it.
            if (result != LXW_NO_ERROR && result != LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE) {
                error = QString::fromUtf8(lxw_strerror(result));
                return false;
            }
        }
        ++m_row;
        return true;
    }
    bool end() override
    {
        // An empty table still gets one sheet carrying the captions, so the workbook is not left
        // without a sheet.
        if (!m_sheet && !startSheet())
            return false;
        const lxw_error result = workbook_close(m_book);
        // Set to null so the destructor does not close the workbook a second time.
        m_book = nullptr;
        if (result == LXW_NO_ERROR)
            return true;
        error = QString::fromUtf8(lxw_strerror(result));
        return false;
    }

private:
    bool startSheet()
    {
        ++m_sheets;
        QString name = m_sheetName;
        // Characters a sheet name may not hold become underscores, and the name is cut to 31
        // characters. Later sheets keep 24 and add " (n)", so " (12)" gives 29.
        for (QChar &c : name) {
            if (QStringLiteral("[]:*?/\\").contains(c))
                c = QLatin1Char('_');
        }
        name = name.left(31);
        if (m_sheets > 1)
            name = name.left(24) + QStringLiteral(" (%1)").arg(m_sheets);
        m_sheet = workbook_add_worksheet(m_book, name.toUtf8().constData());
        if (!m_sheet) {
            error = QStringLiteral("cannot add a worksheet");
            return false;
        }
        m_row = 0;
        for (int column = 0; column < m_captions.size(); ++column) {
            worksheet_write_string(m_sheet, 0, lxw_col_t(column), m_captions.at(column).toUtf8().constData(),
                                   m_header);
        }
        // The captions take row 0, so data starts at row 1; without captions it starts at row 0.
        if (!m_captions.isEmpty())
            m_row = 1;
        return true;
    }

    QString m_sheetName;
    QStringList m_captions;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_header = nullptr;
    lxw_format *m_money = nullptr;
    QByteArray m_utf8;
    int m_row = 0;
    int m_sheets = 0;
};

// A4 landscape, the table shrunk to the page width when wider, the captions on every page.
class PdfSink : public Sink
{
public:
    PdfSink(QFile *file, const QString &title) : m_file(file), m_title(title) {}
    bool begin(const Table &table) override
    {
        m_writer = std::make_unique<QPdfWriter>(m_file);
        m_writer->setTitle(m_title);
        m_writer->setCreator(QString());
        // The page is 300 dots per inch, while everything is drawn in 96-per-inch screen pixels
        // scaled up by the painter.
        m_writer->setResolution(300);
        // 6.35 mm above for the header band, no side margins.
        m_writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                            QMarginsF(0, 6.35, 0, 6.35), QPageLayout::Millimeter));
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_writer.get())) {
            error = m_file->errorString();
            return false;
        }
        m_captions = table.captions();
        m_font.setFamily(QStringLiteral("DejaVu Sans"));
        m_font.setPixelSize(11);
        m_bold = m_font;
        m_bold.setBold(true);

        // Widths in screen pixels: the view's own, else what the captions need.
        const QFontMetricsF metrics(m_bold);
        qreal total = 0;
        for (int column = 0; column < table.columnCount(); ++column) {
            qreal width = table.columnWidth(column);
            // A column with no view width gets its caption's width plus 12, and at least 60.
            if (width <= 0)
                width = qMax<qreal>(60, metrics.horizontalAdvance(m_captions.at(column)) + 12);
            m_widths.push_back(width);
            total += width;
        }
        // Landscape A4 is about 1123 screen pixels wide. Columns totalling 2246 give a scale of
        // 0.5, so the page height and width in painter units double.
        const qreal pageWidth = qreal(m_writer->width()) * 96.0 / m_writer->resolution();
        const qreal scale = total > pageWidth ? pageWidth / total : 1.0;
        m_painter->scale(m_writer->resolution() / 96.0 * scale, m_writer->resolution() / 96.0 * scale);
        m_pageHeight = qreal(m_writer->height()) * 96.0 / m_writer->resolution() / scale;
        m_pageWidth = pageWidth / scale;

        m_painter->setFont(m_bold);
        QFont heading = m_bold;
        heading.setPixelSize(16);
        m_painter->setFont(heading);
        m_painter->drawText(QRectF(0, 0, m_pageWidth, 24), Qt::AlignHCenter | Qt::AlignVCenter, m_title);
        m_y = 28;
        drawCaptions();
        return true;
    }
    bool row(const QList<Cell> &cells, int depth) override
    {
        // A row that would cross the page bottom goes to a new page, which starts with the
        // captions. The title is drawn on the first page only.
        if (m_y + RowHeight > m_pageHeight) {
            if (!m_writer->newPage()) {
                error = m_file->errorString();
                return false;
            }
            m_y = 0;
            drawCaptions();
        }
        const QFontMetricsF metrics(m_font);
        qreal x = 0;
        for (int column = 0; column < cells.size() && column < int(m_widths.size()); ++column) {
            const qreal width = m_widths[std::size_t(column)];
            // The first column is indented 12 pixels for each tree level.
            const qreal indent = column == 0 ? depth * 12.0 : 0;
            const QRectF box(x + 2 + indent, m_y, width - 4 - indent, RowHeight);
            const Cell &cell = cells.at(column);
            const QString text = metrics.elidedText(oneLine(cell.text), Qt::ElideRight, box.width());
            m_painter->drawText(box, (cell.numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                                text);
            x += width;
        }
        m_y += RowHeight;
        return true;
    }
    bool end() override
    {
        // Ending the painter finishes the PDF. The file's own error is checked as well, since a
        // failed write may not make end() fail.
        if (!m_painter->end() || m_file->error() != QFileDevice::NoError) {
            error = m_file->errorString();
            return false;
        }
        return true;
    }

private:
    static constexpr qreal RowHeight = 16;

    void drawCaptions()
    {
        m_painter->setFont(m_bold);
        const QFontMetricsF metrics(m_bold);
        qreal x = 0;
        for (int column = 0; column < m_captions.size() && column < int(m_widths.size()); ++column) {
            const qreal width = m_widths[std::size_t(column)];
            const QRectF box(x + 2, m_y, width - 4, RowHeight);
            m_painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                                metrics.elidedText(m_captions.at(column), Qt::ElideRight, box.width()));
            x += width;
        }
        m_y += RowHeight;
        // The rule under the captions spans only the columns drawn.
        m_painter->drawLine(QPointF(0, m_y - 1), QPointF(x, m_y - 1));
        m_painter->setFont(m_font);
    }

    QFile *m_file;
    QString m_title;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    QStringList m_captions;
    std::vector<qreal> m_widths;
    QFont m_font;
    QFont m_bold;
    qreal m_pageHeight = 0;
    qreal m_pageWidth = 0;
    qreal m_y = 0;
};

// Whether the disk holding `folder` has (almost) no room left.
bool diskFull(const QString &folder)
{
    const QStorageInfo disk(folder);
    // Under 64 KiB free counts as full.
    return disk.isValid() && disk.bytesAvailable() < 64 * 1024;
}

// Why a file could not be written at `path`: the folder is tried as the export tried it,
// by creating a file in it, and the system's answer decides (a folder that cannot be
// looked into is no missing folder, a root user's refused write is no full disk).
Result::Problem problemOf(const QString &path)
{
    const QFileInfo target(path);
    if (target.isDir())
        return Result::Problem::TargetNotWritable;
    const QString folder = target.absolutePath();
    const QByteArray probe = QFile::encodeName(folder + QStringLiteral("/.yazma-denemesi-XXXXXX"));
    QByteArray name = probe;
    // mkstemp creates a real file, and errno then tells a missing folder from a refused or full
    // one.
    const int file = ::mkstemp(name.data());
    if (file < 0) {
        switch (errno) {
        case ENOENT:
        case ENOTDIR:
            return Result::Problem::FolderMissing;
        case EACCES:
        case EPERM:
            return Result::Problem::FolderNotWritable;
        case EROFS:
            return Result::Problem::ReadOnlyDisk;
        case ENOSPC:
        case EDQUOT:
            return Result::Problem::DiskFull;
        default:
            return Result::Problem::WriteFailed;
        }
    }
    ::close(file);
    ::unlink(name.constData());
    // The folder takes new files, so a refusal can only come from an existing target that may not
    // be written.
    if (target.exists() && !target.isWritable())
        return Result::Problem::TargetNotWritable;
    if (diskFull(folder))
        return Result::Problem::DiskFull;
    return Result::Problem::WriteFailed;
}

} // namespace

QString extension(Format format)
{
    switch (format) {
    case Format::Xls:
        return QStringLiteral("xls");
    case Format::Xlsx:
        return QStringLiteral("xlsx");
    case Format::Html:
        return QStringLiteral("html");
    case Format::Xml:
        return QStringLiteral("xml");
    case Format::Text:
        return QStringLiteral("txt");
    case Format::Pdf:
        return QStringLiteral("pdf");
    }
    return {};
}

QString withExtension(const QString &path, Format format)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    // dot > 0 keeps a hidden name whole. "rapor.txt" becomes "rapor.xlsx", "a.b.c" becomes
    // "a.b.xlsx" and ".profile" becomes ".profile.xlsx".
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot names a hidden file; it is no extension.
    const QString base = dot > 0 ? name.left(dot) : name;
    // The folder part is kept exactly as given, relative or not.
    const QString folder = path.left(path.size() - name.size());
    return folder + base + QLatin1Char('.') + extension(format);
}

// --- Table -----------------------------------------------------------------------------

Table::Table(const QAbstractItemView *view) : m_model(view ? view->model() : nullptr)
{
    if (!m_model)
        return;
    if (const auto *table = qobject_cast<const QTableView *>(view))
        m_header = table->horizontalHeader();
    else if (const auto *tree = qobject_cast<const QTreeView *>(view))
        m_header = tree->header();
    const int count = m_model->columnCount();
    for (int visual = 0; visual < count; ++visual) {
        // The header maps each visual position to a model column. A column dragged to the front
        // comes first, and hidden columns are skipped.
        const int logical = m_header ? m_header->logicalIndex(visual) : visual;
        if (logical < 0 || (m_header && m_header->isSectionHidden(logical)))
            continue;
        m_columns.push_back(logical);
    }
    // A view that is not a QTableView over a model that is not a table model is read as a tree and
    // flattened now.
    m_tree = !qobject_cast<const QTableView *>(view) && !m_model->inherits("QAbstractTableModel");
    if (m_tree)
        collect(QModelIndex(), 0);
    else
        m_flatRows = m_model->rowCount();
}

Table::Table(const QAbstractItemModel *model) : m_model(model)
{
    if (!m_model)
        return;
    for (int column = 0; column < m_model->columnCount(); ++column)
        m_columns.push_back(column);
    // A model given alone exports every column in model order as flat rows, with no widths.
    m_flatRows = m_model->rowCount();
}

void Table::collect(const QModelIndex &parent, int depth)
{
    const int rows = m_model->rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        // Each node is stored before its children, so the order follows the tree as it is shown.
        // The parent is kept as a persistent index.
        m_nodes.push_back({QPersistentModelIndex(parent), row, depth});
        const QModelIndex child = m_model->index(row, 0, parent);
        if (m_model->hasChildren(child))
            collect(child, depth + 1);
    }
}

QStringList Table::captions() const
{
    QStringList captions;
    for (const int column : m_columns)
        captions << (m_model ? m_model->headerData(column, Qt::Horizontal).toString() : QString());
    return captions;
}

qint64 Table::rowCount() const
{
    if (!m_model)
        return 0;
    return m_tree ? qint64(m_nodes.size()) : m_flatRows;
}

void Table::row(qint64 row, QList<Cell> &cells) const
{
    const int count = columnCount();
    cells.resize(count);
    // data() on a shared list would copy it; taking the pointer once means the list copies at most
    // once.
    Cell *out = cells.data(); // detached once, not on every cell
    const QAbstractItemModel *model = m_model.data();
    // A row out of range gives the same number of cells, all empty and not numeric.
    if (!model || row < 0 || row >= rowCount()) {
        for (int i = 0; i < count; ++i) {
            out[i].text.clear();
            out[i].numeric = false;
            out[i].money = false;
        }
        return;
    }
    // A tree row's parent is looked up once for the whole row.
    const QModelIndex parent = m_tree ? QModelIndex(m_nodes[std::size_t(row)].parent) : QModelIndex();
    const int modelRow = m_tree ? m_nodes[std::size_t(row)].row : int(row);
    for (int i = 0; i < count; ++i) {
        Cell &cell = out[i];
        cell.numeric = false;
        cell.money = false;
        const QModelIndex index = model->index(modelRow, m_columns[std::size_t(i)], parent);
        QVariant shown = model->data(index, Qt::DisplayRole);
        // Only when the variant alone holds the string is its text moved out; a shared string is
        // copied.
        if (shown.typeId() == QMetaType::QString && shown.isDetached()) {
            // The variant is ours alone: its text is taken over, not copied.
            cell.text = std::move(*const_cast<QString *>(static_cast<const QString *>(shown.constData())));
        } else {
            cell.text = shown.toString();
        }
        if (cell.text.isEmpty()) {
            const QVariant check = model->data(index, Qt::CheckStateRole);
            // An empty cell that holds a check box gets the Turkish word for checked or unchecked.
            if (check.isValid())
                cell.text = check.toInt() == Qt::Checked ? QStringLiteral("Evet") : QStringLiteral("Hayır");
            continue;
        }
        // A number shown as itself (not a name looked up for a key) stays a number; only
        // a text that starts like a number is worth asking the model's value for.
        const QChar first = cell.text.at(0);
        // The edit value is fetched only for texts starting with a digit or '-'. A key column
        // showing a looked-up name stays text without that extra call.
        if (!first.isDigit() && first != QLatin1Char('-'))
            continue;
        const QVariant raw = model->data(index, Qt::EditRole);
        bool money = false;
        // For an int 7 shown as "007", showsItself fails and the cell stays text.
        if (numericType(raw, &money) && showsItself(cell.text, raw)) {
            cell.numeric = true;
            cell.money = money;
            cell.number = numberOf(raw, money);
        }
    }
}

int Table::columnWidth(int column) const
{
    if (!m_header || column < 0 || column >= columnCount())
        return 0;
    // The width is the header section of the model column behind this export column.
    return m_header->sectionSize(m_columns[std::size_t(column)]);
}

int Table::depth(qint64 row) const
{
    return m_tree && row >= 0 && row < qint64(m_nodes.size()) ? m_nodes[std::size_t(row)].depth : 0;
}

qint64 Table::rowOf(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != m_model)
        return -1;
    if (!m_tree)
        return index.row() < m_flatRows ? index.row() : -1;
    // A linear search: the node with the same parent and row.
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        if (m_nodes[i].row == index.row() && m_nodes[i].parent == index.parent())
            return qint64(i);
    }
    return -1;
}

// --- Writing ---------------------------------------------------------------------------

Result write(const Table &table, Format format, const QString &path, const Options &options,
             const Progress &progress)
{
    Result result;
    result.fileName = path;
    // Every failure is classified by problemOf against the target path, whatever the error text
    // says.
    auto fail = [&](const QString &error) {
        result.status = Result::Status::Failed;
        result.problem = problemOf(path);
        result.error = error;
        return result;
    };

    const QFileInfo target(path);
    if (target.isDir())
        return fail(QStringLiteral("is a directory"));
    // Written beside the target, so the final rename stays on one file system.
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return fail(temp.errorString());

    std::unique_ptr<Sink> sink;
    switch (format) {
    case Format::Xls:
        sink = std::make_unique<XlsSink>(&temp, options.sheetName);
        break;
    case Format::Xlsx:
        // libxlsxwriter writes to the temporary file's path itself, not through the QFile.
        sink = std::make_unique<XlsxSink>(temp.fileName(), options.sheetName);
        break;
    case Format::Html:
        sink = std::make_unique<HtmlSink>(&temp, options.title);
        break;
    case Format::Xml:
        sink = std::make_unique<XmlSink>(&temp);
        break;
    case Format::Text:
        sink = std::make_unique<TextSink>(&temp);
        break;
    case Format::Pdf:
        sink = std::make_unique<PdfSink>(&temp, options.title);
        break;
    }
    if (!sink)
        return fail(QStringLiteral("unknown format"));

    const qint64 rows = table.rowCount();
    if (!sink->begin(table))
        return fail(sink->error);
    QList<Cell> cells;
    for (qint64 row = 0; row < rows; ++row) {
        // Cancelling returns before the rename, so the target is untouched and the temporary file
        // is deleted.
        if (progress && row % ProgressStep == 0 && !progress(row, rows)) {
            result.status = Result::Status::Cancelled;
            return result;
        }
        table.row(row, cells);
        if (!sink->row(cells, table.depth(row)))
            return fail(sink->error);
    }
    if (!sink->end())
        return fail(sink->error);
    // The sink is destroyed before the rename, so its writer and painter are done with the file.
    sink.reset();
    if (progress && !progress(rows, rows)) {
        result.status = Result::Status::Cancelled;
        return result;
    }

    if (!temp.flush())
        return fail(temp.errorString());
    // Gives the usual owner-write, all-read permissions, in place of the temporary file's
    // owner-only ones.
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    temp.close();
    std::error_code code;
    // A rename within one file system replaces an existing target in one step.
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(temp.fileName()).toStdString()),
                            std::filesystem::path(QFile::encodeName(path).toStdString()), code);
    if (code)
        return fail(QString::fromStdString(code.message()));
    // Auto-removal is switched off only after the rename, since the file now lives under the
    // target's name.
    temp.setAutoRemove(false);
    result.status = Result::Status::Written;
    return result;
}

Result exportView(const QAbstractItemView *view, Format format, const QString &path, const Options &options)
{
    const Table table(view);
    constexpr int Steps = 1000;
    QProgressDialog dialog(options.progressText, options.cancelText, 0, Steps, options.parent);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(500);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    // The dialog is repainted (and its events handled) a few times a second, not on every
    // step: painting it costs more than writing the rows between two steps.
    QElapsedTimer shown;
    shown.start();
    const Progress progress = [&dialog, &shown](qint64 done, qint64 total) {
        // Progress runs in 1000 steps: 2048 of 10000 rows gives 204. An empty table reports the
        // end at once.
        const int value = total > 0 ? int(done * Steps / total) : Steps;
        // The first and last values are always shown; values between them only after 250 ms have
        // passed.
        if (value == 0 || value == Steps || shown.elapsed() >= 250) {
            dialog.setValue(value);
            shown.restart();
        }
        // The observer sees the same step values and can cancel just as the user's button does.
        if (observer() && !observer()(value, Steps))
            dialog.cancel();
        return !dialog.wasCanceled();
    };
    Result result = write(table, format, path, options, progress);
    // Auto-close is off, so the dialog is hidden by hand once the write returns.
    dialog.hide();
    return result;
}

void setProgressObserver(Progress o)
{
    observer() = std::move(o);
}

void resetTestState()
{
    observer() = {};
}

QString clipboardText(const Table &table, const std::vector<qint64> &rows, bool captions)
{
    QString text;
    auto line = [&text](const QStringList &cells) {
        for (int i = 0; i < cells.size(); ++i) {
            if (i)
                text += QLatin1Char('\t');
            text += oneLine(cells.at(i));
        }
        text += QLatin1Char('\n');
    };
    if (captions)
        line(table.captions());
    QList<Cell> cells;
    QStringList texts;
    // Rows are copied in the order given. A row out of range gives an empty line of tabs, and
    // lines end in LF, not CRLF.
    for (const qint64 row : rows) {
        table.row(row, cells);
        texts.clear();
        for (const Cell &cell : cells)
            texts << cell.text;
        line(texts);
    }
    return text;
}

} // namespace GridExport
