/*
 * Writes a submission package, a ZIP archive whose only entry is a database file, and unpacks that
 * database from a package on import. Writing goes through libzip with ArchiveOutput as a custom
 * output that gathers writes into large blocks. The compression is picked by measuring samples of
 * the file with qCompress. Unpacking checks the archive and entry before anything is written: the
 * name, the count, the stated and packed sizes, the ratio between them, encryption and free disk
 * space. It then streams the data, judging the SQLite header with checkDatabaseHeader before the
 * first write. Both directions report progress as whole percentages and skip repeated values.
 */
#include "core/exchange/PackageArchive.h"

#include "core/data/StoreHelpers.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>
#include <cstring>
#include <zip.h>

namespace kq {

namespace {

// A libzip error code becomes readable text through a temporary zip_error_t, which is finalized
// once the text has been copied into the QString.
QString zipErrorText(int code)
{
    zip_error_t ze;
    zip_error_init_with_code(&ze, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&ze));
    zip_error_fini(&ze);
    return text;
}

// One decimal place of mebibytes, e.g. 5,242,880 bytes gives "5.0 MB".
QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

// Progress state handed to libzip as user data. `last` keeps the last percentage passed on, so the
// caller sees each value once. The pointed-to function must outlive zip_close.
struct ProgressState
{
    const std::function<void(int)>* progress;
    int last = -1;
};

// libzip reports a fraction from 0.0 to 1.0; 0.456 becomes 45. An empty std::function is never
// called.
void onZipProgress(zip_t*, double fraction, void* userData)
{
    auto* state = static_cast<ProgressState*>(userData);
    const int position = qBound(0, int(fraction * 100.0), 100);
    if (position != state->last && *state->progress) {
        state->last = position;
        (*state->progress)(position);
    }
}

// The archive's output file. libzip's own file output writes through stdio in 4 KiB pieces,
// which costs a package of scanned pages hundreds of thousands of system calls; this output
// gathers libzip's writes into blocks of ArchiveWriteBlock bytes and is written in place (the
// caller builds the archive in a scratch folder). Only writing a new archive is supported:
// libzip never reads back an archive it creates without entries to copy.
class ArchiveOutput
{
public:
    // With libzip writing in 4 KiB pieces, one 1 MiB block turns about 256 of its writes into one
    // system call.
    static constexpr qsizetype ArchiveWriteBlock = 1024 * 1024;

    // Nothing is opened here; the file is created only on ZIP_SOURCE_BEGIN_WRITE.
    explicit ArchiveOutput(const QString& path)
        : m_file(path)
    {
        zip_error_init(&m_error);
    }
    ~ArchiveOutput() { zip_error_fini(&m_error); }

    // Static entry point given to zip_source_function_create; `userData` is the ArchiveOutput,
    // which must stay alive until zip_close returns.
    static zip_int64_t callback(void* userData, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        return static_cast<ArchiveOutput*>(userData)->run(data, length, command);
    }

private:
    // Stores the reason in m_error, where libzip fetches it with ZIP_SOURCE_ERROR; -1 is libzip's
    // failure result for every command.
    zip_int64_t fail(int zipCode, int systemCode = 0)
    {
        zip_error_set(&m_error, zipCode, systemCode);
        return -1;
    }

    // A failed write with the system's reason (a full disk reads as such).
    zip_int64_t writeFailed() { return fail(ZIP_ER_WRITE, errno != 0 ? errno : EIO); }

    // errno is cleared first, so writeFailed reports the reason left by this write rather than an
    // older one. An empty block succeeds without a system call.
    bool flush()
    {
        errno = 0;
        if (m_used == 0)
            return true;
        if (m_file.write(m_buffer.constData(), m_used) != m_used)
            return false;
        m_used = 0;
        return true;
    }

    zip_int64_t run(void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        switch (command) {
        case ZIP_SOURCE_SUPPORTS:
            // libzip asks for the read commands too before it lets an archive be written.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE,
                ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE,
                ZIP_SOURCE_REMOVE, -1);
        case ZIP_SOURCE_STAT:
            // "No such file" is how libzip learns that it creates a new archive.
            if (!QFileInfo::exists(m_file.fileName()))
                return fail(ZIP_ER_READ, ENOENT);
            // An existing file makes the stat fail with ZIP_ER_EXISTS, so the archive is not
            // opened over it.
            return fail(ZIP_ER_EXISTS);
        case ZIP_SOURCE_ERROR:
            // Copies the stored error into libzip's buffer.
            return zip_error_to_data(&m_error, data, length);
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_BEGIN_WRITE:
            // One block for the whole archive: allocated once, never given back in between.
            m_buffer.resize(ArchiveWriteBlock);
            m_used = 0;
            // NewOnly fails if the file appeared after the stat. Unbuffered avoids a second layer
            // of buffering under m_buffer. Any open failure is reported as EACCES.
            if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
                return fail(ZIP_ER_OPEN, EACCES);
            return 0;
        // Copies into the block and flushes each time it fills. With 1,048,000 bytes used and a
        // 4096-byte write, 576 bytes complete the block, it is written, and 3520 bytes start the
        // next one. On success the full length is returned.
        case ZIP_SOURCE_WRITE: {
            const auto* bytes = static_cast<const char*>(data);
            auto left = qint64(length);
            while (left > 0) {
                const qint64 n = qMin(ArchiveWriteBlock - m_used, left);
                memcpy(m_buffer.data() + m_used, bytes, size_t(n));
                m_used += n;
                bytes += n;
                left -= n;
                if (m_used == ArchiveWriteBlock && !flush())
                    return writeFailed();
            }
            return zip_int64_t(length);
        }
        case ZIP_SOURCE_TELL_WRITE:
            // The bytes still in the block count, so libzip sees the logical end of what it has
            // written.
            return m_file.pos() + m_used;
        case ZIP_SOURCE_SEEK_WRITE: {
            // libzip seeks back once per entry to complete its local header.
            const auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &m_error);
            if (!args)
                return -1;
            // The block is written before moving, so its bytes land at the old position and
            // SEEK_CUR is taken from the true file position.
            if (!flush())
                return writeFailed();
            qint64 target = args->offset;
            if (args->whence == SEEK_CUR)
                target += m_file.pos();
            else if (args->whence == SEEK_END)
                target += m_file.size();
            else if (args->whence != SEEK_SET)
                return fail(ZIP_ER_INVAL);
            // A negative target or a failed seek is reported as ZIP_ER_SEEK.
            if (target < 0 || !m_file.seek(target))
                return fail(ZIP_ER_SEEK, EINVAL);
            return 0;
        }
        case ZIP_SOURCE_COMMIT_WRITE:
            // Both the block and QFile are flushed before closing, so a full disk shows up as a
            // write failure here rather than being lost at close.
            if (!flush() || !m_file.flush())
                return writeFailed();
            m_file.close();
            return 0;
        case ZIP_SOURCE_ROLLBACK_WRITE:
            // Pending bytes are dropped and the partial file is deleted, so nothing is left at the
            // path.
            m_used = 0;
            m_file.close();
            m_file.remove();
            return 0;
        case ZIP_SOURCE_REMOVE:
            // A missing file counts as removed.
            if (QFileInfo::exists(m_file.fileName()) && !m_file.remove())
                return fail(ZIP_ER_REMOVE, EACCES);
            return 0;
        default:
            // Reading an existing archive: never asked for a new one.
            return fail(ZIP_ER_OPNOTSUPP);
        }
    }

    // The archive file, the single write block (sized in BEGIN_WRITE) and the last error libzip
    // can ask for.
    QFile m_file;
    QByteArray m_buffer;
    qint64 m_used = 0; // bytes of m_buffer waiting to be written
    zip_error_t m_error;
};

// Free space of the disk holding `dir`, or -1 when it cannot be told.
qint64 freeSpace(const QString& dir)
{
    QStorageInfo info(dir);
    // -1 lets callers skip the space check rather than refuse.
    if (!info.isValid())
        return -1;
    return info.bytesAvailable();
}

} // namespace

bool checkDatabaseHeader(const QByteArray& header, qint64 entrySize, QString* why)
{
    const auto refuse = [why](const QString& text) {
        setError(why, text);
        return false;
    };
    // `byte` reads unsigned; `be32` joins four bytes big-endian, the order SQLite uses in its
    // header.
    const auto byte = [&header](int i) { return quint32(quint8(header.at(i))); };
    const auto be32
        = [&](int i) { return byte(i) << 24 | byte(i + 1) << 16 | byte(i + 2) << 8 | byte(i + 3); };
    if (header.size() < DatabaseHeaderSize || !header.startsWith(QByteArray("SQLite format 3\0", 16)))
        return refuse(QStringLiteral("文件头不是 SQLite 数据库的文件头"));
    // Page size at offsets 16–17; the stored value 1 means 65536, which does not fit in two bytes.
    // The power-of-two test: 4096 & 4095 is 0, while 3000 & 2999 is not.
    qint64 pageSize = byte(16) << 8 | byte(17);
    if (pageSize == 1)
        pageSize = 65536;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return refuse(QStringLiteral("数据库页大小无效（%1）").arg(pageSize));
    // Offsets 18 and 19 are the write and read format versions (1 or 2); offsets 21–23 are the
    // payload fractions, which SQLite fixes at 64, 32 and 32.
    if (byte(18) < 1 || byte(18) > 2 || byte(19) < 1 || byte(19) > 2 || byte(21) != 64 || byte(22) != 32
        || byte(23) != 32)
        return refuse(QStringLiteral("数据库文件头已损坏"));
    // With 4096-byte pages, 8192 bytes passes and 10000 is refused; so is anything shorter than
    // one page.
    if (entrySize < pageSize || entrySize % pageSize != 0)
        return refuse(QStringLiteral("长度不是整数个数据库页"));
    // The page count is valid when the change counter matches "version valid for".
    const qint64 pages = be32(28);
    // Offsets 28, 24 and 92 hold the page count, change counter and "version valid for". A count
    // of 0 is not checked. With a count of 3 and 4096-byte pages, the entry must be exactly 12288
    // bytes.
    if (pages != 0 && be32(24) == be32(92) && pages * pageSize != entrySize)
        return refuse(QStringLiteral("长度与数据库文件头记录的页数不符"));
    return true;
}

double sampleCompressionRatio(const QString& path, QString* error)
{
    constexpr qint64 SampleSize = 64 * 1024;
    constexpr int Samples = 64;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("无法读取文件：%1").arg(path));
        // An unreadable file yields 1.0, which makes Auto choose Store.
        return 1.0;
    }
    const qint64 size = f.size();
    if (size == 0)
        return 1.0;
    qint64 raw = 0;
    qint64 packed = 0;
    // Raw and packed bytes are summed over all samples, so the result is total packed over total
    // raw, not an average of per-sample ratios.
    auto measure = [&](const QByteArray& chunk) {
        raw += chunk.size();
        // qCompress adds a four-byte length and the zlib wrapper to the deflate data.
        packed += qMax<qint64>(0, qCompress(chunk, PackageDeflateLevel).size() - 10);
    };
    // Files up to 4 MiB (64 samples of 64 KiB) are read whole.
    if (size <= SampleSize * Samples) {
        while (!f.atEnd())
            measure(f.read(SampleSize));
    } else {
        // The 64 samples are spread evenly, and the last one starts about 64 KiB before the end.
        // For a 100 MiB file the stride is (100 MiB − 64 KiB) / 63, about 1.59 MiB.
        const qint64 stride = (size - SampleSize) / (Samples - 1);
        for (int i = 0; i < Samples; ++i) {
            if (!f.seek(stride * i))
                break;
            measure(f.read(SampleSize));
        }
    }
    return raw == 0 ? 1.0 : double(packed) / double(raw);
}

PackageCompression chooseCompression(const QString& path)
{
    // A ratio of 0.85 gives Deflate; 0.95, or 1.0 for an empty or unreadable file, gives Store.
    return sampleCompressionRatio(path) <= DeflateWorthRatio ? PackageCompression::Deflate
                                                             : PackageCompression::Store;
}

bool writePackageArchive(const QString& zipPath, const QString& databaseFile, PackageCompression compression,
    const std::function<void(int)>& progress, QString* error, PackageCompression* used)
{
    if (QFileInfo::exists(zipPath)) {
        setError(error, QStringLiteral("文件已存在：%1").arg(zipPath));
        return false;
    }
    const QFileInfo source(databaseFile);
    if (!source.isFile()) {
        setError(error, QStringLiteral("数据库文件不存在：%1").arg(databaseFile));
        return false;
    }
    // Auto is resolved before `used` is set, so callers learn the method actually applied.
    if (compression == PackageCompression::Auto)
        compression = chooseCompression(databaseFile);
    if (used)
        *used = compression;

    // `output` lives on this stack frame and is used by libzip through the callback until
    // zip_close or zip_discard returns.
    ArchiveOutput output(zipPath);
    zip_error_t openError;
    zip_error_init(&openError);
    zip_source_t* sink = zip_source_function_create(ArchiveOutput::callback, &output, &openError);
    zip_t* za = sink ? zip_open_from_source(sink, ZIP_CREATE | ZIP_EXCL, &openError) : nullptr;
    if (!za) {
        setError(error,
            QStringLiteral("无法建立压缩文件 %1：%2")
                .arg(zipPath, QString::fromUtf8(zip_error_strerror(&openError))));
        zip_error_fini(&openError);
        // libzip takes ownership of the source only when the open succeeds, so it is freed here on
        // failure.
        if (sink)
            zip_source_free(sink);
        return false;
    }
    zip_error_fini(&openError);
    // Every later failure discards the archive without writing it and removes any file at zipPath.
    auto fail = [&](const QString& what) {
        setError(error, QStringLiteral("%1：%2").arg(what, QString::fromUtf8(zip_strerror(za))));
        zip_discard(za);
        QFile::remove(zipPath);
        return false;
    };
    // Offset 0 with length -1 adds the whole file as it is when the archive is closed.
    zip_source_t* src = zip_source_file(za, QFile::encodeName(databaseFile).constData(), 0, -1);
    if (!src)
        return fail(QStringLiteral("无法读取数据库文件 %1").arg(databaseFile));
    const zip_int64_t index = zip_file_add(za, PackageEntryName, src, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // A source that zip_file_add refused stays owned by the caller.
        zip_source_free(src);
        return fail(QStringLiteral("无法写入压缩文件 %1").arg(zipPath));
    }
    const bool deflate = compression == PackageCompression::Deflate;
    if (zip_set_file_compression(za, zip_uint64_t(index), deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
            deflate ? zip_uint32_t(PackageDeflateLevel) : 0)
        < 0)
        return fail(QStringLiteral("无法设置压缩方式"));
    zip_file_set_mtime(za, zip_uint64_t(index), time_t(source.lastModified().toSecsSinceEpoch()), 0);

    // 0.01 asks libzip to report every change of one per cent. The data are written only inside
    // zip_close, so progress runs there.
    ProgressState state { &progress };
    if (progress)
        zip_register_progress_callback_with_state(za, 0.01, onZipProgress, nullptr, &state);
    if (zip_close(za) < 0)
        return fail(QStringLiteral("无法写入压缩文件 %1").arg(zipPath));
    return true;
}

ExchangeStatus extractPackageDatabase(const QString& packagePath, const QString& targetFile, qint64 sizeLimit,
    const QString& alsoNeedsSpaceIn, const std::function<void(int)>& progress, QString* error)
{
    const QFileInfo package(packagePath);
    // A folder and a missing file are both reported as Failed, not Refused.
    if (package.isDir()) {
        setError(error, QStringLiteral("所选的是一个文件夹，不是报盘文件：%1").arg(packagePath));
        return ExchangeStatus::Failed;
    }
    if (!package.isFile()) {
        setError(error, QStringLiteral("报盘文件不存在：%1").arg(packagePath));
        return ExchangeStatus::Failed;
    }
    {
        // Opening the file first turns a permission problem into Failed before libzip could report
        // it as an unreadable archive.
        QFile probe(packagePath);
        if (!probe.open(QIODevice::ReadOnly)) {
            setError(error, QStringLiteral("无法读取报盘文件：%1").arg(packagePath));
            return ExchangeStatus::Failed;
        }
    }

    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(packagePath).constData(), ZIP_RDONLY, &code);
    if (!za) {
        // Open, read and memory errors are problems on this machine; any other code means the file
        // is not an acceptable ZIP archive.
        if (code == ZIP_ER_OPEN || code == ZIP_ER_READ || code == ZIP_ER_MEMORY) {
            setError(error, QStringLiteral("无法读取报盘文件 %1：%2").arg(packagePath, zipErrorText(code)));
            return ExchangeStatus::Failed;
        }
        setError(error, QStringLiteral("不是有效的报盘文件（不是 ZIP 压缩文件）：%1").arg(packagePath));
        return ExchangeStatus::Refused;
    }
    // Discards the archive on every return path below.
    struct Closer
    {
        zip_t* za;
        ~Closer() { zip_discard(za); }
    } closer { za };

    // The entry is found by name and only its data are read; no name from the archive is
    // ever used as a path, so entries such as "../x" or "/etc/x" cannot write anywhere.
    const zip_int64_t entries = zip_get_num_entries(za, 0);
    zip_int64_t found = -1;
    int matches = 0;
    // Whole names are compared without regard to case, so "main.MDB" matches and "dir/Main.mdb"
    // does not. `found` is used only when exactly one entry matched.
    for (zip_int64_t i = 0; i < entries; ++i) {
        const char* name = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (name
            && QString::fromUtf8(name).compare(QLatin1String(PackageEntryName), Qt::CaseInsensitive) == 0) {
            found = i;
            ++matches;
        }
    }
    if (matches == 0) {
        setError(error, QStringLiteral("报盘文件中没有 Main.mdb，不是有效的报盘文件：%1").arg(packagePath));
        return ExchangeStatus::Refused;
    }
    if (matches > 1) {
        setError(error, QStringLiteral("报盘文件中有多个 Main.mdb，不是有效的报盘文件：%1").arg(packagePath));
        return ExchangeStatus::Refused;
    }

    zip_stat_t st;
    zip_stat_init(&st);
    // Without a known size no limit, ratio or length check is possible, so the entry is refused.
    if (zip_stat_index(za, zip_uint64_t(found), 0, &st) < 0 || !(st.valid & ZIP_STAT_SIZE)) {
        setError(error, QStringLiteral("报盘文件已损坏：%1").arg(packagePath));
        return ExchangeStatus::Refused;
    }
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
        setError(error, QStringLiteral("报盘文件已加密，不能导入：%1").arg(packagePath));
        return ExchangeStatus::Refused;
    }
    if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(st.comp_method, 0)) {
        setError(error, QStringLiteral("报盘文件的压缩方式不受支持：%1").arg(packagePath));
        return ExchangeStatus::Refused;
    }
    const qint64 size = qint64(st.size);
    // A stated size beyond the qint64 range turns negative when cast and is refused with the
    // oversized entries.
    if (size < 0 || size > sizeLimit) {
        setError(error,
            QStringLiteral("报盘文件中的数据库过大（%1，上限 %2），不能导入")
                .arg(megabytes(size), megabytes(sizeLimit)));
        return ExchangeStatus::Refused;
    }
    if (size < DatabaseHeaderSize) {
        setError(error,
            QStringLiteral("报盘文件中的 Main.mdb 不是有效的数据库（太短），不能导入：%1").arg(packagePath));
        return ExchangeStatus::Refused;
    }
    // A packed size that is unknown or larger than the whole package file cannot be genuine.
    const qint64 packed = (st.valid & ZIP_STAT_COMP_SIZE) ? qint64(st.comp_size) : -1;
    if (packed < 0 || packed > package.size()) {
        setError(error, QStringLiteral("报盘文件已损坏（记录的压缩长度超出文件）：%1").arg(packagePath));
        return ExchangeStatus::Refused;
    }
    // A 64 MiB entry packed into 500 KiB claims about 131:1 and is refused; a 20 MiB entry passes
    // at any ratio. qMax guards against dividing by zero.
    if (size > PackageRatioFreeSize && size / qMax<qint64>(packed, 1) >= PackageMaxRatio) {
        setError(error,
            QStringLiteral(
                "报盘文件中的 Main.mdb 声称解压后有 %1，压缩前只有 %2，不是真实的数据库，不能导入：%3")
                .arg(megabytes(size), megabytes(packed), packagePath));
        return ExchangeStatus::Refused;
    }
    constexpr qint64 Margin = 16 * 1024 * 1024;
    const QString targetDir = QFileInfo(targetFile).absolutePath();
    for (const QString& dir : { targetDir, alsoNeedsSpaceIn }) {
        if (dir.isEmpty())
            continue;
        const qint64 available = freeSpace(dir);
        // A 100 MiB entry needs 116 MiB free in each folder; an empty folder name or free space
        // that cannot be told skips the check.
        if (available >= 0 && available < size + Margin) {
            setError(error,
                QStringLiteral("磁盘空间不足：解开报盘文件需要 %1，%2 只剩 %3")
                    .arg(megabytes(size + Margin), dir, megabytes(available)));
            return ExchangeStatus::Failed;
        }
    }

    QFile out(targetFile);
    // NewOnly never overwrites an existing file, so failWith only removes a file this call
    // created.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        setError(error, QStringLiteral("无法建立临时文件：%1").arg(targetFile));
        return ExchangeStatus::Failed;
    }
    auto failWith = [&](ExchangeStatus status, const QString& text) {
        setError(error, text);
        out.close();
        out.remove();
        return status;
    };
    zip_file_t* zf = zip_fopen_index(za, zip_uint64_t(found), 0);
    if (!zf)
        return failWith(ExchangeStatus::Refused,
            QStringLiteral("无法读取报盘文件中的 Main.mdb：%1").arg(QString::fromUtf8(zip_strerror(za))));
    QByteArray buffer(1024 * 1024, Qt::Uninitialized);
    qint64 total = 0;
    int last = -1;
    for (;;) {
        zip_int64_t n = zip_fread(zf, buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0) {
            const QString why = QString::fromUtf8(zip_file_strerror(zf));
            zip_fclose(zf);
            return failWith(
                ExchangeStatus::Refused, QStringLiteral("报盘文件已损坏（%1）：%2").arg(why, packagePath));
        }
        if (n == 0)
            break;
        // Only the first chunk is judged.
        if (total < DatabaseHeaderSize) {
            // The header is judged before a byte is written; a short first read is completed.
            while (n < DatabaseHeaderSize && n < size) {
                const zip_int64_t more = zip_fread(
                    zf, buffer.data() + n, zip_uint64_t(qMin<qint64>(DatabaseHeaderSize, size) - n));
                if (more <= 0)
                    break;
                n += more;
            }
            QString why;
            if (!checkDatabaseHeader(
                    QByteArray(buffer.constData(), qMin<qsizetype>(n, DatabaseHeaderSize)), size, &why)) {
                zip_fclose(zf);
                return failWith(ExchangeStatus::Refused,
                    QStringLiteral("报盘文件中的 Main.mdb 不是有效的数据库（%1），不能导入：%2")
                        .arg(why, packagePath));
            }
        }
        // Bytes beyond the stated size are refused before they are written.
        if (total + n > size) {
            zip_fclose(zf);
            return failWith(ExchangeStatus::Refused,
                QStringLiteral("报盘文件已损坏（数据长度与记录不符）：%1").arg(packagePath));
        }
        if (out.write(buffer.constData(), n) != n) {
            zip_fclose(zf);
            return failWith(
                ExchangeStatus::Failed, QStringLiteral("写入临时文件失败：%1").arg(out.errorString()));
        }
        total += n;
        // 3 MiB of a 12 MiB entry gives 25. `size` is at least DatabaseHeaderSize here.
        const int position = size > 0 ? int(total * 100 / size) : 100;
        if (progress && position != last) {
            last = position;
            progress(position);
        }
    }
    zip_fclose(zf);
    // Fewer bytes than stated also means a damaged package.
    if (total != size)
        return failWith(ExchangeStatus::Refused,
            QStringLiteral("报盘文件已损坏（数据长度与记录不符）：%1").arg(packagePath));
    // Buffered bytes are written before success is reported, so a write error is not lost at
    // close.
    if (!out.flush()) {
        return failWith(
            ExchangeStatus::Failed, QStringLiteral("写入临时文件失败：%1").arg(out.errorString()));
    }
    out.close();
    return ExchangeStatus::Ok;
}

} // namespace kq
