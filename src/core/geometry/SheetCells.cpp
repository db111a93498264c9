#include "core/geometry/SheetCells.h"

#include <QFileInfo>

namespace kq {

QString sheetKind(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xls") || suffix == QLatin1String("xlsx") || suffix == QLatin1String("csv"))
        return suffix;
    return {};
}

bool ReadSheetCells(const QString& path, int maxColumns, QList<QStringList>* rows, SheetError* error)
{
    rows->clear();
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        *error = { SheetError::Io, 0, 0, QStringLiteral("文件不存在：%1").arg(path) };
        return false;
    }
    if (!info.isReadable()) {
        *error = { SheetError::Io, 0, 0, QStringLiteral("文件不能读取：%1").arg(path) };
        return false;
    }
    const QString kind = sheetKind(path);
    if (kind == QLatin1String("xls"))
        return ReadXlsCells(path, maxColumns, rows, error);
    if (kind == QLatin1String("xlsx"))
        return ReadXlsxCells(path, maxColumns, rows, error);
    if (kind == QLatin1String("csv"))
        return ReadCsvCells(path, maxColumns, rows, error);
    *error = { SheetError::Content, 0, 0,
        QStringLiteral("不支持的文件类型（可用 .xls、.xlsx、.csv）：%1").arg(path) };
    return false;
}

bool WriteSheetCells(
    const QString& path, const QString& sheetName, const QList<QList<SheetCell>>& rows, QString* error)
{
    const QString kind = sheetKind(path);
    if (kind == QLatin1String("xls"))
        return WriteXlsCells(path, sheetName, rows, error);
    if (kind == QLatin1String("xlsx"))
        return WriteXlsxCells(path, sheetName, rows, error);
    if (kind == QLatin1String("csv"))
        return WriteCsvCells(path, rows, error);
    if (error)
        *error = QStringLiteral("不支持的文件类型（可用 .xls、.xlsx、.csv）：%1").arg(path);
    return false;
}

} // namespace kq
