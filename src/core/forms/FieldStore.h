#pragma once

#include "core/data/DataHelpers.h"
#include "core/data/StoreHelpers.h"
#include "core/forms/FieldTable.h"
#include "core/forms/LicenceStore.h"

#include <QSqlQuery>
#include <QStringList>

namespace kq {

// Reading and writing the columns a field table describes. A store picks the fields of one
// row (fieldsOfRow) and composes its own statement around them.

// A stored text as its field shows it (FieldRead).
QString storedFieldText(const QString& stored, FieldRead read);

// "col1=?, col2=?" with its bound values for an update of the fields' columns. An empty
// field follows its FieldEmpty rule; a coded drop-down writes its code (codedColumnValue), and
// under Keep only a chosen item is written.
template <class V> struct FieldAssignments
{
    QStringList sets;
    QVariantList binds;

    FieldAssignments(const QList<const FieldOf<V>*>& fields, const V& values)
    {
        for (const FieldOf<V>* f : fields) {
            QVariant value;
            if (f->coded) {
                const CodedValue& coded = values.*f->coded;
                if (f->empty == FieldEmpty::Keep) {
                    if (coded.index < 0 || coded.code.isEmpty())
                        continue;
                    value = coded.code;
                } else if (!codedColumnValue(coded, &value)) {
                    continue;
                }
            } else {
                const QString& text = values.*f->text;
                if (text.isEmpty() && f->empty == FieldEmpty::Keep)
                    continue;
                value = f->empty == FieldEmpty::Null ? textOrNull(text) : QVariant(text);
            }
            set(f->column, value);
        }
    }
    void set(const char* column, const QVariant& value)
    {
        sets << QLatin1String(column) + QLatin1String("=?");
        binds << value;
    }
    QString text() const { return sets.join(u','); }
};

// Fills the fields from the query's current row (a `select *` or one naming their columns).
// A coded drop-down gets the stored code and its dictionary name.
template <class V>
bool readFields(
    const QSqlQuery& q, const QList<const FieldOf<V>*>& fields, V* values, QSqlDatabase db, QString* error)
{
    for (const FieldOf<V>* f : fields) {
        const QString stored = columnText(q, QLatin1String(f->column));
        if (!f->coded) {
            values->*f->text = storedFieldText(stored, f->read);
            continue;
        }
        CodedValue& coded = values->*f->coded;
        coded = CodedValue();
        const QString code = stored.trimmed();
        if (code.isEmpty())
            continue;
        coded.code = code;
        if (!GetWordName(code, QString::number(f->words), &coded.text, db, error))
            return false;
    }
    return true;
}

// The columns of the fields, in order.
template <class V> QStringList fieldColumns(const QList<const FieldOf<V>*>& fields)
{
    QStringList columns;
    for (const FieldOf<V>* f : fields)
        columns << QLatin1String(f->column);
    return columns;
}

// What saving an empty first set-up date does on a form, as its table's base-row field says.
template <class V> EmptyDate emptyFirstSetup(const QList<FieldOf<V>>& table)
{
    for (const FieldOf<V>* f : fieldsOfRow(table, "")) {
        if (qstrcmp(f->column, "first_time_setup") == 0)
            return f->empty == FieldEmpty::Keep ? EmptyDate::Keep : EmptyDate::Clear;
    }
    return EmptyDate::Keep;
}

} // namespace kq
