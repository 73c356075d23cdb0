/*
 * Reads cell texts from spreadsheet files in two formats. readXls parses a compound file in
 * memory: it finds the Workbook stream through the allocation table, walks its length-prefixed
 * records for sheet names, sheet offsets and shared strings, and then reads each sheet's cells.
 * readXlsx extracts XML members by running unzip and reads them with QXmlStreamReader. Both fill a
 * WorkbookContent whose sheets map (row, column) to text, format numbers with 15 significant
 * digits, and report failures in its error string.
 */
#include "support/SheetReaders.h"

#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>

#include <cstring>
#include <vector>

// Keys are (row, column) pairs, so the last key holds the largest row, and rows from 0 up to it
// count even when empty. Only a cell at (4, 0) gives 5.
int SheetContent::rowCount() const
{
    // Keys are ordered by row first.
    return cells.isEmpty() ? 0 : cells.lastKey().first + 1;
}

// Absent cells give empty strings, so the list always has exactly columns entries.
QStringList SheetContent::row(int row, int columns) const
{
    QStringList texts;
    for (int column = 0; column < columns; ++column)
        texts << cells.value({row, column});
    return texts;
}

namespace {

// Little-endian: bytes 0x34, 0x12 give 0x1234.
quint16 u16(const QByteArray &b, qint64 at)
{
    return quint16(quint8(b[at])) | quint16(quint8(b[at + 1])) << 8;
}

quint32 u32(const QByteArray &b, qint64 at)
{
    return quint32(u16(b, at)) | quint32(u16(b, at + 2)) << 16;
}

constexpr quint32 EndOfChain = 0xFFFFFFFE;

// The bytes of the compound file's "Workbook" stream.
QByteArray workbookStream(const QByteArray &file, QString *error)
{
    // The header takes the first 512 bytes, so sector id n starts at 512 + n * 512.
    if (file.size() < 512 || std::memcmp(file.constData(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) != 0) {
        *error = QStringLiteral("no compound file signature");
        return {};
    }
    // The header stores the sector size as a power of two, and 9 means 512.
    if (u16(file, 30) != 9) {
        *error = QStringLiteral("sector size is not 512");
        return {};
    }
    auto sector = [&file](quint32 id) { return file.mid(512 + qint64(id) * 512, 512); };
    // The header lists up to 109 allocation sectors from offset 76. Further ones come from a chain
    // of index sectors, starting at offset 68 and counted at offset 72; each holds 127 ids plus
    // the next index sector in its last slot.
    const quint32 fatCount = u32(file, 44);
    std::vector<quint32> fatSectors;
    for (int i = 0; i < 109 && fatSectors.size() < fatCount; ++i)
        fatSectors.push_back(u32(file, 76 + i * 4));
    quint32 difat = u32(file, 68);
    for (quint32 n = 0; n < u32(file, 72) && difat != EndOfChain; ++n) {
        const QByteArray s = sector(difat);
        for (int i = 0; i < 127 && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(u32(s, i * 4));
        difat = u32(s, 127 * 4);
    }
    if (fatSectors.size() != fatCount) {
        *error = QStringLiteral("allocation table index incomplete");
        return {};
    }
    QByteArray fat;
    for (quint32 id : fatSectors)
        fat += sector(id);
    // Follows sector ids through the allocation table. The guard stops after one more step than
    // the table has entries, so a cycle ends. An id past the table gives an empty result. A limit
    // trims the result to the stream size, so a 1000-byte stream reads two sectors and keeps 1000
    // bytes.
    auto chain = [&](quint32 start, qint64 limit) {
        QByteArray data;
        quint32 id = start;
        qint64 guard = 0;
        while (id != EndOfChain && guard++ < fat.size() / 4 + 1) {
            if (qint64(id) * 4 + 4 > fat.size())
                return QByteArray();
            data += sector(id);
            id = u32(fat, qint64(id) * 4);
            if (limit >= 0 && data.size() >= limit)
                break;
        }
        return limit >= 0 ? data.left(limit) : data;
    };
    // Directory entries are 128 bytes each. The name length at offset 64 counts a 2-byte
    // terminator, which the loop skips; the entry kind is at 66, the start sector at 116 and the
    // size at 120.
    const QByteArray directory = chain(u32(file, 48), -1);
    for (qint64 at = 0; at + 128 <= directory.size(); at += 128) {
        const int nameBytes = u16(directory, at + 64);
        QString name;
        for (int i = 0; i + 2 < nameBytes; i += 2)
            name += QChar(u16(directory, at + i));
        if (directory[at + 66] == 2 && name == QLatin1String("Workbook")) {
            const quint32 size = u32(directory, at + 120);
            // Streams below the cutoff stored at header offset 56 are kept in the mini stream,
            // which this reader does not follow.
            if (size < u32(file, 56)) {
                *error = QStringLiteral("workbook in the mini stream");
                return {};
            }
            const QByteArray stream = chain(u32(directory, at + 116), size);
            // A short stream is still returned, with the error set.
            if (stream.size() != qint64(size))
                *error = QStringLiteral("workbook stream shorter than its size");
            return stream;
        }
    }
    *error = QStringLiteral("no Workbook stream");
    return {};
}

struct Record
{
    quint16 type;
    QByteArray data;
};

// Each record is a 2-byte type, a 2-byte length and the data, and at moves past it. Because mid
// stops at the end, a truncated record yields shorter data and at advances only by what was read.
Record recordAt(const QByteArray &stream, qint64 &at)
{
    Record r{u16(stream, at), stream.mid(at + 4, u16(stream, at + 2))};
    at += 4 + r.data.size();
    return r;
}

// Wide text uses 2 bytes per character; narrow text uses one byte per character, each taken as a
// code point up to 255.
QString chars(const QByteArray &b, qint64 at, int count, bool wide)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += wide ? QChar(u16(b, at + 2 * i)) : QChar(quint8(b[at + i]));
    return text;
}

} // namespace

WorkbookContent readXls(const QString &path)
{
    WorkbookContent content;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        content.error = file.errorString();
        return content;
    }
    const QByteArray stream = workbookStream(file.readAll(), &content.error);
    if (!content.error.isEmpty())
        return content;

    // Globals: sheet names and offsets, the shared strings (over CONTINUE records).
    qint64 at = 0;
    std::vector<quint32> offsets;
    QStringList strings;
    while (at + 4 <= stream.size()) {
        Record r = recordAt(stream, at);
        // Sheet record: at 0 the stream offset of the sheet's first record, at 6 the name length,
        // at 7 flags whose bit 0 selects wide characters, and at 8 the name. Sheets keep the order
        // of these records.
        if (r.type == 0x0085) {
            offsets.push_back(u32(r.data, 0));
            SheetContent sheet;
            sheet.name = chars(r.data, 8, quint8(r.data[6]), r.data[7] & 1);
            content.sheets << sheet;
        } else if (r.type == 0x00FC) {
            // The string table and the continuation records right after it are gathered as parts.
            // The string count is at offset 4 and the strings start at 8.
            std::vector<QByteArray> parts{r.data};
            while (at + 4 <= stream.size() && u16(stream, at) == 0x003C)
                parts.push_back(recordAt(stream, at).data);
            std::size_t part = 0;
            qint64 pos = 8;
            const quint32 unique = u32(parts[0], 4);
            for (quint32 s = 0; s < unique; ++s) {
                // A string header that falls exactly at the end of a part starts at the beginning
                // of the next part.
                if (pos >= parts[part].size()) {
                    ++part;
                    pos = 0;
                }
                const int count = u16(parts[part], pos);
                bool wide = parts[part][pos + 2] & 1;
                pos += 3;
                QString text;
                // A string may run across parts. Each continuation part begins with a flag byte
                // that chooses the width of the remaining characters, hence pos = 1. A
                // 10-character string with 4 narrow bytes left takes 4, then 6 from the next part.
                while (text.size() < count) {
                    if (pos >= parts[part].size()) {
                        ++part;
                        wide = parts[part][0] & 1;
                        pos = 1;
                    }
                    const int room = int((parts[part].size() - pos) / (wide ? 2 : 1));
                    const int take = qMin(room, count - int(text.size()));
                    text += chars(parts[part], pos, take, wide);
                    pos += take * (wide ? 2 : 1);
                }
                strings << text;
            }
        } else if (r.type == 0x000A) {
            // This record ends the global section, so sheet records are not scanned here.
            break;
        }
    }

    for (int i = 0; i < content.sheets.size(); ++i) {
        // Offsets are absolute positions in the stream. Each sheet must begin with the record the
        // error calls BOF, which is then skipped.
        at = offsets[std::size_t(i)];
        if (at + 4 > stream.size() || u16(stream, at) != 0x0809) {
            content.error = QStringLiteral("sheet %1 does not start with BOF").arg(i + 1);
            return content;
        }
        SheetContent &sheet = content.sheets[i];
        recordAt(stream, at);
        bool ended = false;
        while (at + 4 <= stream.size() && !ended) {
            const Record r = recordAt(stream, at);
            // Cell records start with the row and then the column. Shorter records get (0, 0),
            // which only the cell cases below would use.
            const int row = r.data.size() >= 4 ? u16(r.data, 0) : 0;
            const int column = r.data.size() >= 4 ? u16(r.data, 2) : 0;
            switch (r.type) {
            case 0x0204:
                // Inline text cell: the length at 6, the flags at 8, the characters from 9.
                sheet.cells[{row, column}] = chars(r.data, 9, u16(r.data, 6), r.data[8] & 1);
                break;
            case 0x00FD:
                // Index into the shared strings at 6; an index out of range gives an empty text.
                sheet.cells[{row, column}] = strings.value(int(u32(r.data, 6)));
                break;
            case 0x0203: {
                double value;
                // The 8 bytes at offset 6 are copied as a double and printed with 'g' and 15
                // digits, so 3.0 shows as "3" and 0.1 as "0.1".
                std::memcpy(&value, r.data.constData() + 6, 8);
                sheet.cells[{row, column}] = QString::number(value, 'g', 15);
                break;
            }
            case 0x000A:
                ended = true;
                break;
            default:
                break;
            }
        }
        // The cells read so far are kept, and later sheets are still read. Only the last such
        // error remains.
        if (!ended)
            content.error = QStringLiteral("sheet %1 has no EOF").arg(i + 1);
    }
    return content;
}

namespace {

QByteArray unzipMember(const QString &path, const QString &member, QString *error)
{
    QProcess unzip;
    // -p writes the member to standard output. A timeout or a non-zero exit puts unzip's error
    // output into error.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, member});
    if (!unzip.waitForFinished(60000) || unzip.exitCode() != 0) {
        *error = QStringLiteral("unzip %1: %2").arg(member, QString::fromUtf8(unzip.readAllStandardError()));
        return {};
    }
    return unzip.readAllStandardOutput();
}

// "AB12" -> (11, 27)
QPair<int, int> cellRef(const QString &ref)
{
    // Letters are read in base 26 with A as 1, so Z is 26 and AA is 27 before the final minus one.
    int column = 0;
    int i = 0;
    while (i < ref.size() && ref[i].isLetter())
        column = column * 26 + (ref[i++].unicode() - 'A' + 1);
    return {ref.mid(i).toInt() - 1, column - 1};
}

} // namespace

WorkbookContent readXlsx(const QString &path)
{
    WorkbookContent content;
    QStringList shared;
    {
        // A missing shared-strings member is not an error: the workbook then just has no shared
        // strings.
        QString ignored;
        QXmlStreamReader xml(unzipMember(path, QStringLiteral("xl/sharedStrings.xml"), &ignored));
        QString current;
        while (!xml.atEnd()) {
            xml.readNext();
            // Every t inside one si is appended, so text split into runs comes out whole.
            if (xml.isStartElement() && xml.name() == QLatin1String("si"))
                current.clear();
            else if (xml.isStartElement() && xml.name() == QLatin1String("t"))
                current += xml.readElementText();
            else if (xml.isEndElement() && xml.name() == QLatin1String("si"))
                shared << current;
        }
    }
    QXmlStreamReader book(unzipMember(path, QStringLiteral("xl/workbook.xml"), &content.error));
    while (!book.atEnd()) {
        book.readNext();
        if (book.isStartElement() && book.name() == QLatin1String("sheet")) {
            SheetContent sheet;
            sheet.name = book.attributes().value(QStringLiteral("name")).toString();
            content.sheets << sheet;
        }
    }
    if (!content.error.isEmpty())
        return content;
    // The i-th sheet element is read from sheet(i+1).xml, so files are matched to sheets by
    // position.
    for (int i = 0; i < content.sheets.size(); ++i) {
        QXmlStreamReader xml(
            unzipMember(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1), &content.error));
        // at and type carry from a c element to its v or t children.
        QPair<int, int> at;
        QString type;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("c")) {
                at = cellRef(xml.attributes().value(QStringLiteral("r")).toString());
                type = xml.attributes().value(QStringLiteral("t")).toString();
            } else if (xml.name() == QLatin1String("t")) {
                content.sheets[i].cells[at] += xml.readElementText();
            } else if (xml.name() == QLatin1String("v")) {
                const QString value = xml.readElementText();
                // Type "s" means the value is an index into the shared strings. Any other value is
                // read as a number.
                content.sheets[i].cells[at] = type == QLatin1String("s")
                                                  ? shared.value(value.toInt())
                                                  : QString::number(value.toDouble(), 'g', 15);
            }
        }
        // An XML error overwrites any earlier error for the workbook.
        if (xml.hasError())
            content.error = xml.errorString();
    }
    return content;
}
