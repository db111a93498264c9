// Reads the first worksheet of an Office Open XML workbook: a ZIP (libzip) of XML parts.
#include "core/geometry/CoordText.h"
#include "core/geometry/SheetCells.h"

#include <QFile>
#include <QIODevice>
#include <QXmlStreamReader>
#include <memory>
#include <zip.h>

namespace kq {

namespace {

// Owns the opened archive so that each early return from StreamXlsxCells releases it; zip_discard
// closes the archive without writing anything back.
struct ZipArchive
{
    zip_t* zip = nullptr;
    ~ZipArchive()
    {
        if (zip)
            zip_discard(zip);
    }
};

// One part of the archive as a sequential device, so the XML reader pulls it piece by
// piece. It refuses to give more than MaxSheetBytes, whatever the part's header claims.
class ZipPartDevice : public QIODevice
{
public:
    // Takes ownership of the libzip file handle, which the destructor closes. The device opens
    // itself at once, so a QXmlStreamReader can read from it straight after construction.
    explicit ZipPartDevice(zip_file_t* file)
        : m_file(file)
    {
        open(QIODevice::ReadOnly);
    }
    ~ZipPartDevice() override
    {
        close();
        zip_fclose(m_file);
    }
    bool isSequential() const override { return true; }
    bool tooLarge() const { return m_tooLarge; }
    bool damaged() const { return m_damaged; }

protected:
    // Each call asks libzip for at most one byte past the cap, so an oversized part is caught by
    // its real unpacked length. With a cap of 100 bytes and 95 already read, a request for 4096
    // becomes 6; if all 6 arrive, the total of 101 sets m_tooLarge. Once either flag is set, every
    // later read fails too, and the caller tells the cases apart through tooLarge() and damaged().
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (m_tooLarge || m_damaged)
            return -1;
        const qint64 allowed = qMin(maxSize, MaxSheetBytes + 1 - m_total);
        const zip_int64_t got = zip_fread(m_file, data, zip_uint64_t(qMax<qint64>(allowed, 0)));
        if (got < 0) {
            m_damaged = true;
            return -1;
        }
        m_total += got;
        if (m_total > MaxSheetBytes) {
            m_tooLarge = true;
            return -1;
        }
        return got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip_file_t* m_file;
    // Unpacked bytes delivered so far, summed over all reads.
    qint64 m_total = 0;
    bool m_tooLarge = false;
    bool m_damaged = false;
};

// The outcomes of openPart, each turned into its own message by the open lambda in
// StreamXlsxCells.
enum class PartOpen { Opened, Missing, TooLarge, Unreadable };

// Opens a part by name for streaming; a part that states a size beyond MaxSheetBytes is
// refused before a byte of it is unpacked.
PartOpen openPart(zip_t* zip, const QString& name, std::unique_ptr<ZipPartDevice>* device)
{
    // Part names are matched without regard to case.
    const zip_int64_t index = zip_name_locate(zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
    if (index < 0)
        return PartOpen::Missing;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip, zip_uint64_t(index), 0, &st) != 0)
        return PartOpen::Unreadable;
    // The stated size is trusted only when libzip marks it valid. Either way, ZipPartDevice still
    // counts the bytes it unpacks.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(MaxSheetBytes))
        return PartOpen::TooLarge;
    zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(index), 0);
    if (!file)
        return PartOpen::Unreadable;
    *device = std::make_unique<ZipPartDevice>(file);
    return PartOpen::Opened;
}

// The cap is given in whole megabytes, rounded down by integer division.
QString tooLargeText(const QString& part)
{
    return QStringLiteral("%1 解压后超过 %2 MB，不是坐标表格能有的大小")
        .arg(part)
        .arg(MaxSheetBytes / (1024 * 1024));
}

// "xl/worksheets/sheet1.xml" from a relationship target relative to "xl/".
QString resolveTarget(const QString& target)
{
    // A leading slash means a path from the archive root, so only the slash is dropped.
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    // Starts from "xl" and applies each segment: ".." removes the last part, while empty and "."
    // segments are skipped. For "../xl/worksheets/sheet2.xml" the parts go from xl to none, then
    // xl, worksheets, sheet2.xml.
    QStringList parts = QStringLiteral("xl").split(QLatin1Char('/'));
    for (const QString& p : target.split(QLatin1Char('/'))) {
        if (p == QLatin1String(".."))
            parts.removeLast();
        else if (!p.isEmpty() && p != QLatin1String("."))
            parts << p;
    }
    return parts.join(QLatin1Char('/'));
}

// The text of an <si> or <is> element (the reader stands on its start): every <t>, phonetic
// runs (<rPh>) left out. Ends on the element's end.
QString readRichText(QXmlStreamReader& xml)
{
    QString text;
    // depth counts the open elements, with the starting <si> or <is> as 1, so the loop ends on
    // that element's own end tag. phonetic counts the <rPh> elements currently open; a <t> inside
    // any of them is read but not kept. For <si><r><t>A</t></r><rPh><t>a</t></rPh></si> the result
    // is "A".
    int depth = 1;
    int phonetic = 0;
    // The atEnd test also ends the loop when the stream breaks off or errors; the caller then
    // finds the error on the reader.
    while (depth > 0 && !xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("t")) {
                // readElementText stops on </t>, so the depth stays as it is.
                const QString t = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (phonetic == 0)
                    text += t;
                continue;
            }
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            --depth;
        }
    }
    return text;
}

// Splits a cell reference such as "AB12" into its column (0-based) and row (from 1). False
// for anything else, including columns beyond XFD and rows beyond Excel's last row.
bool parseReference(QStringView ref, int* column, int* row)
{
    int i = 0;
    int col = 0;
    // Only capital letters count as column letters, read in base 26 with A as 1. "AB12" gives 1,
    // then 1×26+2 = 28, so column 27 and row 12. A fourth letter is refused at once.
    while (i < ref.size() && ref.at(i) >= QLatin1Char('A') && ref.at(i) <= QLatin1Char('Z')) {
        col = col * 26 + (ref.at(i).unicode() - 'A' + 1);
        if (++i > 3)
            return false;
    }
    if (i == 0 || col > MaxSheetColumns)
        return false;
    bool ok = false;
    const QStringView digits = ref.mid(i);
    // The row part must be one to seven characters starting with a digit. This refuses signs, and
    // also lower-case column letters, which stop the letter loop and so land here.
    if (digits.isEmpty() || digits.size() > 7 || !digits.at(0).isDigit())
        return false;
    const int r = digits.toInt(&ok);
    if (!ok || r < 1 || r > MaxSheetRows)
        return false;
    *column = col - 1;
    *row = r;
    return true;
}

QString numberCell(const QString& v)
{
    // Plain decimals ("105.3045"), the usual case, skip QString::toDouble's locale path.
    double d = 0;
    bool ok = parseDecimalText(v, &d);
    if (!ok)
        d = v.toDouble(&ok);
    return ok ? shortestNumberText(d) : v;
}

} // namespace

// Rows go to sink in order with their row numbers from 1. Each row is a list of cell texts indexed
// by column, with trailing empty cells removed. The sink returns false to stop early, which still
// counts as success. error must be non-null, since every failure writes to it.
bool StreamXlsxCells(const QString& path, int maxColumns, const SheetRowSink& sink, SheetError* error)
{
    // Content errors raised through this lambda carry no row or column.
    const auto refused = [&](const QString& why) {
        *error = { SheetError::Content, 0, 0, why };
        return false;
    };
    int zipError = 0;
    ZipArchive archive;
    archive.zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &zipError);
    if (!archive.zip) {
        // Only errors in opening or reading the file itself are reported as I/O. Any other libzip
        // failure means the file is not a ZIP workbook.
        if (zipError == ZIP_ER_OPEN || zipError == ZIP_ER_READ || zipError == ZIP_ER_NOENT) {
            *error = { SheetError::Io, 0, 0, QStringLiteral("文件不能读取：%1").arg(path) };
            return false;
        }
        return refused(QStringLiteral("不是 Excel 工作簿（.xlsx），或文件已损坏"));
    }

    // Opens a part; `missingOk` parts may be absent (then `device` stays empty).
    const auto open = [&](const QString& part, bool missingOk, std::unique_ptr<ZipPartDevice>* device) {
        switch (openPart(archive.zip, part, device)) {
        case PartOpen::Opened:
            return true;
        case PartOpen::Missing:
            return missingOk ? true
                             : refused(QStringLiteral("不是 Excel 工作簿（.xlsx）：缺少 %1").arg(part));
        case PartOpen::TooLarge:
            return refused(tooLargeText(part));
        case PartOpen::Unreadable:
            break;
        }
        return refused(QStringLiteral("%1 不能读取，文件已损坏").arg(part));
    };
    // The outcome of reading a part to its end or to where the caller stopped.
    const auto partError
        = [&](const QString& part, const QXmlStreamReader& xml, const ZipPartDevice& device) {
              // The device's own flags are checked first, because a refused or failed read reaches
              // the XML reader only as an unspecific error.
              if (device.tooLarge())
                  return refused(tooLargeText(part));
              if (device.damaged())
                  return refused(QStringLiteral("%1 不能读取，文件已损坏").arg(part));
              return refused(QStringLiteral("%1 格式不正确：%2").arg(part, xml.errorString()));
          };

    const QString workbookPart = QStringLiteral("xl/workbook.xml");
    std::unique_ptr<ZipPartDevice> device;
    if (!open(workbookPart, false, &device))
        return false;
    // The first sheet's relationship id, then its part name.
    QString firstSheetRel;
    {
        QXmlStreamReader xml(device.get());
        // Attributes are matched by local name, so the relationship id is found whatever its
        // prefix. A <sheet> without one is passed over and the next is tried.
        while (!xml.atEnd() && firstSheetRel.isEmpty()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("sheet")) {
                for (const QXmlStreamAttribute& a : xml.attributes()) {
                    if (a.name() == QLatin1String("id"))
                        firstSheetRel = a.value().toString();
                }
            }
        }
        // Reading stops once the id is found, so only an error met before that counts.
        if (xml.hasError() && firstSheetRel.isEmpty())
            return partError(workbookPart, xml, *device);
    }
    QString sheetPart;
    const QString relsPart = QStringLiteral("xl/_rels/workbook.xml.rels");
    // Each part's device is released before the next is opened, so only one part is open at a
    // time.
    device.reset();
    // Without an id, or when the relationships part is absent or names no matching target, the
    // sheet part falls back to the usual first-sheet name below.
    if (!firstSheetRel.isEmpty()) {
        if (!open(relsPart, true, &device))
            return false;
        if (device) {
            QXmlStreamReader xml(device.get());
            while (!xml.atEnd() && sheetPart.isEmpty()) {
                if (xml.readNext() == QXmlStreamReader::StartElement
                    && xml.name() == QLatin1String("Relationship")
                    && xml.attributes().value(QLatin1String("Id")) == firstSheetRel)
                    sheetPart = resolveTarget(xml.attributes().value(QLatin1String("Target")).toString());
            }
            if (xml.hasError() && sheetPart.isEmpty())
                return partError(relsPart, xml, *device);
        }
    }
    if (sheetPart.isEmpty())
        sheetPart = QStringLiteral("xl/worksheets/sheet1.xml");

    // Shared strings are needed by index, so they are kept; their part is bounded like the
    // others, which bounds them too.
    QStringList shared;
    const QString sharedPart = QStringLiteral("xl/sharedStrings.xml");
    device.reset();
    if (!open(sharedPart, true, &device))
        return false;
    if (device) {
        QXmlStreamReader xml(device.get());
        while (!xml.atEnd()) {
            // Every <si> is appended, so a string's position in shared is the index sheet cells
            // use. readRichText reads to the end of each <si>, so its inner elements are not met
            // again here.
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
                shared << readRichText(xml);
        }
        if (xml.hasError())
            return partError(sharedPart, xml, *device);
    }

    device.reset();
    if (!open(sheetPart, false, &device))
        return false;
    QXmlStreamReader xml(device.get());
    // rowNumber is the last row opened (0 before any). nextColumn is the column given to a cell
    // that has no reference.
    int rowNumber = 0;
    QStringList row;
    bool rowOpen = false;
    bool stopped = false;
    // Hands the finished row over; false when the caller wants no more.
    const auto flushRow = [&] {
        // A row is handed over once, when the next <row> starts or the sheet ends. A row whose
        // cells were all empty arrives as an empty list.
        if (!rowOpen)
            return true;
        rowOpen = false;
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
        const bool more = sink(rowNumber, row);
        row.clear();
        return more;
    };
    int nextColumn = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("row")) {
            if (!flushRow()) {
                stopped = true;
                break;
            }
            const QStringView r = xml.attributes().value(QLatin1String("r"));
            // A row without an r attribute takes the number after the previous row.
            int number = rowNumber + 1;
            if (!r.isEmpty()) {
                bool ok = false;
                number = r.toInt(&ok);
                if (!ok || number < 1 || number > MaxSheetRows) {
                    *error = { SheetError::Content, rowNumber + 1, 0,
                        QStringLiteral("行号“%1”无效（应为 1 至 %2）").arg(r.toString()).arg(MaxSheetRows) };
                    return false;
                }
            }
            // Numbers must rise strictly but may skip. Rows 2 then 5 pass, and a following row
            // without r becomes 6; a 5 after a 5 is refused.
            if (number <= rowNumber || number > MaxSheetRows) {
                *error = { SheetError::Content, number, 0,
                    QStringLiteral("行号没有按顺序递增（前一行为第%1行）").arg(rowNumber) };
                return false;
            }
            rowNumber = number;
            rowOpen = true;
            nextColumn = 0;
            continue;
        }
        // Only cells inside an open row are read; other elements are passed over.
        if (xml.name() != QLatin1String("c") || !rowOpen)
            continue;
        const QXmlStreamAttributes attrs = xml.attributes();
        const QString type = attrs.value(QLatin1String("t")).toString();
        const QStringView ref = attrs.value(QLatin1String("r"));
        // A cell without a reference follows the previous cell of its row, and the first such cell
        // is column 0. A cell with a reference must lie in the current row. A later cell at the
        // same column replaces the earlier text.
        int col = nextColumn;
        if (!ref.isEmpty()) {
            int refRow = 0;
            if (!parseReference(ref, &col, &refRow)) {
                *error = { SheetError::Content, rowNumber, 0,
                    QStringLiteral("单元格引用“%1”无效").arg(ref.left(16).toString()) };
                return false;
            }
            if (refRow != rowNumber) {
                *error = { SheetError::Content, rowNumber, 0,
                    QStringLiteral("单元格 %1 不在第 %2 行").arg(ref.toString()).arg(rowNumber) };
                return false;
            }
        }
        // The column bound is checked before the maxColumns cut, so an out-of-range cell is
        // refused even when it would be dropped.
        if (col >= MaxSheetColumns) {
            *error = { SheetError::Content, rowNumber, 0,
                QStringLiteral("一行的单元格超过 %1 个").arg(MaxSheetColumns) };
            return false;
        }
        nextColumn = col + 1;
        QString value;
        QString inlineText;
        bool hasInline = false;
        // Walks the cell's children up to </c>. <v> holds the value or a shared-string index, and
        // <is> holds inline rich text. Anything else, such as a formula, is skipped, so only the
        // stored result is used.
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("v"))
                value = xml.readElementText();
            else if (xml.name() == QLatin1String("is")) {
                inlineText = readRichText(xml);
                hasInline = true;
            } else
                xml.skipCurrentElement();
        }
        // Columns from maxColumns on are read through, to keep the reader in step, but are not
        // kept.
        if (col >= maxColumns)
            continue;
        QString text;
        // By cell type: "s" looks up shared strings by index, and "inlineStr" prefers <is> over
        // <v>. "str", "e" and "d" keep <v> as written, and "b" gives TRUE only for "1". Any other
        // type, or none, is read as a number, with an empty value staying empty.
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int i = value.toInt(&ok);
            if (!ok || i < 0 || i >= shared.size()) {
                *error = { SheetError::Content, rowNumber, col + 1, QStringLiteral("共享字符串索引无效") };
                return false;
            }
            text = shared.at(i);
        } else if (type == QLatin1String("inlineStr")) {
            text = hasInline ? inlineText : value;
        } else if (type == QLatin1String("str") || type == QLatin1String("e") || type == QLatin1String("d")) {
            text = value;
        } else if (type == QLatin1String("b")) {
            text = value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        } else {
            text = value.isEmpty() ? QString() : numberCell(value);
        }
        if (text.size() > MaxCellChars) {
            *error = { SheetError::Content, rowNumber, col + 1,
                QStringLiteral("单元格内容超过 %1 个字符").arg(MaxCellChars) };
            return false;
        }
        // Gaps before the cell's column are padded with empty texts: a first cell at column 3 gets
        // three empty entries before it.
        while (row.size() <= col)
            row << QString();
        row[col] = text;
    }
    // A stop asked for by the sink leaves the reader partway through the part, so neither its
    // error state nor the last row is looked at.
    if (stopped)
        return true;
    if (xml.hasError())
        return partError(sheetPart, xml, *device);
    // The last row is handed over here; the sink's answer no longer matters.
    flushRow();
    return true;
}

} // namespace kq
