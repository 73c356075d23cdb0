/*
 * Writes an .xls workbook, BIFF8 records inside a compound document, in two stages. While rows
 * arrive, beginRow, writeText and writeNumber append cell records to m_buffer, which is spilled to
 * a temporary file whenever it reaches 1 MiB. startSheet opens a new sheet, repeating the header
 * row, each time the row limit is reached, and every Sheet remembers its byte range in the spill
 * file. finish then builds the globals (fonts, cell formats, sheet list and the table of long
 * strings), wraps each sheet's spilled cells in its head and tail records, and writes the stream,
 * its directory and its allocation tables to the device. setHeader must come before the first
 * beginRow, and cells written before any beginRow are dropped.
 */
#include "XlsWriter.h"

#include <QDir>
#include <QIODevice>

#include <cstring>

namespace {

constexpr quint16 RecBof = 0x0809;
constexpr quint16 RecEof = 0x000A;
constexpr quint16 RecCodePage = 0x0042;
constexpr quint16 RecWindow1 = 0x003D;
constexpr quint16 RecFont = 0x0031;
constexpr quint16 RecXf = 0x00E0;
constexpr quint16 RecStyle = 0x0293;
constexpr quint16 RecBoundSheet = 0x0085;
constexpr quint16 RecSst = 0x00FC;
constexpr quint16 RecContinue = 0x003C;
constexpr quint16 RecExtSst = 0x00FF;
constexpr quint16 RecDimensions = 0x0200;
constexpr quint16 RecWindow2 = 0x023E;
constexpr quint16 RecLabel = 0x0204;
constexpr quint16 RecLabelSst = 0x00FD;
constexpr quint16 RecNumber = 0x0203;

// This is the largest data part of one record; the string table is split at this size into
// CONTINUE records.
constexpr int MaxRecordData = 8224;
constexpr int MaxLabelLength = 255;
// Sectors of the compound document; the 512-byte header in front of them is not counted as one.
constexpr int SectorSize = 512;
constexpr int MinStreamSize = 4096; // smaller streams would belong in the mini stream
// These four values mark allocation-table entries: the end of a chain, an unused sector, a sector
// of the table itself and a sector of its index.
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 FatSector = 0xFFFFFFFD;
constexpr quint32 DifatSector = 0xFFFFFFFC;
// This value stands in a directory link that points to no entry.
constexpr quint32 NoStream = 0xFFFFFFFF;
// 1 << 20 is 1,048,576 bytes. The buffer is spilled once it reaches this size, and finish copies
// the spill back in pieces of the same size.
constexpr int SpillChunk = 1 << 20;

// Cell formats (XF indexes) after the 15 style formats every workbook carries.
constexpr quint16 XfGeneral = 15;
// These must match the order in which globals() writes the XF records: 15 style records, then the
// general, header and money formats.
constexpr quint16 XfHeader = 16;
constexpr quint16 XfMoney = 17;

void put8(QByteArray &b, quint8 v)
{
    b.append(char(v));
}

// Bytes are written little-endian, so 0x1234 goes out as 0x34 then 0x12; put32 does the same with
// four bytes.
void put16(QByteArray &b, quint16 v)
{
    const char bytes[2] = {char(v & 0xFF), char(v >> 8)};
    b.append(bytes, 2);
}

void put32(QByteArray &b, quint32 v)
{
    const char bytes[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
    b.append(bytes, 4);
}

// A record is its type, its data length and its data, with both numbers as 16-bit little-endian
// values.
void putRecord(QByteArray &b, quint16 type, const QByteArray &data)
{
    put16(b, type);
    put16(b, quint16(data.size()));
    b.append(data);
}

// Returns true when every character is at most 0xFF and so fits in its low byte; an empty text
// also returns true.
bool fitsOneByte(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

// The characters of a BIFF8 string: one byte each when they all fit, else UTF-16LE.
void putChars(QByteArray &b, const QString &text, bool compressed)
{
    if (compressed) {
        for (const QChar c : text)
            b.append(char(c.unicode()));
    } else {
        for (const QChar c : text)
            put16(b, c.unicode());
    }
}

// Builds a FONT record for 10-point Arial, bold when asked.
QByteArray font(bool bold)
{
    QByteArray d;
    put16(d, 200);              // 10 points, in twips
    put16(d, 0);                // no italic or strike-out
    put16(d, 0x7FFF);           // automatic colour
    put16(d, bold ? 700 : 400); // weight
    put16(d, 0);                // no super/subscript
    put8(d, 0);                 // no underline
    put8(d, 0);                 // family
    put8(d, 0);                 // character set
    put8(d, 0);
    const QString name = QStringLiteral("Arial");
    // The name length counts characters and is followed by an option byte of 0, which marks the
    // one-byte form that putChars writes.
    put8(d, quint8(name.size()));
    put8(d, 0);
    putChars(d, name, true);
    return d;
}

// fontIndex and format pick the font record and the number format, and style marks a style record
// rather than a cell format.
QByteArray xf(quint16 fontIndex, quint16 format, bool style, quint8 usedAttributes)
{
    QByteArray d;
    put16(d, fontIndex);
    put16(d, format);
    put16(d, style ? 0xFFF5 : 0x0001); // a style is its own parent; cells hang under style 0
    put8(d, 0x20);                     // aligned at the bottom
    put8(d, 0);
    put8(d, 0);
    put8(d, usedAttributes);
    put32(d, 0);
    put32(d, 0);
    put16(d, 0x20C0); // default pattern colours
    return d;
}

// For example, "Q1/Q2" becomes "Q1_Q2". Names are cut to 31 characters, and an empty name becomes
// "Sheet1".
QString safeSheetName(QString name)
{
    for (QChar &c : name) {
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = QLatin1Char('_');
    }
    name = name.left(31);
    return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

} // namespace

XlsWriter::XlsWriter(const QString &sheetName)
    : m_sheetName(safeSheetName(sheetName)),
      m_spill(std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/xls-spill-XXXXXX")))
{
    // If the spill file cannot be opened, its reason stays in m_error and finish later returns
    // false.
    if (!m_spill->open())
        m_error = m_spill->errorString();
}

XlsWriter::~XlsWriter() = default;

void XlsWriter::setHeader(const QStringList &captions)
{
    // Captions past MaxColumns are dropped.
    m_header = captions.mid(0, MaxColumns);
}

void XlsWriter::record(quint16 type, const QByteArray &data)
{
    putRecord(m_buffer, type, data);
    // Spilling in 1 MiB pieces bounds the memory used, however many rows are written.
    if (m_buffer.size() >= SpillChunk)
        flushSpill();
}

void XlsWriter::flushSpill()
{
    if (m_buffer.isEmpty())
        return;
    // After an error nothing more is written, but the buffer is still emptied and the first error
    // is the one kept.
    if (m_error.isEmpty() && m_spill->write(m_buffer) != m_buffer.size())
        m_error = m_spill->errorString();
    m_buffer.resize(0); // keeps its memory for the next rows
}

void XlsWriter::startSheet()
{
    // Flushing first makes the spill position mark exactly where the previous sheet's records end
    // and this sheet's records begin.
    flushSpill();
    if (!m_sheets.empty())
        m_sheets.back().spillEnd = m_spill->pos();
    Sheet sheet;
    const int number = int(m_sheets.size()) + 1;
    // Later sheets add " (n)" to a name cut to 24 characters. That leaves room for four digits
    // within 31 characters, so up to sheet 9999 the number survives safeSheetName's cut.
    sheet.name =
        number == 1 ? m_sheetName : safeSheetName(m_sheetName.left(24) + QStringLiteral(" (%1)").arg(number));
    sheet.spillStart = m_spill->pos();
    m_sheets.push_back(sheet);
    // m_row is the last row written. -1 makes the first beginRow produce row 0; a header takes row
    // 0 instead, so data then starts at row 1.
    m_row = -1;
    if (!m_header.isEmpty()) {
        m_row = 0;
        m_sheets.back().rows = 1;
        for (int column = 0; column < m_header.size(); ++column)
            writeText(column, m_header.at(column), Style::Header);
    }
}

void XlsWriter::beginRow()
{
    // A new sheet starts before the first row and whenever the next row index would reach MaxRows.
    if (m_sheets.empty() || m_row + 1 >= MaxRows)
        startSheet();
    ++m_row;
    m_sheets.back().rows = quint32(m_row + 1);
}

void XlsWriter::writeText(int column, const QString &text, Style style)
{
    // Nothing is written for a column out of range, for a cell before any sheet exists, or for an
    // empty text; an empty text therefore leaves the cell blank.
    if (column < 0 || column >= MaxColumns || m_sheets.empty() || text.isEmpty())
        return;
    Sheet &sheet = m_sheets.back();
    // columns holds the highest used column plus one, for the DIMENSIONS record.
    sheet.columns = qMax<quint16>(sheet.columns, quint16(column + 1));
    const quint16 format = style == Style::Header ? XfHeader : style == Style::Money ? XfMoney : XfGeneral;
    QByteArray d;
    put16(d, quint16(m_row));
    put16(d, quint16(column));
    put16(d, format);
    // Texts of up to 255 characters go inline in a LABEL record. They take one byte per character
    // when fitsOneByte allows (option 0), and two bytes per character otherwise (option 1).
    if (text.size() <= MaxLabelLength) {
        const bool compressed = fitsOneByte(text);
        put16(d, quint16(text.size()));
        put8(d, compressed ? 0 : 1);
        putChars(d, text, compressed);
        record(RecLabel, d);
        return;
    }
    // A cell label holds at most 255 characters; longer texts live in the string table.
    put32(d, quint32(m_longTexts.size()));
    m_longTexts.push_back(text.left(MaxTextLength));
    record(RecLabelSst, d);
}

void XlsWriter::writeNumber(int column, double value, Style style)
{
    if (column < 0 || column >= MaxColumns || m_sheets.empty())
        return;
    Sheet &sheet = m_sheets.back();
    sheet.columns = qMax<quint16>(sheet.columns, quint16(column + 1));
    QByteArray d;
    put16(d, quint16(m_row));
    put16(d, quint16(column));
    put16(d, style == Style::Money ? XfMoney : style == Style::Header ? XfHeader : XfGeneral);
    quint64 bits;
    // The double's IEEE bits are copied and written as the low half, then the high half, giving
    // its 8-byte little-endian form.
    std::memcpy(&bits, &value, sizeof bits);
    put32(d, quint32(bits & 0xFFFFFFFFu));
    put32(d, quint32(bits >> 32));
    record(RecNumber, d);
}

// finish calls this once with no offsets just to measure the size. The size never depends on the
// offsets, because each offset is written as 4 bytes and a missing one as 0.
QByteArray XlsWriter::globals(const std::vector<quint32> &sheetOffsets) const
{
    QByteArray b;
    QByteArray d;
    put16(d, 0x0600);
    put16(d, 0x0005); // workbook globals
    put16(d, 0x0DBB);
    put16(d, 0x07CC);
    put32(d, 0);
    put32(d, 0x06);
    putRecord(b, RecBof, d);

    d.clear();
    put16(d, 1200); // UTF-16
    putRecord(b, RecCodePage, d);

    d.clear();
    put16(d, 0);
    put16(d, 0);
    put16(d, 0x4000);
    put16(d, 0x2000);
    put16(d, 0x0038);
    put16(d, 0); // first sheet active
    put16(d, 0);
    put16(d, 1);
    put16(d, 0x0258);
    putRecord(b, RecWindow1, d);

    // Font 4 does not exist in BIFF: the fifth record is font 5 (bold, for the header).
    for (int i = 0; i < 4; ++i)
        putRecord(b, RecFont, font(false));
    putRecord(b, RecFont, font(true));

    // XF 0 to 14 are style formats; XF 0 sets no used-attribute bits and the other 14 share one
    // set of bits.
    for (int i = 0; i < 15; ++i)
        putRecord(b, RecXf, xf(0, 0, true, i == 0 ? 0x00 : 0xF4));
    // XF 15, 16 and 17 are XfGeneral, XfHeader (bold font 5) and XfMoney (number format 4),
    // written in the order those constants assume.
    putRecord(b, RecXf, xf(0, 0, false, 0x00));
    putRecord(b, RecXf, xf(5, 0, false, 0x08));
    putRecord(b, RecXf, xf(0, 4, false, 0x04));

    d.clear();
    put16(d, 0x8000); // built-in style on XF 0
    put8(d, 0);       // "Normal"
    put8(d, 0xFF);
    putRecord(b, RecStyle, d);

    for (std::size_t i = 0; i < m_sheets.size(); ++i) {
        const QString &name = m_sheets[i].name;
        const bool compressed = fitsOneByte(name);
        d.clear();
        // Each BOUNDSHEET holds the stream offset of its sheet's BOF record.
        put32(d, i < sheetOffsets.size() ? sheetOffsets[i] : 0);
        put8(d, 0); // visible
        put8(d, 0); // worksheet
        put8(d, quint8(name.size()));
        put8(d, compressed ? 0 : 1);
        putChars(d, name, compressed);
        putRecord(b, RecBoundSheet, d);
    }

    if (!m_longTexts.empty()) {
        // The string table, split into CONTINUE records; a string cut in two starts its
        // continuation with its option byte again.
        QByteArray current;
        // The total and unique string counts are equal because duplicate strings are not merged.
        put32(current, quint32(m_longTexts.size()));
        put32(current, quint32(m_longTexts.size()));
        quint16 type = RecSst;
        auto next = [&] {
            putRecord(b, type, current);
            current.clear();
            type = RecContinue;
        };
        // EXTSST: where every bucket's first string starts, so readers can seek into the table.
        const int perBucket = qMax(8, int((m_longTexts.size() + 127) / 128));
        QByteArray index;
        put16(index, quint16(perBucket));
        for (std::size_t i = 0; i < m_longTexts.size(); ++i) {
            const QString &text = m_longTexts[i];
            // A string's 2-byte length, its option byte and at least one character need 5 bytes. A
            // string therefore never starts in a record without that much room, and its length and
            // option byte are never split.
            if (current.size() + 3 + 2 > MaxRecordData)
                next();
            if (i % std::size_t(perBucket) == 0) {
                // Each bucket entry holds the string's absolute stream offset (the bytes written
                // so far, plus 4 for the pending record header, plus its place in the record),
                // then its offset within that record.
                put32(index, quint32(b.size() + 4 + current.size()));
                put16(index, quint16(4 + current.size()));
                put16(index, 0);
            }
            put16(current, quint16(text.size()));
            // Long texts are always stored with two bytes per character (option 1).
            put8(current, 1);
            int at = 0;
            while (at < text.size()) {
                // room counts the whole characters that still fit. At 8223 bytes it is 0, so a
                // CONTINUE record starts with a fresh option byte and leaves room for (8224 - 1) /
                // 2 = 4111 characters.
                int room = (MaxRecordData - int(current.size())) / 2;
                if (room == 0) {
                    next();
                    put8(current, 1);
                    room = (MaxRecordData - 1) / 2;
                }
                const int count = qMin(room, int(text.size()) - at);
                putChars(current, text.mid(at, count), false);
                at += count;
            }
        }
        // This writes the last, partly filled record.
        next();
        putRecord(b, RecExtSst, index);
    }

    putRecord(b, RecEof, {});
    return b;
}

QByteArray XlsWriter::sheetHead(const Sheet &sheet) const
{
    QByteArray b;
    QByteArray d;
    put16(d, 0x0600);
    put16(d, 0x0010); // worksheet
    put16(d, 0x0DBB);
    put16(d, 0x07CC);
    put32(d, 0);
    put32(d, 0x06);
    putRecord(b, RecBof, d);

    d.clear();
    // Rows 0 to rows-1 and columns 0 to columns-1 are in use; the stored last values are one past
    // the end.
    put32(d, 0);
    put32(d, sheet.rows);
    put16(d, 0);
    put16(d, sheet.columns);
    put16(d, 0);
    putRecord(b, RecDimensions, d);
    return b;
}

QByteArray XlsWriter::sheetTail(bool first) const
{
    QByteArray b;
    QByteArray d;
    put16(d, first ? 0x06B6 : 0x02B6); // grid lines, headings, zeros; the first sheet selected
    put16(d, 0);
    put16(d, 0);
    put16(d, 0x40);
    put16(d, 0);
    put16(d, 0);
    put16(d, 0);
    put32(d, 0);
    putRecord(b, RecWindow2, d);
    putRecord(b, RecEof, {});
    return b;
}

bool XlsWriter::finish(QIODevice *out)
{
    if (m_sheets.empty())
        startSheet(); // a workbook holds at least one sheet
    // Flushing makes the last sheet's spillEnd cover all of its cells.
    flushSpill();
    m_sheets.back().spillEnd = m_spill->pos();
    // Any earlier spill error, including a spill file that failed to open, stops here before
    // anything reaches out.
    if (!m_error.isEmpty())
        return false;

    // Where each sheet starts in the workbook stream, behind the globals.
    std::vector<QByteArray> heads;
    std::vector<QByteArray> tails;
    // The sheet offsets are not known yet, but the globals' size does not depend on them, so a
    // first build shows where the first sheet starts.
    const qint64 globalsSize = globals({}).size();
    std::vector<quint32> offsets;
    qint64 streamSize = globalsSize;
    for (std::size_t i = 0; i < m_sheets.size(); ++i) {
        offsets.push_back(quint32(streamSize));
        heads.push_back(sheetHead(m_sheets[i]));
        tails.push_back(sheetTail(i == 0));
        streamSize +=
            heads.back().size() + (m_sheets[i].spillEnd - m_sheets[i].spillStart) + tails.back().size();
    }
    // The stream size and the sheet offsets are written as 32-bit values, so the stream must stay
    // below 4 GB minus one sector.
    if (streamSize > qint64(0xFFFFFFFFu) - SectorSize) {
        m_error = QStringLiteral("workbook larger than 4 GB");
        return false;
    }
    const QByteArray globalBytes = globals(offsets);
    const qint64 paddedSize = qMax<qint64>(streamSize, MinStreamSize);

    // Sectors: the stream, one directory sector, the allocation table and its index.
    const quint32 streamSectors = quint32((paddedSize + SectorSize - 1) / SectorSize);
    quint32 fatSectors = 1;
    quint32 difatSectors = 0;
    // Each FAT sector maps 128 sectors, the FAT and DIFAT sectors included, so both counts are
    // raised until they stop changing. The header lists 109 FAT sectors and each DIFAT sector
    // lists 127 more. With 20 stream sectors the total is 22, and one FAT sector is enough.
    for (;;) {
        const quint32 total = streamSectors + 1 + fatSectors + difatSectors;
        const quint32 needFat = (total + 127) / 128;
        const quint32 needDifat = needFat > 109 ? (needFat - 109 + 126) / 127 : 0;
        if (needFat == fatSectors && needDifat == difatSectors)
            break;
        fatSectors = needFat;
        difatSectors = needDifat;
    }
    // After the header come the stream sectors from 0, then the directory sector, the FAT sectors
    // and the DIFAT sectors.
    const quint32 dirSector = streamSectors;
    const quint32 firstFat = dirSector + 1;
    const quint32 firstDifat = firstFat + fatSectors;

    // A short write stores the device's error text, and finish returns false.
    auto write = [&](const QByteArray &bytes) {
        if (out->write(bytes) != bytes.size()) {
            m_error = out->errorString();
            return false;
        }
        return true;
    };

    // The header fills exactly 512 bytes: 76 bytes of fields plus 109 four-byte FAT locations.
    // Sector 0 therefore begins right after it.
    QByteArray header;
    header.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(QByteArray(16, '\0'));
    put16(header, 0x003E);
    put16(header, 0x0003);
    put16(header, 0xFFFE);
    put16(header, 9);
    put16(header, 6);
    header.append(QByteArray(6, '\0'));
    put32(header, 0);
    // These fields give the FAT sector count and the directory's sector, then the mini-stream
    // cutoff with no mini FAT, and where the DIFAT starts if there is one.
    put32(header, fatSectors);
    put32(header, dirSector);
    put32(header, 0);
    put32(header, MinStreamSize);
    put32(header, EndOfChain);
    put32(header, 0);
    put32(header, difatSectors ? firstDifat : EndOfChain);
    put32(header, difatSectors);
    for (quint32 i = 0; i < 109; ++i)
        put32(header, i < fatSectors ? firstFat + i : FreeSector);
    if (!write(header))
        return false;

    if (!write(globalBytes))
        return false;
    for (std::size_t i = 0; i < m_sheets.size(); ++i) {
        if (!write(heads[i]))
            return false;
        // Each sheet's cells are copied back from its byte range in the spill file, one chunk at a
        // time.
        if (!m_spill->seek(m_sheets[i].spillStart)) {
            m_error = m_spill->errorString();
            return false;
        }
        qint64 left = m_sheets[i].spillEnd - m_sheets[i].spillStart;
        while (left > 0) {
            const QByteArray chunk = m_spill->read(qMin<qint64>(left, SpillChunk));
            // An empty read before the range is used up means reading the spill file failed.
            if (chunk.isEmpty()) {
                m_error = m_spill->errorString();
                return false;
            }
            if (!write(chunk))
                return false;
            left -= chunk.size();
        }
        if (!write(tails[i]))
            return false;
    }
    // Zeros fill out the last stream sector; this also brings a tiny stream up to MinStreamSize.
    if (!write(QByteArray(qint64(streamSectors) * SectorSize - streamSize, '\0')))
        return false;

    QByteArray directory;
    // Each entry is 128 bytes: a 64-byte UTF-16 name, its byte length including the terminating
    // zero ("Workbook" gives 18), type, colour, two sibling links, the child link, zeroed fields,
    // the start sector and the size.
    auto entry = [&directory](const QString &name, quint8 type, quint32 child, quint32 start, quint32 size) {
        QByteArray e;
        for (const QChar c : name)
            put16(e, c.unicode());
        e.append(QByteArray(64 - e.size(), '\0'));
        put16(e, name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
        put8(e, type);
        put8(e, type ? 1 : 0); // black in the red-black tree
        put32(e, NoStream);
        put32(e, NoStream);
        put32(e, child);
        e.append(QByteArray(16 + 4 + 8 + 8, '\0'));
        put32(e, start);
        put32(e, size);
        put32(e, 0);
        directory.append(e);
    };
    // Four entries fill the one directory sector: the root, whose only child is the Workbook
    // stream, the stream itself and two empty entries.
    entry(QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0);
    entry(QStringLiteral("Workbook"), 2, NoStream, 0, quint32(paddedSize));
    entry(QString(), 0, NoStream, 0, 0);
    entry(QString(), 0, NoStream, 0, 0);
    if (!write(directory))
        return false;

    // Each stream sector points to the next, and the last one ends the chain. The directory is a
    // one-sector chain, FAT and DIFAT sectors carry their markers, and the rest of the fatSectors
    // × 128 entries are free.
    QByteArray fat;
    fat.reserve(qint64(fatSectors) * SectorSize);
    for (quint32 i = 0; i < fatSectors * 128; ++i) {
        quint32 v = FreeSector;
        if (i < streamSectors)
            v = i + 1 == streamSectors ? EndOfChain : i + 1;
        else if (i == dirSector)
            v = EndOfChain;
        else if (i >= firstFat && i < firstDifat)
            v = FatSector;
        else if (i >= firstDifat && i < firstDifat + difatSectors)
            v = DifatSector;
        put32(fat, v);
    }
    if (!write(fat))
        return false;

    // Each DIFAT sector lists the next 127 FAT sector locations after the header's 109. It ends
    // with the number of the next DIFAT sector, or the end-of-chain marker.
    for (quint32 s = 0; s < difatSectors; ++s) {
        QByteArray difat;
        for (quint32 i = 0; i < 127; ++i) {
            const quint32 index = 109 + s * 127 + i;
            put32(difat, index < fatSectors ? firstFat + index : FreeSector);
        }
        put32(difat, s + 1 < difatSectors ? firstDifat + s + 1 : EndOfChain);
        if (!write(difat))
            return false;
    }
    return true;
}
