#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace kq {

// Marks the input fields that a failed check names: a red frame and the fault as tooltip, so
// the user sees every faulty field at once, not only the first line of the message.

// The caption of an input field: the label left of it in its grid layout (or its form
// layout's label), without blanks, colons and asterisks; empty when there is none.
QString fieldCaption(const QWidget* field);

// Date editors under `root` whose text is not a date, and one fault line for each
// ("填表时间不是有效的日期：2024-02-30").
QStringList invalidDateFaults(QWidget* root, QList<QWidget*>* fields);

// The input field under `root` that a fault line names: the field whose caption occurs in
// the line (the longest such caption); nullptr when no caption occurs.
QWidget* fieldForFault(QWidget* root, const QString& fault);

// Marks `field` as faulty with `fault` as its tooltip (several faults are joined), and
// clears every mark under `root`.
void markFaulty(QWidget* field, const QString& fault);
void clearFaultMarks(QWidget* root);
bool isMarkedFaulty(const QWidget* field);

// Marks the field of every fault line that names one (marks already there stay) and, unless
// a field under `root` was marked before, shows and focuses the first of them. The fields are
// looked for under `scopes` in turn (under `root` when empty): a check names the fields of its
// own pages, where another page may have fields of the same captions. Returns the fields marked.
QList<QWidget*> markFaults(QWidget* root, const QStringList& faults, const QList<QWidget*>& scopes = {});

// Brings the field's tab pages to the front and gives it the focus.
void showFaultyField(QWidget* field);

} // namespace kq
