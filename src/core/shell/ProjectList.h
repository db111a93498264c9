#pragma once

#include "core/data/Database.h"

#include <QList>
#include <QString>

namespace kq {

// One project as the project list shows it.
struct ProjectItem
{
    QString mineId;
    QString name; // Proj_Name as stored
    QString caption; // name with its business prefix
    QString attornType; // 050209: Attorntype of the first application's transfer row
    QString changeType; // 050214: Apply_type of the project's change record
};

// The prefix a project's caption gets in the project list (and in a package's file name):
// 050209 "（整体转让）" for type "1", else "（部分转让）"; 050214 "（一般变更）" for "1",
// "（分宗变更）" for "2", else "（合并变更）"; nothing for other businesses.
QString projectCaptionPrefix(const QString& busiNo, const QString& attornType, const QString& changeType);

// The prefix of an application entry in the entry list: for a transfer that is not whole,
// "（转让部分）" for part "1" and "（保留部分）" for part "2".
QString entryCaptionPrefix(const QString& busiNo, const QString& attornType, const QString& attornPart);

// Projects of a business in table order. With a non-empty `remark` only projects whose
// Remark equals it are listed (the change sub-kind filter).
bool ListProjects(const QString& busiNo, const QString& remark, QList<ProjectItem>* items,
    QSqlDatabase db = mainDb(), QString* error = nullptr);

// One project by its Mine_ID (ok with `found` false when there is none).
bool FindProject(const QString& mineId, ProjectItem* item, bool* found, QSqlDatabase db = mainDb(),
    QString* error = nullptr);

// The sub-kind a project was created under (its Remark; for 050214 "1", "2" or "3"), empty
// when it has none.
bool ProjectRemark(
    const QString& mineId, QString* remark, QSqlDatabase db = mainDb(), QString* error = nullptr);

// The caption of a change sub-kind: "1" 一般变更, "2" 转让变更, "3" 换证; other codes as they are.
QString changeSubKindCaption(const QString& remark);

} // namespace kq
