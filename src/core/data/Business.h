#pragma once

#include <QList>
#include <QString>

namespace kq {

namespace Busi {
inline const QString Licence = QStringLiteral("050201");
inline const QString Continuation = QStringLiteral("050216");
inline const QString Change = QStringLiteral("050214");
inline const QString Retention = QStringLiteral("050215");
inline const QString Transfer = QStringLiteral("050209");
inline const QString Cancellation = QStringLiteral("050205");
inline const QString Inspection = QStringLiteral("050204");
} // namespace Busi

// One business kind: its code, the caption of its button in the selection dialog, the caption
// suffix of the main window and the form class hosted for its application entries.
struct BusinessInfo
{
    QString code;
    QString buttonCaption;
    QString captionSuffix;
    QString formClass;
};

const QList<BusinessInfo>& businesses();
const BusinessInfo* findBusiness(const QString& code);

// Businesses whose forms keep a change record (change, continuation, retention).
bool isChangeFamily(const QString& code);

} // namespace kq
