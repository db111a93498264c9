#pragma once

#include "core/forms/LicenceValues.h"

#include <QList>

namespace kq {

// A field table describes a form's text fields without widgets: the panel builds its boxes
// from it, the store reads and writes the columns through it, and printing walks it.

// Text: a line edit; Memo: several lines with a length cap; Combo: a coded drop-down; Date: a
// date that may be empty; Day: a date that always holds one (a date picker).
enum class FieldKind { Text, Memo, Combo, Date, Day };
// Keys a box accepts; Any when every key may be typed. PermitNumber: licence and archive
// numbers (digits, "." and "T").
enum class FieldKeys { Any, DigitsAndPoint, Telephone, PermitNumber };
// Which row of the application holds the column.
enum class FieldRow { Base, Proposer };

struct FormField
{
    const char* objectName; // the widget's name
    const char* caption; // as on screen
    const char* group; // group box on screen
    FieldRow row;
    const char* column;
    FieldKind kind;
    int maxLength;
    FieldKeys keys;
    bool trimmedOnRead; // texts come back trimmed; memos as stored
    const char* unit; // shown after the box or in its caption ("万元", "平方公里"), or ""
    QString LicenceValues::*value;
};

// The text and memo fields of page "基本信息" of the licence application (and of the forms
// derived from it), in their order on the page. The coded drop-downs, the picked division,
// mineral kind and survey unit and the date are described by LicenceValues' own members.
const QList<FormField>& LicenceTextFields();
const FormField* findLicenceField(const char* objectName);

} // namespace kq
