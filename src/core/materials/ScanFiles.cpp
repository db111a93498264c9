/*
 * Helpers for the files of imported pages: they measure a name in GBK bytes, classify a page by
 * its extension, check a chosen file's name length and size, and read the temporary folder from
 * ScanSet.INI. checkImportFile combines pageFileName, gbkLength and GetFileSize. The folder from
 * readScanSettings is what confinedPath places names in, what ensureFolder creates, and what
 * DeleteFilesByExt clears, using the suffix that lastFour takes from a page name.
 */
#include "core/materials/ScanFiles.h"

#include "core/data/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

namespace kq {

namespace {

// Joined to the program folder by readScanSettings; the name is matched exactly as written here.
const QString ScanSetName = QStringLiteral("ScanSet.INI");

// The settings file is written for Windows: '\' separates folders there on every system.
QString forwardSlashes(const QString& path)
{
    // Works on a copy so the caller's string stays as it was; "C:\tmp\a" becomes "C:/tmp/a".
    QString p = path;
    return p.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// An empty folder stays empty so it still means "unset"; "tmp" becomes "tmp/" and "tmp/" is
// unchanged.
QString withSlash(const QString& dir)
{
    QString d = forwardSlashes(dir);
    if (!d.isEmpty() && !d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    return d;
}

// Drops everything up to the last folder separator or drive colon.
QString baseName(const QString& name)
{
    // With no separator, cut stays -1 and mid(0) returns the whole name; "D:a.tif" and
    // "..\x\a.tif" both give "a.tif".
    qsizetype cut = -1;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            cut = i;
    }
    return name.mid(cut + 1);
}

} // namespace

int gbkLength(const QString& text)
{
    // Qt 6.4 reaches GBK through ICU when it was built with it (Debian's is); without it every
    // character outside ASCII counts as the two bytes a CJK character takes in GBK.
    QStringEncoder gbk("GBK");
    // isValid is false when no GBK codec is available, and the counting loop below is used
    // instead.
    if (gbk.isValid())
        return int(QByteArray(gbk.encode(text)).size());
    int bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A surrogate pair is one character and is counted once, as two bytes; "a中" counts 1 + 2 =
        // 3.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        bytes += c.unicode() < 0x80 ? 1 : 2;
    }
    return bytes;
}

QString pageFileName(const QString& path)
{
    // lastIndexOf gives -1 for a missing separator, so the later of the two wins and a bare name
    // comes back whole: "a/b\c.tif" gives "c.tif".
    const qsizetype cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QString nameExtension(const QString& name)
{
    // The first dot is used, so "x.tar.tif" gives "TAR.TIF" and is then no TIFF for isTiffName.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toUpper();
}

bool isTiffName(const QString& name)
{
    return nameExtension(name) == QLatin1String("TIF");
}

bool isViewerPageName(const QString& name)
{
    const QString ext = nameExtension(name);
    return ext == QLatin1String("TIF") || ext == QLatin1String("JPG") || ext == QLatin1String("PDF");
}

QString viewerCopyName(const QString& browseName, const QString& pageName)
{
    // A TIFF page always reuses the configured browse name unchanged.
    if (isTiffName(pageName))
        return browseName;
    // A scan of another kind keeps the browse name's stem with its own extension.
    const qsizetype dot = browseName.lastIndexOf(QLatin1Char('.'));
    // dot > 0 keeps a browse name that starts with its only dot whole; "browse.tif" with page
    // "p.PDF" gives "browse.pdf".
    return (dot > 0 ? browseName.left(dot) : browseName) + QLatin1Char('.')
        + nameExtension(pageName).toLower();
}

bool storesNameInTitle(const QString& name, ImportKind kind)
{
    if (kind == ImportKind::Document)
        return true;
    const QString ext = nameExtension(name);
    return ext == QLatin1String("JPG") || ext == QLatin1String("PDF");
}

qint64 GetFileSize(const QString& fileName)
{
    QFile f(fileName);
    // An unopenable file gives -1, which checkImportFile reports as Unreadable.
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return f.size();
}

ImportFault checkImportFile(const QString& path, ImportKind kind)
{
    // The name is checked first for every kind, so a long name wins over an unreadable file; 30
    // CJK characters are 60 bytes, over the limit of 50.
    if (gbkLength(pageFileName(path)) > MaxPageNameBytes)
        return ImportFault::NameTooLong;
    if (kind == ImportKind::Document)
        return ImportFault::None;
    const qint64 size = GetFileSize(path);
    if (size < 0)
        return ImportFault::Unreadable;
    // A file of exactly MaxScanBytes is accepted.
    if (size > MaxScanBytes)
        return ImportFault::TooLarge;
    return ImportFault::None;
}

ScanSettings readScanSettings(const QString& programDir)
{
    ScanSettings s;
    IniFile ini;
    const QString iniPath = withSlash(programDir) + ScanSetName;
    // A missing or unloadable file gives the default settings, both fields empty.
    if (!QFileInfo::exists(iniPath) || !ini.load(iniPath))
        return s;
    const QString path = ini.value(QStringLiteral("ScanPath"), QStringLiteral("Path")).trimmed();
    if (!path.isEmpty()) {
        // A relative Path is resolved against the program folder and cleaned: program folder
        // "C:\prog" with Path "temp" gives "C:/prog/temp/".
        s.path = withSlash(
            QDir::cleanPath(QDir(forwardSlashes(programDir)).absoluteFilePath(forwardSlashes(path))));
    }
    s.browseFileName
        = ini.value(QStringLiteral("BrowseTempFile"), QStringLiteral("BrowseTempFileName")).trimmed();
    return s;
}

QString confinedPath(const QString& folder, const QString& name)
{
    // An unset folder gives the same empty result as a refused name.
    if (folder.isEmpty())
        return {};
    QString base = baseName(name);
    // Windows drops trailing dots and blanks; "..." would otherwise name the parent there.
    while (base.endsWith(QLatin1Char('.')) || base.endsWith(QLatin1Char(' ')))
        base.chop(1);
    // "..." shrinks to empty here after the trailing-dot loop and is refused.
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        return {};
    // Names holding control characters are refused.
    for (const QChar c : std::as_const(base)) {
        if (c.unicode() < 0x20)
            return {};
    }
    const QString dir = QDir::cleanPath(forwardSlashes(folder));
    const QString full = QDir::cleanPath(dir + QLatin1Char('/') + base);
    // The cleaned file's parent must be the folder itself, so nothing can resolve outside it.
    if (QFileInfo(full).absolutePath() != QFileInfo(dir).absoluteFilePath())
        return {};
    return full;
}

bool ensureFolder(const QString& folder, QString* error)
{
    if (folder.isEmpty()) {
        if (error)
            *error = QStringLiteral("未设置临时文件夹（ScanSet.INI 的 ScanPath/Path）");
        return false;
    }
    // mkpath also creates the missing parents.
    if (QDir(folder).exists() || QDir().mkpath(folder))
        return true;
    if (error)
        *error = QStringLiteral("不能创建文件夹：") + QDir::toNativeSeparators(folder);
    return false;
}

int DeleteFilesByExt(const QString& dir, const QString& ext4)
{
    // An empty dir is refused because QDir("") would list the current directory.
    if (ext4.isEmpty() || dir.isEmpty())
        return 0;
    QDir d(dir);
    int deleted = 0;
    // Hidden and system files are included so such copies are cleared too.
    const QFileInfoList files
        = d.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& fi : files) {
        // Symbolic links are left in place; the case-sensitive match leaves "A.DOC" when ext4 is
        // ".doc".
        if (!fi.fileName().endsWith(ext4, Qt::CaseSensitive) || fi.isSymLink())
            continue;
        if (QFile::remove(fi.absoluteFilePath()))
            ++deleted;
    }
    return deleted;
}

QString lastFour(const QString& name)
{
    // A shorter name comes back whole; "a.docx" gives "docx", without the dot.
    return name.right(4);
}

} // namespace kq
