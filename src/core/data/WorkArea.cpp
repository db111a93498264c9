#include "core/data/WorkArea.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>
#include <filesystem>
#include <memory>
#include <system_error>

namespace kq {

namespace {

struct RunArea
{
    std::unique_ptr<QLockFile> lock;
    QString dir;
    QString outsideList;

    ~RunArea()
    {
        // A normal end leaves nothing: the folder first, the lock (and with it the claim) last.
        if (!dir.isEmpty())
            QDir(dir).removeRecursively();
        if (!outsideList.isEmpty())
            QFile::remove(outsideList);
        if (lock)
            lock->unlock();
    }
};

RunArea& runArea()
{
    static RunArea area;
    return area;
}

QString userName()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("USERNAME");
    name.remove(QLatin1Char('/'));
    name.remove(QLatin1Char('\\'));
    return name.isEmpty() ? QStringLiteral("user") : name;
}

// The outside files a run listed, one absolute path a line.
QStringList readOutsideList(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList paths;
    // The list is small and written by this program; a bound keeps a damaged one harmless.
    const QByteArray data = f.read(1024 * 1024);
    for (const QByteArray& line : data.split('\n')) {
        const QString p = QString::fromUtf8(line).trimmed();
        if (!p.isEmpty())
            paths << p;
    }
    return paths;
}

// Partial copies are named ".<target>.kqpart-<id>"; a list line naming anything else (a
// damaged or foreign list) is never acted on.
constexpr QLatin1StringView PartialMark(".kqpart-");

void removeOutside(const QString& path)
{
    const QFileInfo info(path);
    if (info.isAbsolute() && info.fileName().startsWith(QLatin1Char('.'))
        && info.fileName().contains(PartialMark) && !info.isDir())
        QFile::remove(path);
}

bool appendOutside(const QString& path, QString* error)
{
    RunArea& area = runArea();
    QFile f(area.outsideList);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)
        || f.write(QFileInfo(path).absoluteFilePath().toUtf8() + '\n') < 0 || !f.flush()) {
        if (error)
            *error = QStringLiteral("无法记录临时文件：%1（%2）").arg(area.outsideList, f.errorString());
        return false;
    }
    return true;
}

void forgetOutside(const QString& path)
{
    RunArea& area = runArea();
    QStringList paths = readOutsideList(area.outsideList);
    paths.removeAll(QFileInfo(path).absoluteFilePath());
    if (paths.isEmpty()) {
        QFile::remove(area.outsideList);
        return;
    }
    QSaveFile f(area.outsideList);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(paths.join(QLatin1Char('\n')).toUtf8() + '\n');
        f.commit();
    }
}

} // namespace

QString workRoot()
{
    const QString given = qEnvironmentVariable("KQ_WORK_ROOT");
    if (!given.isEmpty())
        return QDir(given).absolutePath();
    return QDir(QDir::tempPath()).filePath(QStringLiteral("kqclient-work-") + userName());
}

QString runWorkDir(QString* error)
{
    RunArea& area = runArea();
    if (!area.dir.isEmpty())
        return area.dir;
    const QString root = workRoot();
    if (!QDir().mkpath(root)) {
        if (error)
            *error = QStringLiteral("无法建立临时文件夹：%1").arg(root);
        return {};
    }
    // Only the user may look into the work of their runs (copies of applicants' data).
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString id = QStringLiteral("run-") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    // The lock comes first, so a sweep never sees this folder without its owner's claim.
    auto lock = std::make_unique<QLockFile>(QDir(root).filePath(id + QStringLiteral(".lock")));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (error)
            *error = QStringLiteral("无法建立临时文件夹的锁文件：%1").arg(root);
        return {};
    }
    const QString dir = QDir(root).filePath(id);
    if (!QDir().mkpath(dir)) {
        if (error)
            *error = QStringLiteral("无法建立临时文件夹：%1").arg(dir);
        return {};
    }
    area.lock = std::move(lock);
    area.dir = dir;
    area.outsideList = QDir(root).filePath(id + QStringLiteral(".outside"));
    return area.dir;
}

int sweepDeadRuns()
{
    const QDir root(workRoot());
    if (!root.exists())
        return 0;
    const QString ownDir = runArea().dir;
    int swept = 0;
    for (const QString& lockName :
        root.entryList({ QStringLiteral("run-*.lock") }, QDir::Files | QDir::Hidden)) {
        const QString id = lockName.chopped(5);
        if (root.filePath(id) == ownDir)
            continue;
        QLockFile lock(root.filePath(lockName));
        // Age says nothing about a run (an import may take long); only a gone owner counts.
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue;
        const QString outside = root.filePath(id + QStringLiteral(".outside"));
        for (const QString& path : readOutsideList(outside))
            removeOutside(path);
        QFile::remove(outside);
        QDir(root.filePath(id)).removeRecursively();
        lock.unlock();
        ++swept;
    }
    // A folder or list without its lock file: its run was killed while ending.
    for (const QFileInfo& entry : root.entryInfoList(
             { QStringLiteral("run-*") }, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString name = entry.fileName();
        const bool list = entry.isFile() && name.endsWith(QLatin1String(".outside"));
        if (!entry.isDir() && !list)
            continue;
        const QString id = list ? name.chopped(8) : name;
        if (root.exists(id + QStringLiteral(".lock")) || root.filePath(id) == ownDir)
            continue;
        if (list) {
            for (const QString& path : readOutsideList(entry.absoluteFilePath()))
                removeOutside(path);
            QFile::remove(entry.absoluteFilePath());
        } else {
            QDir(entry.absoluteFilePath()).removeRecursively();
        }
    }
    return swept;
}

bool publishFile(const QString& built, const QString& target, QString* error)
{
    const auto fsPath = [](const QString& p) { return QFileInfo(p).filesystemAbsoluteFilePath(); };
    std::error_code ec;
    std::filesystem::rename(fsPath(built), fsPath(target), ec);
    if (!ec)
        return true;
    if (ec != std::errc::cross_device_link) {
        if (error)
            *error = QString::fromLocal8Bit(ec.message());
        return false;
    }
    // Another disk: copy beside the target under a hidden name the sweep knows, then rename.
    const QFileInfo t(target);
    const QString partial = t.dir().filePath(QStringLiteral(".") + t.fileName() + PartialMark
        + QUuid::createUuid().toString(QUuid::Id128).left(8));
    if (!appendOutside(partial, error))
        return false;
    std::filesystem::copy_file(fsPath(built), fsPath(partial), ec);
    if (!ec)
        std::filesystem::rename(fsPath(partial), fsPath(target), ec);
    if (ec) {
        QFile::remove(partial);
        if (error)
            *error = QString::fromLocal8Bit(ec.message());
    }
    forgetOutside(partial);
    return !ec;
}

} // namespace kq
