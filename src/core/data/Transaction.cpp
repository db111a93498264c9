/*
 * Counts open WriteTransactions per connection name in a thread-local hash. The outermost begin
 * issues BEGIN IMMEDIATE, and each nested begin issues a SAVEPOINT numbered by the current depth.
 * commit and rollback then end exactly the level that object opened. The count rises only after
 * the SQL succeeds and falls on each commit or rollback of an active object, so objects on one
 * connection must end in the reverse order of their begins.
 */
#include "core/data/Transaction.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace kq {

namespace {

// Open transactions per connection name. Connections are used by one thread each, so the
// count is kept per thread.
QHash<QString, int>& depths()
{
    // Each thread keeps its own map, so threads never share or lock the counts.
    thread_local QHash<QString, int> d;
    return d;
}

} // namespace

WriteTransaction::WriteTransaction(QSqlDatabase db)
    : m_db(db)
{
}

WriteTransaction::~WriteTransaction()
{
    if (m_active)
        rollback();
}

bool WriteTransaction::inTransaction(const QSqlDatabase& db)
{
    return depths().value(db.connectionName()) > 0;
}

bool WriteTransaction::exec(const QString& sql, QString* error)
{
    QSqlQuery q(m_db);
    if (q.exec(sql))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

bool WriteTransaction::begin(QString* error)
{
    // A second begin on an active object is a no-op and does not nest.
    if (m_active)
        return true;
    int& depth = depths()[m_db.connectionName()];
    if (depth == 0) {
        if (!exec(QStringLiteral("BEGIN IMMEDIATE"), error))
            return false;
    } else {
        // The name comes from the depth: the first nested level is kq_sp1 and one inside it is
        // kq_sp2, so names stay unique along the stack.
        m_savepoint = QStringLiteral("kq_sp%1").arg(depth);
        if (!exec(QStringLiteral("SAVEPOINT ") + m_savepoint, error))
            return false;
    }
    ++depth;
    m_active = true;
    return true;
}

bool WriteTransaction::commit(QString* error)
{
    if (!m_active)
        return false;
    const bool ok = m_savepoint.isEmpty() ? exec(QStringLiteral("COMMIT"), error)
                                          : exec(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint, error);
    if (!ok) {
        // A failed commit rolls back, so the depth count drops and the level does not stay open.
        rollback();
        return false;
    }
    m_active = false;
    --depths()[m_db.connectionName()];
    return true;
}

void WriteTransaction::rollback()
{
    if (!m_active)
        return;
    if (m_savepoint.isEmpty()) {
        exec(QStringLiteral("ROLLBACK"), nullptr);
    } else {
        exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_savepoint, nullptr);
        // ROLLBACK TO leaves the savepoint on SQLite's stack; RELEASE removes it, so the outer
        // transaction continues as before.
        exec(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint, nullptr);
    }
    m_active = false;
    --depths()[m_db.connectionName()];
}

} // namespace kq
