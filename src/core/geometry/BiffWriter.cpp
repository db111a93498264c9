#include "core/geometry/BiffWriter.h"

#include <QtEndian>
#include <cstring>

namespace kq {

namespace {

constexpr quint16 RecBof = 0x0809;
constexpr quint16 RecEof = 0x000A;
constexpr quint16 RecCodepage = 0x0042;
constexpr quint16 RecWindow1 = 0x003D;
constexpr quint16 RecFont = 0x0031;
constexpr quint16 RecXf = 0x00E0;
constexpr quint16 RecStyle = 0x0293;
constexpr quint16 RecBoundSheet = 0x0085;
constexpr quint16 RecSst = 0x00FC;
constexpr quint16 RecExtSst = 0x00FF;
constexpr quint16 RecContinue = 0x003C;
constexpr quint16 RecDimensions = 0x0200;
constexpr quint16 RecColInfo = 0x007D;
constexpr quint16 RecNumber = 0x0203;
constexpr quint16 RecLabelSst = 0x00FD;
constexpr quint16 RecWindow2 = 0x023E;
constexpr quint16 RecDateMode = 0x0022;

constexpr int MaxRecordData = 8224;
constexpr quint16 CellXf = 15; // the first cell format after the 15 style formats

struct Bytes
{
    QByteArray data;
    Bytes& u8(quint8 v)
    {
        data.append(char(v));
        return *this;
    }
    Bytes& u16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        data.append(b, 2);
        return *this;
    }
    Bytes& u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        data.append(b, 4);
        return *this;
    }
    Bytes& f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        char b[8];
        qToLittleEndian(bits, b);
        data.append(b, 8);
        return *this;
    }
    Bytes& utf16(const QString& s)
    {
        for (const QChar c : s)
            u16(c.unicode());
        return *this;
    }
};

QByteArray bof(quint16 kind)
{
    // BIFF8, build and year of Excel 97, lowest version that can read the file: BIFF8.
    return Bytes().u16(0x0600).u16(kind).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x00000006).data;
}

// Short Unicode string (8-bit length, uncompressed UTF-16) as used by FONT and BOUNDSHEET.
QByteArray shortString(const QString& s)
{
    const QString t = s.left(255);
    return Bytes().u8(quint8(t.size())).u8(0x01).utf16(t).data;
}

QByteArray xf(bool style)
{
    Bytes b;
    b.u16(0).u16(0); // font 0, format 0 (General)
    b.u16(style ? 0xFFF5 : 0x0001); // locked; a style format has no parent (0xFFF)
    b.u8(0x20).u8(0).u8(0); // bottom aligned, no rotation, no indent
    b.u8(style ? 0x00 : 0xF8); // which attributes a cell format sets itself
    b.u32(0).u32(0); // no borders
    b.u16(0x20C0); // pattern colours: automatic
    return b.data;
}

} // namespace

void BiffWriter::record(QByteArray& out, quint16 type, const QByteArray& data)
{
    qsizetype pos = 0;
    quint16 t = type;
    do {
        const qsizetype n = qMin<qsizetype>(MaxRecordData, data.size() - pos);
        out += Bytes().u16(t).u16(quint16(n)).data;
        out += data.mid(pos, n);
        pos += n;
        t = RecContinue;
    } while (pos < data.size());
}

QByteArray BiffWriter::globals(const QString& sheetName, quint32 sheetOffset) const
{
    QByteArray out;
    record(out, RecBof, bof(0x0005));
    record(out, RecCodepage, Bytes().u16(0x04B0).data); // UTF-16
    record(out, RecWindow1,
        Bytes().u16(0).u16(0).u16(0x4000).u16(0x2000).u16(0x0038).u16(0).u16(0).u16(1).u16(0x0258).data);
    record(out, RecDateMode, Bytes().u16(0).data);
    // Five fonts (index 4 is never used by Excel, but the records must be there).
    for (int i = 0; i < 5; ++i) {
        Bytes f;
        f.u16(220).u16(0).u16(0x7FFF).u16(400).u16(0).u8(0).u8(0).u8(0x86).u8(0);
        f.data += shortString(QStringLiteral("宋体"));
        record(out, RecFont, f.data);
    }
    for (int i = 0; i < 15; ++i)
        record(out, RecXf, xf(true));
    record(out, RecXf, xf(false));
    record(out, RecStyle, Bytes().u16(0x8000).u8(0).u8(0xFF).data); // built-in "Normal" on format 0
    Bytes sheet;
    sheet.u32(sheetOffset).u16(0x0000);
    sheet.data += shortString(sheetName);
    record(out, RecBoundSheet, sheet.data);
    return out;
}

// The shared string table, split into CONTINUE records where needed (a string's header never
// splits; its characters continue after a one-byte flag), with the EXTSST index that points
// into it. `globalsStart` is the stream offset at which the SST record will begin.
QByteArray BiffWriter::sharedStrings(qsizetype globalsStart, QByteArray* extSst) const
{
    QByteArray out;
    QByteArray chunk = Bytes().u32(m_stringUses).u32(quint32(m_strings.size())).data;
    quint16 chunkType = RecSst;
    const auto flush = [&] {
        out += Bytes().u16(chunkType).u16(quint16(chunk.size())).data;
        out += chunk;
        chunk.clear();
        chunkType = RecContinue;
    };

    // EXTSST: one entry per bucket of 8 strings: the stream position of the bucket's first
    // string and its offset within the record (counting the record header).
    const quint16 perBucket = 8;
    Bytes ext;
    ext.u16(perBucket);

    for (int i = 0; i < m_strings.size(); ++i) {
        const QString& s = m_strings.at(i);
        if (chunk.size() + 3 + 2 > MaxRecordData) // header plus at least one character
            flush();
        if (i % perBucket == 0) {
            const qsizetype recordStart = globalsStart + out.size();
            const qsizetype inRecord = 4 + chunk.size();
            ext.u32(quint32(recordStart + inRecord)).u16(quint16(inRecord)).u16(0);
        }
        chunk += Bytes().u16(quint16(s.size())).u8(0x01).data;
        int pos = 0;
        while (pos < s.size()) {
            const int room = int(MaxRecordData - chunk.size()) / 2;
            if (room <= 0) {
                flush();
                chunk += Bytes().u8(0x01).data; // the characters go on uncompressed
                continue;
            }
            const int n = qMin(room, int(s.size()) - pos);
            chunk += Bytes().utf16(s.mid(pos, n)).data;
            pos += n;
        }
    }
    flush();
    *extSst = ext.data;
    return out;
}

QByteArray BiffWriter::worksheet(const QList<QList<SheetCell>>& rows) const
{
    int columns = 0;
    for (const auto& row : rows)
        columns = qMax(columns, int(row.size()));

    QByteArray out;
    record(out, RecBof, bof(0x0010));
    // Column widths: wide enough for the Chinese titles and packed coordinates.
    if (columns > 0)
        record(out, RecColInfo,
            Bytes().u16(0).u16(quint16(columns - 1)).u16(12 * 256).u16(CellXf).u16(0).u16(0).data);
    record(out, RecDimensions,
        Bytes().u32(0).u32(quint32(rows.size())).u16(0).u16(quint16(columns)).u16(0).data);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const SheetCell& cell = rows.at(r).at(c);
            if (cell.type == SheetCell::Number)
                record(out, RecNumber,
                    Bytes().u16(quint16(r)).u16(quint16(c)).u16(CellXf).f64(cell.number).data);
            else if (cell.type == SheetCell::Text)
                record(out, RecLabelSst,
                    Bytes()
                        .u16(quint16(r))
                        .u16(quint16(c))
                        .u16(CellXf)
                        .u32(m_stringIndex.value(cell.text))
                        .data);
        }
    }
    // Grid lines, headers and zeros shown; the sheet selected and active.
    record(out, RecWindow2, Bytes().u16(0x06B6).u16(0).u16(0).u16(0x40).u16(0).u16(0).u16(0).u32(0).data);
    record(out, RecEof, {});
    return out;
}

bool BiffWriter::build(
    const QString& sheetName, const QList<QList<SheetCell>>& rows, QByteArray* stream, QString* error)
{
    if (rows.size() > 65536) {
        if (error)
            *error = QStringLiteral("行数超过 Excel 97-2003 工作表的上限（65536 行）");
        return false;
    }
    m_strings.clear();
    m_stringIndex.clear();
    m_stringUses = 0;
    for (const auto& row : rows) {
        if (row.size() > 256) {
            if (error)
                *error = QStringLiteral("列数超过 Excel 97-2003 工作表的上限（256 列）");
            return false;
        }
        for (const SheetCell& cell : row) {
            if (cell.type != SheetCell::Text)
                continue;
            ++m_stringUses;
            if (!m_stringIndex.contains(cell.text)) {
                m_stringIndex.insert(cell.text, quint32(m_strings.size()));
                m_strings << cell.text.left(32767);
            }
        }
    }

    // The sheet's offset is known only once the globals are laid out; their size does not
    // depend on the offset's value, so lay them out twice.
    QByteArray head = globals(sheetName, 0);
    QByteArray ext;
    QByteArray sst = sharedStrings(head.size(), &ext);
    QByteArray extRecord;
    record(extRecord, RecExtSst, ext);
    QByteArray eof;
    record(eof, RecEof, {});
    const quint32 sheetOffset = quint32(head.size() + sst.size() + extRecord.size() + eof.size());
    head = globals(sheetName, sheetOffset);

    QByteArray out = head + sst + extRecord + eof + worksheet(rows);
    // Streams under 4096 bytes would go into the compound file's mini stream, which some
    // older readers of this format do not expect; pad after the last EOF record.
    if (out.size() < 4096)
        out.append(4096 - out.size(), '\0');
    *stream = out;
    return true;
}

} // namespace kq
