#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

#include <memory>
#include <vector>

class QIODevice;

// An Excel 97 workbook (BIFF8 records in an OLE2 compound file) written row by row.
// Cell records go to a spill file as they come, so memory stays flat however many rows
// there are; finish() writes the compound file in one pass. A sheet holds at most
// 65,536 rows: the rows after that continue on further sheets, each under the header.
class XlsWriter
{
public:
    static constexpr int MaxRows = 65536;
    static constexpr int MaxColumns = 256;
    static constexpr int MaxTextLength = 32767;

    enum class Style
    {
        General,
        Header, // bold
        Money   // #,##0.00
    };

    // `sheetName` names the first sheet; further sheets get " (2)", " (3)"... after it.
    explicit XlsWriter(const QString &sheetName = QStringLiteral("Sheet1"));
    ~XlsWriter();
    XlsWriter(const XlsWriter &) = delete;
    XlsWriter &operator=(const XlsWriter &) = delete;

    // Empty when ready; otherwise why the spill file could not be made.
    QString errorString() const { return m_error; }

    // The row repeated at the top of every further sheet (written as the first row too).
    void setHeader(const QStringList &captions);

    // Starts the next row; cells of the row follow.
    void beginRow();
    void writeText(int column, const QString &text, Style style = Style::General);
    void writeNumber(int column, double value, Style style = Style::General);

    int sheetCount() const { return int(m_sheets.size()); }

    // Writes the whole compound file to `out`. False (with errorString) on a failed write.
    bool finish(QIODevice *out);

private:
    struct Sheet
    {
        QString name;
        qint64 spillStart = 0;
        qint64 spillEnd = 0;
        quint32 rows = 0;
        quint16 columns = 0;
    };

    void startSheet();
    void flushSpill();
    void record(quint16 type, const QByteArray &data);
    QByteArray globals(const std::vector<quint32> &sheetOffsets) const;
    QByteArray sheetHead(const Sheet &sheet) const;
    QByteArray sheetTail(bool first) const;

    QString m_sheetName;
    QStringList m_header;
    QString m_error;
    std::unique_ptr<QTemporaryFile> m_spill;
    QByteArray m_buffer; // records not yet in the spill file
    std::vector<Sheet> m_sheets;
    std::vector<QString> m_longTexts; // texts over 255 characters go to the shared string table
    int m_row = -1;                   // the current row within its sheet
};
