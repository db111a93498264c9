/*
 * Stores scanned material pages as database rows. File_List holds a mine's materials, copied by
 * name from the REQUIRE_FILE template, and file_scan holds each page's bytes, name and page
 * number. Each page is tied to its material by the material ID written as text in pk_values. Each
 * write runs inside a WriteTransaction and returns before commit on failure. Pages are ordered by
 * page_no then ID: storing appends with the next number, and moving or deleting rewrites the
 * material's numbers as 1..n through RenumberPages.
 */
#include "core/materials/MaterialStore.h"

#include "core/data/DataHelpers.h"
#include "core/data/StoreHelpers.h"
#include "core/data/Transaction.h"

#include <QFile>
#include <QSaveFile>
#include <QSqlQuery>

namespace kq {

namespace {

// Written into each stored page's Table_Name and scan_pk columns.
const QString ScanTableName = QStringLiteral("FILE_LIST");
const QString ScanKeyName = QStringLiteral("ID");

// pk_values holds the material's key as text.
QString pkText(int materialId)
{
    return QString::number(materialId);
}

// Lists a material's page IDs in display order, breaking page_no ties by ID. A material with no
// pages yields an empty list and true.
bool pageOrder(int materialId, QList<int>* ids, QSqlDatabase db, QString* error)
{
    ids->clear();
    QSqlQuery q(db);
    if (!selectFirst(q, QStringLiteral("select ID from file_scan where pk_values=? order by page_no, ID"),
            { pkText(materialId) }, error))
        return false;
    // The loop starts on the row selectFirst left current and stops once no row is valid.
    for (bool row = q.isValid(); row; row = q.next())
        ids->append(q.value(0).toInt());
    return true;
}

} // namespace

// Inserts one File_List row per template name for busiNo, in template order. An empty busiRemark
// means no ck_flag filter. created is set only after commit, so it stays 0 on failure.
bool CreateFileList(int mineId, const QString& busiNo, const QString& busiRemark, int* created,
    QSqlDatabase db, QString* error)
{
    if (created)
        *created = 0;
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    QString sql = QStringLiteral("select File_name from REQUIRE_FILE where busino=?");
    QVariantList binds { busiNo };
    if (!busiRemark.isEmpty()) {
        sql += QStringLiteral(" and ck_flag=?");
        binds << busiRemark;
    }
    sql += QStringLiteral(" order by rowid");
    QSqlQuery templ(db);
    if (!selectFirst(templ, sql, binds, error))
        return false;
    QStringList names;
    for (bool row = templ.isValid(); row; row = templ.next())
        names << templ.value(0).toString();
    // The reading query is finished before the inserts run on the same connection.
    templ.finish();

    QSqlQuery ins(db);
    for (const QString& name : std::as_const(names)) {
        // Each ID comes from GetNewId; a result of 0 or less stops the whole list before commit.
        const int id = GetNewId(QStringLiteral("File_List"), QStringLiteral("ID"), db, error);
        if (id <= 0)
            return false;
        if (!execute(ins, QStringLiteral("insert into File_List(ID, File_name, Mine_ID) values(?, ?, ?)"),
                { id, name, mineId }, error))
            return false;
    }
    if (!tx.commit(error))
        return false;
    if (created)
        *created = int(names.size());
    return true;
}

// Creates the list only when the mine has no File_List rows, so a repeat call leaves an existing
// list alone and created stays 0.
bool EnsureFileList(int mineId, const QString& busiNo, const QString& busiRemark, int* created,
    QSqlDatabase db, QString* error)
{
    if (created)
        *created = 0;
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    QSqlQuery q(db);
    if (!selectFirst(q, QStringLiteral("select count(*) from File_List where mine_id=?"), { mineId }, error))
        return false;
    // A missing count row counts as not empty, so nothing is created.
    const bool empty = q.isValid() && q.value(0).toInt() == 0;
    q.finish();
    if (empty && !CreateFileList(mineId, busiNo, busiRemark, created, db, error))
        return false;
    return tx.commit(error);
}

bool ListMaterials(int mineId, QList<MaterialItem>* items, QSqlDatabase db, QString* error)
{
    items->clear();
    QSqlQuery q(db);
    if (!selectFirst(q, QStringLiteral("select ID, File_name from File_List where mine_id=? order by rowid"),
            { mineId }, error))
        return false;
    for (bool row = q.isValid(); row; row = q.next())
        items->append({ q.value(0).toInt(), q.value(1).toString() });
    return true;
}

// Shows the title, or the notes when the title is empty, because StorePage writes the file name
// into one of these two columns.
bool ListPages(int materialId, QList<PageItem>* pages, QSqlDatabase db, QString* error)
{
    pages->clear();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!selectFirst(q,
            QStringLiteral("select title, notes, page_no, ID from file_scan where pk_values=? "
                           "order by page_no, ID"),
            { pkText(materialId) }, error))
        return false;
    for (bool row = q.isValid(); row; row = q.next()) {
        const QString title = q.value(0).toString();
        pages->append(
            { q.value(3).toInt(), title.isEmpty() ? q.value(1).toString() : title, q.value(2).toInt() });
    }
    return true;
}

// Matches the title case-insensitively, and the first page in display order wins among duplicates.
// No match returns true with pageId 0.
bool FindPageByTitle(int materialId, const QString& name, int* pageId, QSqlDatabase db, QString* error)
{
    *pageId = 0;
    QSqlQuery q(db);
    if (!selectFirst(q,
            QStringLiteral("select ID from file_scan where pk_values=? and title=? collate nocase "
                           "order by page_no, ID"),
            { pkText(materialId), name }, error))
        return false;
    if (q.isValid())
        *pageId = q.value(0).toInt();
    return true;
}

// The whole file is read before the transaction begins, so an unreadable file returns
// FileUnreadable without touching the database.
StoreStatus StorePage(int materialId, const QString& path, ImportKind kind, int replaceId, int* pageId,
    QSqlDatabase db, QString* error)
{
    if (pageId)
        *pageId = 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, file.errorString());
        return StoreStatus::FileUnreadable;
    }
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        setError(error, file.errorString());
        return StoreStatus::FileUnreadable;
    }
    file.close();

    const QString name = pageFileName(path);
    // Picks the column that receives the file name; the other column is not written.
    const QString nameColumn
        = storesNameInTitle(name, kind) ? QStringLiteral("title") : QStringLiteral("notes");

    WriteTransaction tx(db);
    if (!tx.begin(error))
        return StoreStatus::Failed;
    QSqlQuery q(db);
    int id = 0;
    // replaceId is used only when that page belongs to this material; otherwise the file is added
    // as a new page.
    if (replaceId > 0) {
        if (!selectFirst(q, QStringLiteral("select ID from file_scan where ID=? and pk_values=?"),
                { replaceId, pkText(materialId) }, error))
            return StoreStatus::Failed;
        if (q.isValid())
            id = replaceId;
        q.finish();
    }
    if (id > 0) {
        // The row keeps its ID and page number; only its content and name change.
        if (!execute(q,
                QStringLiteral(
                    "update file_scan set Scan_image=?, %1=?, Table_Name=?, scan_pk=?, pk_values=? "
                    "where ID=?")
                    .arg(nameColumn),
                { content, name, ScanTableName, ScanKeyName, pkText(materialId), id }, error))
            return StoreStatus::Failed;
    } else {
        // The new page number is the current count plus one, so 3 pages give page_no 4. This
        // matches the 1..n numbering that RenumberPages keeps.
        if (!selectFirst(q, QStringLiteral("select count(*) from file_scan where pk_values=?"),
                { pkText(materialId) }, error))
            return StoreStatus::Failed;
        const int count = q.isValid() ? q.value(0).toInt() : 0;
        q.finish();
        id = GetNewId(QStringLiteral("file_scan"), QStringLiteral("ID"), db, error);
        if (id <= 0)
            return StoreStatus::Failed;
        if (!execute(q,
                QStringLiteral("insert into file_scan(ID, pk_values, Table_Name, scan_pk, page_no, %1, "
                               "Scan_image) values(?, ?, ?, ?, ?, ?, ?)")
                    .arg(nameColumn),
                { id, pkText(materialId), ScanTableName, ScanKeyName, count + 1, name, content }, error))
            return StoreStatus::Failed;
    }
    if (!tx.commit(error))
        return StoreStatus::Failed;
    if (pageId)
        *pageId = id;
    return StoreStatus::Stored;
}

// name may be null when only the content is wanted, as in WritePageFile. A missing page is an
// error.
bool ReadPage(int pageId, QString* name, QByteArray* content, QSqlDatabase db, QString* error)
{
    if (name)
        name->clear();
    content->clear();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!selectFirst(q, QStringLiteral("select title, notes, Scan_image from file_scan where ID=?"),
            { pageId }, error))
        return false;
    if (!q.isValid()) {
        setError(error, QStringLiteral("页面不存在：%1").arg(pageId));
        return false;
    }
    if (name) {
        const QString title = q.value(0).toString();
        *name = title.isEmpty() ? q.value(1).toString() : title;
    }
    *content = q.value(2).toByteArray();
    return true;
}

// Returns -1 on error or for a missing page, else the stored byte length, which the SQL length()
// call gives without loading the content.
qint64 PageBytes(int pageId, QSqlDatabase db, QString* error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!selectFirst(
            q, QStringLiteral("select length(Scan_image) from file_scan where ID=?"), { pageId }, error))
        return -1;
    if (!q.isValid()) {
        setError(error, QStringLiteral("页面不存在：%1").arg(pageId));
        return -1;
    }
    return q.value(0).toLongLong();
}

bool WritePageFile(int pageId, const QString& filePath, bool* fileFailed, QSqlDatabase db, QString* error)
{
    if (fileFailed)
        *fileFailed = false;
    QByteArray content;
    if (!ReadPage(pageId, nullptr, &content, db, error))
        return false;
    // QSaveFile replaces filePath only on commit. fileFailed separates a file error from a
    // database error.
    QSaveFile out(filePath);
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit()) {
        setError(error, out.errorString());
        if (fileFailed)
            *fileFailed = true;
        return false;
    }
    return true;
}

// Sets page_no to each ID's 1-based position in pageIds; IDs not listed keep their numbers.
bool RenumberPages(const QList<int>& pageIds, QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    QSqlQuery q(db);
    for (int i = 0; i < pageIds.size(); ++i) {
        if (!execute(q, QStringLiteral("update file_scan set page_no=? where ID=?"), { i + 1, pageIds.at(i) },
                error))
            return false;
    }
    return tx.commit(error);
}

bool MovePage(int materialId, int pageId, int delta, int* newIndex, QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    QList<int> ids;
    if (!pageOrder(materialId, &ids, db, error))
        return false;
    int index = int(ids.indexOf(pageId));
    if (index < 0) {
        setError(error, QStringLiteral("页面不存在：%1").arg(pageId));
        return false;
    }
    // A move past either end keeps the order but still renumbers. For example, index 0 with delta
    // -1 stays at 0.
    const int target = index + delta;
    if (target >= 0 && target < ids.size()) {
        ids.swapItemsAt(index, target);
        index = target;
    }
    if (!RenumberPages(ids, db, error) || !tx.commit(error))
        return false;
    if (newIndex)
        *newIndex = index;
    return true;
}

bool DeletePage(int materialId, int pageId, QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    QSqlQuery q(db);
    if (!execute(q, QStringLiteral("delete from file_scan where ID=? and pk_values=?"),
            { pageId, pkText(materialId) }, error))
        return false;
    // Exactly one row must go; an ID of another material, or a missing ID, deletes nothing and
    // fails.
    if (q.numRowsAffected() != 1) {
        setError(error, QStringLiteral("页面不存在：%1").arg(pageId));
        return false;
    }
    QList<int> ids;
    // The remaining pages are renumbered without gaps. For example, deleting page 2 of 4 turns
    // pages 1, 3 and 4 into 1, 2 and 3.
    if (!pageOrder(materialId, &ids, db, error) || !RenumberPages(ids, db, error))
        return false;
    return tx.commit(error);
}

} // namespace kq
