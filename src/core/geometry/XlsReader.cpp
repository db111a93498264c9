// Reads Excel 97-2003 workbooks with FreeXL.
#include "core/geometry/CoordText.h"
#include "core/geometry/SheetCells.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <freexl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kq {

namespace {

// FreeXL returns its handle through a pointer and needs freexl_close even on failure.
struct XlsHandle
{
    // Filled through its address by freexl_open or freexl_open_info; null means there is nothing
    // to close.
    const void* handle = nullptr;
    ~XlsHandle()
    {
        if (handle)
            freexl_close(handle);
    }
};

// Integers go through QString::number and doubles through shortestNumberText. Every text-like
// type, dates and times included, takes FreeXL's UTF-8 text. A null text, or any other type such
// as an empty cell, gives an empty string.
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

// Reads the sheet with FreeXL in this process.
bool readWithFreeXl(const QString& path, int maxColumns, const SheetRowSink& sink, SheetError* error)
{
    // FreeXL takes a file name in the local 8-bit encoding, which QFile::encodeName gives.
    const QByteArray name = QFile::encodeName(path);
    // A missing file or a lack of memory counts as Io. Every other open code means the file is not
    // a readable workbook, and the code is shown in the message.
    const auto openFailed = [&](int code) {
        if (code == FREEXL_FILE_NOT_FOUND || code == FREEXL_INSUFFICIENT_MEMORY)
            *error = { SheetError::Io, 0, 0, QStringLiteral("文件不能读取：%1").arg(path) };
        else
            *error = {
                SheetError::Content, 0, 0,
                QStringLiteral("不是 Excel 97-2003 工作簿（.xls），或文件已损坏（FreeXL 错误 %1）").arg(code)
            };
        return false;
    };
    {
        // The probe opens the file in info mode, which is enough to check the password and sheet
        // count. It is closed at the end of this block, before the full open below.
        XlsHandle probe;
        const int opened = freexl_open_info(name.constData(), &probe.handle);
        if (opened != FREEXL_OK)
            return openFailed(opened);
        unsigned int info = 0;
        // A failed query is not taken as protection; only an answer other than plain refuses the
        // file.
        if (freexl_get_info(probe.handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK
            && info != FREEXL_BIFF_PLAIN) {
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
    // Columns beyond maxColumns are never asked for, and the sheet's declared width caps the count
    // as well.
    const int columns = qMin(int(columnCount), maxColumns);
    // Rows past MaxSheetRows are not read, and this does not count as an error.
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
        // Trailing empty cells are cut, so a row of blanks becomes an empty list and every row
        // ends at its last non-empty cell.
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
        // A sink returning false ends the reading as a success.
        if (!sink(int(r) + 1, row))
            return true;
    }
    return true;
}

// The child's messages on the pipe, all numbers as native int32: a row is its number (> 0),
// its cell count and each cell as byte length + UTF-8; an error is -1, kind, row, column and
// the text as length + UTF-8; the end is 0. Both sides buffer, so a sheet crosses the pipe in
// a few large writes and reads rather than two system calls per cell.
constexpr qsizetype PipeBlock = 64 * 1024;

// Loops until every byte is out and retries a write interrupted by a signal. A write that fails or
// writes nothing returns false.
bool writeAll(int fd, const char* p, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

// Collects messages in a buffer and writes it out once it reaches PipeBlock bytes; flush must be
// called at the end to send what remains.
class PipeWriter
{
public:
    explicit PipeWriter(int fd)
        : m_fd(fd)
    {
        // The spare room over PipeBlock lets a small append that crosses the block fit without
        // regrowing the buffer.
        m_buffer.reserve(PipeBlock + 256);
    }

    bool writeInt(qint32 v) { return append(reinterpret_cast<const char*>(&v), sizeof v); }

    bool writeText(const QString& text)
    {
        // The length sent is that of the UTF-8 bytes, not of the QString, so the reader knows
        // exactly how many bytes follow.
        const QByteArray utf8 = text.toUtf8();
        return writeInt(qint32(utf8.size())) && append(utf8.constData(), utf8.size());
    }

    bool flush()
    {
        const bool ok = writeAll(m_fd, m_buffer.constData(), size_t(m_buffer.size()));
        m_buffer.clear();
        return ok;
    }

private:
    bool append(const char* data, qsizetype size)
    {
        m_buffer.append(data, size);
        // True while the buffer is below one block. Otherwise the whole buffer is written and
        // cleared, and a failed write is returned to the caller.
        return m_buffer.size() < PipeBlock || flush();
    }

    int m_fd;
    QByteArray m_buffer;
};

// Fills a block-sized buffer from the pipe and hands out exact byte counts from it, across
// refills.
class PipeReader
{
public:
    explicit PipeReader(int fd)
        : m_fd(fd)
        , m_buffer(PipeBlock, Qt::Uninitialized)
    {
    }

    bool readInt(qint32* v) { return read(reinterpret_cast<char*>(v), sizeof *v); }

    bool readText(int maxBytes, QString* text)
    {
        qint32 size = 0;
        // A negative length, or one above maxBytes, ends the reading before any memory is
        // allocated for it.
        if (!readInt(&size) || size < 0 || size > maxBytes)
            return false;
        QByteArray utf8(size, Qt::Uninitialized);
        if (!read(utf8.data(), size))
            return false;
        *text = QString::fromUtf8(utf8);
        return true;
    }

private:
    bool read(char* out, qsizetype size)
    {
        while (size > 0) {
            // Refills only when the buffer is used up. A read may bring fewer bytes than a block.
            // End of file or an error returns false, even in the middle of a value.
            if (m_start == m_end) {
                const ssize_t n = ::read(m_fd, m_buffer.data(), size_t(m_buffer.size()));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return false;
                m_start = 0;
                m_end = n;
            }
            const qsizetype take = qMin(size, m_end - m_start);
            memcpy(out, m_buffer.constData() + m_start, size_t(take));
            m_start += take;
            out += take;
            size -= take;
        }
        return true;
    }

    int m_fd;
    QByteArray m_buffer;
    qsizetype m_start = 0;
    qsizetype m_end = 0;
};

} // namespace

bool StreamXlsCells(const QString& path, int maxColumns, const SheetRowSink& sink, SheetError* error)
{
    // FreeXL holds the whole workbook and every declared cell of the selected sheet, so the
    // file's size is checked first.
    if (QFileInfo(path).size() > MaxSheetBytes) {
        *error = { SheetError::Content, 0, 0,
            QStringLiteral("文件超过 %1 MB，不是坐标表格能有的大小").arg(MaxSheetBytes / (1024 * 1024)) };
        return false;
    }
    // FreeXL 1.0.6 frees invalid pointers on some malformed files (found by fuzzing), so it
    // works in a child process: a crash there is a refused file, never a dead program. The
    // rows come back through a pipe and are bounded again on this side.
    int fds[2];
    if (::pipe(fds) != 0) {
        *error = { SheetError::Io, 0, 0,
            QStringLiteral("文件不能读取：%1（%2）").arg(path, qt_error_string(errno)) };
        return false;
    }
    // The child reads the file with FreeXL and writes the rows to the pipe; the parent reads them,
    // bounds them again and passes them to the caller's sink.
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        *error = { SheetError::Io, 0, 0,
            QStringLiteral("文件不能读取：%1（%2）").arg(path, qt_error_string(errno)) };
        return false;
    }
    // Child side: it never leaves this block. _exit ends it without running the atexit handlers
    // and static destructors copied from the parent.
    if (child == 0) {
        // A fault in the library ends the child quietly, whatever handlers the program has.
        for (const int sig : { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT })
            ::signal(sig, SIG_DFL);
        ::close(fds[0]);
        const int out = fds[1];
        PipeWriter pipe(out);
        SheetError childError;
        // When a write fails, the sink returns false, which ends FreeXL's loop as though the
        // reading had finished.
        const bool ok = readWithFreeXl(
            path, maxColumns,
            [&pipe](int number, const QStringList& cells) {
                if (!pipe.writeInt(number) || !pipe.writeInt(qint32(cells.size())))
                    return false;
                for (const QString& c : cells) {
                    if (!pipe.writeText(c))
                        return false;
                }
                return true;
            },
            &childError);
        // The child always exits with status 0, so the parent tells success from failure only by
        // the end marker or the error record.
        if (ok)
            pipe.writeInt(0);
        else
            (void)(pipe.writeInt(-1) && pipe.writeInt(childError.kind) && pipe.writeInt(childError.row)
                && pipe.writeInt(childError.column) && pipe.writeText(childError.text));
        pipe.flush();
        ::close(out);
        ::_exit(0);
    }
    ::close(fds[1]);
    const int in = fds[0];
    PipeReader pipe(in);
    bool result = false;
    bool answered = false;
    for (;;) {
        qint32 number = 0;
        // If the stream ends before an end marker or error record, answered stays false: the child
        // died or its message broke off.
        if (!pipe.readInt(&number))
            break;
        if (number == 0) {
            answered = result = true;
            break;
        }
        if (number < 0) {
            qint32 kind = 0, row = 0, column = 0;
            QString text;
            if (pipe.readInt(&kind) && pipe.readInt(&row) && pipe.readInt(&column)
                && pipe.readText(4 * MaxCellChars, &text)) {
                *error = { kind == SheetError::Io ? SheetError::Io : SheetError::Content, row, column, text };
                answered = true;
            }
            break;
        }
        qint32 count = 0;
        // A row number above MaxSheetRows or a count above maxColumns stops the reading like a
        // broken stream, so answered stays false.
        if (number > MaxSheetRows || !pipe.readInt(&count) || count < 0 || count > maxColumns)
            break;
        QStringList cells;
        QString text;
        bool complete = true;
        // A text that broke off is still appended, but the whole row is then dropped by the check
        // below.
        for (qint32 i = 0; i < count && complete; ++i) {
            complete = pipe.readText(4 * MaxCellChars, &text);
            cells << text;
        }
        if (!complete)
            break;
        // The caller asking to stop counts as a finished read.
        if (!sink(number, cells)) {
            answered = result = true;
            break;
        }
    }
    ::close(in);
    // Only after success or a stop is the child killed. In the other cases the child has sent its
    // error record and is exiting, or the closed read end makes its next write fail.
    if (answered && result)
        ::kill(child, SIGKILL); // the rest is not wanted; the child may still be writing
    int status = 0;
    // The child is reaped so that no zombie remains, and a wait interrupted by a signal is
    // retried.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    // No answer means the child ended without a complete message, for instance after a crash
    // inside the library.
    if (!answered)
        *error = { SheetError::Content, 0, 0,
            QStringLiteral("不是 Excel 97-2003 工作簿（.xls），或文件已损坏：读取时程序库异常终止") };
    return result;
}

} // namespace kq
