// Comma-separated sheets: RFC 4180 quoting, UTF-8 (with or without byte order mark) or, for
// files saved by Chinese versions of Excel, GB18030.
#include "core/geometry/CoordText.h"
#include "core/geometry/SheetCells.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace kq {

namespace {

bool decode(const QByteArray& bytes, QString* text)
{
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    {
        QStringDecoder utf8(QStringDecoder::Utf8);
        *text = utf8.decode(data);
        if (!utf8.hasError())
            return true;
    }
    QStringDecoder gb("GB18030");
    if (!gb.isValid())
        return false;
    *text = gb.decode(data);
    return !gb.hasError();
}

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

bool ReadCsvCells(const QString& path, int maxColumns, QList<QStringList>* rows, SheetError* error)
{
    rows->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = { SheetError::Io, 0, 0, QStringLiteral("文件不能读取：%1").arg(path) };
        return false;
    }
    QString text;
    if (!decode(file.readAll(), &text)) {
        *error = { SheetError::Content, 0, 0,
            QStringLiteral("文件的字符编码无法识别（应为 UTF-8 或 GB18030）") };
        return false;
    }

    QStringList row;
    QString cell;
    bool inQuotes = false;
    bool rowHasContent = false;
    const auto endCell = [&] {
        row << cell;
        cell.clear();
    };
    const auto endRow = [&] {
        endCell();
        if (row.size() > maxColumns)
            row = row.mid(0, maxColumns);
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
        rows->append(row);
        row.clear();
        rowHasContent = false;
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                cell += c;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            inQuotes = true;
            rowHasContent = true;
        } else if (c == QLatin1Char(',')) {
            endCell();
            rowHasContent = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRow();
        } else {
            cell += c;
            rowHasContent = true;
        }
    }
    if (inQuotes) {
        *error = { SheetError::Content, int(rows->size()) + 1, int(row.size()) + 1,
            QStringLiteral("引号没有配对") };
        return false;
    }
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
        text += cells.join(QLatin1Char(',')) + QLatin1String("\r\n");
    }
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
