#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace kq {

// A small comma-separated file as shipped in data/refdata: UTF-8, first line = column names,
// no quoting (no field holds a comma or a quote).
struct CsvTable
{
    QStringList header;
    QList<QStringList> rows;
};

bool readCsv(const QString& path, CsvTable* table, QString* error);

// Fills the reference tables (divisions, mineral classes and minerals, dictionary words,
// required materials, the demo survey units) from the files compiled into the program.
bool fillReferenceData(QSqlDatabase db, QString* error);

// Brings the reference tables of an existing database up to the files compiled into the
// program, in one transaction: divisions, minerals, words and required materials are replaced;
// the survey-unit register only gains the shipped units it lacks, so the units the user added
// or edited stay as they are.
bool refreshReferenceData(QSqlDatabase db, QString* error);

} // namespace kq
