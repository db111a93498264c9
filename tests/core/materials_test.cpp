// Required materials of a project and their pages: the template copy, import with its limits,
// page order, file names and the temporary folder.
#include "core/materials/MaterialStore.h"
#include "core/materials/ScanFiles.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

// Readable failure output for texts.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace kq;
using namespace kq::test;

namespace {

// Material file names of a mine in the order ListMaterials gives. A failed listing is reported but
// still returns what was gathered.
QStringList materialNames(int mineId)
{
    QList<MaterialItem> items;
    QString error;
    EXPECT_TRUE(ListMaterials(mineId, &items, mainDb(), &error)) << error.toStdString();
    QStringList names;
    for (const MaterialItem& it : items)
        names << it.fileName;
    return names;
}

// Template names in rowid order, which is the order a first copy must reproduce. An empty remark
// means no ck_flag filter.
QStringList templateNames(const QString& busiNo, const QString& remark)
{
    QSqlQuery q(mainDb());
    if (remark.isEmpty()) {
        q.prepare(QStringLiteral("select File_name from REQUIRE_FILE where busino=? order by rowid"));
        q.addBindValue(busiNo);
    } else {
        q.prepare(
            QStringLiteral("select File_name from REQUIRE_FILE where busino=? and ck_flag=? order by rowid"));
        q.addBindValue(busiNo);
        q.addBindValue(remark);
    }
    EXPECT_TRUE(q.exec());
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// Page names in page order, with their page numbers: "name:1".
QStringList pageList(int materialId)
{
    QList<PageItem> pages;
    QString error;
    EXPECT_TRUE(ListPages(materialId, &pages, mainDb(), &error)) << error.toStdString();
    // Gives strings like "page.jpg:1", so order and numbering are compared in one list.
    QStringList out;
    for (const PageItem& p : pages)
        out << QStringLiteral("%1:%2").arg(p.name).arg(p.pageNo);
    return out;
}

// Keys in page order, used to address pages by their original position after moves.
QList<int> pageIds(int materialId)
{
    QList<PageItem> pages;
    EXPECT_TRUE(ListPages(materialId, &pages, mainDb()));
    QList<int> ids;
    for (const PageItem& p : pages)
        ids << p.id;
    return ids;
}

QString cjk(int count)
{
    // GBK counts each of these characters as 2 bytes, so cjk(22) is 44 bytes.
    return QString(count, QChar(0x7533)); // 申
}

class MaterialsTest : public DatabaseTest
{
protected:
    // Mine 3 starts with two materials, ID 7 and ID 8. Most tests store pages into these two.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        m_db->exec(QStringLiteral("insert into FILE_LIST(ID, Mine_ID, File_name) values(7, 3, '申请书')"));
        m_db->exec(QStringLiteral("insert into FILE_LIST(ID, Mine_ID, File_name) values(8, 3, '范围图')"));
    }

    // A file of `size` bytes named `name` in the test's folder.
    QString makeFile(const QString& name, qint64 size, char fill = 'x')
    {
        const QString path = m_files.filePath(name);
        // The QFile closes when it leaves scope, so the content is on disk before the path is
        // returned.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(QByteArray(size, fill));
        return path;
    }

    // Storing must succeed. The key is returned as text for comparing with column values. A
    // nonzero replaceId overwrites that page and keeps its key.
    QString store(int materialId, const QString& path, ImportKind kind, int replaceId = 0)
    {
        QString error;
        int id = 0;
        EXPECT_EQ(StorePage(materialId, path, kind, replaceId, &id, mainDb(), &error), StoreStatus::Stored)
            << error.toStdString();
        return QString::number(id);
    }

    QTemporaryDir m_files;
};

} // namespace

TEST_F(MaterialsTest, FirstOpeningCopiesTheTemplateOnceInTemplateOrder)
{
    struct Case
    {
        QString busiNo;
        QString remark;
        int mineId;
    };
    const QList<Case> cases = {
        { QStringLiteral("050201"), {}, 11 },
        { QStringLiteral("050214"), QStringLiteral("1"), 12 },
        { QStringLiteral("050214"), QStringLiteral("2"), 13 },
        { QStringLiteral("050209"), {}, 14 },
    };
    // A row of another mine makes 41 the largest key, so the first copy must start at 42.
    m_db->exec(QStringLiteral("insert into FILE_LIST(ID, Mine_ID, File_name) values(41, 99, 'x')"));
    int nextId = 42;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.busiNo.toStdString() + "/" + c.remark.toStdString());
        const QStringList expected = templateNames(c.busiNo, c.remark);
        ASSERT_FALSE(expected.isEmpty());
        int created = -1;
        QString error;
        // A mine without materials gets the template rows, and created counts them.
        ASSERT_TRUE(EnsureFileList(c.mineId, c.busiNo, c.remark, &created, mainDb(), &error))
            << error.toStdString();
        EXPECT_EQ(created, expected.size());
        EXPECT_EQ(materialNames(c.mineId), expected);
        // New keys follow the largest one.
        EXPECT_EQ(m_db->scalar(QStringLiteral("select min(ID) from FILE_LIST where Mine_ID=?"), { c.mineId })
                      .toInt(),
            nextId);
        // The next case's keys follow right after this case's rows.
        nextId += int(expected.size());

        // Calling again adds nothing: the copy happens once per mine.
        ASSERT_TRUE(EnsureFileList(c.mineId, c.busiNo, c.remark, &created, mainDb(), &error));
        EXPECT_EQ(created, 0);
        EXPECT_EQ(materialNames(c.mineId).size(), expected.size());
    }
    // The change sub-kind picks its own rows: kinds 1 and 2 differ.
    EXPECT_NE(materialNames(12), materialNames(13));
}

TEST_F(MaterialsTest, TemplateCopyNeedsAMatchingBusiness)
{
    int created = -1;
    // The quote-laden text is taken as a business number that matches no template row, so nothing
    // is copied.
    ASSERT_TRUE(EnsureFileList(20, QStringLiteral("050201' or '1'='1"), {}, &created));
    EXPECT_EQ(created, 0);
    // Sub-kind 9 has no template rows.
    ASSERT_TRUE(EnsureFileList(21, QStringLiteral("050214"), QStringLiteral("9"), &created));
    EXPECT_EQ(created, 0);
    EXPECT_EQ(
        m_db->scalar(QStringLiteral("select count(*) from FILE_LIST where Mine_ID in (20, 21)")).toInt(), 0);
    // A project that already has materials gets none added.
    ASSERT_TRUE(EnsureFileList(3, QStringLiteral("050201"), {}, &created));
    EXPECT_EQ(created, 0);
    EXPECT_EQ(materialNames(3), (QStringList { QStringLiteral("申请书"), QStringLiteral("范围图") }));
}

TEST(MaterialNames, GbkLength)
{
    // ASCII counts 1 byte per character, while CJK and full-width punctuation count 2. "申请书.tif"
    // is 3×2+4 = 10, and "（正、副本）" is 6×2 = 12.
    const QList<QPair<QString, int>> cases = {
        { QStringLiteral("abc.tif"), 7 },
        { QStringLiteral("申请书.tif"), 10 },
        { QStringLiteral("（正、副本）"), 12 },
        { QString(), 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(gbkLength(c.first), c.second) << c.first.toStdString();
}

TEST(MaterialNames, ExtensionsAndWhereTheNameIsKept)
{
    struct Case
    {
        QString name;
        QString extension;
        bool tiff;
        bool scanTitle; // a scan keeps the name in title
        bool viewer; // shown in the built-in viewer
    };
    // The extension is the upper-cased text after the first full stop, so "a.b.tif" gives "B.TIF"
    // and counts as neither TIFF nor viewer page. Only TIF, JPG and PDF are recognised, not TIFF
    // or JPEG.
    const QList<Case> cases = {
        { QStringLiteral("a.tif"), QStringLiteral("TIF"), true, false, true },
        { QStringLiteral("A.TIF"), QStringLiteral("TIF"), true, false, true },
        { QStringLiteral("p.jpg"), QStringLiteral("JPG"), false, true, true },
        { QStringLiteral("p.Jpg"), QStringLiteral("JPG"), false, true, true },
        { QStringLiteral("d.pdf"), QStringLiteral("PDF"), false, true, true },
        { QStringLiteral("p.jpeg"), QStringLiteral("JPEG"), false, false, false },
        { QStringLiteral("a.b.tif"), QStringLiteral("B.TIF"), false, false,
            false }, // after the first full stop
        { QStringLiteral("scan.tiff"), QStringLiteral("TIFF"), false, false, false },
        { QStringLiteral("noext"), QString(), false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(nameExtension(c.name), c.extension);
        EXPECT_EQ(isTiffName(c.name), c.tiff);
        EXPECT_EQ(isViewerPageName(c.name), c.viewer);
        EXPECT_EQ(storesNameInTitle(c.name, ImportKind::Scan), c.scanTitle);
        // Documents keep the name in title whatever the extension.
        EXPECT_TRUE(storesNameInTitle(c.name, ImportKind::Document));
    }
    // A TIF page keeps the browse name as configured. Other types take their own lower-case
    // extension in its place, and a name without one gets it appended.
    EXPECT_EQ(
        viewerCopyName(QStringLiteral("browse.tif"), QStringLiteral("a.TIF")), QStringLiteral("browse.tif"));
    EXPECT_EQ(
        viewerCopyName(QStringLiteral("browse.tif"), QStringLiteral("p.Jpg")), QStringLiteral("browse.jpg"));
    EXPECT_EQ(viewerCopyName(QStringLiteral("view"), QStringLiteral("d.pdf")), QStringLiteral("view.pdf"));
    // Both separator styles are cut, so a Windows path works on any platform.
    EXPECT_EQ(pageFileName(QStringLiteral("C:\\scans\\a.tif")), QStringLiteral("a.tif"));
    EXPECT_EQ(pageFileName(QStringLiteral("/home/u/b.jpg")), QStringLiteral("b.jpg"));
}

TEST_F(MaterialsTest, ImportLimitsExactlyAtAndOneOver)
{
    // 22 CJK characters are 44 bytes: with "ab.tif" the name is 50 bytes, with "abc.tif" 51.
    const QString at50 = cjk(22) + QStringLiteral("ab.tif");
    // 22×2 + 6 = 50 bytes is exactly at the limit, and 22×2 + 7 = 51 is one over.
    const QString over50 = cjk(22) + QStringLiteral("abc.tif");
    ASSERT_EQ(gbkLength(at50), 50);
    ASSERT_EQ(gbkLength(over50), 51);
    struct Case
    {
        QString name;
        qint64 size;
        ImportKind kind;
        ImportFault fault;
    };
    // The 2 MiB size limit applies to scans only: a document one byte over is accepted. The last
    // case cuts over50 to 25 characters and adds ".jpg", giving 44+3+4 = 51 bytes, so the name
    // fault wins over the size.
    const QList<Case> cases = {
        { at50, 10, ImportKind::Scan, ImportFault::None },
        { over50, 10, ImportKind::Scan, ImportFault::NameTooLong },
        { QString(50, QLatin1Char('a')), 10, ImportKind::Document, ImportFault::None },
        { QString(47, QLatin1Char('a')) + QStringLiteral(".doc"), 10, ImportKind::Document,
            ImportFault::NameTooLong },
        { QStringLiteral("max.tif"), MaxScanBytes, ImportKind::Scan, ImportFault::None },
        { QStringLiteral("over.tif"), MaxScanBytes + 1, ImportKind::Scan, ImportFault::TooLarge },
        { QStringLiteral("big.doc"), MaxScanBytes + 1, ImportKind::Document, ImportFault::None },
        // The name is tested before the size.
        { over50.left(over50.size() - 4) + QStringLiteral(".jpg"), MaxScanBytes + 1, ImportKind::Scan,
            ImportFault::NameTooLong },
    };
    EXPECT_EQ(MaxScanBytes, 2097152);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(checkImportFile(makeFile(c.name, c.size), c.kind), c.fault);
    }
    // A missing file is Unreadable, and GetFileSize gives -1 for it.
    EXPECT_EQ(checkImportFile(m_files.filePath(QStringLiteral("missing.tif")), ImportKind::Scan),
        ImportFault::Unreadable);
    EXPECT_EQ(GetFileSize(m_files.filePath(QStringLiteral("missing.tif"))), -1);
    EXPECT_EQ(GetFileSize(makeFile(QStringLiteral("seven.jpg"), 7)), 7);
}

TEST_F(MaterialsTest, StoredPagesKeepNamesContentAndOrder)
{
    const QString jpg = fixturePath(QStringLiteral("materials/page.jpg"));
    const QString tif = fixturePath(QStringLiteral("materials/three_pages.tif"));
    const QString pdf = fixturePath(QStringLiteral("materials/one.pdf"));
    const QString txt = fixturePath(QStringLiteral("materials/plan.txt"));
    // Pages take numbers in the order they are stored, counted separately for each material, so
    // material 8 starts again at 1.
    const QString jpgId = store(7, jpg, ImportKind::Scan);
    const QString tifId = store(7, tif, ImportKind::Scan);
    store(7, pdf, ImportKind::Scan);
    store(8, txt, ImportKind::Document);

    EXPECT_EQ(pageList(7),
        (QStringList { QStringLiteral("page.jpg:1"), QStringLiteral("three_pages.tif:2"),
            QStringLiteral("one.pdf:3") }));
    EXPECT_EQ(pageList(8), (QStringList { QStringLiteral("plan.txt:1") }));

    const auto row = [this](const QString& id, const char* column) {
        return m_db->scalar(
            QStringLiteral("select %1 from file_scan where ID=?").arg(QLatin1String(column)), { id });
    };
    // A JPG scan keeps its name in title, while a TIFF keeps it in notes with title empty.
    EXPECT_EQ(row(jpgId, "title").toString(), QStringLiteral("page.jpg"));
    EXPECT_TRUE(row(jpgId, "notes").toString().isEmpty());
    EXPECT_EQ(row(tifId, "notes").toString(), QStringLiteral("three_pages.tif"));
    EXPECT_TRUE(row(tifId, "title").toString().isEmpty());
    // The page points back at its material through the table, key column and key value.
    EXPECT_EQ(row(tifId, "pk_values").toString(), QStringLiteral("7"));
    EXPECT_EQ(row(tifId, "Table_Name").toString(), QStringLiteral("FILE_LIST"));
    EXPECT_EQ(row(tifId, "scan_pk").toString(), QStringLiteral("ID"));
    EXPECT_EQ(row(tifId, "Scan_image").toByteArray(), readFile(tif));

    QString name;
    QByteArray content;
    // ReadPage finds the name wherever it is kept. An unknown key gives false.
    ASSERT_TRUE(ReadPage(tifId.toInt(), &name, &content));
    EXPECT_EQ(name, QStringLiteral("three_pages.tif"));
    EXPECT_EQ(content, readFile(tif));
    EXPECT_FALSE(ReadPage(999, &name, &content));
}

TEST_F(MaterialsTest, DuplicateTestLooksAtTitleOnly)
{
    const QString jpg = fixturePath(QStringLiteral("materials/page.jpg"));
    const QString tif = fixturePath(QStringLiteral("materials/three_pages.tif"));
    const QString jpgId = store(7, jpg, ImportKind::Scan);
    store(7, tif, ImportKind::Scan);

    int found = -1;
    // A found page gives its key. Success with 0 means no page of that title.
    ASSERT_TRUE(FindPageByTitle(7, QStringLiteral("page.jpg"), &found));
    EXPECT_EQ(QString::number(found), jpgId);
    ASSERT_TRUE(FindPageByTitle(7, QStringLiteral("PAGE.JPG"), &found)); // file names ignore case
    EXPECT_EQ(QString::number(found), jpgId);
    ASSERT_TRUE(FindPageByTitle(8, QStringLiteral("page.jpg"), &found)); // other material
    EXPECT_EQ(found, 0);
    // A TIFF keeps its name in notes: the test does not find it, so it is stored again.
    ASSERT_TRUE(FindPageByTitle(7, QStringLiteral("three_pages.tif"), &found));
    EXPECT_EQ(found, 0);
    // Because the TIFF is not found, storing it again adds a third page rather than replacing one.
    store(7, tif, ImportKind::Scan);
    EXPECT_EQ(pageList(7).size(), 3);

    // Replacing keeps the row's key and page number.
    const QString other = makeFile(QStringLiteral("page.jpg"), 5, 'z');
    // Replacing gives back the same key, keeps page 1 and swaps the content. The row count stays
    // at 3.
    EXPECT_EQ(store(7, other, ImportKind::Scan, jpgId.toInt()), jpgId);
    EXPECT_EQ(pageList(7).first(), QStringLiteral("page.jpg:1"));
    EXPECT_EQ(
        m_db->scalar(QStringLiteral("select Scan_image from file_scan where ID=?"), { jpgId }).toByteArray(),
        QByteArray(5, 'z'));
    EXPECT_EQ(m_db->count(QStringLiteral("file_scan")), 3);
}

TEST_F(MaterialsTest, UnreadableFileWritesNothing)
{
    QString error;
    // A null key pointer is allowed. No row may be written when the file cannot be read.
    EXPECT_EQ(StorePage(7, m_files.filePath(QStringLiteral("gone.jpg")), ImportKind::Scan, 0, nullptr,
                  mainDb(), &error),
        StoreStatus::FileUnreadable);
    EXPECT_EQ(m_db->count(QStringLiteral("file_scan")), 0);
}

TEST_F(MaterialsTest, MovingAndDeletingRenumbersThePages)
{
    for (const char* n : { "p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg" })
        store(7, makeFile(QLatin1String(n), 3), ImportKind::Scan);
    store(8, makeFile(QStringLiteral("other.jpg"), 3), ImportKind::Scan);
    // ids stays in the original order p1 to p4 while the pages move.
    const QList<int> ids = pageIds(7);

    int index = -1;
    // The index is the page's new 0-based place. Moving past either end leaves it where it is and
    // still succeeds.
    ASSERT_TRUE(MovePage(7, ids[3], -1, &index)); // last page up
    EXPECT_EQ(index, 2);
    EXPECT_EQ(pageList(7),
        (QStringList { QStringLiteral("p1.jpg:1"), QStringLiteral("p2.jpg:2"), QStringLiteral("p4.jpg:3"),
            QStringLiteral("p3.jpg:4") }));
    ASSERT_TRUE(MovePage(7, ids[0], -1, &index)); // first page up: stays
    EXPECT_EQ(index, 0);
    ASSERT_TRUE(MovePage(7, ids[2], +1, &index)); // p3 is last: stays
    EXPECT_EQ(index, 3);
    ASSERT_TRUE(MovePage(7, ids[0], +1, &index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(pageList(7),
        (QStringList { QStringLiteral("p2.jpg:1"), QStringLiteral("p1.jpg:2"), QStringLiteral("p4.jpg:3"),
            QStringLiteral("p3.jpg:4") }));

    // ids[1] is p2, which is page 1 at this point. The rest are renumbered 1 to 3.
    ASSERT_TRUE(DeletePage(7, ids[1])); // page 1
    EXPECT_EQ(pageList(7),
        (QStringList { QStringLiteral("p1.jpg:1"), QStringLiteral("p4.jpg:2"), QStringLiteral("p3.jpg:3") }));
    // The other material is untouched; a page of another material cannot be deleted through this one.
    EXPECT_EQ(pageList(8), (QStringList { QStringLiteral("other.jpg:1") }));
    // Moves and deletes check that the page belongs to the given material.
    EXPECT_FALSE(DeletePage(7, pageIds(8).first()));
    EXPECT_FALSE(MovePage(7, pageIds(8).first(), -1));
    EXPECT_EQ(pageList(8).size(), 1);

    // Gaps left by other programs are closed by the next move.
    m_db->exec(QStringLiteral("update file_scan set page_no=page_no*5 where pk_values='7'"));
    // After pages become 5, 10 and 15, p3 at place 2 moves up and every page is numbered 1 to 3
    // again.
    ASSERT_TRUE(MovePage(7, ids[2], -1, &index));
    EXPECT_EQ(pageList(7),
        (QStringList { QStringLiteral("p1.jpg:1"), QStringLiteral("p3.jpg:2"), QStringLiteral("p4.jpg:3") }));
    // A new page after a deletion follows the last one.
    store(7, makeFile(QStringLiteral("p5.jpg"), 3), ImportKind::Scan);
    // The new page takes the number after the last, 4, not a number from before the deletion.
    EXPECT_EQ(pageList(7).last(), QStringLiteral("p5.jpg:4"));
}

TEST_F(MaterialsTest, AFailingRenumberUndoesTheWholeDeletion)
{
    for (const char* n : { "p1.jpg", "p2.jpg", "p3.jpg" })
        store(7, makeFile(QLatin1String(n), 3), ImportKind::Scan);
    const QList<int> ids = pageIds(7);
    // The trigger makes renumbering p3 abort. Deleting p1 needs p3 to go from 3 to 2, so the
    // deletion fails.
    m_db->exec(QStringLiteral("create trigger refuse before update of page_no on file_scan when new.ID=%1 "
                              "begin select raise(abort, 'refused'); end")
                   .arg(ids[2]));
    QString error;
    EXPECT_FALSE(DeletePage(7, ids[0], mainDb(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("refused"))) << error.toStdString();
    // Even the removal of p1 was undone, so all three pages keep their numbers.
    EXPECT_EQ(pageList(7),
        (QStringList { QStringLiteral("p1.jpg:1"), QStringLiteral("p2.jpg:2"), QStringLiteral("p3.jpg:3") }));
    // Moving p3 touches its page_no too, so it fails and the order stays as before.
    EXPECT_FALSE(MovePage(7, ids[2], -1));
    EXPECT_EQ(pageIds(7), ids);
}

TEST(MaterialFiles, HostileNamesStayInsideTheFolder)
{
    QTemporaryDir tmp;
    const QString dir = QDir::cleanPath(tmp.path() + QStringLiteral("/temp"));
    struct Case
    {
        QString name;
        QString expected; // empty: refused
    };
    // Any directory part, with either separator and with a drive prefix, is dropped and the last
    // component kept. Dot names, trailing separators, empty names and names with a line break give
    // an empty result.
    const QList<Case> cases = {
        { QStringLiteral("one.pdf"), QStringLiteral("one.pdf") },
        { QStringLiteral("申请书.doc"), QStringLiteral("申请书.doc") },
        { QStringLiteral("../../x"), QStringLiteral("x") },
        { QStringLiteral("..\\..\\x.doc"), QStringLiteral("x.doc") },
        { QStringLiteral("/etc/passwd"), QStringLiteral("passwd") },
        { QStringLiteral("C:\\Windows\\evil.doc"), QStringLiteral("evil.doc") },
        { QStringLiteral("C:evil.doc"), QStringLiteral("evil.doc") },
        { QStringLiteral("sub/../../y.pdf"), QStringLiteral("y.pdf") },
        { QStringLiteral(".."), QString() },
        { QStringLiteral("."), QString() },
        { QStringLiteral("..."), QString() },
        { QStringLiteral("a/.."), QString() },
        { QStringLiteral("dir/"), QString() },
        { QString(), QString() },
        { QStringLiteral("a\nb.doc"), QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = confinedPath(dir + QLatin1Char('/'), c.name);
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(path.isEmpty()) << path.toStdString();
        } else {
            EXPECT_EQ(path, dir + QLatin1Char('/') + c.expected);
            // Every accepted result lies directly in the folder, never above it.
            EXPECT_EQ(QFileInfo(path).absolutePath(), dir);
        }
    }
    // Without a folder nothing is accepted.
    EXPECT_TRUE(confinedPath(QString(), QStringLiteral("a.doc")).isEmpty());
}

TEST(MaterialFiles, ScanSettingsResolveAgainstTheProgramFolder)
{
    QTemporaryDir tmp;
    const QString program = tmp.path() + QLatin1Char('/');
    // Without ScanSet.INI the path is empty.
    EXPECT_TRUE(readScanSettings(program).path.isEmpty()); // no ScanSet.INI

    struct Case
    {
        QByteArray path;
        QString expected;
    };
    // A relative Path is resolved against the program folder, with backslashes turned into slashes
    // and a trailing slash added. An absolute path is kept as is, and an empty one stays empty.
    const QList<Case> cases = {
        { "temp\\", program + QStringLiteral("temp/") },
        { "cache/scan", program + QStringLiteral("cache/scan/") },
        { tmp.path().toUtf8() + "/abs/", tmp.path() + QStringLiteral("/abs/") },
        { "", QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        writeFile(program + QStringLiteral("ScanSet.INI"),
            "[ScanPath]\r\nPath=" + c.path + "\r\n[BrowseTempFile]\r\nBrowseTempFileName=browse.tif\r\n");
        const ScanSettings s = readScanSettings(program);
        EXPECT_EQ(s.path, c.expected);
        EXPECT_EQ(s.browseFileName, QStringLiteral("browse.tif"));
    }
    QString error;
    // An empty folder fails with a message. A nested path is created in full.
    EXPECT_FALSE(ensureFolder(QString(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(ensureFolder(program + QStringLiteral("a/b/c/")));
    EXPECT_TRUE(QDir(program + QStringLiteral("a/b/c")).exists());
}

TEST(MaterialFiles, TheShippedScanSettingsMoveWithTheProgramFolder)
{
    // A copy of the program folder keeps its viewing copies inside itself.
    QTemporaryDir copy;
    ASSERT_TRUE(QFile::copy(QStringLiteral(KQ_PROGRAM_DIR "/ScanSet.INI"), copy.filePath("ScanSet.INI")));
    const ScanSettings s = readScanSettings(copy.path());
    // The shipped relative path ends up inside the copy, even though the folder is given here
    // without a trailing slash.
    EXPECT_EQ(s.path, copy.path() + QStringLiteral("/temp/"));
    EXPECT_EQ(s.browseFileName, QStringLiteral("browse.tif"));
}

TEST(MaterialFiles, DeleteFilesByExtRemovesOnlyThatTypeInThatFolder)
{
    QTemporaryDir tmp;
    const QString dir = tmp.path() + QLatin1Char('/');
    for (const char* n : { "a.doc", "b.DOC", "c.docx", "d.pdf", "sub/e.doc" })
        writeFile(dir + QLatin1String(n), "x");
    QDir().mkpath(dir + QStringLiteral("folder.doc"));
    // An empty extension deletes nothing.
    EXPECT_EQ(DeleteFilesByExt(dir, QString()), 0);
    // Matching is exact and case-sensitive, and only in the folder itself. b.DOC, c.docx,
    // sub/e.doc and the folder named folder.doc all stay, so the count is 1.
    EXPECT_EQ(DeleteFilesByExt(dir, QStringLiteral(".doc")), 1);
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("a.doc")));
    for (const char* n : { "b.DOC", "c.docx", "d.pdf", "sub/e.doc", "folder.doc" })
        EXPECT_TRUE(QFileInfo::exists(dir + QLatin1String(n))) << n;
    // The last four characters, taken as characters rather than bytes.
    EXPECT_EQ(lastFour(QStringLiteral("申请书.doc")), QStringLiteral(".doc"));
}

TEST_F(MaterialsTest, WritePageFileWritesTheContentOrTellsAFileFault)
{
    const QString pdf = fixturePath(QStringLiteral("materials/one.pdf"));
    const int id = store(7, pdf, ImportKind::Scan).toInt();
    const QString target = m_files.filePath(QStringLiteral("copy.pdf"));
    bool fileFailed = true;
    // On success fileFailed is cleared and the file holds the stored bytes.
    ASSERT_TRUE(WritePageFile(id, target, &fileFailed));
    EXPECT_FALSE(fileFailed);
    EXPECT_EQ(readFile(target), readFile(pdf));

    QDir().mkpath(m_files.filePath(QStringLiteral("busy.pdf")));
    // A folder in the target's place is a file fault.
    EXPECT_FALSE(WritePageFile(id, m_files.filePath(QStringLiteral("busy.pdf")), &fileFailed));
    EXPECT_TRUE(fileFailed);
    // An unknown page fails without calling it a file fault.
    EXPECT_FALSE(WritePageFile(999, target, &fileFailed));
    EXPECT_FALSE(fileFailed);
}
