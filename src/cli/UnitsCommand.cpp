/*
 * Implements the units command, with its list, add and import actions on the survey unit register,
 * and the refdata command, which refreshes the code tables. runUnits takes the first argument as
 * the action and passes the rest to the matching helper. Each helper parses its own options, and
 * any argument left over is an error.
 */
#include "cli/Cli.h"
#include "core/data/RefData.h"
#include "core/geometry/CoordSheet.h"
#include "core/pickers/SurveyUnitRegister.h"

namespace kq::cli {

namespace {

int listUnits(QStringList& args, Context& ctx)
{
    // The option is removed first, so anything left over is a usage error.
    const OptionResult search = takeOption(args, QStringLiteral("--search"));
    if (!search.ok || !args.isEmpty()) {
        ctx.err << "units: 用法: units list [--search TEXT]\n";
        return ExitUsage;
    }
    QList<SurveyUnitRow> rows;
    QString error;
    if (!ListSurveyUnits(&rows, mainDb(), &error)) {
        ctx.err << error << '\n';
        return ExitIo;
    }
    // The search text is trimmed. Empty text lists every unit; otherwise a unit is listed when its
    // name or certificate number contains the text, ignoring case.
    const QString text = search.value.trimmed();
    for (const SurveyUnitRow& row : rows) {
        const SurveyUnit u = toSurveyUnit(row);
        if (text.isEmpty() || u.name.contains(text, Qt::CaseInsensitive)
            || u.certificateNo.contains(text, Qt::CaseInsensitive))
            ctx.out << u.certificateNo << '\t' << u.name << '\n';
    }
    return ExitOk;
}

int addUnit(QStringList& args, Context& ctx)
{
    SurveyUnit u;
    // Each option is taken into its field of u. A required option must be present, and every
    // option that is given needs a value; for example, "--address" with no value is a usage error.
    const struct
    {
        const char* option;
        QString* field;
        bool required;
    } options[] = { { "--certificate", &u.certificateNo, true }, { "--name", &u.name, true },
        { "--address", &u.address, false }, { "--scope", &u.approveOperation, false },
        { "--legal-representative", &u.legalRepresentative, false } };
    for (const auto& o : options) {
        const OptionResult r = takeOption(args, QLatin1String(o.option));
        if (!r.ok || (o.required && !r.present)) {
            ctx.err << "units add: 需要 " << o.option << " 的值\n";
            return ExitUsage;
        }
        *o.field = r.value;
    }
    if (!args.isEmpty()) {
        ctx.err << "units add: 多余的参数: " << args.join(QLatin1Char(' ')) << '\n';
        return ExitUsage;
    }
    // The field rules are checked before any database access, and their messages give exit 1.
    const QStringList faults = SurveyUnitFaults(u);
    if (!faults.isEmpty()) {
        ctx.err << faults.join(QLatin1Char('\n')) << '\n';
        return ExitRefused;
    }
    QString error;
    bool known = false;
    SurveyUnit existing;
    // The return value means that a unit was found. A database failure is told apart by a
    // non-empty error.
    known = FindSurveyUnit(u.certificateNo.trimmed(), &existing, mainDb(), &error);
    if (!error.isEmpty()) {
        ctx.err << error << '\n';
        return ExitIo;
    }
    // A certificate number that is already registered is refused rather than overwritten.
    if (known) {
        ctx.err << QStringLiteral("资格证号“%1”已登记（%2）").arg(existing.certificateNo, existing.name)
                << '\n';
        return ExitRefused;
    }
    if (!AddSurveyUnit(u, mainDb(), &error)) {
        ctx.err << error << '\n';
        return ExitIo;
    }
    // The trimmed values are printed, matching the trimmed certificate number used for the lookup.
    ctx.out << u.certificateNo.trimmed() << '\t' << u.name.trimmed() << '\n';
    return ExitOk;
}

int importUnits(QStringList& args, Context& ctx)
{
    // Exactly one argument must remain, and it must not start with --.
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--"))) {
        ctx.err << "units: 用法: units import FILE\n";
        return ExitUsage;
    }
    const QString file = args.first();
    if (sheetKind(file).isEmpty()) {
        ctx.err << QStringLiteral("文件名应以 .xls、.xlsx 或 .csv 结尾: %1").arg(file) << '\n';
        return ExitUsage;
    }
    UnitImportResult result;
    SheetError error;
    if (!ImportSurveyUnits(file, &result, mainDb(), &error)) {
        ctx.err << file << ": " << describeSheetError(error) << '\n';
        // As for coordinates, content errors give exit 1 and other sheet errors give exit 3.
        return error.kind == SheetError::Content ? ExitRefused : ExitIo;
    }
    ctx.out << QStringLiteral("新增 %1 个勘查单位，更新 %2 个").arg(result.added).arg(result.updated) << '\n';
    return ExitOk;
}

int runUnits(const QStringList& arguments, Context& ctx)
{
    QStringList args = arguments;
    // No arguments gives an empty action, which falls through to the usage message.
    const QString action = args.isEmpty() ? QString() : args.takeFirst();
    if (action == QLatin1String("list"))
        return listUnits(args, ctx);
    if (action == QLatin1String("add"))
        return addUnit(args, ctx);
    if (action == QLatin1String("import"))
        return importUnits(args, ctx);
    ctx.err << "units: 需要 list、add 或 import\n";
    return ExitUsage;
}

int runRefdata(const QStringList& arguments, Context& ctx)
{
    // The arguments must be exactly the single word update.
    if (arguments != QStringList { QStringLiteral("update") }) {
        ctx.err << "refdata: 用法: refdata update\n";
        return ExitUsage;
    }
    QString error;
    if (!refreshReferenceData(mainDb(), &error)) {
        ctx.err << error << '\n';
        return ExitIo;
    }
    ctx.out << "代码表已更新\n";
    return ExitOk;
}

const bool registered = registerCommand({ QStringLiteral("units"),
    QStringLiteral(
        "units list [--search TEXT]\n"
        "                         列出勘查单位登记（每行：资格证号<Tab>单位名称），可按名称或证号筛选。\n"
        "units add --certificate NO --name NAME [--address A] [--scope S] "
        "[--legal-representative P]\n"
        "                         登记一个勘查单位（资格证号不超过14个字符，不能重复）。\n"
        "units import FILE        从表格文件（.xls、.xlsx、.csv；第1行为标题，第1-5列资格证号、\n"
        "                         单位名称、单位地址、批准业务、法定代表人）导入：先检查整个文件，\n"
        "                         再一次写入，新证号新增、已有证号更新。"),
    true, runUnits });

// A second command is registered from the same file, with its own flag.
const bool refdataRegistered = registerCommand({ QStringLiteral("refdata"),
    QStringLiteral(
        "refdata update           用程序自带的代码表更新数据库（行政区、矿种、字典、所需材料）；\n"
        "                         勘查单位登记只补充缺少的示例单位，用户登记或修改的单位保持不变。"),
    true, runRefdata });

} // namespace

} // namespace kq::cli
