#pragma once

#include "core/data/Database.h"
#include "core/materials/ScanFiles.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace kq {

// The required materials of a project (FILE_LIST) and their pages (FILE_SCAN). Page contents
// are read one page at a time, only when a page is shown or opened; the lists never carry them.
// Every write runs in one WriteTransaction.

struct MaterialItem
{
    int id = 0;
    QString fileName;
};

struct PageItem
{
    int id = 0;
    QString name; // title, or notes when title is empty
    int pageNo = 0;
};

// Copies the template rows of REQUIRE_FILE for `busiNo` (and, when `busiRemark` is not empty,
// the sub-kind ck_flag = busiRemark) into FILE_LIST for the project, in template order, each
// under a new ID. `created` receives the number of rows written.
bool CreateFileList(int mineId, const QString& busiNo, const QString& busiRemark, int* created = nullptr,
    QSqlDatabase db = mainDb(), QString* error = nullptr);

// The first step of opening a project's materials: when the project has no FILE_LIST row yet,
// CreateFileList. The test and the copy run in one transaction, so two openings never copy the
// template twice.
bool EnsureFileList(int mineId, const QString& busiNo, const QString& busiRemark, int* created = nullptr,
    QSqlDatabase db = mainDb(), QString* error = nullptr);

// The materials of a project in table order.
bool ListMaterials(
    int mineId, QList<MaterialItem>* items, QSqlDatabase db = mainDb(), QString* error = nullptr);

// The pages of a material in page order (ties by ID), without their contents.
bool ListPages(int materialId, QList<PageItem>* pages, QSqlDatabase db = mainDb(), QString* error = nullptr);

// The page of the material whose title is `name` (compared without regard to ASCII case, as
// file names are on Windows); 0 when there is none.
bool FindPageByTitle(
    int materialId, const QString& name, int* pageId, QSqlDatabase db = mainDb(), QString* error = nullptr);

enum class StoreStatus { Stored, FileUnreadable, Failed };

// Stores the file at `path` as a page of the material. With `replaceId` 0 a new row is
// appended as page count + 1; otherwise that row's content and name are replaced and its ID
// and page number stay. The name (the file name without folder) goes into `title` for
// documents and JPG/PDF scans, into `notes` for any other scan. FileUnreadable when the file
// cannot be read (nothing is written); Failed with the reason in `error` on a database error.
StoreStatus StorePage(int materialId, const QString& path, ImportKind kind, int replaceId = 0,
    int* pageId = nullptr, QSqlDatabase db = mainDb(), QString* error = nullptr);

// The name and the content of one page. False when the page does not exist or on error.
bool ReadPage(
    int pageId, QString* name, QByteArray* content, QSqlDatabase db = mainDb(), QString* error = nullptr);

// The size of the page's content in bytes, without reading it; -1 when the page does not
// exist or on error.
qint64 PageBytes(int pageId, QSqlDatabase db = mainDb(), QString* error = nullptr);

// Writes the content of the page to `filePath` through a temporary file and a rename, so a
// failed write never leaves half a file under that name. `fileFailed` tells a file that could
// not be written (for example one still open in its program) from a database error.
bool WritePageFile(int pageId, const QString& filePath, bool* fileFailed = nullptr,
    QSqlDatabase db = mainDb(), QString* error = nullptr);

// Rewrites page_no of the listed pages as 1..n in list order, in one transaction.
bool RenumberPages(const QList<int>& pageIds, QSqlDatabase db = mainDb(), QString* error = nullptr);

// Swaps the page with its neighbour (`delta` -1 up, +1 down) and renumbers the material's pages
// 1..n, in one transaction. A page already first (or last) stays, and the pages are still
// renumbered. `newIndex` receives the page's 0-based position afterwards.
bool MovePage(int materialId, int pageId, int delta, int* newIndex = nullptr, QSqlDatabase db = mainDb(),
    QString* error = nullptr);

// Deletes the page and renumbers the remaining pages of the material 1..n, in one transaction.
bool DeletePage(int materialId, int pageId, QSqlDatabase db = mainDb(), QString* error = nullptr);

} // namespace kq
