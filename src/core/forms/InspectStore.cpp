/*
 * Reads and writes one annual inspection row and its size rows. ReadInspection loads the texts,
 * dates and two coded values, looking up their names through the dictionary and the mine code
 * list. WriteInspection builds one update from the same field lists, so a read followed by a write
 * keeps the values as they were. Size rows are first inserted with only a key and then updated,
 * and WriteDiggingsSizes does this for the whole grid in one transaction.
 */
#include "core/forms/InspectStore.h"

#include "core/data/DataHelpers.h"
#include "core/data/StoreHelpers.h"
#include "core/data/Transaction.h"
#include "core/forms/CancelStore.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace kq {

namespace {

const QString InspectTable = QStringLiteral("Mine_Prospect_Year_Inspect_App");
const QString SizeTable = QStringLiteral("Mine_Prospect_Diggings_Size");

} // namespace

bool InsertInspection(int mineId, int* inspectId, QSqlDatabase db, QString* error)
{
    return insertKeyed(
        InspectTable, QStringLiteral("ID"), QStringLiteral("MINE_ID"), mineId, inspectId, db, error);
}

bool ReadInspection(int inspectId, InspectValues* v, bool* found, QSqlDatabase db, QString* error)
{
    *found = false;
    QSqlQuery q(db);
    if (!selectFirst(
            q, QStringLiteral("select * from %1 where ID=?").arg(InspectTable), { inspectId }, error))
        return false;
    // A missing row is not an error: `found` stays false and the call succeeds.
    if (!q.isValid())
        return true;
    *found = true;
    // The map is cleared so that no text from an earlier read is left behind.
    v->texts.clear();
    for (const InspectTextField& f : InspectTextFields()) {
        const QString col = QLatin1String(f.column);
        const QString value = columnText(q, col);
        // Permit_No keeps its spaces while every other text is trimmed. WriteInspection follows
        // the same rule.
        v->texts.insert(col, col == QLatin1String("Permit_No") ? value : value.trimmed());
    }
    for (const InspectMemoField& f : InspectMemoFields()) {
        const QString col = QLatin1String(f.column);
        v->texts.insert(col, columnText(q, col).trimmed());
    }
    v->fillInFormDate = StoredDayText(columnText(q, QStringLiteral("Fill_In_Form_Date")));
    v->effectDateStart = StoredDayText(columnText(q, QStringLiteral("EFFECT_DATE_START")));
    v->effectDateStop = StoredDayText(columnText(q, QStringLiteral("EFFECT_DATE_STOP")));

    // The value is reset first, so an empty column leaves no stale code. A stored code gets its
    // name from word kind "1".
    v->economyType = CodedValue();
    const QString economy = columnText(q, QStringLiteral("economy_kind")).trimmed();
    if (!economy.isEmpty()) {
        v->economyType.code = economy;
        if (!GetWordName(economy, QStringLiteral("1"), &v->economyType.text, db, error))
            return false;
    }
    v->surveyMineKind = PickedValue();
    // The code is trimmed before the lookup. An empty code skips GetMineCodeInfo and leaves the
    // text empty.
    v->surveyMineKind.code = columnText(q, QStringLiteral("SURVEY_MINE_KIND")).trimmed();
    if (!v->surveyMineKind.code.isEmpty()) {
        QString designSize;
        if (!GetMineCodeInfo(v->surveyMineKind.code, &v->surveyMineKind.text, &designSize, db, error))
            return false;
    }
    return true;
}

bool WriteInspection(int inspectId, const InspectValues& v, QSqlDatabase db, QString* error)
{
    QStringList sets;
    QVariantList binds;
    const auto set = [&](const QString& name, const QVariant& value) {
        sets << name + QStringLiteral("=?");
        binds << value;
    };
    for (const InspectTextField& f : InspectTextFields()) {
        const QString col = QLatin1String(f.column);
        const QString text = v.texts.value(col);
        set(col, col == QLatin1String("Permit_No") ? text : text.trimmed());
    }
    for (const InspectMemoField& f : InspectMemoFields()) {
        const QString col = QLatin1String(f.column);
        set(col, v.texts.value(col).trimmed());
    }
    // An empty fill-in date keeps the stored one, while empty validity dates are written as NULL.
    if (!v.fillInFormDate.isEmpty())
        set(QStringLiteral("Fill_In_Form_Date"), v.fillInFormDate);
    // economy_kind is set only when codedColumnValue yields a value for the chosen item. Otherwise
    // the column keeps what it holds.
    if (QVariant code; codedColumnValue(v.economyType, &code))
        set(QStringLiteral("economy_kind"), code);
    set(QStringLiteral("EFFECT_DATE_START"), textOrNull(v.effectDateStart));
    set(QStringLiteral("EFFECT_DATE_STOP"), textOrNull(v.effectDateStop));
    set(QStringLiteral("SURVEY_MINE_KIND"), v.surveyMineKind.code);
    // The key is bound last to match the placeholder of "where ID=?", which comes after all the
    // set placeholders.
    binds << inspectId;
    return updateOne(QStringLiteral("update %1 set %2 where ID=?").arg(InspectTable, sets.join(u',')), binds,
        QStringLiteral("年检申请信息"), db, error);
}

bool ReadDiggingsSizes(int inspectId, QList<DiggingsSizeRow>* rows, QSqlDatabase db, QString* error)
{
    rows->clear();
    QSqlQuery q(db);
    if (!selectFirst(q,
            QStringLiteral("select ID, Inspect_ID, MINE_KIND, CORTROL_SIZE, FORECAST_SIZE from %1 "
                           "where Inspect_ID=? order by ID")
                .arg(SizeTable),
            { inspectId }, error))
        return false;
    // selectFirst leaves the query on its first row, or on no row. Starting from isValid therefore
    // turns an empty result into an empty list without skipping the first row.
    for (bool row = q.isValid(); row; row = q.next()) {
        // The value indexes follow the select list: ID, Inspect_ID, MINE_KIND, CORTROL_SIZE,
        // FORECAST_SIZE.
        rows->append({ q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString(),
            q.value(4).toString() });
    }
    return true;
}

bool InsertDiggingsSize(int inspectId, int* id, QSqlDatabase db, QString* error)
{
    return insertKeyed(
        SizeTable, QStringLiteral("ID"), QStringLiteral("Inspect_ID"), inspectId, id, db, error);
}

bool UpdateDiggingsSize(const DiggingsSizeRow& row, QSqlDatabase db, QString* error)
{
    // Empty kind and size texts are stored as NULL, and inspectId is rewritten together with the
    // other columns.
    return updateOne(
        QStringLiteral("update %1 set Inspect_ID=?, MINE_KIND=?, CORTROL_SIZE=?, FORECAST_SIZE=? "
                       "where ID=?")
            .arg(SizeTable),
        { row.inspectId, textOrNull(row.mineKind), textOrNull(row.controlSize), textOrNull(row.forecastSize),
            row.id },
        QStringLiteral("矿区规模"), db, error);
}

bool DeleteDiggingsSize(int id, QSqlDatabase db, QString* error)
{
    QSqlQuery q(db);
    return execute(q, QStringLiteral("delete from %1 where ID=?").arg(SizeTable), { id }, error);
}

bool WriteDiggingsSizes(int inspectId, QList<DiggingsSizeRow>* rows, QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    for (DiggingsSizeRow& row : *rows) {
        // A row without an inspection takes this one, so rows added in the grid belong to
        // `inspectId`.
        if (row.inspectId == 0)
            row.inspectId = inspectId;
        // A row with no key is first inserted to obtain one, which is written back into the
        // caller's row. The update below then fills its columns in the same way as for existing
        // rows.
        if (row.id == 0) {
            int id = 0;
            if (!InsertDiggingsSize(row.inspectId, &id, db, error))
                return false;
            row.id = id;
        }
        if (!UpdateDiggingsSize(row, db, error))
            return false;
    }
    // Any failed insert or update returns before this line, so nothing reaches commit.
    return tx.commit(error);
}

} // namespace kq
