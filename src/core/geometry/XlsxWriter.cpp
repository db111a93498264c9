// Office Open XML workbooks through libxlsxwriter.
#include "core/geometry/SheetCells.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <xlsxwriter.h>

namespace kq {

bool WriteXlsxCells(
    const QString& path, const QString& sheetName, const QList<QList<SheetCell>>& rows, QString* error)
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // The row count is checked before any file is made.
    if (rows.size() > LXW_ROW_MAX)
        return fail(QStringLiteral("行数超过工作表的上限"));

    // libxlsxwriter writes by file name: write a temporary file beside the target, then
    // rename it, so a failed export never leaves half a file under the chosen name.
    const QFileInfo target(path);
    QString tempPath;
    {
        // The template sits in the target's folder, so the final rename stays on one file system.
        // QTemporaryFile fills in the X's.
        QTemporaryFile temp(target.absoluteDir().filePath(QStringLiteral(".kq-export-XXXXXX.xlsx")));
        if (!temp.open())
            return fail(QStringLiteral("文件不能写入：%1（%2）").arg(path, temp.errorString()));
        tempPath = temp.fileName();
        // The file must outlive the QTemporaryFile that is destroyed at the end of this block,
        // because libxlsxwriter reopens it by name.
        temp.setAutoRemove(false);
    }
    const QByteArray tempName = QFile::encodeName(tempPath);

    lxw_workbook* workbook = workbook_new(tempName.constData());
    if (!workbook) {
        QFile::remove(tempPath);
        return fail(QStringLiteral("文件不能写入：%1").arg(path));
    }
    // Sheet names are cut to 31 characters. An empty name passes null, which leaves the naming to
    // libxlsxwriter.
    QString name = sheetName.left(31);
    const QByteArray sheetUtf8 = name.toUtf8();
    lxw_worksheet* sheet
        = workbook_add_worksheet(workbook, sheetUtf8.isEmpty() ? nullptr : sheetUtf8.constData());
    // Columns 0 to 5 get width 12.
    worksheet_set_column(sheet, 0, 5, 12, nullptr);
    bool ok = sheet != nullptr;
    for (int r = 0; ok && r < rows.size(); ++r) {
        for (int c = 0; ok && c < rows.at(r).size(); ++c) {
            const SheetCell& cell = rows.at(r).at(c);
            // Cells of any other type are left unwritten, and the first failed write ends both
            // loops.
            if (cell.type == SheetCell::Number)
                ok = worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), cell.number, nullptr)
                    == LXW_NO_ERROR;
            else if (cell.type == SheetCell::Text)
                ok = worksheet_write_string(
                         sheet, lxw_row_t(r), lxw_col_t(c), cell.text.toUtf8().constData(), nullptr)
                    == LXW_NO_ERROR;
        }
    }
    // The workbook is closed whether or not the writes succeeded, so it is always freed. A failed
    // write followed by a clean close is reported with the memory-allocation message.
    const lxw_error closed = workbook_close(workbook);
    if (!ok || closed != LXW_NO_ERROR) {
        QFile::remove(tempPath);
        return fail(QStringLiteral("文件不能写入：%1（%2）")
                        .arg(path,
                            QString::fromUtf8(lxw_strerror(
                                closed == LXW_NO_ERROR ? LXW_ERROR_MEMORY_MALLOC_FAILED : closed))));
    }
    // QTemporaryFile creates the file readable by its owner only; this lets the owner write the
    // export and everyone read it.
    QFile::setPermissions(tempPath,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (std::rename(tempName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        QFile::remove(tempPath);
        return fail(QStringLiteral("文件不能写入：%1").arg(path));
    }
    return true;
}

} // namespace kq
