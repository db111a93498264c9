#include "core/print/ApplicationPrint.h"

#include "core/data/Business.h"
#include "core/data/DataHelpers.h"
#include "core/data/WorkArea.h"
#include "core/exchange/CompletenessCheck.h"
#include "core/forms/CancelStore.h"
#include "core/forms/ChangeStore.h"
#include "core/forms/InspectStore.h"
#include "core/forms/LicenceStore.h"
#include "core/forms/TransferStore.h"
#include "core/geometry/BoundaryCheck.h"
#include "core/geometry/CoordStore.h"
#include "core/materials/MaterialStore.h"
#include "core/print/AreaDrawing.h"
#include "core/print/FormFields.h"
#include "core/print/PageComposer.h"
#include "core/shell/ProjectList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

namespace kq {

namespace {

// Does nothing when the caller passed no error pointer, so every error argument may be null.
void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// The application's cancellation row, found without creating one (0 when there is none).
bool findCompletion(int applyId, int* completeId, QSqlDatabase db, QString* error)
{
    *completeId = 0;
    QSqlQuery q(db);
    if (!RunQuery(1, q,
            QStringLiteral("select ID from mine_prospect_complete_apply where Apply_ID=? order by ID"),
            { applyId }, error))
        return false;
    // After RunQuery the query stands on its first row when there is one; with none, completeId
    // stays 0 and the call still succeeds. Ordering by ID makes the lowest ID win when an
    // application has several rows.
    if (q.isValid())
        *completeId = q.value(0).toInt();
    return true;
}

// The template materials of the business (for the project's sub-kind) as the materials page
// would create them; used while the project has no list of its own yet.
bool templateMaterials(
    const QString& mineId, const QString& busiNo, QStringList* names, QSqlDatabase db, QString* error)
{
    QSqlQuery remark(db);
    if (!RunQuery(
            1, remark, QStringLiteral("select Remark from Mine_Proj where Mine_ID=?"), { mineId }, error))
        return false;
    // A project with no Mine_Proj row or an empty Remark gets no ck_flag filter, so every template
    // row of the business is listed.
    const QString subKind = remark.isValid() ? remark.value(0).toString() : QString();
    // Frees the Remark query's result set before the next query runs on the same connection.
    remark.finish();
    QString sql = QStringLiteral("select File_name from REQUIRE_FILE where busino=?");
    QVariantList binds { busiNo };
    if (!subKind.isEmpty()) {
        sql += QStringLiteral(" and ck_flag=?");
        binds << subKind;
    }
    // rowid order lists the templates in the order their rows were stored.
    sql += QStringLiteral(" order by rowid");
    QSqlQuery q(db);
    if (!RunQuery(1, q, sql, binds, error))
        return false;
    // The loop starts on the row RunQuery is already positioned on, so the first template is not
    // skipped by an early next().
    for (bool row = q.isValid(); row; row = q.next())
        *names << q.value(0).toString();
    return true;
}

QString attornText(const QString& type, const QString& part)
{
    // Type "1" is a whole transfer. Any other type, including an empty one, prints as partial,
    // with a suffix only for part "1" (the transferred part) or part "2" (the kept part).
    if (type == QLatin1String("1"))
        return QStringLiteral("整体转让");
    QString text = QStringLiteral("部分转让");
    if (part == QLatin1String("1"))
        text += QStringLiteral("（转让部分）");
    else if (part == QLatin1String("2"))
        text += QStringLiteral("（保留部分）");
    return text;
}

} // namespace

QString packedDmsText(const QString& packed)
{
    // The sign, the whole degrees and the fraction digits are captured separately, and the sign is
    // put back at the front. So "-0.3" keeps its minus and prints as -0°30′00.000″.
    static const QRegularExpression number(QStringLiteral("^\\s*(-?)(\\d+)(?:\\.(\\d*))?\\s*$"));
    const QRegularExpressionMatch m = number.match(packed);
    if (!m.hasMatch())
        return packed;
    qint64 degrees = m.captured(2).toLongLong();
    QString digits = m.captured(3);
    // Thousandths of a second from the digits after the minutes and seconds, rounded half up.
    const bool roundUp = digits.size() > 7 && digits.at(7) >= QLatin1Char('5');
    // The fraction is cut or zero-padded to exactly seven digits, mmSSsss: "106.3045" becomes
    // "3045000", which gives minutes 30 and 45000 thousandths.
    digits = digits.left(7).leftJustified(7, QLatin1Char('0'));
    qint64 minutes = digits.left(2).toLongLong();
    qint64 thousandths = digits.mid(2).toLongLong() + (roundUp ? 1 : 0);
    // Carries only when rounding pushed valid seconds up to 60; seconds or minutes already 60 or
    // more in the text print unchanged. Example "10.59599995": the eighth digit 5 rounds 59999 up
    // to 60000, which becomes 0 seconds; minutes go to 60 and then 0, and degrees go to 11, giving
    // 11°00′00.000″.
    if (thousandths >= 60000 && digits.mid(2, 2).toInt() < 60) {
        thousandths -= 60000;
        if (++minutes >= 60 && digits.left(2).toInt() < 60) {
            minutes -= 60;
            ++degrees;
        }
    }
    return QStringLiteral("%1%2°%3′%4.%5″")
        .arg(m.captured(1))
        .arg(degrees)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(thousandths / 1000, 2, 10, QLatin1Char('0'))
        .arg(thousandths % 1000, 3, 10, QLatin1Char('0'));
}

void setupPrintPage(QPagedPaintDevice* device)
{
    // Margins are 20 mm left and right and 12 mm top and bottom.
    device->setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 12, 20, 12), QPageLayout::Millimeter));
}

PrintStatus ApplicationPrintJob::open(const QString& mineId, int applyId, QSqlDatabase db, QString* error)
{
    // The database, project and filtered entries are kept for buildEntry and print; entries left
    // from an earlier open are dropped first.
    m_db = db;
    m_mineId = mineId;
    m_entries.clear();
    bool found = false;
    if (!ReadProjectBusiness(mineId, &m_busiNo, &found, db, error))
        return PrintStatus::Failed;
    if (!found) {
        setError(error, QStringLiteral("项目不存在: %1").arg(mineId));
        return PrintStatus::NotFound;
    }
    ProjectItem project;
    if (!FindProject(mineId, &project, &found, db, error))
        return PrintStatus::Failed;
    m_projectName = project.caption;
    m_attornType = project.attornType;
    QString attornType = project.attornType;
    QString attornPart;
    QList<EntryItem> entries;
    if (!ListEntries(m_busiNo, mineId, &attornType, &attornPart, &entries, db, error))
        return PrintStatus::Failed;
    for (const EntryItem& e : entries) {
        // Skips non-form entries and any entry without a positive numeric id, since every later
        // read looks the entry up by that id.
        if (e.kind != FormEntryKind || e.id.toInt() <= 0)
            continue;
        if (applyId == 0 || e.id.toInt() == applyId)
            m_entries.append(e);
    }
    // An applyId that no form entry of this project carries also ends here; this is how open
    // checks that the application belongs to the project.
    if (m_entries.isEmpty()) {
        setError(error,
            applyId ? QStringLiteral("项目 %1 没有申请 %2").arg(mineId).arg(applyId)
                    : QStringLiteral("项目 %1 还没有保存过的申请").arg(mineId));
        return PrintStatus::NotFound;
    }
    return PrintStatus::Ok;
}

bool ApplicationPrintJob::buildEntry(int index, PrintDocument* doc, QString* error) const
{
    // index must lie between 0 and entryCount() - 1.
    const EntryItem& entry = m_entries.at(index);
    *doc = PrintDocument();
    doc->headerText = QStringLiteral("项目：") + m_projectName;
    const BusinessInfo* business = findBusiness(m_busiNo);
    // Falls back to a generic title when the business number is not in the business table.
    doc->title(business ? business->buttonCaption : QStringLiteral("申请书"));
    doc->line(QStringLiteral("项目名称：") + m_projectName);
    doc->line(QStringLiteral("申请名称：") + entry.caption);
    if (!addForm(entry, doc, error))
        return false;
    doc->signature();
    // Inspection entries get no coordinate pages.
    if (m_busiNo != Busi::Inspection && !addCoords(entry.id.toInt(), doc, error))
        return false;
    // Only the last entry appends the project's materials, so the list prints once, after all the
    // applications.
    if (index == m_entries.size() - 1 && !addMaterials(doc, error))
        return false;
    return true;
}

bool ApplicationPrintJob::addForm(const EntryItem& entry, PrintDocument* doc, QString* error) const
{
    const int id = entry.id.toInt();
    bool found = false;
    // Inspection returns from this branch without the base information and survey-investment
    // sections that every other business prints.
    if (m_busiNo == Busi::Inspection) {
        InspectValues values;
        QList<DiggingsSizeRow> sizes;
        if (!ReadInspection(id, &values, &found, m_db, error) || !ReadDiggingsSizes(id, &sizes, m_db, error))
            return false;
        doc->heading(QStringLiteral("年检信息"));
        doc->fields(inspectFields(values));
        block::Grid grid { { QStringLiteral("矿种"), QStringLiteral("控制规模"), QStringLiteral("预测规模") },
            { 2, 1, 1 }, {}, { 1, 2 } };
        for (const DiggingsSizeRow& r : sizes) {
            QString name;
            QString design;
            // A size row with no mine kind code prints an empty name instead of looking one up.
            if (!r.mineKind.isEmpty() && !GetMineCodeInfo(r.mineKind, &name, &design, m_db, error))
                return false;
            grid.rows.append({ name, r.controlSize, r.forecastSize });
        }
        doc->heading(QStringLiteral("矿区规模"));
        doc->grid(grid);
        return true;
    }

    LicenceValues licence;
    BaseRowInfo base;
    QList<SurveyFareRow> fares;
    // The proposer is read only when the application row names one (a non-zero proposerId). Its
    // fields are written into the same licence values.
    if (!FindApplication(id, &base, m_db, error) || !ReadBaseInfo(id, &licence, &found, nullptr, m_db, error)
        || (base.proposerId && !ReadProposer(base.proposerId, &licence, &found, m_db, error))
        || !ReadSurveyFares(id, &fares, m_db, error))
        return false;

    // Each business adds its own section before the shared base information; any other business
    // number goes straight to that information.
    if (isChangeFamily(m_busiNo)) {
        ChangeRecord record;
        ChangeValues change;
        // The change record is looked up by the project id; the change details and the permit list
        // are looked up by the application id.
        if (!ReadChangeRecord(m_mineId.toInt(), &record, m_db, error)
            || !ReadChangeInfo(id, &change.firstTimeSetup, &change.projectRecordNo, &found, m_db, error)
            || !ReadPermitList(id, &change.permitNumbers, m_db, error))
            return false;
        const ChangeTypeInfo type = changeTypeInfo(record.applyType);
        change.changeKindEnabled = type.changeKindEnabled;
        change.changeReason = record.changeReason;
        change.requestReason = record.requestReason;
        change.complateInfo = record.complateInfo;
        applyChangeKind(record.changeKind, &change);
        // Only the plain change business prints the change type line; the other businesses of the
        // change family leave it out.
        if (m_busiNo == Busi::Change)
            doc->line(QStringLiteral("变更类型：") + type.title);
        doc->fields(changeFields(change));
        block::Grid permits { { QStringLiteral("序号"), QStringLiteral("原许可证号（变更证号）") }, { 1, 5 },
            {}, { 0 } };
        // Permit rows are numbered from 1 in the order they were read.
        for (int i = 0; i < change.permitNumbers.size(); ++i)
            permits.rows.append({ QString::number(i + 1), change.permitNumbers[i] });
        doc->heading(QStringLiteral("原许可证号"));
        doc->grid(permits);
    } else if (m_busiNo == Busi::Transfer) {
        int transferId = 0;
        if (!FindTransfer(id, &transferId, m_db, error))
            return false;
        TransferValues transfer;
        QString type;
        QString part;
        int bodyId = 0;
        // With no transfer row the reads are skipped and the section prints empty fields. Type and
        // part stay empty, so the method line shows the partial-transfer text without a suffix.
        if (transferId
            && (!ReadTransfer(transferId, &transfer, &type, &part, &found, m_db, error)
                || !ReadTransferBody(transferId, &transfer, &bodyId, &found, m_db, error)
                || !ReadHistory(transferId, id, &transfer, &found, m_db, error)))
            return false;
        doc->line(QStringLiteral("转让方式：") + attornText(type, part));
        doc->heading(QStringLiteral("转让信息"));
        doc->fields(transferFields(transfer));
    } else if (m_busiNo == Busi::Cancellation) {
        int completeId = 0;
        CancelValues cancel;
        // The completion row is optional, but archive information is read for every cancellation.
        if (!findCompletion(id, &completeId, m_db, error)
            || (completeId && !ReadCompletion(completeId, &cancel, &found, m_db, error))
            || !ReadArchiveInfo(id, &cancel, &found, m_db, error))
            return false;
        doc->fields(cancelFields(cancel));
    }

    doc->heading(QStringLiteral("基本信息"));
    doc->fields(licenceFields(licence));
    block::Grid fareGrid { { QStringLiteral("勘查年度"), QStringLiteral("勘查费用（万元）") }, { 1, 1 }, {},
        { 1 } };
    // One grid row per stored survey year; an application without fares prints a grid with no data
    // rows.
    for (const SurveyFareRow& f : fares)
        fareGrid.rows.append({ f.year, f.fare });
    doc->heading(QStringLiteral("勘查投入"));
    doc->grid(fareGrid);
    return true;
}

bool ApplicationPrintJob::addCoords(int applyId, PrintDocument* doc, QString* error) const
{
    QList<CoordRow> rows80;
    QList<CoordRow> rows54;
    // Both systems are read for every entry, and either one may be empty.
    if (!ReadCoords(CoordSystem::Sys80, applyId, &rows80, m_db, error)
        || !ReadCoords(CoordSystem::Sys54, applyId, &rows54, m_db, error))
        return false;
    struct System
    {
        QString name;
        CoordSystem system;
        const QList<CoordRow>* rows;
    };
    const QList<System> systems { { QStringLiteral("80坐标"), CoordSystem::Sys80, &rows80 },
        { QStringLiteral("54坐标"), CoordSystem::Sys54, &rows54 } };
    // Coordinates start on a new page after the signature.
    doc->pageBreak();
    for (const auto& [name, system, rows] : systems) {
        doc->heading(QStringLiteral("勘查范围拐点坐标（%1）").arg(name));
        if (rows->isEmpty()) {
            doc->line(QStringLiteral("（无拐点）"));
            continue;
        }
        // Distinct plot ids give the plot count and the rows give the corner count: two plots of 4
        // and 6 corners print 2 plots and 10 corners.
        QSet<int> plots;
        for (const CoordRow& r : *rows)
            plots.insert(r.plotId);
        doc->line(QStringLiteral("共 %1 个地块，%2 个拐点").arg(plots.size()).arg(rows->size()));
        block::Grid grid { { QStringLiteral("地块号"), QStringLiteral("地圈号"), QStringLiteral("拐点号"),
                               QStringLiteral("性质"), QStringLiteral("经度"), QStringLiteral("纬度") },
            { 1, 1, 1, 1.4, 2.4, 2.4 }, {}, { 0, 1, 2 } };
        grid.rows.reserve(rows->size());
        for (const CoordRow& r : *rows)
            grid.rows.append({ QString::number(r.plotId), QString::number(r.circleId),
                QString::number(r.pointId), r.character, packedDmsText(r.x), packedDmsText(r.y) });
        doc->grid(std::move(grid));

        // Areas on the system's ellipsoid, per plot and in total, by the boundary checks' ring
        // rule (rings with faults do not count).
        const QList<PlotArea> areas = plotShapes(*rows, system);
        block::Grid areaGrid { { QStringLiteral("地块号"), QStringLiteral("面积（平方公里）") }, { 1, 2 }, {},
            { 0, 1 } };
        double total = 0;
        for (const PlotArea& a : areas) {
            areaGrid.rows.append({ QString::number(a.plot), areaText(a.areaM2) });
            total += a.areaM2;
        }
        // The total adds up only the plots that plotShapes returned.
        areaGrid.rows.append({ QStringLiteral("合计"), areaText(total) });
        doc->grid(std::move(areaGrid));
    }

    // The drawing uses the 80 system when it has points and the 54 system otherwise. When neither
    // has points, paintAreaDrawing prints its no-corners message.
    const bool use80 = !rows80.isEmpty();
    // The plot set is held by a shared pointer that the lambda captures. The drawing is painted
    // later, when the document is composed, after this method's locals are gone.
    auto plots = std::make_shared<PlotSet>(buildPlotSet(use80 ? rows80 : rows54));
    doc->heading(QStringLiteral("勘查范围示意图（%1）")
                     .arg(use80 ? QStringLiteral("80坐标") : QStringLiteral("54坐标")));
    doc->drawing(200, [plots](QPainter& painter, const QRectF& rect) {
        // Units per millimetre come from the device's vertical dpi: the 600 dpi PDF writer gives
        // about 23.6.
        paintAreaDrawing(painter, rect, *plots, painter.device()->logicalDpiY() / 25.4);
    });
    return true;
}

bool ApplicationPrintJob::addMaterials(PrintDocument* doc, QString* error) const
{
    QList<MaterialItem> items;
    if (!ListMaterials(m_mineId.toInt(), &items, m_db, error))
        return false;
    block::Grid grid { { QStringLiteral("序号"), QStringLiteral("材料名称"), QStringLiteral("页数"),
                           QStringLiteral("状态") },
        { 0.8, 6, 1, 1.2 }, {}, { 0, 2 } };
    int missing = 0;
    // With no stored list, the template names are listed with id 0, so each of them counts as
    // missing.
    if (items.isEmpty()) {
        QStringList names;
        if (!templateMaterials(m_mineId, m_busiNo, &names, m_db, error))
            return false;
        for (const QString& name : names)
            items.append({ 0, name });
    }
    if (items.isEmpty())
        return true; // the business requires no materials
    for (int i = 0; i < items.size(); ++i) {
        QList<PageItem> pages;
        // An item with id 0 has no pages to list, so it shows 0 pages and is counted as missing.
        if (items[i].id && !ListPages(items[i].id, &pages, m_db, error))
            return false;
        if (pages.isEmpty())
            ++missing;
        grid.rows.append({ QString::number(i + 1), items[i].fileName, QString::number(pages.size()),
            pages.isEmpty() ? QStringLiteral("缺") : QStringLiteral("已附") });
    }
    doc->heading(QStringLiteral("申请材料清单"));
    doc->grid(grid);
    // Example: three items, one of them without pages, print "共 3 项材料，缺 1 项。".
    doc->line(missing ? QStringLiteral("共 %1 项材料，缺 %2 项。").arg(items.size()).arg(missing)
                      : QStringLiteral("共 %1 项材料，均已附。").arg(items.size()));
    return true;
}

bool ApplicationPrintJob::print(QPagedPaintDevice* device, int* pages, QString* error) const
{
    // The same document is rebuilt for each entry in both passes, so only one entry is held in
    // memory at a time.
    PrintDocument doc;
    // The first pass has no painter; it only lays out every entry to learn the total page count.
    PageComposer counter(device, nullptr);
    for (int i = 0; i < m_entries.size(); ++i) {
        if (!buildEntry(i, &doc, error))
            return false;
        counter.compose(doc);
    }
    QPainter painter;
    if (!painter.begin(device)) {
        setError(error, QStringLiteral("无法开始打印"));
        return false;
    }
    // The drawing pass starts with the counted total. The entries are read from the database
    // again, so both passes depend on the data being unchanged between them.
    PageComposer composer(device, &painter, counter.pageCount());
    for (int i = 0; i < m_entries.size(); ++i) {
        if (!buildEntry(i, &doc, error))
            return false;
        composer.compose(doc);
    }
    painter.end();
    // The page count reported is the drawing pass's count.
    if (pages)
        *pages = composer.pageCount();
    return true;
}

bool ApplicationPrintJob::writePdf(const QString& path, int* pages, QString* error) const
{
    // The PDF is built in this run's work folder and moved into place when complete: the
    // chosen folder never holds a partial file, and a killed print leaves only work the next
    // start sweeps.
    QString why;
    const QString runDir = runWorkDir(&why);
    // QTemporaryDir removes the folder and anything left in it when work goes out of scope, after
    // a successful move and after a failure alike.
    QTemporaryDir work(QDir(runDir).filePath(QStringLiteral("print-XXXXXX")));
    if (runDir.isEmpty() || !work.isValid()) {
        setError(
            error, QStringLiteral("无法建立临时文件夹：%1").arg(runDir.isEmpty() ? why : work.errorString()));
        return false;
    }
    const QString built = work.filePath(QStringLiteral("print.pdf"));
    bool ok = false;
    {
        QFile file(built);
        if (!file.open(QIODevice::WriteOnly)) {
            // Messages name the chosen path rather than the temporary file.
            setError(error, QStringLiteral("无法写入文件 %1：%2").arg(path, file.errorString()));
            return false;
        }
        {
            // The writer lives in its own block, so it is destroyed before the file is flushed and
            // closed.
            QPdfWriter writer(&file);
            // 600 dpi fixes the device units from which the area drawing derives its units per
            // millimetre.
            writer.setResolution(600);
            writer.setCreator(QStringLiteral("kqclient"));
            writer.setTitle(m_projectName);
            setupPrintPage(&writer);
            ok = print(&writer, pages, error);
        }
        if (ok && !file.flush()) {
            setError(error, QStringLiteral("无法写入文件 %1：%2").arg(path, file.errorString()));
            ok = false;
        }
    }
    // The QFile left scope above, so the built file is closed before it is published; only a file
    // that was fully printed and flushed reaches this step.
    if (ok && !publishFile(built, path, &why)) {
        setError(error, QStringLiteral("无法写入文件 %1：%2").arg(path, why));
        ok = false;
    }
    return ok;
}

} // namespace kq
