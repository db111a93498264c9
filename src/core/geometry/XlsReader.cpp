// Reads Excel 97-2003 workbooks with FreeXL.
#include "core/geometry/CoordText.h"
#include "core/geometry/SheetCells.h"

#include <QFile>
#include <QFileInfo>
#include <freexl.h>

namespace kq {

namespace {

// FreeXL returns its handle through a pointer and needs freexl_close even on failure.
struct XlsHandle
{
    const void* handle = nullptr;
    ~XlsHandle()
    {
        if (handle)
            freexl_close(handle);
    }
};

QString cellText(const FreeXL_CellValue& cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return shortestNumberText(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return cell.value.text_value ? QString::fromUtf8(cell.value.text_value) : QString();
    default:
        return {};
    }
}

} // namespace

bool StreamXlsCells(const QString& path, int maxColumns, const SheetRowSink& sink, SheetError* error)
{
    // FreeXL holds the whole workbook and every declared cell of the selected sheet, so the
    // file and the sheet's declared size are checked before the cells are loaded.
    if (QFileInfo(path).size() > MaxSheetBytes) {
        *error = { SheetError::Content, 0, 0,
            QStringLiteral("文件超过 %1 MB，不是坐标表格能有的大小").arg(MaxSheetBytes / (1024 * 1024)) };
        return false;
    }
    const QByteArray name = QFile::encodeName(path);
    const auto openFailed = [&](int code) {
        if (code == FREEXL_FILE_NOT_FOUND || code == FREEXL_INSUFFICIENT_MEMORY)
            *error = { SheetError::Io, 0, 0, QStringLiteral("文件不能读取：%1").arg(path) };
        else
            *error = { SheetError::Content, 0, 0,
                QStringLiteral("不是 Excel 97-2003 工作簿（.xls），或文件已损坏（FreeXL 错误 %1）").arg(code) };
        return false;
    };
    {
        XlsHandle probe;
        const int opened = freexl_open_info(name.constData(), &probe.handle);
        if (opened != FREEXL_OK)
            return openFailed(opened);
        unsigned int info = 0;
        if (freexl_get_info(probe.handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info != FREEXL_BIFF_PLAIN) {
            *error = { SheetError::Content, 0, 0, QStringLiteral("工作簿有密码保护，不能读取") };
            return false;
        }
        unsigned int sheets = 0;
        if (freexl_get_info(probe.handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0) {
            *error = { SheetError::Content, 0, 0, QStringLiteral("工作簿中没有工作表") };
            return false;
        }
    }
    XlsHandle xls;
    const int opened = freexl_open(name.constData(), &xls.handle);
    if (opened != FREEXL_OK)
        return openFailed(opened);
    if (freexl_select_active_worksheet(xls.handle, 0) != FREEXL_OK) {
        *error = { SheetError::Content, 0, 0, QStringLiteral("工作簿中没有工作表") };
        return false;
    }
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (freexl_worksheet_dimensions(xls.handle, &rowCount, &columnCount) != FREEXL_OK) {
        *error = { SheetError::Content, 0, 0, QStringLiteral("不能读取工作表的大小") };
        return false;
    }
    const int columns = qMin(int(columnCount), maxColumns);
    for (unsigned int r = 0; r < rowCount && r < unsigned(MaxSheetRows); ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(xls.handle, r, (unsigned short)c, &cell) != FREEXL_OK) {
                *error = { SheetError::Content, int(r) + 1, c + 1, QStringLiteral("单元格不能读取") };
                return false;
            }
            row << cellText(cell);
        }
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
        if (!sink(int(r) + 1, row))
            return true;
    }
    return true;
}

} // namespace kq
