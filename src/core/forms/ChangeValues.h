#pragma once

#include <QString>
#include <QStringList>

namespace kq {

// The page "申请信息" of a change, continuation or retention application as plain values.
struct ChangeValues
{
    QString firstTimeSetup; // "yyyy-MM-dd" or empty
    QString projectRecordNo; // as typed
    bool proposerChange = false; // 探矿权人变更
    bool mineKindChange = false; // 勘查矿种变更
    bool diggingsChange = false; // 矿区范围变更
    bool changeKindEnabled = true; // false for continuation and retention
    QString changeReason;
    QString requestReason;
    QString complateInfo;
    QStringList permitNumbers; // the application's old permit numbers, in list order
};

// What the change type ("1".."5", kept in the change record) decides.
struct ChangeTypeInfo
{
    QString title; // the page title
    QString projectKind; // written to project_kind of the base row
    bool changeKindEnabled = true; // the three change-content boxes
    bool severalPermits = false; // an application may list more than one old permit number
};

// A type outside "1".."5" keeps the design title "分宗变更" and the licence's project kind
// "10", and otherwise behaves like a general change.
ChangeTypeInfo changeTypeInfo(const QString& changeType);

// The three characters of change_kind: "1" for a box ticked while the boxes are enabled.
QString changeKindText(const ChangeValues& values);
// Ticks the boxes from the first three characters of a stored change_kind; other characters
// and further positions change nothing.
void applyChangeKind(const QString& changeKind, ChangeValues* values);

} // namespace kq
