/*
 * Checks a project's saved application before export, adding one readable line to faults for each
 * missing value. A false return means a query failed; a project with faults still returns true.
 * CheckBeforeExport clears the list and runs CheckBaseApply for every business type. Only if that
 * finds nothing does it run the check for the project's business: transfer, the change family, or
 * cancellation. Each check reaches its rows through the apply ids of the project's base
 * application and tests required columns with isMissing. Rows are read in rowid order, so faults
 * come in storage order, one line per row for each missing column.
 */
#include "core/exchange/CompletenessCheck.h"

#include "core/data/Business.h"
#include "core/data/DataHelpers.h"
#include "core/data/StoreHelpers.h"
#include "core/geometry/BoundaryStore.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace kq {

namespace {

// Pairs a column name with the fault line reported when that column is empty. Both are literals,
// so the pointers stay valid.
struct RequiredColumn
{
    const char* column;
    const char* line;
};

bool isMissing(const QSqlQuery& q, const char* column)
{
    // NULL and '' both read as empty text. A column absent from the query gives an invalid
    // variant, which reads as empty and so also counts as missing.
    return q.value(QLatin1String(column)).toString().isEmpty();
}

// Appends, for every row of the query, the line of each missing column.
bool collectMissing(QSqlDatabase db, const QString& sql, const QString& mineId,
    std::initializer_list<RequiredColumn> columns, QStringList* faults, QString* error)
{
    QSqlQuery q(db);
    // Rows are read once, in order, so the driver need not keep earlier rows.
    q.setForwardOnly(true);
    if (!selectFirst(q, sql, { mineId }, error))
        return false;
    // If the select found no rows, isValid is false and nothing is added; absent rows are not a
    // fault here.
    for (bool row = q.isValid(); row; row = q.next()) {
        for (const RequiredColumn& c : columns) {
            if (isMissing(q, c.column))
                *faults << QString::fromUtf8(c.line);
        }
    }
    return true;
}

bool countRows(QSqlDatabase db, const QString& sql, const QString& mineId, qint64* count, QString* error)
{
    QSqlQuery q(db);
    // Wrapping the select in count(*) lets any row query be counted. Its single ? stays inside the
    // subquery and still binds mineId.
    if (!selectFirst(q, QStringLiteral("select count(*) from (%1)").arg(sql), { mineId }, error))
        return false;
    *count = q.isValid() ? q.value(0).toLongLong() : 0;
    return true;
}

// Holds the one placeholder. Every query built from it, even one nested twice as in CheckTransfer,
// binds only mineId.
const QString BaseApplyIds = QStringLiteral("select apply_id from mine_prospect_base_apply where mine_id=?");

} // namespace

bool CheckBaseApply(
    const QString& mineId, const QString& busiNo, QStringList* faults, QSqlDatabase db, QString* error)
{
    // Funding is not checked for Retention or Cancellation, and the archive number and first setup
    // time are not checked for Licence.
    const bool fundingChecked = busiNo != Busi::Retention && busiNo != Busi::Cancellation;
    const bool archiveChecked = busiNo != Busi::Licence;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!selectFirst(q,
                QStringLiteral("select * from mine_prospect_base_apply where Mine_ID=? order by rowid"),
                { mineId }, error))
            return false;
        static const RequiredColumn before[] = {
            { "Projet_Name", "项目名称不能为空" },
            { "certificate_no", "勘查单位不能为空" },
            { "canton_location", "所在行政区不能为空" },
            { "Geography_location", "地理位置不能为空" },
            { "Survey_mine_kind", "勘查矿种不能为空" },
            { "Survey_phase", "勘查阶段不能为空" },
            { "total_area", "总面积不能为空" },
            { "Work_task_purpose", "工作任务目的不能为空" },
            { "Missionary_fitout", "工作人员配备不能为空" },
            { "Workload", "实物工作量不能为空" },
            { "Economy_kind", "经济类型不能为空" },
            { "mine_obtain_method", "矿权取得方式不能为空" },
            { "project_property", "项目性质不能为空" },
        };
        static const char* const funding[] = { "National_invest", "local_invest", "enterprise_invest",
            "foreign_company_invest", "personal_invest", "other_invest" };
        // Each base row is checked on its own, so two rows that both lack a project name add that
        // line twice.
        for (bool row = q.isValid(); row; row = q.next()) {
            for (const RequiredColumn& c : before) {
                if (isMissing(q, c.column))
                    *faults << QString::fromUtf8(c.line);
            }
            if (fundingChecked) {
                bool anyFunding = false;
                // One filled funding column is enough; e.g. a row with only personal_invest filled
                // passes this test.
                for (const char* c : funding)
                    anyFunding = anyFunding || !isMissing(q, c);
                if (!anyFunding)
                    *faults << QStringLiteral("资金来源不能为空");
            }
            // These two columns are checked for every business.
            if (isMissing(q, "Fund_manage_mode"))
                *faults << QStringLiteral("价款处置方式不能为空");
            if (isMissing(q, "write_table_date"))
                *faults << QStringLiteral("填表时间不能为空");
            if (archiveChecked) {
                if (isMissing(q, "project_record_no"))
                    *faults << QStringLiteral("项目档案号不能为空");
                if (isMissing(q, "first_time_setup"))
                    *faults << QStringLiteral("首次设立时间不能为空");
            }
        }
    }

    // Applicant rows belong to the project through the base application's apply ids.
    if (!collectMissing(db,
            QStringLiteral("select * from Mine_prospect_proposer_apply where apply_id in (%1) "
                           "order by rowid")
                .arg(BaseApplyIds),
            mineId,
            { { "Legal_Representative", "法人代表不能为空" }, { "Proposer", "申请人不能为空" },
                { "Address", "地址不能为空" }, { "Telephone", "电话不能为空" },
                { "Postalcode", "邮编不能为空" }, { "Link_man", "联系人不能为空" },
                { "bank_of_deposit", "开户银行不能为空" }, { "Bank_account", "开户银行帐号不能为空" } },
            faults, error))
        return false;

    qint64 corners = 0;
    if (!countRows(db,
            QStringLiteral("select ID from MINE_PROSPECT_COORD_APPLY80 where apply_id in (%1)")
                .arg(BaseApplyIds),
            mineId, &corners, error))
        return false;
    // Fewer than three corners cannot form an area. Returning early skips the boundary geometry
    // check, which needs an area to test.
    if (corners < 3) {
        *faults << QStringLiteral("拐点坐标下于3不能构成面");
        return true;
    }
    // A boundary that is not closed, crosses itself or overlaps would be refused anyway.
    return ProjectBoundaryFaults(mineId, faults, db, error);
}

bool CheckTransfer(const QString& mineId, QStringList* faults, QSqlDatabase db, QString* error)
{
    // The transfer ids nest BaseApplyIds, so the queries built on them still bind one value.
    const QString transferIds
        = QStringLiteral("select ID from mine_prospect_transfer_apply where apply_id in (%1)")
              .arg(BaseApplyIds);
    if (!collectMissing(db,
            QStringLiteral("select * from mine_prospect_transfer_apply where apply_id in (%1) "
                           "order by rowid")
                .arg(BaseApplyIds),
            mineId, { { "Attorntype", "申请类型不能为空" } }, faults, error))
        return false;

    const QString history
        = QStringLiteral("select * from mine_prospect_transfer_apphis where His_ID in "
                         "(select His_ID from mine_prospect_transfer_appRel where TRANSFER_ID in "
                         "(%1)) order by rowid")
              .arg(transferIds);
    qint64 historyRows = 0;
    // Counting first lets an absent history report one fault; collectMissing over zero rows would
    // add nothing.
    if (!countRows(db, history, mineId, &historyRows, error))
        return false;
    if (historyRows == 0)
        *faults << QStringLiteral("历史信息不能为空");
    // The same history query runs again so each of its rows is checked for the old licence number.
    if (!collectMissing(db, history, mineId, { { "Old_Apply_No", "原许可证号不能为空" } }, faults, error))
        return false;

    return collectMissing(db,
        QStringLiteral(
            "select * from Mine_prospect_trans_body_apply where TRANSFER_ID in (%1) order by rowid")
            .arg(transferIds),
        mineId, { { "Proposer", "申请人不能为空" }, { "Legal_Representative", "申请法定代表人不能为空" } },
        faults, error);
}

bool CheckChange(const QString& mineId, QStringList* faults, QSqlDatabase db, QString* error)
{
    qint64 relRows = 0;
    if (!countRows(db,
            QStringLiteral("select ID from MINE_prospect_changeapp_Rel where apply_id in (%1)")
                .arg(BaseApplyIds),
            mineId, &relRows, error))
        return false;
    // A change needs at least one relation row.
    if (relRows == 0)
        *faults << QStringLiteral("历史信息不能为空");
    // Change rows are selected by Mine_ID directly, not through the apply ids.
    return collectMissing(db,
        QStringLiteral("select * from mine_prospect_change_apply where Mine_ID=? order by rowid"), mineId,
        { { "Change_reason", "变更原因不能为空" }, { "Apply_type", "请选择变更类型" } }, faults, error);
}

bool CheckCancel(const QString& mineId, QStringList* faults, QSqlDatabase db, QString* error)
{
    return collectMissing(db,
        QStringLiteral("select * from mine_prospect_complete_apply where apply_id in (%1) "
                       "order by rowid")
            .arg(BaseApplyIds),
        mineId, { { "permit_No", "原许可证号不能为空" } }, faults, error);
}

bool ReadProjectBusiness(const QString& mineId, QString* busiNo, bool* found, QSqlDatabase db, QString* error)
{
    // The outputs are reset first, so a failed query leaves them empty and false.
    busiNo->clear();
    *found = false;
    QSqlQuery q(db);
    if (!selectFirst(q, QStringLiteral("select busino from Mine_Proj where Mine_ID=?"), { mineId }, error))
        return false;
    // With no project row, found stays false and the call still succeeds.
    if (q.isValid()) {
        *found = true;
        *busiNo = q.value(0).toString();
    }
    return true;
}

bool CheckBeforeExport(
    const QString& mineId, const QString& busiNo, QStringList* faults, QSqlDatabase db, QString* error)
{
    // Clearing first makes faults hold only this run's findings.
    faults->clear();
    if (!CheckBaseApply(mineId, busiNo, faults, db, error))
        return false;
    // Any base fault stops here, so business-specific checks run only on a complete base
    // application.
    if (!faults->isEmpty())
        return true;
    if (busiNo == Busi::Transfer)
        return CheckTransfer(mineId, faults, db, error);
    if (isChangeFamily(busiNo))
        return CheckChange(mineId, faults, db, error);
    if (busiNo == Busi::Cancellation)
        return CheckCancel(mineId, faults, db, error);
    // Any other business needs nothing beyond the base checks.
    return true;
}

} // namespace kq
