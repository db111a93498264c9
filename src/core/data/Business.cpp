/*
 * Holds the fixed table of business kinds, built on the first call to businesses() and returned by
 * reference, so pointers handed out by findBusiness stay valid for the program's life.
 * findBusiness scans that table in order by code. isChangeFamily compares codes against the Busi
 * constants directly and does not consult the table.
 */
#include "core/data/Business.h"

namespace kq {

const QList<BusinessInfo>& businesses()
{
    // Continuation, change and retention share the form class TMine_ProspectChangeApply_F; every
    // other kind has its own.
    static const QList<BusinessInfo> list = {
        { Busi::Licence, QStringLiteral("矿产资源勘查许可申请"), QStringLiteral("----矿产资源勘查许可申请"),
            QStringLiteral("TMine_ProspectApply_F") },
        { Busi::Continuation, QStringLiteral("探矿权延续申请"), QStringLiteral("----探矿权延续申请"),
            QStringLiteral("TMine_ProspectChangeApply_F") },
        { Busi::Change, QStringLiteral("探矿权变更申请"), QStringLiteral("----探矿权变更申请"),
            QStringLiteral("TMine_ProspectChangeApply_F") },
        { Busi::Retention, QStringLiteral("探矿权保留申请"), QStringLiteral("----探矿权保留申请"),
            QStringLiteral("TMine_ProspectChangeApply_F") },
        { Busi::Transfer, QStringLiteral("探矿权转让申请"), QStringLiteral("----探矿权转让申请"),
            QStringLiteral("TMine_ProspectAttornApply_F") },
        { Busi::Cancellation, QStringLiteral("探矿权注销申请"), QStringLiteral("----探矿权注销申请"),
            QStringLiteral("TMine_ProspectLogoutApply_F") },
        { Busi::Inspection, QStringLiteral("勘查许可证年检"), QStringLiteral("----探矿权年检申请"),
            QStringLiteral("TMine_ProspectYearInspectApp_F") },
    };
    return list;
}

const BusinessInfo* findBusiness(const QString& code)
{
    for (const BusinessInfo& b : businesses()) {
        if (b.code == code)
            return &b;
    }
    // An unknown or empty code gives nullptr, which callers must check before using the entry.
    return nullptr;
}

bool isChangeFamily(const QString& code)
{
    return code == Busi::Continuation || code == Busi::Change || code == Busi::Retention;
}

} // namespace kq
