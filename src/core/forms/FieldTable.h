#pragma once

#include "core/forms/LicenceFields.h"
#include "core/forms/LicenceValues.h"

#include <QList>
#include <QString>

namespace kq {

// How a stored column comes back into its field.
enum class FieldRead {
    AsStored, // memos and texts kept as stored
    Trimmed, // spaces around the stored text dropped
    Day, // "yyyy-MM-dd" of a stored date (or date and time), empty when it is none
};

// What saving an empty field does to its column.
enum class FieldEmpty {
    Null, // the column is cleared (NULL)
    Blank, // the empty text is written
    Keep, // the column keeps what it holds
};

// One field of a form's page, without widgets: the panel builds its box from it (kind, length,
// allowed keys, caption), the store reads and writes its column through it and printing walks
// it in this order. `text` holds line, memo and date fields, `coded` the coded drop-downs.
template <class V> struct FieldOf
{
    const char* objectName; // the widget's name
    const char* caption; // as on screen (printed without its spaces and the "*" of required fields)
    const char* group; // the printed group
    const char* table; // the row that holds the column; "" for the base row's archive columns
    const char* column;
    FieldKind kind;
    int maxLength; // 0: no limit of its own
    FieldKeys keys;
    FieldRead read;
    FieldEmpty empty;
    const char* unit; // printed after the value ("万元", "平方公里"), or ""
    QString V::*text = nullptr;
    CodedValue V::*coded = nullptr;
    int words = 0; // dictionary kind of a coded drop-down's items
    // Printed with the field before it as one period ("2020-01-01 至 2023-01-01").
    bool endsPeriod = false;
    bool wide = false; // printed across the page (memos always are)
    // The check's line when the field is empty, nullptr when it may be.
    const char* requiredFault = nullptr;
};

template <class V> const FieldOf<V>* findField(const QList<FieldOf<V>>& table, const char* objectName)
{
    for (const FieldOf<V>& f : table) {
        if (qstrcmp(f.objectName, objectName) == 0)
            return &f;
    }
    return nullptr;
}

// The fields of `table` stored in the row `rowTable`, in table order.
template <class V> QList<const FieldOf<V>*> fieldsOfRow(const QList<FieldOf<V>>& table, const char* rowTable)
{
    QList<const FieldOf<V>*> out;
    for (const FieldOf<V>& f : table) {
        if (qstrcmp(f.table, rowTable) == 0)
            out.append(&f);
    }
    return out;
}

// The characters a box of `keys` accepts; empty for any key.
QString allowedKeys(FieldKeys keys);

// The required fields' fault lines, in table order, for the fields left empty.
template <class V> QStringList requiredFaults(const QList<FieldOf<V>>& table, const V& values)
{
    QStringList faults;
    for (const FieldOf<V>& f : table) {
        if (!f.requiredFault)
            continue;
        const bool empty = f.text ? (values.*f.text).isEmpty() : (values.*f.coded).text.isEmpty();
        if (empty)
            faults << QString::fromUtf8(f.requiredFault);
    }
    return faults;
}

} // namespace kq
