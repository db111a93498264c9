/*
 * Loads the reference tables, inside one write transaction, from comma-separated files compiled in
 * as Qt resources. readCsv splits each file into a header and rows, and loadReferenceData inserts
 * the rows by position into the columns listed for that file. Fill inserts into the tables as they
 * stand. Refresh empties every table first except the user-maintained one, which gets INSERT OR
 * IGNORE so that rows already present by primary key stay.
 */
#include "core/data/RefData.h"

#include "core/data/Transaction.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace kq {

bool readCsv(const QString& path, CsvTable* table, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("无法读取 %1").arg(path);
        return false;
    }
    // The trailing '\r' of CRLF files is removed below. Blank lines, including the one after a
    // final newline, are skipped, and the first non-blank line is the header.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    table->header.clear();
    table->rows.clear();
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        QStringList fields = line.split(QLatin1Char(','));
        if (table->header.isEmpty()) {
            table->header = fields;
            continue;
        }
        // On a wrong field count the table keeps the rows read so far. A file that holds only a
        // header gives no rows and succeeds.
        if (fields.size() != table->header.size()) {
            if (error)
                *error = QStringLiteral("%1：字段数不符：%2").arg(path, line);
            return false;
        }
        table->rows << fields;
    }
    return true;
}

namespace {

struct RefFile
{
    const char* file;
    const char* table;
    const char* columns; // target columns, in the file's column order
    // The user maintains this table: a refresh adds the shipped rows whose key is missing and
    // keeps every row there (the user's additions and edits).
    bool userMaintained = false;
};

enum class RefMode { Fill, Refresh };

const RefFile Files[] = {
    { ":/refdata/canton_52.csv", "mine_canton_code", "Code,NAME" },
    { ":/refdata/mine_kinds.csv", "mine_kind_table", "code,mine_kind_name" },
    { ":/refdata/mine_codes.csv", "mine_code_table", "mine_code,mine_name,design_size,mine_kind" },
    { ":/refdata/words.csv", "mine_integrate_words", "kind,code,Name" },
    { ":/refdata/require_file.csv", "REQUIRE_FILE", "busino,ck_flag,File_name" },
    { ":/refdata/survey_units_sample.csv", "mine_survey_qualification",
        "certificate_no,survey_units,units_address,approve_operation,Legal_representative", true },
};

bool loadReferenceData(QSqlDatabase db, RefMode mode, QString* error)
{
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    for (const RefFile& rf : Files) {
        CsvTable csv;
        if (!readCsv(QLatin1String(rf.file), &csv, error))
            return false;
        const QStringList cols = QString::fromLatin1(rf.columns).split(QLatin1Char(','));
        // Only the count is checked, not the header names, so file columns pair with target
        // columns by position.
        if (csv.header.size() != cols.size()) {
            if (error)
                *error = QStringLiteral("%1：列数不符").arg(QLatin1String(rf.file));
            return false;
        }
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        QSqlQuery q(db);
        // Fill deletes nothing and uses plain INSERT, so a certificate_no already in
        // mine_survey_qualification makes the insert, and the whole load, fail.
        if (mode == RefMode::Refresh && !rf.userMaintained
            && !q.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(rf.table)))) {
            if (error)
                *error = QStringLiteral("%1：%2").arg(QLatin1String(rf.table), q.lastError().text());
            return false;
        }
        // For example, on Refresh a shipped unit whose certificate_no is already in
        // mine_survey_qualification is skipped, and the existing row keeps the user's values.
        const QString insert = mode == RefMode::Refresh && rf.userMaintained
            ? QStringLiteral("INSERT OR IGNORE INTO")
            : QStringLiteral("INSERT INTO");
        if (!q.prepare(QStringLiteral("%1 %2 (%3) VALUES (%4)")
                           .arg(insert, QLatin1String(rf.table), cols.join(QLatin1Char(',')),
                               marks.join(QLatin1Char(','))))) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
        for (const QStringList& row : csv.rows) {
            // row.size() equals the column count, because readCsv checked each row against the
            // header.
            for (int i = 0; i < row.size(); ++i) {
                // An empty field is a missing value (for example a mineral without size unit
                // or a material list that applies to every sub-kind).
                q.bindValue(i, row.at(i).isEmpty() ? QVariant() : QVariant(row.at(i)));
            }
            if (!q.exec()) {
                if (error)
                    *error = QStringLiteral("%1：%2").arg(QLatin1String(rf.table), q.lastError().text());
                return false;
            }
        }
    }
    // Any failure above returns without reaching this commit.
    return tx.commit(error);
}

} // namespace

bool fillReferenceData(QSqlDatabase db, QString* error)
{
    return loadReferenceData(db, RefMode::Fill, error);
}

bool refreshReferenceData(QSqlDatabase db, QString* error)
{
    return loadReferenceData(db, RefMode::Refresh, error);
}

} // namespace kq
