#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

namespace kq::cli {

enum ExitCode {
    ExitOk = 0,
    ExitRefused = 1, // the input was refused: a check failed, a wrong business, a bad file
    ExitUsage = 2,
    ExitIo = 3, // file or database error
};

struct Context
{
    QString dbPath; // resolved --db, or the program's own resolution of "mdb.ini"
    bool dbGiven; // whether --db was given on the command line
    QTextStream& out;
    QTextStream& err;
};

struct Command
{
    QString name;
    QString usage; // one or more lines shown by --help, without the program name
    bool opensDatabase; // whether the command works on the --db database (opened before run)
    std::function<int(const QStringList& args, Context& ctx)> run;
};

// Called from a static object in each command's source file.
bool registerCommand(const Command& command);

// Small argument helpers for the commands. takeOption removes "--name VALUE" from args and
// returns VALUE (empty optional when absent); a missing value is a usage error.
struct OptionResult
{
    bool present = false;
    bool ok = true;
    QString value;
};
OptionResult takeOption(QStringList& args, const QString& name);
bool takeFlag(QStringList& args, const QString& name);

} // namespace kq::cli
