#pragma once

#include "core/data/Database.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>

namespace kq {

// The common data operations every window and form uses. Values always travel as bound
// parameters; table and column names come only from the program's own constants and are
// checked to be plain identifiers. The core never shows a message: failures return false (or
// 0 for a key) with the database's error text in `error`; the GUI adds the system's boxes.

// Whether `name` is a plain SQL identifier (letters, digits, underscore).
bool isIdentifier(const QString& name);

// The column's maximum plus one, 1 for an empty table (or one holding only nulls); 0 on
// error. Call it inside the WriteTransaction that inserts the row, so no other connection can
// take the same key in between.
int GetNewId(
    const QString& tableName, const QString& fieldName, QSqlDatabase db = mainDb(), QString* error = nullptr);

// Mode 1: run a select and move to its first row (a query without rows is still a success).
// Mode 2: execute a statement. Any other mode only prepares it. `binds` are positional values.
// The program itself calls the named forms `selectFirst` and `execute` (StoreHelpers.h).
bool RunQuery(int mode, QSqlQuery& query, const QString& sqlText, const QVariantList& binds = {},
    QString* error = nullptr);

struct WordEntry
{
    QString code;
    QString name;
};

// The entries of a dictionary kind in table order, code 0 (the placeholder) left out.
bool ReadWordList(int kind, QList<WordEntry>* entries, QSqlDatabase db = mainDb(), QString* error = nullptr);

// Name lookups; a code that does not exist (or holds a quote) gives an empty name. They
// return false only on a database error.
bool GetWordName(const QString& code, const QString& kind, QString* name, QSqlDatabase db = mainDb(),
    QString* error = nullptr);
bool GetCantonName(const QString& code, QString* name, QSqlDatabase db = mainDb(), QString* error = nullptr);
bool GetMineCodeInfo(const QString& mineCode, QString* mineName, QString* designSize,
    QSqlDatabase db = mainDb(), QString* error = nullptr);
bool GetSurveyUnitName(
    const QString& certificateNo, QString* unitName, QSqlDatabase db = mainDb(), QString* error = nullptr);

// The record attached to every node of the division and mineral pickers.
struct TTreeNodeData
{
    QString Code;
    QString Name;
    QString Extra; // a mineral's design size, empty otherwise
    QString ParentCode; // "100000" for a node without parent
};

inline const QString NoParentCode = QStringLiteral("100000");

// Progress of a row copy: the position starts at 0 and grows per row by 100 / rows (100 for
// at most one row), each step rounded to the nearest integer with halves to even. It is
// never set to 100 explicitly: 3 rows give 33, 66, 99.
class CopyProgress
{
public:
    explicit CopyProgress(qint64 rowCount);
    int position() const { return m_position; }
    int advance();

private:
    int m_step;
    int m_position = 0;
};

// Appends the rows of `selectSql` (run on `source` with `binds`) to `destTable` of `dest`,
// matching columns by name without regard to case and leaving null source values unset.
// All rows go in one transaction on `dest`: on failure nothing of this copy stays.
// `progress`, when given, receives the position after each row (see CopyProgress).
bool CopyDataSet(QSqlDatabase source, const QString& selectSql, const QVariantList& binds, QSqlDatabase dest,
    const QString& destTable, const std::function<void(int)>& progress = {}, QString* error = nullptr);

// Points the named connection at another database file. False (and the connection closed)
// when the file is missing or not a database.
bool ConnectToFile(const QString& connectionName, const QString& fileName, QString* error = nullptr);

// The business named by the first reportflag row, or empty for a working database.
bool ReadReportFlag(QString* busiNo, QSqlDatabase db = mainDb(), QString* error = nullptr);

} // namespace kq
