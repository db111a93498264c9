#pragma once

#include "core/data/Database.h"

#include <QList>
#include <QString>

namespace kq {

// Entry ids and kinds as the main window keeps them beside the entry captions.
inline const QString NewEntryId = QStringLiteral("-1");
inline const QString MaterialsEntryId = QStringLiteral("-2");
inline const QString FormEntryKind = QStringLiteral("0");
inline const QString MaterialsEntryKind = QStringLiteral("1");
inline const QString MaterialsEntryCaption = QStringLiteral("扫描材料");
inline const QString PlaceholderEntryName = QStringLiteral("矿山名称");

// One item of a project's entry list.
struct EntryItem
{
    QString caption;
    QString id; // APPLY_ID (050204: the inspection row's id), "-1" unsaved, "-2" materials
    QString kind; // "0" application form, "1" scanned materials
};

// The caption of a placeholder entry (no rows yet): "矿山名称" with the part prefix of a
// partial transfer.
QString placeholderEntryCaption(const QString& busiNo, const QString& attornType, const QString& attornPart);

// The entries of a project: one per application (050204: per inspection row) in table
// order, or one placeholder "-1" entry when there is none, then the materials entry.
// For 050209 every application updates `attornType` / `attornPart` from its transfer row
// (both empty without one); a placeholder uses the values they hold.
bool ListEntries(const QString& busiNo, const QString& mineId, QString* attornType, QString* attornPart,
    QList<EntryItem>* entries, QSqlDatabase db = mainDb(), QString* error = nullptr);

} // namespace kq
