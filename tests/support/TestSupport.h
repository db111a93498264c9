#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <gtest/gtest.h>
#include <memory>

namespace kq::test {

// Makes sure a Q(Core)Application exists for the whole test executable.
void ensureApp();

// A fresh working database (full schema and reference data) in a temporary folder, opened as
// the program's main connection. The schema and data come from the program's own code.
class TempDatabase
{
public:
    explicit TempDatabase(bool referenceData = true);
    ~TempDatabase();

    QString path() const { return m_path; }
    QString dir() const { return m_dir.path(); }
    QSqlDatabase db() const;

    // Runs one statement with positional values; fails the test on error.
    void exec(const QString& sql, const QVariantList& binds = {}) const;
    // First column of the first row, as a variant (invalid without a row).
    QVariant scalar(const QString& sql, const QVariantList& binds = {}) const;
    int count(const QString& table) const;

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// Fixture base: a TempDatabase per test, run state reset.
class DatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<TempDatabase> m_db;
};

QString fixturePath(const QString& name);

// Runs the command-line tool with `args` and collects its exit code and output.
struct CliResult
{
    int exitCode = -1;
    QString out;
    QString err;
};
CliResult runCli(const QStringList& args);

// What `ldd` lists for a program or shared library (the libraries it loads at its start).
QString sharedLibrariesOf(const QString& binary);

// Writes a text file (UTF-8), creating folders.
void writeFile(const QString& path, const QByteArray& content);
QByteArray readFile(const QString& path);

} // namespace kq::test
