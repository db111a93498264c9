/*
 * Turns library error text into advice for the user by scanning a fixed table in order. The first
 * entry with any of its phrases found in the text, compared without case, wins, so earlier entries
 * take precedence when several match. withFailureAdvice appends that advice on a new line unless
 * nothing matched or the text already contains it.
 */
#include "core/data/FailureAdvice.h"

#include <QStringList>

namespace kq {

namespace {

struct Advice
{
    QStringList phrases; // as SQLite, strerror() and libzip word them
    // The advice stays a UTF-16 literal and is turned into a QString only when it matches.
    const char16_t* text;
};

const QList<Advice>& adviceTable()
{
    static const QList<Advice> table = {
        { { QStringLiteral("database or disk is full"), QStringLiteral("No space left on device"),
              QStringLiteral("Disk quota exceeded") },
            u"磁盘空间不足：请释放磁盘空间，或选择其他磁盘上的文件夹后重试。" },
        { { QStringLiteral("File too large") },
            u"文件超过了系统允许的大小：请选择其他磁盘上的文件夹，或请管理员放宽文件大小限制。" },
        { { QStringLiteral("database is locked"), QStringLiteral("database table is locked"),
              QStringLiteral("Resource temporarily unavailable") },
            u"数据库正被其他程序使用（已锁定）：请关闭使用该数据库的其他程序或窗口后重试。" },
        { { QStringLiteral("readonly database"), QStringLiteral("Read-only file system"),
              QStringLiteral("Permission denied"), QStringLiteral("Access is denied"),
              QStringLiteral("Operation not permitted") },
            u"没有写入权限：请检查文件和文件夹的权限，或选择其他文件夹。" },
        { { QStringLiteral("disk I/O error"), QStringLiteral("Input/output error") },
            u"磁盘读写出错：请检查磁盘或移动存储设备是否正常连接后重试。" },
        { { QStringLiteral("database disk image is malformed"), QStringLiteral("file is not a database") },
            u"数据库文件已损坏或不是数据库：请使用备份，或重新取得该文件。" },
        { { QStringLiteral("unable to open database file") },
            u"无法打开数据库文件：请确认文件存在、所在文件夹可以访问。" },
    };
    return table;
}

} // namespace

QString failureAdvice(const QString& libraryText)
{
    // Table order decides between matches: "disk I/O error: database or disk is full" gets the
    // disk-full advice, because that entry comes first.
    for (const Advice& a : adviceTable()) {
        for (const QString& phrase : a.phrases) {
            if (libraryText.contains(phrase, Qt::CaseInsensitive))
                return QString::fromUtf16(a.text);
        }
    }
    return {};
}

QString withFailureAdvice(const QString& text)
{
    const QString advice = failureAdvice(text);
    // The contains check means a second call on text that already carries the advice adds no
    // further line.
    if (advice.isEmpty() || text.contains(advice))
        return text;
    return text + QLatin1Char('\n') + advice;
}

} // namespace kq
