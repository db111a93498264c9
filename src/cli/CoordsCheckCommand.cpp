/*
 * Implements the coords check subcommand, which is reached through the coords command. It
 * validates the options, loads the boundary settings from the ini file beside the program, reads
 * every application boundary from the main database and indexes all of them for the chosen
 * coordinate system. Each selected application is checked against that shared index, and the
 * reports are printed either as text lines or as one JSON document. The exit code depends only on
 * faults: warnings and notes are printed but do not change it.
 */
#include "cli/CoordsCheck.h"
#include "core/geometry/BoundaryJson.h"
#include "core/geometry/BoundaryStore.h"
#include "core/shell/Startup.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

namespace kq::cli {

namespace {

QString blocksText(int blocks)
{
    // A negative block count marks a count that was not made because there were too many. It is
    // printed as a label instead of a number.
    return blocks < 0 ? QStringLiteral("过多未计") : QString::number(blocks);
}

void printIssues(QTextStream& out, const char* title, const QList<BoundaryIssue>& issues)
{
    // An empty section prints nothing, so a report with no issues shows only its area lines.
    if (issues.isEmpty())
        return;
    out << title << '\n';
    for (const BoundaryIssue& i : issues)
        out << "  - [" << issueKindName(i.kind) << "] " << i.message << '\n';
}

void printReport(QTextStream& out, const BoundaryReport& r)
{
    out << QStringLiteral("申请 %1（%2坐标）：面积 %3 平方千米，基本区块 %4 个（完整 %5 个）")
               .arg(r.applyId)
               .arg(r.system == CoordSystem::Sys54 ? QStringLiteral("54") : QStringLiteral("80"))
               .arg(r.areaKm2(), 0, 'f', 4)
               .arg(blocksText(r.blocksTouched), blocksText(r.blocksWhole))
        << '\n';
    for (const PlotArea& p : r.plots)
        out << QStringLiteral("  第%1地块：面积 %2 平方千米，基本区块 %3 个（完整 %4 个）")
                   .arg(p.plot)
                   .arg(p.areaKm2(), 0, 'f', 4)
                   .arg(blocksText(p.blocksTouched), blocksText(p.blocksWhole))
            << '\n';
    printIssues(out, "错误:", r.faults);
    printIssues(out, "警告:", r.warnings);
    printIssues(out, "提示:", r.notes);
}

} // namespace

QString coordsCheckUsage()
{
    return QStringLiteral(
        "coords check --apply ID [--system 54|80] [--json]\n"
        "coords check --all [--system 54|80] [--json]\n"
        "                         检查申请 ID（或库中全部申请）的勘查范围：面积（平方千米，4位小数）、\n"
        "                         1′×1′基本区块数、错误（圈不闭合、自相交、重叠…）和警告（超出省界、\n"
        "                         与申报总面积不符、54与80坐标不一致、与其他项目重叠）。缺省为80坐标；\n"
        "                         有错误时退出码 1。设置见 mdb.ini 的 [Boundary] SystemsTolerance（米）。");
}

int runCoordsCheck(QStringList args, Context& ctx)
{
    const auto usage = [&](const QString& why) {
        ctx.err << "coords check: " << why << '\n';
        return int(ExitUsage);
    };
    const OptionResult apply = takeOption(args, QStringLiteral("--apply"));
    const OptionResult system = takeOption(args, QStringLiteral("--system"));
    const bool all = takeFlag(args, QStringLiteral("--all"));
    const bool json = takeFlag(args, QStringLiteral("--json"));
    if (!args.isEmpty())
        return usage(QStringLiteral("多余的参数: %1").arg(args.join(QLatin1Char(' '))));
    if ((apply.present && !apply.ok) || (system.present && !system.ok))
        return usage(QStringLiteral("选项缺少值"));
    // Exactly one of --apply and --all is allowed. If both are given or both are absent, present
    // equals all (true == true or false == false), and the command stops with a usage error.
    if (apply.present == all)
        return usage(QStringLiteral("需要 --apply ID 或 --all（二者选一）"));
    // Without --system the check uses the 80 system.
    CoordSystem coordSystem = CoordSystem::Sys80;
    if (system.present && !parseCoordSystem(system.value, &coordSystem))
        return usage(QStringLiteral("坐标系应为 54 或 80: %1").arg(system.value));
    int applyId = 0;
    if (apply.present) {
        bool ok = false;
        applyId = apply.value.toInt(&ok);
        if (!ok || applyId <= 0)
            return usage(QStringLiteral("申请编号应为正整数: %1").arg(apply.value));
    }

    const BoundarySettings settings
        = loadBoundarySettings(QDir(programDir()).filePath(QLatin1String(IniFileName)));
    QString error;
    QList<ApplicationBoundary> apps;
    if (!ReadAllApplicationBoundaries(&apps, mainDb(), &error)) {
        ctx.err << error << '\n';
        return ExitIo;
    }
    // The index is built from every application in the database, not only the one asked for. Each
    // checkApplication call receives this same index even when only one report is produced.
    BoundaryIndex index(coordSystem);
    indexBoundaries(apps, &index);

    QList<BoundaryReport> reports;
    for (const ApplicationBoundary& app : apps) {
        // With --all, applyId stays 0 and every application is checked. Otherwise only the
        // applications whose owner matches the given ID are checked.
        if (all || app.owner.applyId == applyId)
            reports << checkApplication(app, coordSystem, settings, &index);
    }
    // An ID that is not in the database is reported as a usage error (exit 2), not as a refusal.
    if (!all && reports.isEmpty())
        return usage(QStringLiteral("数据库中没有申请 %1").arg(applyId));

    bool faulty = false;
    // A single report with faults makes the whole run exit 1.
    for (const BoundaryReport& r : reports)
        faulty = faulty || r.hasFaults();
    if (json) {
        QJsonDocument doc;
        // With --all the reports are wrapped as an array under "applications". A single report is
        // written as a bare object, and reports.first() has a report to return because an empty
        // list was rejected above.
        if (all) {
            QJsonArray list;
            for (const BoundaryReport& r : reports)
                list.append(boundaryReportJson(r));
            doc.setObject(QJsonObject { { QStringLiteral("applications"), list } });
        } else {
            doc.setObject(boundaryReportJson(reports.first()));
        }
        ctx.out << QString::fromUtf8(doc.toJson(QJsonDocument::Indented));
    } else {
        for (const BoundaryReport& r : reports)
            printReport(ctx.out, r);
    }
    return faulty ? ExitRefused : ExitOk;
}

} // namespace kq::cli
