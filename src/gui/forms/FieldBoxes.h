#pragma once

#include "core/forms/FieldTable.h"
#include "gui/forms/CodedCombo.h"
#include "gui/forms/DateEditBox.h"

#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>

class QLabel;

namespace kq {

// The field factory of the form panels: captions, line edits (with length and allowed keys),
// memos (with their length cap), coded drop-downs and date editors, built the same way on every
// page, and the boxes of a field table with their values moved in and out.
class FieldBoxes
{
public:
    explicit FieldBoxes(QWidget* owner);

    QLineEdit* line(const char* name, int maxLength, FieldKeys keys = FieldKeys::Any);
    QPlainTextEdit* memo(const char* name, int maxLength, int height = 54);
    QComboBox* combo(const char* name, bool editable = true);
    DateEditBox* date(const char* name);
    QDateEdit* day(const char* name);
    // A caption aligned right; an invalid colour keeps the palette's.
    QLabel* caption(const QString& text, const QColor& colour = QColor());

    // Builds the box of every field of `table` by its kind and keeps it under its name.
    template <class V> void build(const QList<FieldOf<V>>& table)
    {
        for (const FieldOf<V>& f : table)
            add(f.objectName, f.kind, f.maxLength, f.keys);
    }
    template <class V>
    QLabel* caption(const QList<FieldOf<V>>& table, const char* name, const QColor& colour = {})
    {
        const FieldOf<V>* f = findField(table, name);
        Q_ASSERT(f);
        return caption(QString::fromUtf8(f->caption), colour);
    }

    template <class T = QWidget> T* box(const char* name) const
    {
        return qobject_cast<T*>(m_boxes.value(QLatin1String(name)));
    }

    // The item codes of a coded drop-down, in item order (kept by the panel).
    void setCodes(const char* comboName, const QStringList* codes)
    {
        m_codes.insert(QLatin1String(comboName), codes);
    }

    // Widgets → values and back, for every field of `table`. An empty date leaves a date
    // picker (Day) as it is.
    template <class V> void read(const QList<FieldOf<V>>& table, V* values) const
    {
        for (const FieldOf<V>& f : table) {
            if (f.coded)
                values->*f.coded = codedValue(box<QComboBox>(f.objectName), codesOf(f.objectName));
            else
                values->*f.text = text(f.objectName);
        }
    }
    template <class V> void show(const QList<FieldOf<V>>& table, const V& values)
    {
        for (const FieldOf<V>& f : table) {
            if (f.coded)
                setCoded(box<QComboBox>(f.objectName), values.*f.coded);
            else
                setText(f.objectName, values.*f.text);
        }
    }

    // The text of a line, memo or date box ("yyyy-MM-dd" for dates), and setting it.
    QString text(const char* name) const;
    void setText(const char* name, const QString& text);

private:
    QWidget* add(const char* name, FieldKind kind, int maxLength, FieldKeys keys);
    QStringList codesOf(const char* name) const;

    QWidget* m_owner;
    QHash<QString, QWidget*> m_boxes;
    QHash<QString, const QStringList*> m_codes;
};

} // namespace kq
