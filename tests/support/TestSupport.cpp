/*
 * Test helpers for database, command-line and file checks. Each TempDatabase builds a database
 * file in its own temporary folder and opens it as the main connection until it is destroyed.
 * DatabaseTest gives each test a fresh one and resets the run state on both sides of it. runCli
 * and sharedLibrariesOf run outside programs and wait for them to finish.
 */
#include "support/TestSupport.h"

#include "core/data/Database.h"
#include "core/data/RunState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>

namespace kq::test {

void ensureApp()
{
    // Returns early when any application object already exists, such as the QApplication a GUI
    // test creates first.
    if (QCoreApplication::instance())
        return;
    // These are static because the application object keeps referring to argc and argv for as long
    // as it lives.
    static int argc = 1;
    static char name[] = "kqtest";
    static char* argv[] = { name, nullptr };
    new QCoreApplication(argc, argv);
}

TempDatabase::TempDatabase(bool referenceData)
{
    ensureApp();
    m_path = m_dir.filePath(QStringLiteral("kqdata.mdb"));
    QString error;
    // true selects Working content, false selects Template; failures are reported but construction
    // goes on.
    if (!createDatabaseFile(
            m_path, referenceData ? DatabaseContent::Working : DatabaseContent::Template, &error))
        ADD_FAILURE() << "create: " << error.toStdString();
    if (!openDatabaseFile(m_path, QLatin1String(MainConnectionName), &error))
        ADD_FAILURE() << "open: " << error.toStdString();
}

TempDatabase::~TempDatabase()
{
    // The temporary folder member is destroyed after this body, so the connection closes before
    // its file goes away.
    closeDatabase(QLatin1String(MainConnectionName));
}

QSqlDatabase TempDatabase::db() const
{
    return mainDb();
}

void TempDatabase::exec(const QString& sql, const QVariantList& binds) const
{
    QSqlQuery q(db());
    // ASSERT_TRUE here ends only this helper, not the calling test.
    ASSERT_TRUE(q.prepare(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds.at(i));
    ASSERT_TRUE(q.exec()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

QVariant TempDatabase::scalar(const QString& sql, const QVariantList& binds) const
{
    QSqlQuery q(db());
    if (!q.prepare(sql)) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return {};
    }
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds.at(i));
    if (!q.exec()) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return {};
    }
    // Gives an invalid variant when the query returns no row.
    return q.next() ? q.value(0) : QVariant();
}

int TempDatabase::count(const QString& table) const
{
    // The table name is concatenated into the SQL because it cannot be bound as a value.
    return scalar(QStringLiteral("select count(*) from ") + table).toInt();
}

void DatabaseTest::SetUp()
{
    run().reset();
    m_db = std::make_unique<TempDatabase>();
}

void DatabaseTest::TearDown()
{
    // The database is dropped first, which closes its connection, and the run state is reset after
    // it.
    m_db.reset();
    run().reset();
}

CliResult runCli(const QStringList& args)
{
    ensureApp();
    QProcess p;
    p.start(QStringLiteral(KQ_CLI_PATH), args);
    // After 120 s it records a failure but still returns whatever exit code and output exist.
    if (!p.waitForFinished(120000))
        ADD_FAILURE() << "kqclient-cli did not finish: " << args.join(' ').toStdString();
    return { p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
        QString::fromUtf8(p.readAllStandardError()) };
}

QString sharedLibrariesOf(const QString& binary)
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), { binary });
    EXPECT_TRUE(ldd.waitForFinished(60000));
    EXPECT_EQ(ldd.exitCode(), 0) << binary.toStdString();
    return QString::fromUtf8(ldd.readAllStandardOutput());
}

QString fixturePath(const QString& name)
{
    return QDir(QStringLiteral(KQ_FIXTURES_DIR)).filePath(name);
}

void writeFile(const QString& path, const QByteArray& content)
{
    // Creates the parent folder first, since opening the file fails without it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads the same as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace kq::test
