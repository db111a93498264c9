#pragma once

#include "core/data/DataHelpers.h"
#include "core/data/Database.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace kq {

// One node of a picker tree with its children, in display order.
struct PickerNode
{
    TTreeNodeData data;
    QList<PickerNode> children;
};

// The division tree: one root (the province 520000; a root with empty code and name when the
// table lacks it), the prefecture-level divisions (codes 52xx00) under it in code order, and
// under each prefecture every other code sharing its first four characters, in code order.
bool BuildCantonTree(QList<PickerNode>* roots, QSqlDatabase db = mainDb(), QString* error = nullptr);

// The mineral tree: one root per mineral class in code order, its minerals under it in
// mineral-code order (Extra = design size). A class without minerals is a childless root.
bool BuildMineKindTree(QList<PickerNode>* roots, QSqlDatabase db = mainDb(), QString* error = nullptr);

// One row of the survey unit register. A unit without a name has a null `unitName`.
struct SurveyUnitRow
{
    QVariant certificateNo;
    QVariant unitName;
    QVariant address;
    QVariant approveOperation;
    QVariant legalRepresentative;
};

// Every unit that has a name, sorted by name in the Chinese collation.
bool ListSurveyUnits(QList<SurveyUnitRow>* rows, QSqlDatabase db = mainDb(), QString* error = nullptr);

// Units whose name contains `unitText` and/or whose certificate number contains `certText`
// (an empty text is no condition; at least one must be given). The texts are bound values
// inside the LIKE pattern, so a quote searches for a quote; "%" and "_" keep their wildcard
// meaning. Rows come in table order and include units without a name.
bool SearchSurveyUnits(const QString& unitText, const QString& certText, QList<SurveyUnitRow>* rows,
    QSqlDatabase db = mainDb(), QString* error = nullptr);

} // namespace kq
