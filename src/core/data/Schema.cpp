/*
 * Declares the whole database schema in code, and creates a database from it or checks one against
 * it. buildTables lists every table with its columns and key, in an order that puts each table
 * after those it links to. linkProjectTables then writes the project tree's links, business lists
 * and import flags into those entries by name. schemaTables builds the list once as a constant
 * static, so the TableDef and ColumnDef pointers that findTable and findColumn hand out stay valid
 * for the run and can be compared by address. createSchema turns the list and the index statements
 * into SQL.
 */
#include "core/data/Schema.h"

#include "core/data/Business.h"
#include "core/data/Transaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace kq {

namespace {

// Types: keys are INT NOT NULL PRIMARY KEY (not a rowid alias, so the database never invents a
// key and a missing key is an error). Every value an edit box or grid cell writes (amounts,
// areas, years, coordinates, dates, codes) is TEXT, so it reads back exactly as typed: "0.50"
// stays "0.50" and "0101" keeps its leading zero. Dictionary kind/code are integers because
// they are compared as numbers.
constexpr const char* Key = "INT NOT NULL PRIMARY KEY";
constexpr const char* Int = "INTEGER";
constexpr const char* Text = "TEXT";
constexpr const char* Blob = "BLOB";

// Builds TEXT columns in the order given, for tables whose remaining values are all text.
std::vector<ColumnDef> textColumns(std::initializer_list<const char*> names)
{
    std::vector<ColumnDef> cols;
    for (const char* n : names)
        cols.push_back({ n, Text });
    return cols;
}

// The project's table tree: every table that holds a project's rows, with the columns that
// hold its parent's key (first) and the keys of other rows of the project it refers to. The
// tables keep the order of the schema list, which puts every table after those it refers to.
void linkProjectTables(std::vector<TableDef>& tables)
{
    // Continuation, change and retention entries share the change tables, so those tables list all
    // three businesses.
    const QStringList changeFamily { Busi::Continuation, Busi::Change, Busi::Retention };
    // Each entry's first link is its parent. An entry with empty links, like
    // mine_prospect_transfer_apphis, makes a shared table because mine_prospect_transfer_appRel
    // links to it.
    const struct
    {
        const char* table;
        std::vector<TableLink> links;
        QStringList businesses;
        bool imported;
    } tree[] = {
        { "FILE_LIST", { { "Mine_ID", "Mine_Proj" } }, {}, true },
        // pk_values holds the FILE_LIST key as text.
        { "FILE_SCAN", { { "pk_values", "FILE_LIST" } }, {}, true },
        { "mine_prospect_base_apply", { { "Mine_ID", "Mine_Proj" } }, {}, true },
        { "Mine_prospect_proposer_apply", { { "Apply_ID", "mine_prospect_base_apply" } }, {}, true },
        { "mine_prospect_survey_fare_app", { { "APPLY_ID", "mine_prospect_base_apply" } }, {}, true },
        { "MINE_PROSPECT_COORD_APPLY", { { "APPLY_ID", "mine_prospect_base_apply" } }, {}, true },
        { "MINE_PROSPECT_COORD_APPLY80", { { "APPLY_ID", "mine_prospect_base_apply" } }, {}, true },
        { "mine_prospect_change_apply", { { "Mine_ID", "Mine_Proj" } }, changeFamily, true },
        { "MINE_prospect_changeapp_Rel",
            { { "Apply_ID", "mine_prospect_base_apply" }, { "CHANG_ID", "mine_prospect_change_apply" } },
            changeFamily, true },
        { "mine_prospect_complete_apply", { { "Apply_ID", "mine_prospect_base_apply" } },
            { Busi::Cancellation }, true },
        { "mine_prospect_transfer_apply", { { "Apply_ID", "mine_prospect_base_apply" } }, { Busi::Transfer },
            true },
        // A transfer history row is shared by the transfers that refer to it.
        { "mine_prospect_transfer_apphis", {}, { Busi::Transfer }, true },
        { "mine_prospect_transfer_appRel",
            { { "TRANSFER_ID", "mine_prospect_transfer_apply" },
                { "His_ID", "mine_prospect_transfer_apphis" } },
            { Busi::Transfer }, true },
        { "Mine_prospect_trans_body_apply", { { "TRANSFER_ID", "mine_prospect_transfer_apply" } },
            { Busi::Transfer }, true },
        // Every package carries the project's inspection rows; an import leaves them out.
        { "Mine_Prospect_Year_Inspect_App", { { "MINE_ID", "Mine_Proj" } }, {}, false },
        { "Mine_Prospect_Diggings_Size", { { "Inspect_ID", "Mine_Prospect_Year_Inspect_App" } }, {}, false },
    };
    // Names match case-sensitively with qstrcmp, unlike findTable, so an entry must spell the name
    // exactly as buildTables does. An entry that matches nothing changes nothing, and tables
    // without an entry keep the defaults: no links, every business, imported.
    for (const auto& entry : tree) {
        for (TableDef& t : tables) {
            if (qstrcmp(t.name, entry.table) == 0) {
                t.links = entry.links;
                // The business list goes only onto the table itself, and servesBusiness reads only
                // that list, so every table of a business's subtree repeats the list here.
                t.businesses = entry.businesses;
                t.imported = entry.imported;
            }
        }
    }
}

// This order becomes the order of schemaTables, projectTables and CREATE TABLE: reference tables
// first, then Mine_Proj, then each child after its parent. deleteRowsUnder relies on this order
// when it walks the list backwards.
std::vector<TableDef> buildTables()
{
    std::vector<TableDef> t;

    // Reference tables have no record key (nullptr) and no links, so they belong to no project.
    t.push_back({ "mine_canton_code", nullptr, { { "Code", Text }, { "NAME", Text } } });
    t.push_back({ "mine_kind_table", nullptr, { { "code", Text }, { "mine_kind_name", Text } } });
    t.push_back({ "mine_code_table", nullptr,
        { { "mine_code", Text }, { "mine_name", Text }, { "design_size", Text }, { "mine_kind", Text } } });
    t.push_back({ "mine_integrate_words", nullptr, { { "kind", Int }, { "code", Int }, { "Name", Text } } });
    // certificate_no is a primary key, and refreshReferenceData's INSERT OR IGNORE depends on it
    // to keep the rows the user already has.
    t.push_back({ "mine_survey_qualification", nullptr,
        { { "certificate_no", "TEXT NOT NULL PRIMARY KEY" }, { "survey_units", Text },
            { "units_address", Text }, { "approve_operation", Text }, { "Legal_representative", Text } } });
    t.push_back(
        { "REQUIRE_FILE", nullptr, { { "busino", Text }, { "ck_flag", Text }, { "File_name", Text } } });

    // Mine_Proj has no link and is the root of the project tree; projectRootTable finds it by this
    // name.
    t.push_back({ "Mine_Proj", "Mine_ID",
        { { "Mine_ID", Key }, { "Proj_Name", Text }, { "busino", Text }, { "Remark", Text },
            { "System_Type", Text }, { "pguid", Text } } });

    // Mine_ID is an INTEGER link column, so rowsUnder compares it with the parent key without a
    // text cast.
    t.push_back({ "FILE_LIST", "ID", { { "ID", Key }, { "Mine_ID", Int }, { "File_name", Text } } });
    // pk_values has TEXT affinity: compared with a bare number the number is turned into text
    // first, so "pk_values=12" and "pk_values='12'" match the same rows.
    t.push_back({ "FILE_SCAN", "ID",
        { { "ID", Key }, { "pk_values", Text }, { "Table_Name", Text }, { "scan_pk", Text },
            { "page_no", Int }, { "title", Text }, { "notes", Text }, { "Scan_image", Blob } } });

    {
        // The key and link columns come first, and the TEXT columns are appended after them in
        // order.
        TableDef base { "mine_prospect_base_apply", "APPLY_ID", { { "APPLY_ID", Key }, { "Mine_ID", Int } } };
        for (auto& c : textColumns(
                 { "Apply_No", "projet_name", "canton_location", "geography_location", "certificate_no",
                     "survey_mine_kind", "survey_phase", "project_property", "mine_obtain_method",
                     "economy_kind", "IN_ORGKIND", "total_area", "money_amount", "national_invest",
                     "local_invest", "enterprise_invest", "foreign_company_invest", "personal_invest",
                     "other_invest", "fund_manage_mode", "work_task_purpose", "missionary_fitout", "workload",
                     "write_table_date", "project_kind", "project_record_no", "first_time_setup" }))
            base.columns.push_back(c);
        t.push_back(std::move(base));
    }

    {
        TableDef p { "Mine_prospect_proposer_apply", "ID", { { "ID", Key }, { "Apply_ID", Int } } };
        for (auto& c : textColumns({ "Proposer", "Address", "Link_man", "Telephone", "Postalcode",
                 "Legal_Representative", "bank_of_deposit", "Bank_account" }))
            p.columns.push_back(c);
        t.push_back(std::move(p));
    }

    // SURVEY_YEAR and SURVEY_FARE are TEXT like other typed values, so a year or an amount reads
    // back as entered.
    t.push_back({ "mine_prospect_survey_fare_app", "ID",
        { { "ID", Key }, { "APPLY_ID", Int }, { "SURVEY_YEAR", Text }, { "SURVEY_FARE", Text } } });

    // Both coordinate tables get identical columns; only the name differs.
    for (const char* name : { "MINE_PROSPECT_COORD_APPLY", "MINE_PROSPECT_COORD_APPLY80" }) {
        t.push_back({ name, "ID",
            { { "ID", Key }, { "APPLY_ID", Int }, { "PLOT_ID", Int }, { "CIRCLE_ID", Int },
                { "POINT_ID", Int }, { "CIRCLE_CHARACTER", Text }, { "X_COORD", Text },
                { "Y_COORD", Text } } });
    }

    t.push_back({ "mine_prospect_change_apply", "ID",
        { { "ID", Key }, { "Mine_ID", Int }, { "Apply_type", Text }, { "change_kind", Text },
            { "change_reason", Text }, { "request_reason", Text }, { "complate_info", Text } } });
    // The parent is mine_prospect_base_apply through Apply_ID, and CHANG_ID links to
    // mine_prospect_change_apply as a further reference.
    t.push_back({ "MINE_prospect_changeapp_Rel", "ID",
        { { "ID", Key }, { "Apply_ID", Int }, { "CHANG_ID", Int }, { "Old_Permit_No", Text } } });
    {
        // Only Busi::Cancellation entries keep rows here.
        TableDef c { "mine_prospect_complete_apply", "ID", { { "ID", Key }, { "Apply_ID", Int } } };
        for (auto& col : textColumns({ "permit_No", "OldEffect_Date_Start", "OldEffect_Date_Stop",
                 "total_mine_charge", "complete_area", "complete_date", "logout_kind",
                 "request_logout_reason", "project_complate_info", "check_and_accept_idea", "remark" }))
            c.columns.push_back(col);
        t.push_back(std::move(c));
    }
    // The parent is mine_prospect_base_apply through Apply_ID. mine_prospect_transfer_appRel and
    // Mine_prospect_trans_body_apply hang from this table through TRANSFER_ID.
    t.push_back({ "mine_prospect_transfer_apply", "ID",
        { { "ID", Key }, { "Apply_ID", Int }, { "ATTORNTYPE", Text }, { "apply_type", Text },
            { "prepare_layOut_size", Text }, { "fund_condition", Text }, { "technology_condition", Text },
            { "equipment_condition", Text } } });
    {
        // The key His_ID is the column mine_prospect_transfer_appRel uses to refer to these rows;
        // the table gets no parent link.
        TableDef h { "mine_prospect_transfer_apphis", "His_ID", { { "His_ID", Key } } };
        for (auto& c : textColumns({ "Old_Apply_No", "Award_certificate_units", "OldEffect_Date_Start",
                 "OldEffect_Date_Stop", "obtain_date", "Transfer_price", "evaluate_value",
                 "evaluate_units_name", "evaluate_units_No", "right_disputed", "fund_source",
                 "complated_lay_out", "obtain_mode", "transfer_reason_mode", "survey_evolve_info",
                 "superior_idea", "superior_sign_date", "Accept_Aim" }))
            h.columns.push_back(c);
        t.push_back(std::move(h));
    }
    t.push_back({ "mine_prospect_transfer_appRel", "ID",
        { { "ID", Key }, { "TRANSFER_ID", Int }, { "His_ID", Int } } });
    {
        // Holds the proposer columns of Mine_prospect_proposer_apply plus economy_kind, and hangs
        // from a transfer row.
        TableDef b { "Mine_prospect_trans_body_apply", "ID", { { "ID", Key }, { "TRANSFER_ID", Int } } };
        for (auto& c : textColumns({ "Proposer", "Address", "Link_man", "Telephone", "Postalcode",
                 "Legal_Representative", "bank_of_deposit", "Bank_account", "economy_kind" }))
            b.columns.push_back(c);
        t.push_back(std::move(b));
    }
    {
        TableDef y { "Mine_Prospect_Year_Inspect_App", "ID", { { "ID", Key }, { "MINE_ID", Int } } };
        for (auto& c :
            textColumns({ "PROJET_NAME", "Year", "Permit_No", "PROPOSER", "SURVEY_UNITS", "Certificate_no",
                "economy_kind", "SURVEY_MINE_KIND", "TOTAL_AREA", "EFFECT_DATE_START", "EFFECT_DATE_STOP",
                "Fill_In_Form_Person", "Fill_In_Form_Date", "Telephone", "Res_Survey_Cost",
                "Country_Res_Repair_Cost", "Country_Finance_Allowance", "Country_Finance_Expert",
                "Country_Finance_Devotion", "Apanage_Prospect_Cost", "Locality_Res_Repair_Cost",
                "Locality_Finance_Allowance", "Locality_Finance_Devotion", "Enterprise_Devotion",
                "HkMcTw_Enterprise_Devotion", "FordOuter_Enterprise_Devotion", "Individual_Devotion",
                "Other_Fund_Devotion", "Year_Excess_Devotion", "Machine_Drilling_Load", "Delve_Drilling_Load",
                "Slot_Drilling_Load", "Fleet_Well_Load", "Higher_Technician", "Intermediate_Technician",
                "Elementary_Technician", "Geology_Technician", "Physical_Chemistry_Technician",
                "Prospect_Technician", "Other_Technician", "Perambulate_Production", "Exist_Mostly_Problem",
                "Use_Cost_Pay_Instance" }))
            y.columns.push_back(c);
        t.push_back(std::move(y));
    }
    // Hangs from the inspection table through Inspect_ID and, like it, has imported set to false.
    t.push_back({ "Mine_Prospect_Diggings_Size", "ID",
        { { "ID", Key }, { "Inspect_ID", Int }, { "MINE_KIND", Text }, { "CORTROL_SIZE", Text },
            { "FORECAST_SIZE", Text } } });

    // The last three tables have no key and no links, so they lie outside every project.
    t.push_back({ "mine_setting_instance", nullptr,
        textColumns({ "system_type", "Area", "Apply_no", "mine_name", "permit_no", "period_of_validity_start",
            "period_of_validity_end", "Oblegee", "Economy_Tpye", "Award_Letter_Organ", "Remark" }) });
    t.push_back({ "Mine_Setting_Idea", nullptr,
        textColumns({ "System_type", "Area", "apply_no", "Transact_Idea", "Transact_person", "Transact_date",
            "Approve_organ" }) });
    t.push_back({ "reportflag", nullptr, { { "busino", Text }, { "isport", Text } } });
    // Runs after every table is pushed, because it finds each entry by name and edits it in place.
    linkProjectTables(t);
    return t;
}

// Indexes for the lookups the program makes: foreign-key columns and code columns.
const char* const Indexes[] = {
    "CREATE INDEX ix_canton_code ON mine_canton_code(Code)",
    "CREATE INDEX ix_mine_code ON mine_code_table(mine_code)",
    "CREATE INDEX ix_mine_code_kind ON mine_code_table(mine_kind)",
    "CREATE INDEX ix_words ON mine_integrate_words(kind, code)",
    "CREATE INDEX ix_proj_busino ON Mine_Proj(busino)",
    "CREATE INDEX ix_base_mine ON mine_prospect_base_apply(Mine_ID)",
    "CREATE INDEX ix_base_applyno ON mine_prospect_base_apply(Apply_No)",
    "CREATE INDEX ix_proposer_apply ON Mine_prospect_proposer_apply(Apply_ID)",
    "CREATE INDEX ix_fare_apply ON mine_prospect_survey_fare_app(APPLY_ID)",
    "CREATE INDEX ix_coord54_apply ON MINE_PROSPECT_COORD_APPLY(APPLY_ID, PLOT_ID, CIRCLE_ID, POINT_ID)",
    "CREATE INDEX ix_coord80_apply ON MINE_PROSPECT_COORD_APPLY80(APPLY_ID, PLOT_ID, CIRCLE_ID, POINT_ID)",
    "CREATE INDEX ix_change_mine ON mine_prospect_change_apply(Mine_ID)",
    "CREATE INDEX ix_changerel_apply ON MINE_prospect_changeapp_Rel(Apply_ID)",
    "CREATE INDEX ix_changerel_chang ON MINE_prospect_changeapp_Rel(CHANG_ID)",
    "CREATE INDEX ix_transfer_apply ON mine_prospect_transfer_apply(Apply_ID)",
    "CREATE INDEX ix_transbody_transfer ON Mine_prospect_trans_body_apply(TRANSFER_ID)",
    "CREATE INDEX ix_transrel_transfer ON mine_prospect_transfer_appRel(TRANSFER_ID)",
    "CREATE INDEX ix_transrel_his ON mine_prospect_transfer_appRel(His_ID)",
    "CREATE INDEX ix_complete_apply ON mine_prospect_complete_apply(Apply_ID)",
    "CREATE INDEX ix_inspect_mine ON Mine_Prospect_Year_Inspect_App(MINE_ID)",
    "CREATE INDEX ix_diggings_inspect ON Mine_Prospect_Diggings_Size(Inspect_ID)",
    "CREATE INDEX ix_filelist_mine ON FILE_LIST(Mine_ID)",
    "CREATE INDEX ix_filescan_pk ON FILE_SCAN(pk_values)",
    "CREATE INDEX ix_setting_instance ON mine_setting_instance(Apply_no)",
    "CREATE INDEX ix_setting_idea ON Mine_Setting_Idea(apply_no)",
};

} // namespace

const std::vector<TableDef>& schemaTables()
{
    // Built on the first call and never changed afterwards, so the vector never reallocates and
    // the addresses of its elements stay fixed.
    static const std::vector<TableDef> tables = buildTables();
    return tables;
}

const TableDef* findTable(const QString& name)
{
    for (const TableDef& t : schemaTables()) {
        // A case-insensitive linear scan where the first match wins; for example "mine_proj" finds
        // Mine_Proj.
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

// Follows the same rule as findTable, within one table. rowsUnder uses it to read a link column's
// declared type, and nullptr there means no text cast.
const ColumnDef* findColumn(const TableDef& table, const QString& column)
{
    for (const ColumnDef& c : table.columns) {
        if (column.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

// Every CREATE TABLE statement and every index runs in one write transaction, and the first
// failure returns its error without a commit.
bool createSchema(QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    QSqlQuery q(db);
    for (const TableDef& t : schemaTables()) {
        QStringList cols;
        for (const ColumnDef& c : t.columns)
            cols << QStringLiteral("%1 %2").arg(QLatin1String(c.name), QLatin1String(c.type));
        // For example reportflag gives "CREATE TABLE reportflag (busino TEXT, isport TEXT)". There
        // is no IF NOT EXISTS, so a database that already holds one of these tables makes the call
        // fail.
        const QString sql
            = QStringLiteral("CREATE TABLE %1 (%2)").arg(QLatin1String(t.name), cols.join(", "));
        if (!q.exec(sql)) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    // The indexes run after every table exists, because each one names a table created above.
    for (const char* sql : Indexes) {
        if (!q.exec(QLatin1String(sql))) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    return tx.commit(error);
}

QStringList missingTables(QSqlDatabase db)
{
    // Both sides are lowered before comparing, so a file holding "mine_proj" counts as having
    // Mine_Proj. The result keeps the schema's spelling, and an empty database lists every table
    // in schema order.
    QStringList present;
    for (const QString& name : db.tables())
        present << name.toLower();
    QStringList missing;
    for (const TableDef& t : schemaTables()) {
        if (!present.contains(QString::fromLatin1(t.name).toLower()))
            missing << QString::fromLatin1(t.name);
    }
    return missing;
}

} // namespace kq
