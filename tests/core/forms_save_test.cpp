// The forms' core saves: everything in one transaction, the failing step named.
#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "core/forms/CancelFields.h"
#include "core/forms/CancelStore.h"
#include "core/forms/ChangeFields.h"
#include "core/forms/ChangeStore.h"
#include "core/forms/FormSave.h"
#include "core/forms/LicenceFields.h"
#include "core/forms/TransferFields.h"
#include "core/forms/TransferStore.h"
#include "support/TestSupport.h"

#include <functional>

using namespace kq;
using namespace kq::test;

namespace {

// Seeds project 1, application 10 with old name "旧", proposer 20, fares 30 (2023) and 31 (2024),
// three points of plot 1 circle 1, change row 5 and completion row 7. Every save below works
// against these keys.
class FormSaveTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        m_db->exec("insert into Mine_Proj (Mine_ID, Proj_Name, busino) values (1, 'p', '050214')");
        m_db->exec(
            "insert into mine_prospect_base_apply (APPLY_ID, Mine_ID, projet_name) values (10, 1, '旧')");
        m_db->exec("insert into Mine_prospect_proposer_apply (ID, Apply_ID) values (20, 10)");
        m_db->exec(
            "insert into mine_prospect_survey_fare_app (ID, APPLY_ID, SURVEY_YEAR) values (30, 10, '2023')");
        m_db->exec(
            "insert into mine_prospect_survey_fare_app (ID, APPLY_ID, SURVEY_YEAR) values (31, 10, '2024')");
        for (int i = 1; i <= 3; ++i)
            m_db->exec("insert into MINE_PROSPECT_COORD_APPLY80 (ID, APPLY_ID, PLOT_ID, CIRCLE_ID, POINT_ID, "
                       "X_COORD, Y_COORD) values (?, 10, 1, 1, ?, '106.3045', '26.3045')",
                { i, i });
        m_db->exec("insert into mine_prospect_change_apply (ID, Mine_ID, Apply_type) values (5, 1, '1')");
        m_db->exec("insert into mine_prospect_complete_apply (ID, Apply_ID) values (7, 10)");
    }

    // The form as a user left it: a new name, year 2023 removed, 2024 changed, 2025 added,
    // the first point moved.
    LicenceSaveInput edited() const
    {
        LicenceSaveInput in;
        in.applyId = 10;
        in.proposerId = 20;
        in.values.projetName = QStringLiteral("新");
        in.values.proposer = QStringLiteral("某公司");
        // Fare rows are key, application, year and amount. Key 0 is a new row, and fare 30 is left
        // out so that the save removes it.
        in.fares = { { 31, 10, "2024", "7" }, { 0, 10, "2025", "8" } };
        in.coords = { { 1, 10, 1, 1, 1, "", "107.3045", "26.3045" } };
        return in;
    }
};

TEST_F(FormSaveTest, ALicenceSaveWritesTheFormAsShown)
{
    LicenceSaveInput in = edited();
    // SaveLicence deletes fare 30 and updates 31. It inserts the 2025 fare as 32, one past 31, and
    // writes that key back into in.fares.
    const SaveResult r = SaveLicence(&in, m_db->db());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(m_db->scalar("select projet_name from mine_prospect_base_apply").toString(), "新");
    EXPECT_EQ(m_db->scalar("select Proposer from Mine_prospect_proposer_apply").toString(), "某公司");
    // Ordering in the subquery fixes the concatenation order, giving "31:2024/7,32:2025/8".
    EXPECT_EQ(m_db->scalar("select group_concat(ID || ':' || SURVEY_YEAR || '/' || SURVEY_FARE) from "
                           "(select * from mine_prospect_survey_fare_app order by ID)")
                  .toString(),
        "31:2024/7,32:2025/8");
    EXPECT_EQ(in.fares.at(1).id, 32);
    EXPECT_EQ(
        m_db->scalar("select X_COORD from MINE_PROSPECT_COORD_APPLY80 where ID=1").toString(), "107.3045");
}

// For each table, a trigger makes every update on it abort. The result's message then names that
// step, its error carries the database text, and the base name and first point stay as seeded.
TEST_F(FormSaveTest, AFailingStepIsNamedAndNothingOfTheSaveStays)
{
    const ChangeValues change;
    const CancelValues cancel;
    const struct
    {
        const char* table;
        const char* message;
        // The change and cancellation cases capture the default ChangeValues and CancelValues by
        // reference. All cases share one signature so that one loop can run them.
        std::function<SaveResult(LicenceSaveInput*, QSqlDatabase)> save;
    } cases[] = {
        { "mine_prospect_base_apply", "保存基本信息失败！",
            [](auto* in, auto db) { return SaveLicence(in, db); } },
        { "Mine_prospect_proposer_apply", "保存探矿权人信息失败！",
            [](auto* in, auto db) { return SaveLicence(in, db); } },
        { "mine_prospect_survey_fare_app", "保存勘查投入失败！",
            [](auto* in, auto db) { return SaveLicence(in, db); } },
        { "MINE_PROSPECT_COORD_APPLY80", "保存勘查范围失败！",
            [](auto* in, auto db) { return SaveLicence(in, db); } },
        { "mine_prospect_change_apply", "保存变更信息失败！",
            [&](auto* in, auto db) { return SaveChange(in, 5, change, db); } },
        { "mine_prospect_complete_apply", "保存注销信息失败",
            [&](auto* in, auto db) { return SaveCancellation(in, 7, cancel, db); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        // The trigger fires before update, so the step fails only where the save updates an
        // existing row. raise(abort) puts 'locked' into the error text.
        m_db->exec(QStringLiteral("create trigger locked before update on %1 begin select raise(abort, "
                                  "'locked'); end")
                       .arg(QLatin1String(c.table)));
        LicenceSaveInput in = edited();
        const SaveResult r = c.save(&in, m_db->db());
        // The trigger is dropped before the checks because every case creates it under the same
        // name.
        m_db->exec("drop trigger locked");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        EXPECT_TRUE(r.error.contains("locked")) << r.error.toStdString();
        EXPECT_EQ(m_db->scalar("select projet_name from mine_prospect_base_apply").toString(), "旧");
        EXPECT_EQ(m_db->count("mine_prospect_survey_fare_app"), 2);
        EXPECT_EQ(m_db->scalar("select X_COORD from MINE_PROSPECT_COORD_APPLY80 where ID=1").toString(),
            "106.3045");
    }
}

// Every field of the licence table reaches its column and comes back: texts trimmed, memos
// as typed.
TEST_F(FormSaveTest, EveryLicenceFieldRoundTripsThroughItsColumn)
{
    LicenceSaveInput in = edited();
    for (const FormField& f : LicenceTextFields()) {
        SCOPED_TRACE(f.objectName);
        // A field's row picks its table: Base means the application table, and any other row means
        // the proposer table.
        const TableDef* table
            = findTable(f.row == FieldRow::Base ? QStringLiteral("mine_prospect_base_apply")
                                                : QStringLiteral("Mine_prospect_proposer_apply"));
        EXPECT_NE(findColumn(*table, QLatin1String(f.column)), nullptr);
        // The pointer-to-member writes a padded text that just fits the field. For example, an
        // objectName "abcdefghij" with maxLength 6 gives " abcd ".
        in.values.*f.value = QStringLiteral(" %1 ").arg(QLatin1String(f.objectName).left(f.maxLength - 2));
    }
    ASSERT_TRUE(SaveLicence(&in, m_db->db()).ok);
    LicenceValues back;
    bool found = false;
    // nullptr skips the application number output.
    ASSERT_TRUE(ReadBaseInfo(10, &back, &found, nullptr, m_db->db()));
    ASSERT_TRUE(ReadProposer(20, &back, &found, m_db->db()));
    for (const FormField& f : LicenceTextFields()) {
        SCOPED_TRACE(f.objectName);
        const QString typed = in.values.*f.value;
        // Fields marked trimmedOnRead come back without the padding; the others come back exactly
        // as typed.
        EXPECT_EQ(back.*f.value, f.trimmedOnRead ? typed.trimmed() : typed);
    }
}

} // namespace

namespace {

// A value for every text field of a form's table that its box lets through: texts with spaces
// around them, numbers of digits, dates as dates, each cut to the field's length.
template <class V> V typedValues(const QList<FieldOf<V>>& table)
{
    // n counts only fields with a text member, so each gets a distinct value. A date field that is
    // the third text field gets "2024-03-03". A restricted-key field with n 12 and maxLength 5
    // gets "22345". A free field of column X with n 4 gets " X4 ".
    V v;
    int n = 0;
    for (const FieldOf<V>& f : table) {
        if (!f.text)
            continue;
        ++n;
        QString text;
        if (f.kind == FieldKind::Date || f.kind == FieldKind::Day)
            text = QStringLiteral("2024-03-%1").arg(n, 2, 10, QLatin1Char('0'));
        else if (f.keys != FieldKeys::Any)
            text = QStringLiteral("%1234567890123456789").arg(n % 10);
        else
            text = QStringLiteral(" %1%2 ").arg(QLatin1String(f.column)).arg(n);
        // A maxLength of 0 or less leaves the text uncut.
        v.*f.text = f.maxLength > 0 ? text.left(f.maxLength) : text;
    }
    return v;
}

// The stored text of a field's column (NULL as a null variant): the base row's archive
// columns, or the one row of the field's own table.
template <class V> QVariant storedColumn(TempDatabase* db, const FieldOf<V>& f)
{
    // An empty table name stands for the application table, where the archive columns live.
    const QString table = *f.table ? QLatin1String(f.table) : QStringLiteral("mine_prospect_base_apply");
    return db->scalar(QStringLiteral("select %1 from %2").arg(QLatin1String(f.column), table));
}

// What a field reads back of the text it stored.
template <class V> QString readBack(const FieldOf<V>& f, const QString& typed)
{
    // AsStored fields return the stored text unchanged; every other read rule trims it.
    return f.read == FieldRead::AsStored ? typed : typed.trimmed();
}

} // namespace

// Each field of the change, transfer and cancellation tables reaches its column and comes back
// by its read rule; saved empty, its column follows its empty rule (NULL, "" or kept).
TEST_F(FormSaveTest, EveryFieldOfTheDerivedFormsFollowsItsTable)
{
    // Opening the transfer entry for application 10 gives the keys that the transfer save and
    // reads use.
    TransferKeys keys;
    QString error;
    ASSERT_TRUE(OpenTransferEntry(10, "1", "", &keys, m_db->db(), &error)) << error.toStdString();
    // For one form, the check runs in three steps. First, every field's column must exist in the
    // schema. Then the typed values are saved, and each text column must hold them exactly and
    // read back by its rule. Last, a default-constructed form is saved, and each column must keep
    // its old value, become NULL or become "" as its empty rule says.
    const auto check = [this](const auto& table, const auto& typed, auto save, auto read) {
        for (const auto& f : table) {
            SCOPED_TRACE(f.objectName);
            const TableDef* def
                = findTable(*f.table ? QLatin1String(f.table) : QStringLiteral("mine_prospect_base_apply"));
            ASSERT_NE(def, nullptr);
            EXPECT_NE(findColumn(*def, QLatin1String(f.column)), nullptr);
        }
        LicenceSaveInput in = edited();
        const SaveResult r = save(&in, typed);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        const auto back = read();
        for (const auto& f : table) {
            if (!f.text)
                continue;
            SCOPED_TRACE(f.objectName);
            const QString stored = storedColumn(m_db.get(), f).toString();
            EXPECT_EQ(stored, typed.*f.text);
            EXPECT_EQ(back.*f.text, readBack(f, stored));
        }
        // typed is a const reference, so its type is stripped of const and reference to declare an
        // empty value of the same form.
        std::remove_cvref_t<decltype(typed)> empty;
        QMap<QString, QVariant> before;
        for (const auto& f : table)
            before.insert(QLatin1String(f.column), storedColumn(m_db.get(), f));
        // A fresh input is used because the first save wrote new fare keys back into its own
        // input.
        LicenceSaveInput again = edited();
        ASSERT_TRUE(save(&again, empty).ok);
        for (const auto& f : table) {
            if (!f.text)
                continue;
            SCOPED_TRACE(f.objectName);
            const QVariant now = storedColumn(m_db.get(), f);
            if (f.empty == FieldEmpty::Keep)
                EXPECT_EQ(now, before.value(QLatin1String(f.column)));
            else if (f.empty == FieldEmpty::Null)
                EXPECT_TRUE(now.isNull()) << now.toString().toStdString();
            else
                EXPECT_EQ(now, QVariant(QString()));
        }
    };
    {
        SCOPED_TRACE("change");
        // The change read assembles its values from the change record and from the change info of
        // application 10.
        check(
            ChangeFields(), typedValues(ChangeFields()),
            [this](LicenceSaveInput* in, const ChangeValues& v) { return SaveChange(in, 5, v, m_db->db()); },
            [this] {
                ChangeValues v;
                ChangeRecord record;
                bool found = false;
                EXPECT_TRUE(ReadChangeRecord(1, &record, m_db->db(), nullptr));
                EXPECT_TRUE(
                    ReadChangeInfo(10, &v.firstTimeSetup, &v.projectRecordNo, &found, m_db->db(), nullptr));
                v.changeReason = record.changeReason;
                v.requestReason = record.requestReason;
                v.complateInfo = record.complateInfo;
                return v;
            });
    }
    {
        SCOPED_TRACE("transfer");
        check(
            TransferFields(), typedValues(TransferFields()),
            [&](LicenceSaveInput* in, const TransferValues& v) {
                // The history key output is not checked here.
                int his = 0;
                return SaveTransfer(in, keys, v, &his, m_db->db());
            },
            [&] {
                TransferValues v;
                QString type, part;
                bool found = false;
                int bodyId = 0;
                // The transfer values are split over three reads: the transfer row, its body and
                // the history of application 10.
                EXPECT_TRUE(ReadTransfer(keys.transferId, &v, &type, &part, &found, m_db->db(), nullptr));
                EXPECT_TRUE(ReadTransferBody(keys.transferId, &v, &bodyId, &found, m_db->db(), nullptr));
                EXPECT_TRUE(ReadHistory(keys.transferId, 10, &v, &found, m_db->db(), nullptr));
                return v;
            });
    }
    {
        SCOPED_TRACE("cancellation");
        check(
            CancelFields(), typedValues(CancelFields()),
            [this](LicenceSaveInput* in, const CancelValues& v) {
                return SaveCancellation(in, 7, v, m_db->db());
            },
            [this] {
                CancelValues v;
                bool found = false;
                // The cancellation values come from completion row 7 and from the archive columns
                // of application 10.
                EXPECT_TRUE(ReadCompletion(7, &v, &found, m_db->db(), nullptr));
                EXPECT_TRUE(ReadArchiveInfo(10, &v, &found, m_db->db(), nullptr));
                return v;
            });
    }
}
