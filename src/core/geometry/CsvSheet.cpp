// Comma-separated sheets: RFC 4180 quoting, UTF-8 (with or without byte order mark) or, for
// files saved by Chinese versions of Excel, GB18030.
#include "core/geometry/CoordText.h"
#include "core/geometry/SheetCells.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace kq {

namespace {

constexpr qint64 ChunkBytes = 64 * 1024;

// UTF-8 when the whole file decodes as UTF-8 (checked piece by piece), otherwise GB18030.
// False when the file cannot be read.
bool detectEncoding(QFile& file, bool* gb18030)
{
    *gb18030 = false;
    // The decoder keeps its state between pieces, so a multibyte sequence split across a piece
    // boundary is not taken for an error.
    QStringDecoder utf8(QStringDecoder::Utf8);
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(ChunkBytes);
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError)
            return false;
        (void)utf8.decode(chunk);
        // The first invalid sequence decides GB18030, and the rest of the file is not read.
        if (utf8.hasError()) {
            *gb18030 = true;
            return true;
        }
    }
    return true;
}

// A cell with a comma, quote or line break is wrapped in quotes with its quotes doubled, e.g.
// a"b,c becomes "a""b,c"; any other cell is written bare.
QString quoted(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"'))
        && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString t = text;
    t.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

} // namespace

bool StreamCsvCells(const QString& path, int maxColumns, const SheetRowSink& sink, SheetError* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = { SheetError::Io, 0, 0, QStringLiteral("文件不能读取：%1").arg(path) };
        return false;
    }
    // Checked before the encoding pass, so an oversized file is refused without being read.
    if (file.size() > MaxSheetBytes) {
        *error = { SheetError::Content, 0, 0,
            QStringLiteral("文件超过 %1 MB，不是坐标表格能有的大小").arg(MaxSheetBytes / (1024 * 1024)) };
        return false;
    }
    bool gb18030 = false;
    // The detection pass reads to the end, so the file is rewound before parsing.
    if (!detectEncoding(file, &gb18030) || !file.seek(0)) {
        *error = { SheetError::Io, 0, 0, QStringLiteral("文件不能读取：%1").arg(path) };
        return false;
    }
    QStringDecoder decoder = gb18030 ? QStringDecoder("GB18030") : QStringDecoder(QStringDecoder::Utf8);
    if (!decoder.isValid()) {
        *error = { SheetError::Content, 0, 0,
            QStringLiteral("文件的字符编码无法识别（应为 UTF-8 或 GB18030）") };
        return false;
    }

    QStringList row;
    QString cell;
    int rowNumber = 1;
    int column = 1; // of the cell being read
    bool inQuotes = false;
    bool quoteInQuotes = false; // a '"' inside quotes, waiting to see whether another follows
    bool afterCR = false; // a '\r' ended the row; a following '\n' belongs to it
    bool rowHasContent = false;
    bool first = true;
    // Content errors carry the current row and column, both counted from 1.
    const auto fail = [&](const QString& why) {
        *error = { SheetError::Content, rowNumber, column, why };
        return false;
    };
    // A cell past maxColumns is dropped, but the column still advances, so later cells stay
    // dropped and the MaxSheetColumns check sees the true count.
    const auto endCell = [&] {
        if (column <= maxColumns)
            row << cell;
        cell.clear();
        ++column;
    };
    const auto endRow = [&] {
        endCell();
        // Trailing empty cells are trimmed, so "1,2,," reaches the sink as two cells and an empty
        // line reaches it as an empty list.
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
        // A sink returning false stops reading, and the function then reports success.
        const bool more = sink(rowNumber, row);
        row.clear();
        rowHasContent = false;
        column = 1;
        ++rowNumber;
        return more;
    };
    const auto addChar = [&](QChar c) {
        // Characters of dropped columns are skipped, so they neither grow a cell nor reach the
        // MaxCellChars limit.
        if (column > maxColumns)
            return true;
        if (cell.size() >= MaxCellChars)
            return fail(QStringLiteral("单元格内容超过 %1 个字符").arg(MaxCellChars));
        cell += c;
        return true;
    };
    while (!file.atEnd()) {
        const QByteArray bytes = file.read(ChunkBytes);
        if (bytes.isEmpty() && file.error() != QFileDevice::NoError) {
            *error = { SheetError::Io, 0, 0, QStringLiteral("文件不能读取：%1").arg(path) };
            return false;
        }
        QString text = decoder.decode(bytes);
        if (first) {
            // Only the start of the first decoded piece can hold the byte order mark.
            if (text.startsWith(QChar(0xFEFF)))
                text.remove(0, 1);
            first = false;
        }
        for (const QChar c : std::as_const(text)) {
            // A CR LF pair ends one row, not two; a lone CR also ends a row.
            if (afterCR) {
                afterCR = false;
                if (c == QLatin1Char('\n'))
                    continue;
            }
            if (quoteInQuotes) {
                quoteInQuotes = false;
                if (c == QLatin1Char('"')) {
                    if (!addChar(c))
                        return false;
                    continue;
                }
                // Text after a closing quote joins the same cell: "ab"c reads as abc.
                inQuotes = false; // the quote closed the quoted part; c is read normally
            } else if (inQuotes) {
                if (c == QLatin1Char('"'))
                    quoteInQuotes = true;
                else if (!addChar(c))
                    return false;
                continue;
            }
            if (c == QLatin1Char('"')) {
                inQuotes = true;
                rowHasContent = true;
            } else if (c == QLatin1Char(',')) {
                endCell();
                rowHasContent = true;
                if (column > MaxSheetColumns)
                    return fail(QStringLiteral("一行的单元格超过 %1 个").arg(MaxSheetColumns));
            } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                afterCR = c == QLatin1Char('\r');
                // Checked before the row is ended, so a line break ending the row numbered
                // MaxSheetRows already fails.
                if (rowNumber >= MaxSheetRows)
                    return fail(QStringLiteral("文件超过 %1 行").arg(MaxSheetRows));
                if (!endRow())
                    return true;
            } else {
                rowHasContent = true;
                if (!addChar(c))
                    return false;
            }
        }
    }
    // Invalid bytes are reported only after the whole file has been parsed, so the sink may
    // already have received rows.
    if (decoder.hasError()) {
        *error = { SheetError::Content, 0, 0,
            QStringLiteral("文件的字符编码无法识别（应为 UTF-8 或 GB18030）") };
        return false;
    }
    // A closing quote as the file's last character leaves quoteInQuotes set; the quoted part then
    // counts as closed.
    if (quoteInQuotes)
        inQuotes = false;
    if (inQuotes)
        return fail(QStringLiteral("引号没有配对"));
    // A last row without a line break is still delivered, while a final line break adds no empty
    // row.
    if (rowHasContent || !cell.isEmpty())
        endRow();
    return true;
}

bool WriteCsvCells(const QString& path, const QList<QList<SheetCell>>& rows, QString* error)
{
    QString text;
    for (const QList<SheetCell>& row : rows) {
        QStringList cells;
        for (const SheetCell& c : row) {
            if (c.type == SheetCell::Number)
                cells << shortestNumberText(c.number);
            else
                cells << quoted(c.text);
        }
        // Rows end in CR LF, and number cells are written unquoted through shortestNumberText.
        text += cells.join(QLatin1Char(',')) + QLatin1String("\r\n");
    }
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves any existing file unchanged.
    QSaveFile file(path);
    // The byte order mark lets Excel recognise the UTF-8 of the Chinese titles.
    if (!file.open(QIODevice::WriteOnly) || file.write("\xEF\xBB\xBF") != 3 || file.write(text.toUtf8()) < 0
        || !file.commit()) {
        if (error)
            *error = QStringLiteral("文件不能写入：%1（%2）").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace kq
