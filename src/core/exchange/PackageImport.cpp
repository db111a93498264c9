#include "core/exchange/PackageImport.h"

#include "core/data/Business.h"
#include "core/data/DataHelpers.h"
#include "core/data/FailureAdvice.h"
#include "core/data/ProjectTree.h"
#include "core/data/Schema.h"
#include "core/data/StoreHelpers.h"
#include "core/data/Transaction.h"
#include "core/data/WorkArea.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>

namespace kq {

namespace {

// What an import adds to the table tree for each table it copies: whether values are copied
// unchanged (otherwise as trimmed text) and the message shown when the table's step fails.
struct ImportStepText
{
    const char* table;
    bool typed;
    const char* failMessage;
};

const ImportStepText StepTexts[] = {
    { "Mine_Proj", false, "数据导入失败！" },
    { "FILE_LIST", false, "导入扫描件列表失败" },
    { "FILE_SCAN", false, "导入扫描件失败" },
    { "mine_prospect_base_apply", false, "导入基本信息失败" },
    { "Mine_prospect_proposer_apply", true, "导入基本信息人员失败" },
    { "mine_prospect_survey_fare_app", true, "导入勘察年度失败" },
    { "MINE_PROSPECT_COORD_APPLY", true, "导入基本信息界址点坐标（54）失败" },
    { "MINE_PROSPECT_COORD_APPLY80", true, "导入基本信息界址点坐标（80）失败" },
    { "mine_prospect_change_apply", false, "导入变更信息失败" },
    { "MINE_prospect_changeapp_Rel", true, "导入变更关联信息失败" },
    { "mine_prospect_complete_apply", true, "导入注销信息失败" },
    { "mine_prospect_transfer_apply", true, "导入转让信息失败" },
    { "mine_prospect_transfer_apphis", false, "导入转让历史信息失败" },
    { "mine_prospect_transfer_appRel", false, "导入转让关联信息失败" },
    { "Mine_prospect_trans_body_apply", false, "导入转让人员信息失败" },
};

// The rule of one table, from its links: a link to the project receives the new Mine_ID,
// every other link is looked up in the pairs its table records; a table others link to
// records its pairs under its own name.
ImportTableRule ruleFromTree(const TableDef& table, const ImportStepText& text)
{
    ImportTableRule rule { table.name, table.key, nullptr, {}, nullptr, text.typed, text.failMessage };
    const TableDef& root = projectRootTable();
    for (const TableLink& link : table.links) {
        if (findTable(QLatin1String(link.table)) == &root)
            rule.ownerLink = link.column;
        else
            rule.foreignKeys.append(ImportForeignKey { link.column, link.table });
    }
    if (isReferenced(table))
        rule.pairName = table.name;
    return rule;
}

const QList<ImportTableRule>& rules()
{
    static const QList<ImportTableRule> r = [] {
        QList<ImportTableRule> list;
        for (const TableDef* table : projectTables()) {
            if (!table->imported)
                continue;
            for (const ImportStepText& text : StepTexts) {
                if (qstrcmp(text.table, table->name) == 0)
                    list.append(ruleFromTree(*table, text));
            }
        }
        return list;
    }();
    return r;
}

bool sameName(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// What happens to one column of a package row.
enum class Action { Key, Owner, Foreign, Text, Typed, Bytes };

struct ColumnPlan
{
    int source; // column index in the package row
    Action action;
    QString parent; // Foreign: name the parent's pairs are recorded under
    QString mainColumn; // column name in the main table
    bool integerColumn; // the main column has integer affinity
};

class TableCopier
{
public:
    TableCopier(QSqlDatabase package, QSqlDatabase main, KeyMap* keys, QString* newMineId, int* projects,
        const ImportProgress& progress, ImportResult* result)
        : m_package(package)
        , m_main(main)
        , m_keys(keys)
        , m_newMineId(newMineId)
        , m_projects(projects)
        , m_progress(progress)
        , m_result(result)
    {
    }

    bool copy(const ImportTableRule& rule);

private:
    bool fail(
        ImportOutcome outcome, const ImportTableRule& rule, const QString& message, const QString& detail)
    {
        m_result->outcome = outcome;
        m_result->message = message;
        m_result->detail = detail;
        m_result->failedTable = QLatin1String(rule.table);
        return false;
    }

    QSqlDatabase m_package;
    QSqlDatabase m_main;
    KeyMap* m_keys;
    QString* m_newMineId;
    int* m_projects;
    const ImportProgress& m_progress;
    ImportResult* m_result;
};

bool TableCopier::copy(const ImportTableRule& rule)
{
    const QString table = QLatin1String(rule.table);
    const bool projectStep = sameName(table, "Mine_Proj");
    const TableDef* mainDef = findTable(table);
    if (!mainDef)
        return fail(ImportOutcome::Failed, rule, QString::fromUtf8(rule.failMessage),
            QStringLiteral("数据表 %1 不在程序的数据结构中").arg(table));

    QString error;
    qint64 rows = 0;
    {
        QSqlQuery count(m_package);
        if (!selectFirst(count, QStringLiteral("select count(*) from %1").arg(table), {}, &error))
            return fail(ImportOutcome::BadPackage, rule, QStringLiteral("报盘文件中的数据库无法读取"),
                QStringLiteral("数据表 %1：%2").arg(table, error));
        rows = count.isValid() ? count.value(0).toLongLong() : 0;
    }
    if (rows == 0)
        return true;
    if (m_progress)
        m_progress(table, 0);

    QSqlQuery src(m_package);
    src.setForwardOnly(true);
    if (!execute(src, QStringLiteral("select * from %1").arg(table), {}, &error))
        return fail(ImportOutcome::BadPackage, rule, QStringLiteral("报盘文件中的数据库无法读取"),
            QStringLiteral("数据表 %1：%2").arg(table, error));

    // The plan follows the package table's columns; columns the main table lacks are left out,
    // main columns the package lacks stay null.
    const QSqlRecord record = src.record();
    QList<ColumnPlan> plan;
    int keyIndex = -1;
    int systemTypeIndex = -1;
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        const ColumnDef* mainColumn = nullptr;
        for (const ColumnDef& c : mainDef->columns) {
            if (sameName(name, c.name))
                mainColumn = &c;
        }
        if (!mainColumn)
            continue;
        ColumnPlan p { i, Action::Text, {}, QLatin1String(mainColumn->name),
            QLatin1String(mainColumn->type).startsWith(QLatin1String("INT"), Qt::CaseInsensitive) };
        const auto fk = std::find_if(rule.foreignKeys.begin(), rule.foreignKeys.end(),
            [&](const ImportForeignKey& f) { return sameName(name, f.column); });
        if (fk != rule.foreignKeys.end()) {
            p.action = Action::Foreign;
            p.parent = QLatin1String(fk->parent);
        } else if (rule.ownerLink && sameName(name, rule.ownerLink)) {
            p.action = Action::Owner;
        } else if (sameName(name, rule.keyColumn)) {
            p.action = Action::Key;
            keyIndex = plan.size();
        } else if (QLatin1String(mainColumn->type) == QLatin1String("BLOB")) {
            p.action = Action::Bytes;
        } else {
            p.action = rule.typed ? Action::Typed : Action::Text;
        }
        if (projectStep && sameName(name, "System_Type"))
            systemTypeIndex = plan.size();
        plan.append(p);
    }
    if (keyIndex < 0)
        return fail(ImportOutcome::BadPackage, rule, QStringLiteral("报盘文件中的数据库结构不正确"),
            QStringLiteral("数据表 %1 缺少主键列 %2").arg(table, QLatin1String(rule.keyColumn)));
    // Every imported project gets System_Type "4", as a new project does.
    if (projectStep && systemTypeIndex < 0) {
        systemTypeIndex = plan.size();
        plan.append({ -1, Action::Text, {}, QStringLiteral("System_Type"), false });
    }

    QStringList columns;
    QStringList marks;
    for (const ColumnPlan& p : plan) {
        columns << p.mainColumn;
        marks << QStringLiteral("?");
    }
    QSqlQuery insert(m_main);
    if (!insert.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                            .arg(QLatin1String(mainDef->name), columns.join(QLatin1Char(',')),
                                marks.join(QLatin1Char(',')))))
        return fail(ImportOutcome::Failed, rule, QString::fromUtf8(rule.failMessage),
            QStringLiteral("数据表 %1：%2").arg(table, insert.lastError().text()));

    // Keys are allocated once per table inside the import's transaction: the table's maximum
    // plus one, then counting up, so nothing else can take them in between.
    int nextKey = GetNewId(QLatin1String(mainDef->name), QLatin1String(rule.keyColumn), m_main, &error);
    if (nextKey <= 0)
        return fail(ImportOutcome::Failed, rule, QString::fromUtf8(rule.failMessage),
            QStringLiteral("数据表 %1：%2").arg(table, error));

    CopyProgress bar(rows);
    qint64 rowNumber = 0;
    int lastPosition = 0;
    while (src.next()) {
        ++rowNumber;
        for (int c = 0; c < plan.size(); ++c) {
            const ColumnPlan& p = plan.at(c);
            const QVariant value = p.source >= 0 ? src.value(p.source) : QVariant();
            QVariant out;
            switch (p.action) {
            case Action::Key: {
                const int newKey = nextKey++;
                out = newKey;
                if (rule.pairName)
                    m_keys->append(QLatin1String(rule.pairName), value.toString(), QString::number(newKey));
                if (projectStep) {
                    *m_newMineId = QString::number(newKey);
                    ++*m_projects;
                }
                break;
            }
            case Action::Owner:
                out = *m_newMineId;
                break;
            case Action::Foreign: {
                const QString oldKey = value.isNull() ? QString() : value.toString();
                if (oldKey.isEmpty())
                    break; // an empty link stays empty
                if (!m_keys->contains(p.parent, oldKey))
                    return fail(ImportOutcome::BadPackage, rule,
                        QStringLiteral("报盘文件中的数据不一致，不能导入"),
                        QStringLiteral("数据表 %1 的 %2 列引用的记录（%3）不在报盘文件中")
                            .arg(table, p.mainColumn, oldKey));
                out = m_keys->FindNewKey(p.parent, oldKey);
                break;
            }
            case Action::Text:
                if (!value.isNull()) {
                    const QString text = trimControl(value.toString());
                    if (!(text.isEmpty() && p.integerColumn))
                        out = text;
                }
                break;
            case Action::Typed:
            case Action::Bytes:
                out = value;
                break;
            }
            if (c == systemTypeIndex)
                out = QStringLiteral("4");
            insert.bindValue(c, out);
        }
        if (!insert.exec())
            return fail(ImportOutcome::StepFailed, rule, QString::fromUtf8(rule.failMessage),
                QStringLiteral("数据表 %1 第 %2 行：%3")
                    .arg(table)
                    .arg(rowNumber)
                    .arg(insert.lastError().text()));
        const int position = bar.advance();
        if (m_progress && position != lastPosition) {
            lastPosition = position;
            m_progress(table, position);
        }
    }
    if (src.lastError().isValid())
        return fail(ImportOutcome::BadPackage, rule, QStringLiteral("报盘文件中的数据库无法读取"),
            QStringLiteral("数据表 %1：%2").arg(table, src.lastError().text()));
    return true;
}

ImportResult failure(ImportOutcome outcome, const QString& message, const QString& detail = {})
{
    ImportResult r;
    r.outcome = outcome;
    r.message = message;
    r.detail = detail;
    return r;
}

ImportResult importOpened(
    QSqlDatabase package, const QString& busiNo, const ImportProgress& progress, QSqlDatabase db)
{
    const QStringList sequence = importSequence(busiNo);
    if (sequence.isEmpty())
        return failure(ImportOutcome::Failed, QStringLiteral("当前业务不能导入报盘文件"), busiNo);

    // The package must be a database holding every table the business reads.
    QSet<QString> tables;
    {
        QSqlQuery q(package);
        QString error;
        if (!selectFirst(q, QStringLiteral("select name from sqlite_master where type='table'"), {}, &error))
            return failure(
                ImportOutcome::BadPackage, QStringLiteral("报盘文件中的 Main.mdb 不是有效的数据库"), error);
        for (bool row = q.isValid(); row; row = q.next())
            tables.insert(q.value(0).toString().toLower());
    }
    QStringList missing;
    for (const QString& t : QStringList { QStringLiteral("Mine_Proj") } + sequence) {
        if (!tables.contains(t.toLower()))
            missing << t;
    }
    if (!missing.isEmpty())
        return failure(ImportOutcome::BadPackage, QStringLiteral("报盘文件中的数据库缺少数据表，不能导入"),
            missing.join(QStringLiteral("、")));

    {
        QSqlQuery q(package);
        QString error;
        if (!selectFirst(q, QStringLiteral("select busino from Mine_Proj limit 1"), {}, &error))
            return failure(ImportOutcome::BadPackage, QStringLiteral("报盘文件中的数据库无法读取"), error);
        if (!q.isValid())
            return failure(
                ImportOutcome::EmptyPackage, QStringLiteral("报盘文件中没有项目数据，没有导入任何内容"));
        if (q.value(0).toString() != busiNo)
            return failure(ImportOutcome::WrongBusiness, QStringLiteral("业务类型不同,不能导入"));
    }

    ImportResult r;
    KeyMap keys;
    WriteTransaction tx(db);
    QString error;
    if (!tx.begin(&error))
        return failure(ImportOutcome::Failed, QStringLiteral("数据库访问失败！"), error);
    TableCopier copier(package, db, &keys, &r.newMineId, &r.projects, progress, &r);
    bool copied = copier.copy(*importRule(QStringLiteral("Mine_Proj")));
    for (qsizetype i = 0; copied && i < sequence.size(); ++i)
        copied = copier.copy(*importRule(sequence.at(i)));
    if (!copied) {
        // The transaction rolls back: no project was imported.
        r.newMineId.clear();
        r.projects = 0;
        return r;
    }
    if (!tx.commit(&error))
        return failure(ImportOutcome::Failed, QStringLiteral("数据库访问失败！"), error);
    r.outcome = ImportOutcome::Ok;
    r.message = QStringLiteral("数据导入成功！");
    r.detail.clear();
    r.failedTable.clear();
    return r;
}

} // namespace

const ImportTableRule* importRule(const QString& table)
{
    for (const ImportTableRule& r : rules()) {
        if (sameName(table, r.table))
            return &r;
    }
    return nullptr;
}

QStringList importSequence(const QString& busiNo)
{
    // Annual inspections are not exchanged by import; other businesses must be known ones.
    if (!findBusiness(busiNo) || busiNo == Busi::Inspection)
        return {};
    QStringList s;
    for (const ImportTableRule& rule : rules()) {
        const TableDef* table = findTable(QLatin1String(rule.table));
        if (table != &projectRootTable() && servesBusiness(*table, busiNo))
            s << QLatin1String(rule.table);
    }
    return s;
}

QString trimControl(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

ExchangeStatus ImportResult::status() const
{
    switch (outcome) {
    case ImportOutcome::Ok:
        return ExchangeStatus::Ok;
    case ImportOutcome::BadPackage:
    case ImportOutcome::WrongBusiness:
    case ImportOutcome::EmptyPackage:
        return ExchangeStatus::Refused;
    case ImportOutcome::StepFailed:
    case ImportOutcome::Failed:
        break;
    }
    return ExchangeStatus::Failed;
}

QString ImportResult::text() const
{
    if (detail.isEmpty())
        return withFailureAdvice(message);
    if (message.isEmpty())
        return withFailureAdvice(detail);
    return withFailureAdvice(message + QLatin1Char('\n') + detail);
}

ImportResult ImportPackageDatabase(
    const QString& databaseFile, const QString& busiNo, const ImportProgress& progress, QSqlDatabase db)
{
    if (!isSqliteFile(databaseFile))
        return failure(ImportOutcome::BadPackage, QStringLiteral("报盘文件中的 Main.mdb 不是有效的数据库"));
    const QString conn = QStringLiteral("kq_import_") + QUuid::createUuid().toString(QUuid::Id128);
    QString error;
    if (!ConnectToFile(conn, databaseFile, &error))
        return failure(
            ImportOutcome::BadPackage, QStringLiteral("报盘文件中的 Main.mdb 不是有效的数据库"), error);
    ImportResult r;
    {
        QSqlDatabase package = QSqlDatabase::database(conn, false);
        {
            // The package is only read; a hostile file gets no chance to run its own code.
            QSqlQuery pragma(package);
            pragma.exec(QStringLiteral("PRAGMA query_only=ON"));
            pragma.exec(QStringLiteral("PRAGMA trusted_schema=OFF"));
        }
        r = importOpened(package, busiNo, progress, db);
    }
    closeDatabase(conn);
    return r;
}

ImportResult ImportPackage(const ImportRequest& request, const ImportProgress& progress, QSqlDatabase db)
{
    if (importSequence(request.busiNo).isEmpty())
        return failure(ImportOutcome::Failed, QStringLiteral("当前业务不能导入报盘文件"), request.busiNo);
    // The unpacked copy lives in this run's work folder, which the next start sweeps if this
    // run is killed.
    QString workError;
    const QString runDir = runWorkDir(&workError);
    QTemporaryDir work(QDir(runDir).filePath(QStringLiteral("import-XXXXXX")));
    if (runDir.isEmpty() || !work.isValid())
        return failure(ImportOutcome::Failed, QStringLiteral("无法建立临时文件夹"),
            runDir.isEmpty() ? workError : work.errorString());
    const QString target = work.filePath(QLatin1String(PackageEntryName));
    const QString mainDir = QFileInfo(db.databaseName()).absolutePath();
    QString error;
    const std::function<void(int)> unpackProgress = [&progress](int position) {
        if (progress)
            progress(QLatin1String(PackageEntryName), position);
    };
    const ExchangeStatus unpacked = extractPackageDatabase(
        request.packagePath, target, request.sizeLimit, mainDir, unpackProgress, &error);
    if (unpacked == ExchangeStatus::Refused)
        return failure(ImportOutcome::BadPackage, error);
    if (unpacked == ExchangeStatus::Failed)
        return failure(ImportOutcome::Failed, error);
    return ImportPackageDatabase(target, request.busiNo, progress, db);
}

} // namespace kq
