#pragma once

#include "core/forms/CancelFields.h"
#include "core/forms/ChangeFields.h"
#include "core/forms/InspectValues.h"
#include "core/forms/LicenceFields.h"
#include "core/forms/LicenceValues.h"
#include "core/forms/TransferFields.h"
#include "core/print/PrintDocument.h"

namespace kq {

// The printed rows of each form, in the order and groups of the form's pages. Codes appear
// as the names the readers give them (division, mineral, dictionary words); amounts carry
// their unit; an empty value stays empty.
//
// Each form walks its field table (LicenceTextFields, ChangeFields, TransferFields,
// CancelFields) and adds the fields the table leaves out beside those they follow on screen.
QList<PrintField> licenceFields(const LicenceValues& values);
QList<PrintField> changeFields(const ChangeValues& values);
QList<PrintField> transferFields(const TransferValues& values);
QList<PrintField> cancelFields(const CancelValues& values);
// Walks the inspection form's own field table, then adds its coded fields, dates and memos.
QList<PrintField> inspectFields(const InspectValues& values);

// A value with its unit ("12.5 万元"); an empty value stays empty.
QString withUnit(const QString& value, const QString& unit);

} // namespace kq
