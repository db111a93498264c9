#pragma once

#include "core/data/Database.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace kq {

// What the county and city bureaus recorded for an application the office has handled,
// found by the application number (Apply_No) of its base row: the mining rights around the
// applied area (mine_setting_instance) and the bureau's opinions (Mine_Setting_Idea).

enum class Bureau {
    County = 1,
    City = 2,
};

struct SettingInstanceRow
{
    QString mineName;
    QString permitNo;
    QString validFrom;
    QString validTo;
    QString oblegee;
    QString economyCode;
    QString economyName; // name of economyCode in dictionary kind 1, empty when it has none
    QString awardOrgan;
    QString remark;
};

struct SettingIdeaRow
{
    QString idea;
    QString person;
    QString date;
    QString organ;
};

// The bureau's rows for `applyNo` in table order; an empty number yields no rows.
bool ReadSettingInstances(const QString& applyNo, Bureau bureau, QList<SettingInstanceRow>* rows,
    QSqlDatabase db = mainDb(), QString* error = nullptr);
bool ReadSettingIdeas(const QString& applyNo, Bureau bureau, QList<SettingIdeaRow>* rows,
    QSqlDatabase db = mainDb(), QString* error = nullptr);

} // namespace kq
