// Excel 97-2003 files: the BIFF8 stream of BiffWriter inside an OLE2 compound file (libgsf).
// glib's headers come first: they use names that Qt defines as macros.
#include "core/geometry/BiffWriter.h"
#include "core/geometry/SheetCells.h"

#include <QSaveFile>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>
#include <mutex>

namespace kq {

namespace {

// The compound file as bytes, so the file itself is written through QSaveFile.
bool compoundFile(const QByteArray& workbook, QByteArray* bytes, QString* error)
{
    static std::once_flag init;
    std::call_once(init, [] { gsf_init(); });

    GsfOutput* sink = gsf_output_memory_new();
    GsfOutfile* ole = gsf_outfile_msole_new(sink);
    bool ok = ole != nullptr;
    if (ok) {
        GsfOutput* stream = gsf_outfile_new_child(ole, "Workbook", FALSE);
        ok = stream != nullptr
            && gsf_output_write(
                stream, size_t(workbook.size()), reinterpret_cast<const guint8*>(workbook.constData()));
        if (stream) {
            ok = gsf_output_close(stream) && ok;
            g_object_unref(stream);
        }
        ok = gsf_output_close(GSF_OUTPUT(ole)) && ok;
        g_object_unref(ole);
    }
    if (ok) {
        const guint8* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink));
        const gsf_off_t size = gsf_output_size(sink);
        ok = data != nullptr && size > 0;
        if (ok)
            *bytes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    }
    // Closing the compound file closes its sink as well; the bytes live until the unref.
    if (!gsf_output_is_closed(sink))
        gsf_output_close(sink);
    g_object_unref(sink);
    if (!ok && error)
        *error = QStringLiteral("不能生成 Excel 97-2003 文件结构");
    return ok;
}

} // namespace

bool WriteXlsCells(
    const QString& path, const QString& sheetName, const QList<QList<SheetCell>>& rows, QString* error)
{
    QByteArray workbook;
    BiffWriter biff;
    if (!biff.build(sheetName, rows, &workbook, error))
        return false;
    QByteArray bytes;
    if (!compoundFile(workbook, &bytes, error))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("文件不能写入：%1（%2）").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace kq
