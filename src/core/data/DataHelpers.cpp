/*
 * Implements the shared data helpers: identifier checks, key generation, dictionary and name
 * lookups, and a bulk row copy. Lookups go through selectFirst and the local lookup helper, so a
 * missing row yields an empty value and false means only that the query failed. CopyDataSet counts
 * the source rows through Qt SQL and then streams rows and inserts through the raw SQLite handles
 * inside one WriteTransaction on the destination, reporting CopyProgress after each row.
 */
#include "core/data/DataHelpers.h"

#include "core/data/SqliteApi.h"
#include "core/data/StoreHelpers.h"
#include "core/data/Transaction.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <cmath>
#include <map>
#include <sqlite3.h>

namespace kq {

namespace {

// Runs a one-row lookup and returns its first column as text (empty without a row).
bool lookup(QSqlDatabase db, const QString& sql, const QVariantList& binds, QString* value, QString* error)
{
    value->clear();
    QSqlQuery q(db);
    if (!selectFirst(q, sql, binds, error))
        return false;
    // selectFirst leaves the query on the first row when there is one; without a row the value
    // stays cleared and the call still succeeds.
    if (q.isValid())
        *value = q.value(0).toString();
    return true;
}

} // namespace

bool isIdentifier(const QString& name)
{
    // Anchored at both ends, so "a.b", "t;x" and "1abc" all fail; this check is what lets names be
    // spliced into SQL text with arg().
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

int GetNewId(const QString& tableName, const QString& fieldName, QSqlDatabase db, QString* error)
{
    // Both names go into the SQL text rather than into binds, so they must pass isIdentifier; 0 is
    // the error value.
    if (!isIdentifier(tableName) || !isIdentifier(fieldName)) {
        setError(error, QStringLiteral("无效的表名或字段名：%1.%2").arg(tableName, fieldName));
        return 0;
    }
    QSqlQuery q(db);
    if (!selectFirst(
            q, QStringLiteral("select max(%1) as maxid from %2").arg(fieldName, tableName), {}, error))
        return 0;
    // max() over an empty table, or over a column holding only nulls, returns one row with NULL,
    // whose text is empty, so the first key is 1. A maximum of 41 gives 42.
    const QString text = q.isValid() ? q.value(0).toString() : QString();
    if (text.isEmpty())
        return 1;
    bool ok = false;
    const qlonglong max = text.toLongLong(&ok);
    // A maximum that is not an integer, such as "12.5" or "A7", is reported with its text and
    // gives 0.
    if (!ok) {
        setError(error, QStringLiteral("%1.%2 的最大值不是整数：%3").arg(tableName, fieldName, text));
        return 0;
    }
    return int(max + 1);
}

bool RunQuery(int mode, QSqlQuery& query, const QString& sqlText, const QVariantList& binds, QString* error)
{
    if (mode == 1)
        return selectFirst(query, sqlText, binds, error);
    if (mode == 2)
        return execute(query, sqlText, binds, error);
    // Any mode other than 1 or 2 releases a previous result set and only prepares the statement,
    // leaving binding and execution to the caller.
    query.finish();
    if (!query.prepare(sqlText)) {
        setError(error, query.lastError().text());
        return false;
    }
    return true;
}

bool ReadWordList(int kind, QList<WordEntry>* entries, QSqlDatabase db, QString* error)
{
    entries->clear();
    QSqlQuery q(db);
    if (!selectFirst(q,
            QStringLiteral("select code, Name from mine_integrate_words where code<>0 and kind=?"), { kind },
            error))
        return false;
    // selectFirst has already moved to the first row, so the loop tests isValid before calling
    // next; starting with next would skip the first entry.
    for (bool row = q.isValid(); row; row = q.next())
        entries->append({ q.value(0).toString(), q.value(1).toString() });
    return true;
}

bool GetWordName(const QString& code, const QString& kind, QString* name, QSqlDatabase db, QString* error)
{
    return lookup(db, QStringLiteral("select NAME from mine_integrate_words where kind=? and Code=?"),
        { kind, code }, name, error);
}

bool GetCantonName(const QString& code, QString* name, QSqlDatabase db, QString* error)
{
    return lookup(
        db, QStringLiteral("select Name from mine_canton_code where Code=?"), { code }, name, error);
}

bool GetMineCodeInfo(
    const QString& mineCode, QString* mineName, QString* designSize, QSqlDatabase db, QString* error)
{
    mineName->clear();
    designSize->clear();
    QSqlQuery q(db);
    if (!selectFirst(q,
            QStringLiteral("select Mine_NAME, DESIGN_SIZE from mine_code_table where Mine_Code=?"),
            { mineCode }, error))
        return false;
    // Without a matching row both outputs stay cleared and the call still returns true.
    if (q.isValid()) {
        *mineName = q.value(0).toString();
        *designSize = q.value(1).toString();
    }
    return true;
}

bool GetSurveyUnitName(const QString& certificateNo, QString* unitName, QSqlDatabase db, QString* error)
{
    return lookup(db,
        QStringLiteral("select survey_units from mine_survey_qualification where certificate_no=?"),
        { certificateNo }, unitName, error);
}

// The step is computed once from the row count: 8 rows give 100 / 8 = 12.5, which rounds to 12
// (halves go to even), so the positions end at 96; 0 or 1 row give a single step of 100.
CopyProgress::CopyProgress(qint64 rowCount)
    // std::nearbyint rounds halves to even in the default rounding mode; every step rounds
    // alike, so it is rounded once.
    : m_step(int(std::nearbyint(rowCount <= 1 ? 100.0 : 100.0 / double(rowCount))))
{
}

int CopyProgress::advance()
{
    m_position += m_step;
    return m_position;
}

bool CopyDataSet(QSqlDatabase source, const QString& selectSql, const QVariantList& binds, QSqlDatabase dest,
    const QString& destTable, const std::function<void(int)>& progress, QString* error)
{
    // destTable is spliced into the INSERT text, so it must be a plain identifier.
    if (!isIdentifier(destTable)) {
        setError(error, QStringLiteral("无效的表名：%1").arg(destTable));
        return false;
    }
    // Destination columns by lower-case name.
    const QSqlRecord destRecord = dest.record(destTable);
    // The record is empty when the destination has no table of that name.
    if (destRecord.isEmpty()) {
        setError(error, QStringLiteral("目标数据库缺少数据表：%1").arg(destTable));
        return false;
    }
    // Keys are lower-cased for matching, while the values keep the destination's own spelling for
    // use in the INSERT column lists.
    QHash<QString, QString> destColumns;
    for (int i = 0; i < destRecord.count(); ++i)
        destColumns.insert(destRecord.fieldName(i).toLower(), destRecord.fieldName(i));

    QSqlQuery count(source);
    // The select is wrapped as a subquery and run with the same binds; the count only sizes the
    // progress steps.
    if (!selectFirst(count, QStringLiteral("select count(*) from (%1)").arg(selectSql), binds, error))
        return false;
    CopyProgress bar(count.isValid() ? count.value(0).toLongLong() : 0);
    // The counting query's result is released before the raw statement runs on the same source
    // connection.
    count.finish();
    // The first report is position 0, before any row is copied.
    if (progress)
        progress(bar.position());

    // The rows travel through SQLite's own interface (SqliteApi.h): the same values as through
    // Qt SQL without its cost per value.
    sqlite3* sourceDb = sqliteHandle(source);
    sqlite3* destDb = sqliteHandle(dest);
    if (!sourceDb || !destDb) {
        setError(error, QStringLiteral("数据库连接不是 SQLite 连接"));
        return false;
    }
    SqliteStatement src;
    if (!src.prepare(sourceDb, selectSql, error))
        return false;
    for (int i = 0; i < binds.size(); ++i) {
        // SQLite parameter indexes start at 1, hence i + 1.
        if (sqliteBind(src.get(), i + 1, binds.at(i)) != SQLITE_OK) {
            setError(error, sqliteError(sourceDb));
            return false;
        }
    }

    // Every insert below runs inside tx; the rows are kept only through the commit at the end.
    WriteTransaction tx(dest);
    if (!tx.begin(error))
        return false;
    // The source columns the destination has, matched once: (source index, destination name),
    // a destination column taken by the first source column of its name.
    QList<int> sourceIndex;
    QStringList targetNames;
    const int sourceColumns = sqlite3_column_count(src.get());
    for (int i = 0; i < sourceColumns; ++i) {
        // A source column with no destination column of that name, compared without case, is
        // dropped. A later source column that maps to an already taken destination name is also
        // skipped, so "select a, A" copies only the first.
        const auto it = destColumns.constFind(QString::fromUtf8(sqlite3_column_name(src.get(), i)).toLower());
        if (it == destColumns.constEnd() || targetNames.contains(it.value(), Qt::CaseInsensitive))
            continue;
        sourceIndex << i;
        targetNames << it.value();
    }
    // One prepared insert per distinct set of non-null columns, keyed by the row's null mask.
    std::map<QByteArray, SqliteStatement> inserts;
    QByteArray shape(sourceIndex.size(), '0');
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(src.get())) == SQLITE_ROW) {
        for (int c = 0; c < sourceIndex.size(); ++c)
            shape[c] = sqlite3_column_type(src.get(), sourceIndex.at(c)) == SQLITE_NULL ? '0' : '1';
        auto ins = inserts.find(shape);
        if (ins == inserts.end()) {
            QStringList cols;
            QStringList marks;
            for (int c = 0; c < sourceIndex.size(); ++c) {
                if (shape.at(c) == '1') {
                    cols << targetNames.at(c);
                    marks << QStringLiteral("?");
                }
            }
            // An empty column list is not valid SQL, so a row whose matched columns are all NULL,
            // or a copy with no matched columns, uses DEFAULT VALUES.
            const QString sql = cols.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(destTable)
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(destTable, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
            SqliteStatement q;
            if (!q.prepare(destDb, sql, error))
                return false;
            ins = inserts.emplace(shape, std::move(q)).first;
        }
        int index = 0;
        int bound = SQLITE_OK;
        // index counts only the bound columns, so it follows the order of the ? marks built from
        // the same shape; the loop stops at the first bind failure.
        for (int c = 0; c < sourceIndex.size() && bound == SQLITE_OK; ++c) {
            if (shape.at(c) == '1')
                bound = sqliteBindColumn(ins->second.get(), ++index, src.get(), sourceIndex.at(c));
        }
        QString why;
        if (bound != SQLITE_OK || !ins->second.run(&why)) {
            // A bind failure reports the destination connection's error, while a failed run
            // reports its own text.
            setError(error,
                QStringLiteral("%1：%2").arg(destTable, bound != SQLITE_OK ? sqliteError(destDb) : why));
            return false;
        }
        const int pos = bar.advance();
        if (progress)
            progress(pos);
    }
    // The loop ends on any result other than SQLITE_ROW; only SQLITE_DONE means every source row
    // was read.
    if (step != SQLITE_DONE) {
        setError(error, sqliteError(sourceDb));
        return false;
    }
    // The prepared inserts are destroyed before the commit, so none of this copy's statements
    // outlives the transaction.
    inserts.clear();
    return tx.commit(error);
}

bool ConnectToFile(const QString& connectionName, const QString& fileName, QString* error)
{
    // requireSchema is false, so any SQLite file is accepted without checking its tables.
    return openDatabaseFile(fileName, connectionName, error, false);
}

bool ReadReportFlag(QString* busiNo, QSqlDatabase db, QString* error)
{
    // Only the first row counts; a table without rows gives an empty busiNo.
    return lookup(db, QStringLiteral("select busino from reportflag limit 1"), {}, busiNo, error);
}

} // namespace kq
