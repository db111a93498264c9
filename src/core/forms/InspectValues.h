#pragma once

#include "core/forms/LicenceValues.h"

#include <QHash>
#include <QList>
#include <QString>

namespace kq {

// One text box of the annual inspection's first page: its widget name, caption, unit, the
// column it is stored in, its length limit and whether only digits and "." may be typed.
struct InspectTextField
{
    const char* objectName;
    const char* caption;
    const char* unit; // empty for none
    const char* column;
    int maxLength;
    bool digits;
};

// The text boxes of page "年检信息一" in their order on the page (left box, then right box of
// each row). The mineral kind, economy type and three dates are not among them.
const QList<InspectTextField>& InspectTextFields();
// The memos of page "年检信息二": widget name and column.
struct InspectMemoField
{
    const char* objectName;
    const char* column;
};
const QList<InspectMemoField>& InspectMemoFields();

// One annual inspection as the form holds it. `texts` maps each text and memo column to the
// text typed (not yet trimmed); dates are "yyyy-MM-dd" or empty.
struct InspectValues
{
    QHash<QString, QString> texts;
    CodedValue economyType; // dictionary kind 1
    PickedValue surveyMineKind; // mineral kind of mine_code_table
    QString effectDateStart;
    QString effectDateStop;
    QString fillInFormDate;

    QString text(const char* column) const { return texts.value(QLatin1String(column)); }
    bool operator==(const InspectValues&) const = default;
};

// One mining-area size row (Mine_Prospect_Diggings_Size).
struct DiggingsSizeRow
{
    int id = 0;
    int inspectId = 0;
    QString mineKind; // mineral-kind code
    QString controlSize;
    QString forecastSize;

    bool operator==(const DiggingsSizeRow&) const = default;
};

} // namespace kq
