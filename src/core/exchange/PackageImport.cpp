#include "core/exchange/PackageImport.h"

#include "core/data/Business.h"
#include "core/data/DataHelpers.h"
#include "core/data/FailureAdvice.h"
#include "core/data/ProjectTree.h"
#include "core/data/Schema.h"
#include "core/data/SqliteApi.h"
#include "core/data/SqliteAttachment.h"
#include "core/data/StoreHelpers.h"
#include "core/data/Transaction.h"
#include "core/data/WorkArea.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <sqlite3.h>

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

// The schema name under which an import attaches the unpacked package to the main connection.
constexpr const char* PackageSchema = "kq_package";

// A column name read from the package, quoted as an SQL identifier.
QString quotedName(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Copies package tables into the main database, one INSERT ... SELECT per table. The row rules
// (new keys, recorded pairs, translated links, trimmed texts) are SQL functions of this object
// that SQLite calls once per row and value, in the order the rows are read.
class TableCopier
{
public:
    TableCopier(QSqlDatabase package, QSqlDatabase main, KeyMap* keys, QString* newMineId, int* projects,
        const ImportProgress& progress, ImportResult* result)
        : m_package(package)
        , m_main(main)
        , m_mainDb(sqliteHandle(main))
        , m_keys(keys)
        , m_newMineId(newMineId)
        , m_projects(projects)
        , m_progress(progress)
        , m_result(result)
    {
        if (!m_mainDb)
            return;
        // Direct-only: nothing in a database schema can call them.
        for (const RowFunction& f : RowFunctions)
            sqlite3_create_function_v2(m_mainDb, f.name, f.arguments, SQLITE_UTF8 | SQLITE_DIRECTONLY, this,
                f.function, nullptr, nullptr, nullptr);
    }
    ~TableCopier()
    {
        if (!m_mainDb)
            return;
        for (const RowFunction& f : RowFunctions)
            sqlite3_create_function_v2(
                m_mainDb, f.name, f.arguments, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    TableCopier(const TableCopier&) = delete;
    TableCopier& operator=(const TableCopier&) = delete;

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

    static TableCopier* self(sqlite3_context* context)
    {
        return static_cast<TableCopier*>(sqlite3_user_data(context));
    }

    // kq_import_key(old key): the row's new key; records the pair and the project's new Mine_ID.
    static void keyFunction(sqlite3_context* context, int, sqlite3_value** args)
    {
        TableCopier* t = self(context);
        const int newKey = t->m_nextKey++;
        if (t->m_rule->pairName)
            t->m_keys->append(
                QLatin1String(t->m_rule->pairName), sqliteValue(args[0]).toString(), QString::number(newKey));
        if (t->m_projectStep) {
            *t->m_newMineId = QString::number(newKey);
            ++*t->m_projects;
        }
        const int position = t->m_bar.advance();
        if (t->m_progress && position != t->m_lastPosition) {
            t->m_lastPosition = position;
            t->m_progress(t->m_table, position);
        }
        sqlite3_result_int(context, newKey);
    }

    // Counts the rows stored in the table being copied, for the row a failure names: SQLite
    // reads every row before storing the first when the table has triggers, so the rows read
    // do not tell. Nothing else may happen here (SQLite forbids using the connection inside
    // the hook), so the progress moves with the keys.
    static void rowStored(void* copier, int operation, const char* schema, const char* table, sqlite3_int64)
    {
        auto* t = static_cast<TableCopier*>(copier);
        if (operation == SQLITE_INSERT && qstrcmp(schema, "main") == 0
            && qstricmp(table, t->m_rule->table) == 0)
            ++t->m_rowsStored;
    }

    // kq_import_link(link, old key): the new key of the parent row, NULL for an empty link; an
    // error when the package does not hold the parent.
    static void linkFunction(sqlite3_context* context, int, sqlite3_value** args)
    {
        TableCopier* t = self(context);
        LastLink& last = t->m_links[sqlite3_value_int(args[0])];
        // Rows of one parent come together, so each link remembers its last integer lookup.
        const bool integer = sqlite3_value_type(args[1]) == SQLITE_INTEGER;
        const qint64 number = integer ? sqlite3_value_int64(args[1]) : 0;
        if (!(integer && last.valid && last.oldKey == number)) {
            const QVariant value = sqliteValue(args[1]);
            const QString oldKey = value.isNull() ? QString() : value.toString();
            if (oldKey.isEmpty()) {
                sqlite3_result_null(context); // an empty link stays empty
                return;
            }
            const QString newKey = t->m_keys->FindNewKey(last.parent, oldKey);
            if (newKey.isEmpty()) {
                t->m_linkFailure = QStringLiteral("数据表 %1 的 %2 列引用的记录（%3）不在报盘文件中")
                                       .arg(t->m_table, last.column, oldKey);
                sqlite3_result_error(context, "unmapped link", -1);
                return;
            }
            last.valid = integer;
            last.oldKey = number;
            last.newKey = newKey;
        }
        sqlite3_result_text16(context, last.newKey.utf16(),
            int(last.newKey.size() * qsizetype(sizeof(QChar))), SQLITE_TRANSIENT);
    }

    // kq_import_text(value, integer column): the value's text without the characters of code
    // 32 or below at either end; NULL for NULL, and for an empty text in an integer column.
    static void textFunction(sqlite3_context* context, int, sqlite3_value** args)
    {
        sqlite3_value* value = args[0];
        const bool integerColumn = sqlite3_value_int(args[1]) != 0;
        if (sqlite3_value_type(value) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
        if (sqlite3_value_type(value) == SQLITE_TEXT) {
            const auto* text = static_cast<const char16_t*>(sqlite3_value_text16(value));
            int end = sqlite3_value_bytes16(value) / int(sizeof(char16_t));
            int begin = 0;
            while (text && begin < end && text[begin] <= 32)
                ++begin;
            while (text && end > begin && text[end - 1] <= 32)
                --end;
            if (!text || (begin == end && integerColumn))
                sqlite3_result_null(context);
            else
                sqlite3_result_text16(
                    context, text + begin, (end - begin) * int(sizeof(char16_t)), SQLITE_TRANSIENT);
            return;
        }
        const QString text = trimControl(sqliteValue(value).toString());
        if (text.isNull() || (text.isEmpty() && integerColumn))
            sqlite3_result_null(context);
        else
            sqlite3_result_text16(
                context, text.utf16(), int(text.size() * qsizetype(sizeof(QChar))), SQLITE_TRANSIENT);
    }

    struct RowFunction
    {
        const char* name;
        int arguments;
        void (*function)(sqlite3_context*, int, sqlite3_value**);
    };
    static constexpr RowFunction RowFunctions[] = {
        { "kq_import_key", 1, keyFunction },
        { "kq_import_link", 2, linkFunction },
        { "kq_import_text", 2, textFunction },
    };

    struct LastLink
    {
        QString parent; // name the parent's pairs are recorded under
        QString column;
        bool valid = false;
        qint64 oldKey = 0;
        QString newKey;
    };

    QSqlDatabase m_package;
    QSqlDatabase m_main;
    sqlite3* m_mainDb;
    KeyMap* m_keys;
    QString* m_newMineId;
    int* m_projects;
    const ImportProgress& m_progress;
    ImportResult* m_result;

    // The table being copied.
    const ImportTableRule* m_rule = nullptr;
    QString m_table;
    bool m_projectStep = false;
    int m_nextKey = 0;
    qint64 m_rowsStored = 0;
    CopyProgress m_bar { 0 };
    int m_lastPosition = 0;
    QList<LastLink> m_links;
    QString m_linkFailure;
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

    if (!m_mainDb)
        return fail(ImportOutcome::Failed, rule, QString::fromUtf8(rule.failMessage),
            QStringLiteral("数据表 %1：数据库连接不是 SQLite 连接").arg(table));
    SqliteStatement columnsOf;
    if (!columnsOf.prepare(sqliteHandle(m_package), QStringLiteral("select * from %1").arg(table), &error))
        return fail(ImportOutcome::BadPackage, rule, QStringLiteral("报盘文件中的数据库无法读取"),
            QStringLiteral("数据表 %1：%2").arg(table, error));

    // The plan follows the package table's columns; columns the main table lacks are left out,
    // main columns the package lacks stay null. Each column becomes one expression of the
    // select: the new key, the project's new Mine_ID (parameter 1), a translated link, a
    // trimmed text, or the value itself.
    m_links.clear();
    QStringList columns;
    QStringList values;
    bool keyFound = false;
    bool systemTypeFound = false;
    const int sourceColumns = sqlite3_column_count(columnsOf.get());
    for (int i = 0; i < sourceColumns; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(columnsOf.get(), i));
        const ColumnDef* mainColumn = nullptr;
        for (const ColumnDef& c : mainDef->columns) {
            if (sameName(name, c.name))
                mainColumn = &c;
        }
        if (!mainColumn)
            continue;
        const QString source = quotedName(name);
        const bool integerColumn
            = QLatin1String(mainColumn->type).startsWith(QLatin1String("INT"), Qt::CaseInsensitive);
        const auto fk = std::find_if(rule.foreignKeys.begin(), rule.foreignKeys.end(),
            [&](const ImportForeignKey& f) { return sameName(name, f.column); });
        QString value;
        if (fk != rule.foreignKeys.end()) {
            value = QStringLiteral("kq_import_link(%1, %2)").arg(m_links.size()).arg(source);
            m_links.append({ QLatin1String(fk->parent), QLatin1String(mainColumn->name), false, 0, {} });
        } else if (rule.ownerLink && sameName(name, rule.ownerLink)) {
            value = QStringLiteral("?1");
        } else if (sameName(name, rule.keyColumn)) {
            value = QStringLiteral("kq_import_key(%1)").arg(source);
            keyFound = true;
        } else if (QLatin1String(mainColumn->type) == QLatin1String("BLOB") || rule.typed) {
            value = source;
        } else {
            value = QStringLiteral("kq_import_text(%1, %2)").arg(source).arg(integerColumn ? 1 : 0);
        }
        // Every imported project gets System_Type "4", as a new project does.
        if (projectStep && sameName(name, "System_Type")) {
            value = QStringLiteral("'4'");
            systemTypeFound = true;
        }
        columns << QLatin1String(mainColumn->name);
        values << value;
    }
    columnsOf = SqliteStatement();
    if (!keyFound)
        return fail(ImportOutcome::BadPackage, rule, QStringLiteral("报盘文件中的数据库结构不正确"),
            QStringLiteral("数据表 %1 缺少主键列 %2").arg(table, QLatin1String(rule.keyColumn)));
    if (projectStep && !systemTypeFound) {
        columns << QStringLiteral("System_Type");
        values << QStringLiteral("'4'");
    }

    SqliteStatement insert;
    if (!insert.prepare(m_mainDb,
            QStringLiteral("insert into main.%1 (%2) select %3 from %4.%1")
                .arg(QLatin1String(mainDef->name), columns.join(QLatin1Char(',')),
                    values.join(QLatin1Char(',')), QLatin1String(PackageSchema)),
            &error))
        return fail(ImportOutcome::Failed, rule, QString::fromUtf8(rule.failMessage),
            QStringLiteral("数据表 %1：%2").arg(table, error));
    if (sqlite3_bind_parameter_count(insert.get()) > 0) {
        if (m_newMineId->isNull())
            sqlite3_bind_null(insert.get(), 1);
        else
            sqlite3_bind_text16(insert.get(), 1, m_newMineId->utf16(),
                int(m_newMineId->size() * qsizetype(sizeof(QChar))), SQLITE_TRANSIENT);
    }

    // Keys are allocated once per table inside the import's transaction: the table's maximum
    // plus one, then counting up, so nothing else can take them in between.
    m_nextKey = GetNewId(QLatin1String(mainDef->name), QLatin1String(rule.keyColumn), m_main, &error);
    if (m_nextKey <= 0)
        return fail(ImportOutcome::Failed, rule, QString::fromUtf8(rule.failMessage),
            QStringLiteral("数据表 %1：%2").arg(table, error));

    m_rule = &rule;
    m_table = table;
    m_projectStep = projectStep;
    m_rowsStored = 0;
    m_bar = CopyProgress(rows);
    m_lastPosition = 0;
    m_linkFailure.clear();
    sqlite3_update_hook(m_mainDb, rowStored, this);
    const int step = sqlite3_step(insert.get());
    sqlite3_update_hook(m_mainDb, nullptr, nullptr);
    if (step == SQLITE_DONE)
        return true;
    const QString why = sqliteError(m_mainDb);
    if (!m_linkFailure.isEmpty())
        return fail(ImportOutcome::BadPackage, rule, QStringLiteral("报盘文件中的数据不一致，不能导入"),
            m_linkFailure);
    if ((step & 0xff) == SQLITE_CORRUPT || (step & 0xff) == SQLITE_NOTADB)
        return fail(ImportOutcome::BadPackage, rule, QStringLiteral("报盘文件中的数据库无法读取"),
            QStringLiteral("数据表 %1：%2").arg(table, why));
    return fail(ImportOutcome::StepFailed, rule, QString::fromUtf8(rule.failMessage),
        QStringLiteral("数据表 %1 第 %2 行：%3").arg(table).arg(m_rowsStored + 1).arg(why));
}

ImportResult failure(ImportOutcome outcome, const QString& message, const QString& detail = {})
{
    ImportResult r;
    r.outcome = outcome;
    r.message = message;
    r.detail = detail;
    return r;
}

ImportResult importOpened(QSqlDatabase package, const QString& databaseFile, const QString& busiNo,
    const ImportProgress& progress, QSqlDatabase db)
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

    // Attached before the transaction begins and detached after it ended (declared first).
    const SqliteAttachment attachment(db, databaseFile, PackageSchema);
    if (!attachment.ok())
        return failure(ImportOutcome::Failed, QStringLiteral("数据库访问失败！"), attachment.error());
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
        r = importOpened(package, databaseFile, busiNo, progress, db);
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
