/*
 * Reads and writes the corner rows of one system's table for one application. Inserts go through
 * CoordInserter, which allocates keys once and binds either through SQLite itself or through Qt
 * SQL. Updates go through CoordUpdater, which fails when the row is gone. Point edits run in a
 * WriteTransaction: they read the application's rows in plot, ring and corner order, renumber them
 * with the CoordRing functions and write only the rows that changed. Import replaces an
 * application's whole set from a sheet, and export writes it out.
 */
#include "core/geometry/CoordStore.h"

#include "core/data/DataHelpers.h"
#include "core/data/StoreHelpers.h"
#include "core/data/Transaction.h"
#include "core/geometry/CoordRing.h"
#include "core/geometry/CoordSheet.h"

#include <QHash>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace kq {

namespace {

// insertDirect binds by position: integers at 1 to 5 and the three texts at 6 to 8, matching this
// column order.
const char* const InsertCoordSql
    = "insert into %1 (ID, APPLY_ID, PLOT_ID, CIRCLE_ID, POINT_ID, CIRCLE_CHARACTER, X_COORD, Y_COORD) "
      "values (?, ?, ?, ?, ?, ?, ?, ?)";

// Inserts many points of one application: the keys are allocated once (the table's largest
// key + 1, then counted on) and one prepared statement is bound again for every row. Runs
// inside the caller's transaction, which keeps the allocated keys free of other writers.
class CoordInserter
{
public:
    // No database work is done until the first insert.
    CoordInserter(CoordSystem system, int applyId, QSqlDatabase db)
        : m_system(system)
        , m_applyId(applyId)
        , m_db(db)
        , m_query(db)
    {
    }
    ~CoordInserter()
    {
        // Only a statement prepared through SQLite itself needs finalizing here.
        if (m_statement)
            sqlite3_finalize(m_statement);
    }
    CoordInserter(const CoordInserter&) = delete;
    CoordInserter& operator=(const CoordInserter&) = delete;

    bool insert(CoordRow* row, QString* error)
    {
        // m_nextId is 0 only before preparation, so the first insert allocates the keys and
        // prepares the statement.
        if (m_nextId == 0 && !prepare(error))
            return false;
        if (m_statement ? !insertDirect(*row, error) : !insertThroughQt(*row, error))
            return false;
        // The row gets its key and application only after a successful insert. Keys count on from
        // the first one: with a table maximum of 40, the inserts get 41, 42 and so on.
        row->id = m_nextId++;
        row->applyId = m_applyId;
        return true;
    }

private:
    bool prepare(QString* error)
    {
        m_nextId = GetNewId(coordTable(m_system), QStringLiteral("ID"), m_db, error);
        // A key of zero or below is taken as failure.
        if (m_nextId <= 0)
            return false;
        const QString sql = QString::fromLatin1(InsertCoordSql).arg(coordTable(m_system));
        // Binding through Qt SQL costs a variant and a conversion per value; on a SQLite
        // connection the statement is bound through SQLite itself, on the same connection and
        // inside the same transaction.
        const QVariant handle = m_db.driver()->handle();
        // The handle is used directly only when it is a non-null sqlite3*. Any other driver, or a
        // null connection, falls back to the Qt query.
        if (qstrcmp(handle.typeName(), "sqlite3*") == 0) {
            if (sqlite3* connection = *static_cast<sqlite3* const*>(handle.data())) {
                if (sqlite3_prepare_v2(connection, sql.toUtf8().constData(), -1, &m_statement, nullptr)
                    != SQLITE_OK) {
                    setError(error, QString::fromUtf8(sqlite3_errmsg(connection)));
                    return false;
                }
                return true;
            }
        }
        if (!m_query.prepare(sql)) {
            setError(error, m_query.lastError().text());
            return false;
        }
        return true;
    }

    bool insertDirect(const CoordRow& row, QString* error)
    {
        // Resetting lets the same statement step once more with new values.
        sqlite3_reset(m_statement);
        const int ints[] = { m_nextId, m_applyId, row.plotId, row.circleId, row.pointId };
        for (int i = 0; i < 5; ++i)
            sqlite3_bind_int(m_statement, i + 1, ints[i]);
        // As Qt binds them: a null text is NULL, any other text (even empty) is text.
        const QString* texts[] = { &row.character, &row.x, &row.y };
        // SQLITE_STATIC requires the texts to stay alive until the step; they belong to `row`,
        // which outlives this call.
        for (int i = 0; i < 3; ++i) {
            const QString& t = *texts[i];
            if (t.isNull())
                sqlite3_bind_null(m_statement, 6 + i);
            else
                sqlite3_bind_text16(
                    m_statement, 6 + i, t.utf16(), int(t.size() * sizeof(QChar)), SQLITE_STATIC);
        }
        if (sqlite3_step(m_statement) != SQLITE_DONE) {
            setError(error, QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_statement))));
            // After a failed step the statement is reset so that the next insert starts clean.
            sqlite3_reset(m_statement);
            return false;
        }
        return true;
    }

    bool insertThroughQt(const CoordRow& row, QString* error)
    {
        const QVariantList values { m_nextId, m_applyId, row.plotId, row.circleId, row.pointId, row.character,
            row.x, row.y };
        for (int i = 0; i < values.size(); ++i)
            m_query.bindValue(i, values.at(i));
        if (!m_query.exec()) {
            setError(error, m_query.lastError().text());
            return false;
        }
        return true;
    }

    CoordSystem m_system;
    int m_applyId;
    QSqlDatabase m_db;
    QSqlQuery m_query;
    sqlite3_stmt* m_statement = nullptr;
    int m_nextId = 0;
};

} // namespace

// The rows come in plot, ring, corner and ID order, which the CoordRing functions rely on. The
// list is cleared first.
bool ReadCoords(CoordSystem system, int applyId, QList<CoordRow>* rows, QSqlDatabase db, QString* error)
{
    rows->clear();
    QSqlQuery q(db);
    if (!selectFirst(q,
            QStringLiteral(
                "select ID, APPLY_ID, PLOT_ID, CIRCLE_ID, POINT_ID, CIRCLE_CHARACTER, X_COORD, Y_COORD "
                "from %1 where APPLY_ID=? order by PLOT_ID, CIRCLE_ID, POINT_ID, ID")
                .arg(coordTable(system)),
            { applyId }, error))
        return false;
    for (bool row = q.isValid(); row; row = q.next()) {
        CoordRow r;
        r.id = q.value(0).toInt();
        r.applyId = q.value(1).toInt();
        r.plotId = q.value(2).toInt();
        r.circleId = q.value(3).toInt();
        r.pointId = q.value(4).toInt();
        r.character = q.value(5).toString();
        r.x = q.value(6).toString();
        r.y = q.value(7).toString();
        rows->append(r);
    }
    return true;
}

bool InsertCoordRow(CoordSystem system, int applyId, CoordRow* row, QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    // The inserter works on a copy, so *row changes only after the commit succeeds.
    CoordRow inserted = *row;
    CoordInserter inserter(system, applyId, db);
    if (!inserter.insert(&inserted, error) || !tx.commit(error))
        return false;
    *row = inserted;
    return true;
}

namespace {

// Updates points one prepared statement at a time; fails when a row is gone.
class CoordUpdater
{
public:
    CoordUpdater(CoordSystem system, QSqlDatabase db)
        : m_system(system)
        , m_query(db)
    {
    }

    bool update(const CoordRow& row, QString* error)
    {
        // The statement is prepared on the first update and reused after that.
        if (!m_prepared) {
            m_prepared = m_query.prepare(QStringLiteral(
                "update %1 set APPLY_ID=?, PLOT_ID=?, CIRCLE_ID=?, POINT_ID=?, CIRCLE_CHARACTER=?, "
                "X_COORD=?, Y_COORD=? where ID=?")
                                             .arg(coordTable(m_system)));
            if (!m_prepared) {
                setError(error, m_query.lastError().text());
                return false;
            }
        }
        const QVariantList values { row.applyId, row.plotId, row.circleId, row.pointId, row.character, row.x,
            row.y, row.id };
        for (int i = 0; i < values.size(); ++i)
            m_query.bindValue(i, values.at(i));
        if (!m_query.exec()) {
            setError(error, m_query.lastError().text());
            return false;
        }
        // No affected row means no row has this ID any more.
        if (m_query.numRowsAffected() != 1) {
            setError(error, QStringLiteral("坐标记录 %1 已不存在").arg(row.id));
            return false;
        }
        return true;
    }

private:
    CoordSystem m_system;
    QSqlQuery m_query;
    bool m_prepared = false;
};

// Compares every stored column except the key.
bool sameStored(const CoordRow& a, const CoordRow& b)
{
    return a.applyId == b.applyId && a.plotId == b.plotId && a.circleId == b.circleId
        && a.pointId == b.pointId && a.character == b.character && a.x == b.x && a.y == b.y;
}

} // namespace

bool UpdateCoordRow(CoordSystem system, const CoordRow& row, QSqlDatabase db, QString* error)
{
    // Runs in whatever transaction the caller has open; it starts none of its own.
    return CoordUpdater(system, db).update(row, error);
}

bool UpdateCoordRows(CoordSystem system, const QList<CoordRow>& rows, QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    // The stored points of the applications concerned, read once: only rows that differ
    // from them are written.
    QHash<int, CoordRow> stored;
    QSet<int> applications;
    // The stored rows of each application are read only once. A row whose ID is not among them
    // still goes to update, which then reports it gone.
    for (const CoordRow& row : rows) {
        if (applications.contains(row.applyId))
            continue;
        applications.insert(row.applyId);
        QList<CoordRow> current;
        if (!ReadCoords(system, row.applyId, &current, db, error))
            return false;
        for (const CoordRow& c : current)
            stored.insert(c.id, c);
    }
    CoordUpdater updater(system, db);
    for (const CoordRow& row : rows) {
        const auto it = stored.constFind(row.id);
        if (it != stored.constEnd() && sameStored(*it, row))
            continue;
        if (!updater.update(row, error))
            return false;
    }
    return tx.commit(error);
}

bool AppendCoordAfter(
    CoordSystem system, int applyId, int currentId, int* newId, QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    QList<CoordRow> rows;
    if (!ReadCoords(system, applyId, &rows, db, error))
        return false;
    // When currentId is not found, the new point goes after the last row. An empty set makes it
    // corner 1 of ring 1 of plot 1.
    int current = int(rows.size()) - 1;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).id == currentId)
            current = i;
    }
    QList<int> renumbered;
    const int index = insertPointAfter(rows, current, CoordRow(), &renumbered);
    // Later rows first take their new numbers, then the new row goes in.
    CoordUpdater updater(system, db);
    for (int i : renumbered) {
        if (!updater.update(rows.at(i), error))
            return false;
    }
    // InsertCoordRow gives rows[index] its new key, which is then returned through newId.
    if (!InsertCoordRow(system, applyId, &rows[index], db, error))
        return false;
    if (!tx.commit(error))
        return false;
    *newId = rows.at(index).id;
    return true;
}

CoordDeleteResult DeleteCoord(CoordSystem system, int applyId, int rowId, QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return CoordDeleteResult::Failed;
    QList<CoordRow> rows;
    if (!ReadCoords(system, applyId, &rows, db, error))
        return CoordDeleteResult::Failed;
    // A set of three or fewer points loses none, whichever row is asked for.
    if (rows.size() <= 3)
        return CoordDeleteResult::TooFew;
    int index = -1;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).id == rowId)
            index = i;
    }
    if (index < 0) {
        setError(error, QStringLiteral("坐标记录 %1 已不存在").arg(rowId));
        return CoordDeleteResult::Failed;
    }
    QSqlQuery q(db);
    // The row is deleted first, then the later corners of its ring are renumbered down.
    if (!execute(q, QStringLiteral("delete from %1 where ID=?").arg(coordTable(system)), { rowId }, error))
        return CoordDeleteResult::Failed;
    QList<int> renumbered;
    removePoint(rows, index, &renumbered);
    CoordUpdater updater(system, db);
    for (int i : renumbered) {
        if (!updater.update(rows.at(i), error))
            return CoordDeleteResult::Failed;
    }
    return tx.commit(error) ? CoordDeleteResult::Deleted : CoordDeleteResult::Failed;
}

bool ReplaceCoords(CoordSystem system, int applyId, const QList<CoordRow>& points,
    const CoordAppender& append, QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    QSqlQuery q(db);
    // The whole set is deleted before any point goes in. Any failure returns before the commit.
    if (!execute(
            q, QStringLiteral("delete from %1 where APPLY_ID=?").arg(coordTable(system)), { applyId }, error))
        return false;
    CoordInserter inserter(system, applyId, db);
    // Each point is copied, so `points` is not changed. A given appender replaces the built-in
    // inserter.
    for (CoordRow point : points) {
        const bool ok = append ? append(point, error) : inserter.insert(&point, error);
        if (!ok)
            return false;
    }
    return tx.commit(error);
}

bool ImportCoordFile(CoordSystem system, int applyId, const QString& path, int* imported,
    const CoordAppender& append, QSqlDatabase db, SheetError* error)
{
    SheetError local;
    // `error` may be null, in which case a local error is filled instead.
    SheetError& err = error ? *error : local;
    err = SheetError();
    QList<CoordRow> points;
    if (!ReadCoordSheet(path, &points, &err))
        return false;
    QString dbError;
    if (!ReplaceCoords(system, applyId, points, append, db, &dbError)) {
        // A database failure is reported as an I/O error with no row or column, so
        // describeSheetError adds failure advice.
        err = { SheetError::Io, 0, 0, dbError };
        return false;
    }
    if (imported)
        *imported = int(points.size());
    return true;
}

bool ExportCoordFile(
    CoordSystem system, int applyId, const QString& path, int* exported, QSqlDatabase db, QString* error)
{
    QList<CoordRow> rows;
    // The rows are written in ReadCoords order with the default titles.
    if (!ReadCoords(system, applyId, &rows, db, error))
        return false;
    if (!WriteCoordSheet(path, rows, error))
        return false;
    if (exported)
        *exported = int(rows.size());
    return true;
}

bool ApplicationExists(int applyId, bool* exists, QSqlDatabase db, QString* error)
{
    QSqlQuery q(db);
    if (!selectFirst(q, QStringLiteral("select APPLY_ID from mine_prospect_base_apply where APPLY_ID=?"),
            { applyId }, error))
        return false;
    *exists = q.isValid();
    return true;
}

} // namespace kq
