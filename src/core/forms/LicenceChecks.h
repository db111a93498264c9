#pragma once

#include "core/forms/LicenceValues.h"
#include "core/geometry/CoordRow.h"

#include <QStringList>

namespace kq {

// The explanation that follows "坐标值格式输入不正确！".
inline const QString CoordFormatHelp
    = QStringLiteral("正确坐标格式：\r\n经纬度坐标系下:经度的整数位为3位，纬度的整数位为2位，\r\n"
                     "               且是度分秒单位制，用\".\"分隔度与分秒");

// The input checks of a licence application before it is saved. Returns one line per fault,
// in the order the form lists them; empty when the application may be saved. `coords` are
// the points of the reference system the coordinate page shows; `busiNo` decides whether the
// funding and investment rules apply (not for retention "050215" or cancellation "050205").
//
// A unit whose nature is "事业" has no economy type: for it an empty economy type passes, and
// a filled one is a fault of its own.
//
// Funding boxes and investment fares that are not numbers are faults (and then the totals are
// not compared). The coordinate fault, if any, is the last line and carries its explanation
// after a "\r\n".
QStringList LicenceFaults(const LicenceValues& values, const QList<SurveyFareRow>& fares,
    const QList<CoordRow>& coords, const QString& busiNo);

// The text of the one warning box: each fault followed by "\r\n", except the coordinate
// fault, which ends with its explanation.
QString LicenceFaultText(const QStringList& faults);

} // namespace kq
