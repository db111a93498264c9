#pragma once

#include "core/geometry/SheetCells.h"

#include <QByteArray>
#include <QHash>

namespace kq {

// Builds the "Workbook" stream of an Excel 97-2003 (BIFF8) workbook with one worksheet:
// globals (code page UTF-16, fonts, the built-in cell formats, one sheet, the shared string
// table) and the sheet's cells (NUMBER and LABELSST records). At most 65536 rows and 256
// columns. The stream still has to be put into an OLE2 compound file (see WriteXlsCells).
class BiffWriter
{
public:
    bool build(
        const QString& sheetName, const QList<QList<SheetCell>>& rows, QByteArray* stream, QString* error);

private:
    // Appends one record, splitting data longer than 8224 bytes into CONTINUE records.
    static void record(QByteArray& out, quint16 type, const QByteArray& data);
    QByteArray globals(const QString& sheetName, quint32 sheetOffset) const;
    QByteArray sharedStrings(qsizetype globalsStart, QByteArray* extSst) const;
    QByteArray worksheet(const QList<QList<SheetCell>>& rows) const;

    QStringList m_strings; // unique texts in order of first use
    QHash<QString, quint32> m_stringIndex;
    quint32 m_stringUses = 0;
};

} // namespace kq
