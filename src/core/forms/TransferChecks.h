#pragma once

#include "core/forms/TransferValues.h"

#include <QStringList>

namespace kq {

// The transfer's own input checks, run after the licence checks. One line per fault in the
// order the form lists them; empty when the transfer data may be saved. A text of spaces is
// not empty. An old permit number must have 18 or 13 characters.
QStringList TransferFaults(const TransferValues& values);

// The text of the one box: each fault followed by "\r\n".
QString TransferFaultText(const QStringList& faults);

// The title of page "转让信息": "转让部分" for part "1", "保留部分" for part "2"; blank for a
// whole transfer (type "1") whatever the part.
QString TransferPageTitle(const QString& attornType, const QString& attornPart);

} // namespace kq
