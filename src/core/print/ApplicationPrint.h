#pragma once

#include "core/data/Database.h"
#include "core/print/PrintDocument.h"
#include "core/shell/EntryList.h"

#include <QSqlDatabase>

class QPagedPaintDevice;

namespace kq {

// A packed coordinate text (ddd.mmss…) as degrees, minutes and seconds with the seconds to
// three decimals, the precision of the national coordinate tables: "106.3045" gives
// "106°30′45.000″", "26.050312345" gives "26°05′03.123″" (rounded half up, carrying into
// minutes and degrees). A text that is not a decimal number is returned as it stands.
QString packedDmsText(const QString& packed);

enum class PrintStatus { Ok, NotFound, Failed };

// Printing the applications of one project from the database: every field of each entry's
// form, its survey-investment rows and business details, a signature block, the corner points
// of both reference systems, a drawing of the area and the project's required materials.
// One entry is read and laid out at a time, so memory stays bounded by the largest entry.
class ApplicationPrintJob
{
public:
    // Finds the project and its application entries (`applyId` 0: all of them; otherwise only
    // that one, which must belong to the project). NotFound names what is missing in `error`.
    PrintStatus open(
        const QString& mineId, int applyId, QSqlDatabase db = mainDb(), QString* error = nullptr);

    QString busiNo() const { return m_busiNo; }
    QString projectName() const { return m_projectName; }
    int entryCount() const { return m_entries.size(); }

    // The printed document of entry `index` (the project's materials list follows the last).
    bool buildEntry(int index, PrintDocument* document, QString* error = nullptr) const;

    // Lays out every entry twice (counting, then drawing) on `device`, which must be ready to
    // be painted on. `pages` receives the number of pages drawn.
    bool print(QPagedPaintDevice* device, int* pages = nullptr, QString* error = nullptr) const;

    // Prints to an A4 PDF at `path`, written to a temporary file and renamed into place.
    bool writePdf(const QString& path, int* pages = nullptr, QString* error = nullptr) const;

private:
    bool addForm(const EntryItem& entry, PrintDocument* doc, QString* error) const;
    bool addCoords(int applyId, PrintDocument* doc, QString* error) const;
    bool addMaterials(PrintDocument* doc, QString* error) const;

    QSqlDatabase m_db;
    QString m_mineId;
    QString m_busiNo;
    QString m_projectName;
    QString m_attornType;
    QList<EntryItem> m_entries;
};

// Sets A4 portrait with 20 mm side margins on a PDF writer or printer.
void setupPrintPage(QPagedPaintDevice* device);

} // namespace kq
