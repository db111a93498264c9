/*
 * Chooses the sheet format from the path's extension and hands reading and writing to the
 * per-format functions. Reading checks the path on disk before dispatching, and ReadSheetCells
 * gathers the streamed rows into a list where row n sits at index n − 1. Writing builds the file
 * under a fresh name in the run's work folder, then publishes it to the requested path and removes
 * the built file in every case.
 */
#include "core/geometry/SheetCells.h"

#include "core/data/WorkArea.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace kq {

QString sheetKind(const QString& path)
{
    // QFileInfo::suffix is the text after the last dot, so "a.tar.CSV" gives "csv"; a name without
    // a dot gives an empty suffix and so an empty kind.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xls") || suffix == QLatin1String("xlsx") || suffix == QLatin1String("csv"))
        return suffix;
    return {};
}

bool StreamSheetCells(const QString& path, int maxColumns, const SheetRowSink& sink, SheetError* error)
{
    const QFileInfo info(path);
    // A folder is tested first so it gets its own message; the test below would also catch it, but
    // with the message for a missing file.
    if (info.isDir()) {
        *error = { SheetError::Io, 0, 0, QStringLiteral("这是一个文件夹，不是表格文件：%1").arg(path) };
        return false;
    }
    if (!info.exists() || !info.isFile()) {
        *error = { SheetError::Io, 0, 0, QStringLiteral("文件不存在：%1").arg(path) };
        return false;
    }
    if (!info.isReadable()) {
        *error = { SheetError::Io, 0, 0, QStringLiteral("文件不能读取：%1").arg(path) };
        return false;
    }
    // The extension is judged only after the file checks, so a missing file with an unknown
    // extension reports Io, not Content.
    const QString kind = sheetKind(path);
    if (kind == QLatin1String("xls"))
        return StreamXlsCells(path, maxColumns, sink, error);
    if (kind == QLatin1String("xlsx"))
        return StreamXlsxCells(path, maxColumns, sink, error);
    if (kind == QLatin1String("csv"))
        return StreamCsvCells(path, maxColumns, sink, error);
    *error = { SheetError::Content, 0, 0,
        QStringLiteral("不支持的文件类型（可用 .xls、.xlsx、.csv）：%1").arg(path) };
    return false;
}

bool ReadSheetCells(const QString& path, int maxColumns, QList<QStringList>* rows, SheetError* error)
{
    rows->clear();
    // Rows are numbered at most MaxSheetRows, so the padding below is bounded as well.
    return StreamSheetCells(
        path, maxColumns,
        [rows](int number, const QStringList& cells) {
            // The sink may leave out rows without cells, so the gap is filled with empty lists to
            // keep row n at index n − 1. Example: rows 1 and 4 arrive; before row 4, the size is
            // 1, so two empty lists are appended and row 4 lands at index 3.
            while (rows->size() < number - 1)
                rows->append(QStringList());
            rows->append(cells);
            // Never stops early: the whole sheet is collected.
            return true;
        },
        error);
}

bool WriteSheetCells(
    const QString& path, const QString& sheetName, const QList<QList<SheetCell>>& rows, QString* error)
{
    const QString kind = sheetKind(path);
    if (kind.isEmpty()) {
        // Here error is optional and only written when given.
        if (error)
            *error = QStringLiteral("不支持的文件类型（可用 .xls、.xlsx、.csv）：%1").arg(path);
        return false;
    }
    // The sheet is written in this run's work folder and moved into place when complete, so
    // the chosen folder never holds a partial file, not even after a kill.
    QString why;
    // An empty result means there is no work folder; why then holds the reason for the message.
    const QString work = runWorkDir(&why);
    if (work.isEmpty()) {
        if (error)
            *error = QStringLiteral("文件不能写入：%1（%2）").arg(path, why);
        return false;
    }
    // The built name keeps the target's extension and adds 12 characters of a fresh UUID to tell
    // it apart from other files in the folder.
    const QString built = QDir(work).filePath(QStringLiteral("sheet-")
        + QUuid::createUuid().toString(QUuid::Id128).left(12) + QLatin1Char('.') + kind);
    bool ok = false;
    if (kind == QLatin1String("xls"))
        ok = WriteXlsCells(built, sheetName, rows, error);
    else if (kind == QLatin1String("xlsx"))
        ok = WriteXlsxCells(built, sheetName, rows, error);
    else
        ok = WriteCsvCells(built, rows, error);
    // A writer's own failure keeps its message; only a failed publish replaces it.
    if (ok && !publishFile(built, path, &why)) {
        ok = false;
        if (error)
            *error = QStringLiteral("文件不能写入：%1（%2）").arg(path, why);
    }
    // Removed whatever happened, so a failed write or publish leaves nothing behind in the work
    // folder.
    QFile::remove(built);
    return ok;
}

} // namespace kq
