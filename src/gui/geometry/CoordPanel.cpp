/*
 * Builds the coordinate page and connects its buttons, grid and zone spin box to a CoordTableModel
 * that holds the points of one system, together with any unsaved cell edits. Each action that
 * changes stored points (append, delete, import, switching system) first calls storeEdits. It then
 * writes through the store functions and reloads with openCoords, so afterwards the grid shows
 * exactly what is stored. The model's reset, change, insert and remove signals keep the area label
 * current, and cell changes, the current row and the zone keep the Gauss-Krüger label current.
 * m_applyId must be set, through setApplyId or OpenCoords54/80, before the buttons touch the
 * database.
 */
#include "gui/geometry/CoordPanel.h"

#include "core/geometry/BoundaryCheck.h"
#include "core/geometry/BoundaryFile.h"
#include "core/geometry/CoordSheet.h"
#include "core/geometry/CoordStore.h"
#include "core/geometry/GaussKruger.h"
#include "core/geometry/GkSheet.h"
#include "gui/common/Dialogs.h"
#include "gui/geometry/CoordPreview.h"
#include "gui/geometry/CoordTableModel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace kq {

namespace {

// Each page button has autoDefault off, so it does not become the dialog's default button when it
// takes focus, and Enter in a grid editor does not press it; a tooltip is set only when a hint is
// given.
QPushButton* button(QWidget* parent, const char* name, const QString& text, const QString& hint = {})
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setMinimumWidth(72);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

// Restores the normal cursor however the import ends.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// The 80 button starts checked, so system() reports Sys80 until a page is opened with another
// system.
CoordPanel::CoordPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CoordPanel"));
    setAttribute(Qt::WA_TranslucentBackground);

    RBtn80Coord = new QRadioButton(QStringLiteral("80坐标"), this);
    RBtn80Coord->setObjectName(QStringLiteral("RBtn80Coord"));
    RBtn54Coord = new QRadioButton(QStringLiteral("54坐标"), this);
    RBtn54Coord->setObjectName(QStringLiteral("RBtn54Coord"));
    RBtn80Coord->setChecked(true);
    auto* group = new QButtonGroup(this);
    group->addButton(RBtn80Coord);
    group->addButton(RBtn54Coord);
    auto* note = new QLabel(QStringLiteral("注：坐标必须提供80坐标和54坐标两种"), this);
    note->setObjectName(QStringLiteral("lblCoordNote"));
    note->setStyleSheet(QStringLiteral("color: #c00000;"));

    m_model = new CoordTableModel(this);
    DBGridEh1 = new QTableView(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setModel(m_model);
    // The key and application columns stay hidden; the model also refuses edits to them, because
    // flags only makes ColPlot and later columns editable.
    DBGridEh1->hideColumn(CoordTableModel::ColId);
    DBGridEh1->hideColumn(CoordTableModel::ColApplyId);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    DBGridEh1->verticalHeader()->setDefaultSectionSize(22);
    DBGridEh1->verticalHeader()->setFixedWidth(18);
    // Gives plot, circle and point numbers 70 pixels each; the loop relies on these three being
    // adjacent in the column enum, as they are in the model's data switch and header titles.
    for (int c = CoordTableModel::ColPlot; c <= CoordTableModel::ColPoint; ++c)
        DBGridEh1->setColumnWidth(c, 70);
    DBGridEh1->setColumnWidth(CoordTableModel::ColCharacter, 200);
    DBGridEh1->setColumnWidth(CoordTableModel::ColX, 200);
    DBGridEh1->setColumnWidth(CoordTableModel::ColY, 200);
    DBGridEh1->horizontalHeader()->setStretchLastSection(false);

    SbtnAddCoord = button(this, "SbtnAddCoord", QStringLiteral("追加"), QStringLiteral("添加坐标"));
    SbtnDeleteCoord = button(this, "SbtnDeleteCoord", QStringLiteral("删除"), QStringLiteral("删除坐标"));
    btnInport = button(this, "btnInport", QStringLiteral("导入excle数据"));
    btnExport = button(this, "btnExport", QStringLiteral("导出坐标"));
    btnPreview = button(this, "btnPreview", QStringLiteral("图形预览"));
    auto* zoneLabel = new QLabel(QStringLiteral("3°带号"), this);
    edtGkZone = new QSpinBox(this);
    edtGkZone->setObjectName(QStringLiteral("edtGkZone"));
    // Zero shows the special text and means "choose the zone automatically"; the value goes to
    // import and export as options.gkZone, and showGkCoord replaces 0 with boundaryZone of the
    // shown rows.
    edtGkZone->setRange(0, GkMaxZone);
    edtGkZone->setSpecialValueText(QStringLiteral("自动"));
    edtGkZone->setToolTip(
        QStringLiteral("高斯-克吕格坐标的3°带号：Y值不带带号时用于导入，也用于显示和导出平面坐标；"
                       "“自动”按Y值的带号或边界的中央经度确定"));
    zoneLabel->setBuddy(edtGkZone);
    chkExportGk = new QCheckBox(QStringLiteral("表格导出平面坐标"), this);
    chkExportGk->setObjectName(QStringLiteral("chkExportGk"));
    chkExportGk->setToolTip(QStringLiteral("导出 Excel/CSV 时，X、Y 写为高斯-克吕格平面直角坐标（米）"));
    lblGkCoord = new QLabel(this);
    lblGkCoord->setObjectName(QStringLiteral("lblGkCoord"));
    lblGkCoord->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btnFillArea = button(this, "btnFillArea", QStringLiteral("填入总面积"),
        QStringLiteral("把按80坐标计算的面积（平方千米，4位小数）填入总面积"));
    lblBoundaryInfo = new QLabel(this);
    lblBoundaryInfo->setObjectName(QStringLiteral("lblBoundaryInfo"));
    lblBoundaryInfo->setTextFormat(Qt::PlainText);
    lblBoundaryWarnings = new QLabel(this);
    lblBoundaryWarnings->setObjectName(QStringLiteral("lblBoundaryWarnings"));
    lblBoundaryWarnings->setTextFormat(Qt::PlainText);
    lblBoundaryWarnings->setWordWrap(true);
    lblBoundaryWarnings->setStyleSheet(QStringLiteral("color: #b05000;"));
    lblBoundaryWarnings->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(RBtn80Coord);
    top->addSpacing(12);
    top->addWidget(RBtn54Coord);
    top->addSpacing(24);
    top->addWidget(note);
    top->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SbtnAddCoord);
    buttons->addWidget(SbtnDeleteCoord);
    buttons->addSpacing(16);
    buttons->addWidget(btnInport);
    buttons->addWidget(btnExport);
    buttons->addSpacing(16);
    buttons->addWidget(btnPreview);
    buttons->addWidget(btnFillArea);
    buttons->addSpacing(16);
    buttons->addWidget(lblBoundaryInfo, 1);
    auto* gkRow = new QHBoxLayout;
    gkRow->addWidget(zoneLabel);
    gkRow->addWidget(edtGkZone);
    gkRow->addSpacing(12);
    gkRow->addWidget(chkExportGk);
    gkRow->addSpacing(16);
    gkRow->addWidget(lblGkCoord, 1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 10);
    outer->setSpacing(8);
    outer->addLayout(top);
    outer->addWidget(DBGridEh1, 1);
    outer->addLayout(gkRow);
    outer->addLayout(buttons);
    outer->addWidget(lblBoundaryWarnings);

    // clicked fires only on a user click and not on setChecked, so openCoords and switchSystem can
    // set the buttons without starting another switch.
    connect(RBtn54Coord, &QRadioButton::clicked, this, &CoordPanel::RBtn54CoordClick);
    connect(RBtn80Coord, &QRadioButton::clicked, this, &CoordPanel::RBtn80CoordClick);
    connect(SbtnAddCoord, &QPushButton::clicked, this, &CoordPanel::addPoint);
    connect(SbtnDeleteCoord, &QPushButton::clicked, this, &CoordPanel::deletePoint);
    connect(btnInport, &QPushButton::clicked, this, &CoordPanel::btnInportClick);
    connect(btnExport, &QPushButton::clicked, this, &CoordPanel::btnExportClick);
    connect(btnPreview, &QPushButton::clicked, this, &CoordPanel::btnPreviewClick);
    connect(m_model, &CoordTableModel::editRefused, this,
        [this](const QString& reason) { ui::warn(this, QStringLiteral("坐标值输入不正确：") + reason); });
    connect(btnFillArea, &QPushButton::clicked, this, &CoordPanel::btnFillAreaClick);
    // Each accepted cell edit is reported as pointsChanged; setData emits dataChanged only when
    // the row actually differs.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &CoordPanel::pointsChanged);
    // All four signals that reshape or change the rows recompute the area label, so it also
    // reflects unsaved edits.
    connect(m_model, &QAbstractItemModel::modelReset, this, &CoordPanel::updateBoundaryInfo);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &CoordPanel::updateBoundaryInfo);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &CoordPanel::updateBoundaryInfo);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &CoordPanel::updateBoundaryInfo);
    // Fills the label once for the empty model, because no model signal has fired yet.
    updateBoundaryInfo();
    connect(
        DBGridEh1->selectionModel(), &QItemSelectionModel::currentChanged, this, &CoordPanel::showGkCoord);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &CoordPanel::showGkCoord);
    connect(edtGkZone, &QSpinBox::valueChanged, this, &CoordPanel::showGkCoord);
}

// Works on the shown rows, unsaved edits included, in the system of the radio buttons; with fewer
// than three corners no area is computed.
void CoordPanel::updateBoundaryInfo()
{
    const QList<CoordRow> shown = m_model->rows();
    if (shown.size() < 3) {
        lblBoundaryInfo->setText(QStringLiteral("面积：拐点不足3个"));
        lblBoundaryInfo->setStyleSheet(QString());
        return;
    }
    const BoundaryReport report = checkBoundary(shown, system());
    // A negative block count from the report is shown as a dash; for example -1 gives "—" and 12
    // gives "12".
    const auto blocks = [](int n) { return n < 0 ? QStringLiteral("—") : QString::number(n); };
    QString text
        = QStringLiteral("面积 %1 平方千米　基本区块 %2 个（完整 %3 个）")
              .arg(areaText(report.areaM2), blocks(report.blocksTouched), blocks(report.blocksWhole));
    if (report.hasFaults())
        text += QStringLiteral("　范围有 %1 处错误，见图形预览").arg(report.faults.size());
    lblBoundaryInfo->setText(text);
    // The fault descriptions go into the tooltip one per line, while the label only gives their
    // count and turns red.
    lblBoundaryInfo->setToolTip(report.faultLines().join(QLatin1Char('\n')));
    lblBoundaryInfo->setStyleSheet(report.hasFaults() ? QStringLiteral("color: #c00000;") : QString());
}

void CoordPanel::setSaveWarnings(const QStringList& warnings)
{
    lblBoundaryWarnings->setText(
        QStringLiteral("保存时发现以下问题，请核对（不影响保存）：\n") + warnings.join(QLatin1Char('\n')));
    // The text is always replaced, but the label is shown only for a non-empty list, so an empty
    // list hides it.
    lblBoundaryWarnings->setVisible(!warnings.isEmpty());
}

// The area always comes from the 80 system: the shown rows, with their unsaved edits, when 80 is
// shown; otherwise the stored 80 points of m_applyId. Too few corners, a read error or a faulty
// boundary stops with a message and no signal.
void CoordPanel::btnFillAreaClick()
{
    QList<CoordRow> rows80;
    QString error;
    if (system() == CoordSystem::Sys80) {
        rows80 = m_model->rows();
    } else if (!ReadCoords(CoordSystem::Sys80, m_applyId, &rows80, mainDb(), &error)) {
        ui::databaseError(this, error);
        return;
    }
    if (rows80.size() < 3) {
        ui::info(this, QStringLiteral("80坐标的拐点不足3个，不能计算面积。"));
        return;
    }
    const BoundaryReport report = checkBoundary(rows80, CoordSystem::Sys80);
    if (report.hasFaults()) {
        ui::info(this,
            QStringLiteral("80坐标的勘查范围有错误，面积不能作准：\n")
                + report.faultLines().join(QLatin1Char('\n')));
        return;
    }
    Q_EMIT totalAreaComputed(areaText(report.areaM2));
}

// The current corner in Gauss-Krüger rectangular coordinates of the chosen zone, or of the
// zone of the boundary's central longitude.
void CoordPanel::showGkCoord()
{
    const QModelIndex current = DBGridEh1->currentIndex();
    const QList<CoordRow>& all = m_model->rows();
    QList<CoordRow> gk;
    int zone = 0;
    QString error;
    // Only the current row is converted, in the chosen zone or else the boundary's zone; no
    // current row, a row index past the end, or a refused conversion clears the label instead.
    if (!current.isValid() || current.row() >= all.size()
        || !PointsToGk({ all.at(current.row()) }, system(),
            edtGkZone->value() ? edtGkZone->value() : boundaryZone(all), &gk, &zone, &error)) {
        lblGkCoord->clear();
        return;
    }
    lblGkCoord->setText(QStringLiteral("当前拐点平面坐标：X = %1 m，Y = %2 m（3°带第%3带）")
                            .arg(gk.first().x, gk.first().y)
                            .arg(zone));
}

// Follows the radio buttons; m_model->system() is the system the shown rows were loaded in, and
// switchSystem puts the buttons back in line with it when a switch cannot go ahead.
CoordSystem CoordPanel::system() const
{
    return RBtn54Coord->isChecked() ? CoordSystem::Sys54 : CoordSystem::Sys80;
}

QList<CoordRow> CoordPanel::rows() const
{
    return m_model->rows();
}

// Sets m_applyId and checks the matching button with both buttons' signals blocked. The model is
// loaded even when the read fails, with whatever the read left in rows, so the grid never keeps
// the other system's points under this button. setRows also clears the model's edited flag.
bool CoordPanel::openCoords(CoordSystem system, int applyId)
{
    m_applyId = applyId;
    {
        QSignalBlocker b54(RBtn54Coord);
        QSignalBlocker b80(RBtn80Coord);
        (system == CoordSystem::Sys54 ? RBtn54Coord : RBtn80Coord)->setChecked(true);
    }
    QList<CoordRow> rows;
    QString error;
    const bool ok = ReadCoords(system, applyId, &rows, mainDb(), &error);
    m_model->setRows(system, rows);
    if (!ok)
        ui::databaseError(this, error);
    return ok;
}

bool CoordPanel::OpenCoords54(int applyId)
{
    return openCoords(CoordSystem::Sys54, applyId);
}

bool CoordPanel::OpenCoords80(int applyId)
{
    return openCoords(CoordSystem::Sys80, applyId);
}

bool CoordPanel::storeEdits()
{
    // Without edits there is nothing to write, so the caller may go on.
    if (!m_model->hasEdits())
        return true;
    QString error;
    // Writes in the model's system rather than system(), because during a switch the radio button
    // already shows the new system. The model's edited flag is cleared only by the next setRows,
    // normally the openCoords each caller runs next.
    if (UpdateCoordRows(m_model->system(), m_model->rows(), mainDb(), &error)) {
        Q_EMIT editsStored(m_model);
        return true;
    }
    ui::info(this, QStringLiteral("保存勘查范围失败！\n") + error);
    return false;
}

void CoordPanel::RBtn54CoordClick()
{
    switchSystem(CoordSystem::Sys54);
}

void CoordPanel::RBtn80CoordClick()
{
    switchSystem(CoordSystem::Sys80);
}

void CoordPanel::switchSystem(CoordSystem system)
{
    // Edits of the old system are stored before the new system is loaded; otherwise loading would
    // discard them.
    if (storeEdits()) {
        openCoords(system, m_applyId);
        return;
    }
    // The edits could not be stored: the shown points stay, with their system's button.
    QSignalBlocker b54(RBtn54Coord);
    QSignalBlocker b80(RBtn80Coord);
    (m_model->system() == CoordSystem::Sys54 ? RBtn54Coord : RBtn80Coord)->setChecked(true);
}

// Zero when there is no valid current row; addPoint passes this value as the point to append
// after.
int CoordPanel::currentId() const
{
    const QModelIndex current = DBGridEh1->currentIndex();
    if (!current.isValid() || current.row() >= m_model->rows().size())
        return 0;
    return m_model->rows().at(current.row()).id;
}

void CoordPanel::selectRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    DBGridEh1->setCurrentIndex(m_model->index(row, CoordTableModel::ColPlot));
}

void CoordPanel::addPoint()
{
    if (m_viewOnly || !storeEdits())
        return;
    const CoordSystem sys = system();
    int newId = 0;
    QString error;
    // On an empty set the new point is the first; otherwise it follows the current row (the
    // last row when none is current).
    if (!AppendCoordAfter(sys, m_applyId, currentId(), &newId, mainDb(), &error)) {
        ui::databaseError(this, error);
        return;
    }
    // Reloads the whole set, then finds the new point by its key; rowOfId gives -1 if the key is
    // missing, and selectRow ignores that.
    openCoords(sys, m_applyId);
    selectRow(m_model->rowOfId(newId));
    DBGridEh1->setFocus();
    Q_EMIT pointsChanged();
}

void CoordPanel::deletePoint()
{
    if (m_viewOnly)
        return;
    const QModelIndex current = DBGridEh1->currentIndex();
    // The current index is taken before storeEdits; storeEdits does not reload the model, so the
    // index still refers to the same rows.
    if (m_model->rowCount() == 0)
        return;
    if (!ui::confirm(
            this, QStringLiteral("你真的要删除坐标吗？"), QStringLiteral("确认删除"), ui::Icon::Warning))
        return;
    if (!storeEdits())
        return;
    // At most three corners are refused here, before any database call; DeleteCoord can still
    // report TooFew on its own.
    if (m_model->rowCount() <= 3) {
        ui::info(this, QStringLiteral("勘查范围坐标拐点数不能少于三个！"));
        return;
    }
    // With no current row the first row is deleted.
    const int row = current.isValid() ? current.row() : 0;
    const CoordSystem sys = system();
    QString error;
    const CoordDeleteResult result
        = DeleteCoord(sys, m_applyId, m_model->rows().at(row).id, mainDb(), &error);
    if (result == CoordDeleteResult::TooFew)
        ui::info(this, QStringLiteral("勘查范围坐标拐点数不能少于三个！"));
    else if (result == CoordDeleteResult::Failed)
        ui::info(this, QStringLiteral("删除勘查范围坐标不成功！\n") + error);
    // Reloads whatever the result, then keeps the same position clamped to the new end: deleting
    // index 4 of 5 rows leaves 4 rows and selects index min(4, 3) = 3.
    openCoords(sys, m_applyId);
    selectRow(qMin(row, m_model->rowCount() - 1));
    if (result == CoordDeleteResult::Deleted)
        Q_EMIT pointsChanged();
}

void CoordPanel::btnInportClick()
{
    if (m_viewOnly)
        return;
    const QString file = ui::openFileName(this, QStringLiteral("导入坐标"),
        QStringLiteral(
            "坐标文件 (*.xls *.xlsx *.csv *.geojson *.json *.shp *.kml *.dxf);;Excel 文件 (*.xls *.xlsx);;"
            "CSV 文件 (*.csv);;GeoJSON 文件 (*.geojson *.json);;"
            "ESRI Shapefile (*.shp);;KML 文件 (*.kml);;DXF 文件 (*.dxf);;所有文件 (*)"));
    // Cancelling the file dialog returns before storeEdits, so the edits stay unsaved input of the
    // form.
    if (file.isEmpty() || !storeEdits())
        return;
    const CoordSystem sys = system();
    const BoundaryFormat format = boundaryFormatOfPath(file);
    SheetError error;
    QList<CoordRow> points;
    QString note;
    BoundaryOptions options;
    options.gkZone = edtGkZone->value();
    bool ok = false;
    {
        WaitCursor wait;
        // Only reads the file; nothing stored has changed if this fails.
        ok = ReadBoundaryFile(sys, file, format, options, &points, &note, &error);
    }
    // Spreadsheet formats (no GIS format) get the Excel wording, and GIS formats get the "nothing
    // was changed" wording; both add describeSheetError.
    const auto refused = [this, &error, format] {
        ui::info(this,
            (gisFormatOf(format) == GisFormat::None
                    ? QStringLiteral("excel文件导入出现异常，可能该文件正被使用或文件格式不正确！\n")
                    : QStringLiteral("坐标文件导入失败，未作任何改动！\n"))
                + describeSheetError(error));
    };
    if (!ok) {
        refused();
        return;
    }
    // The file replaces every point: an empty one would silently delete them all.
    if (points.isEmpty() && m_model->rowCount() > 0
        && !ui::confirm(this,
            QStringLiteral("表格中没有坐标点，导入将删除当前的全部%1个拐点。是否继续？")
                .arg(m_model->rowCount()),
            QStringLiteral("提示")))
        return;
    QString writeError;
    {
        WaitCursor wait;
        // With no appender set, append stays an empty function when passed to ReplaceCoords;
        // otherwise the system is bound in, so m_appender gets the same system as the replace.
        CoordAppender append;
        if (m_appender)
            append = [this, sys](CoordRow& row, QString* e) { return m_appender(sys, row, e); };
        ok = ReplaceCoords(sys, m_applyId, points, append, mainDb(), &writeError);
    }
    if (!ok) {
        // The write error is packed as an Io error with row and column 0, so it reuses the same
        // message path as a read error.
        error = { SheetError::Io, 0, 0, writeError };
        refused();
        return;
    }
    openCoords(sys, m_applyId);
    selectRow(0);
    Q_EMIT pointsChanged();
    const QString count = QStringLiteral("已导入%1个拐点。").arg(points.size());
    // The reader's note, if any, follows the count on its own line.
    ui::info(this, note.isEmpty() ? count : count + QLatin1Char('\n') + note);
}

void CoordPanel::btnExportClick()
{
    if (m_viewOnly)
        return;
    const QString chosen = ui::saveFileName(this, QStringLiteral("导出坐标"),
        QStringLiteral(
            "Excel 97-2003 文件 (*.xls);;Excel 文件 (*.xlsx);;CSV 文件 (*.csv);;GeoJSON 文件 (*.geojson);;"
            "ESRI Shapefile (*.shp);;KML 文件 (*.kml);;DXF 文件 (*.dxf)"));
    if (chosen.isEmpty())
        return;
    // GIS formats keep the chosen path, and other paths go through coordExportFileName.
    const QString file
        = gisFormatOf(boundaryFormatOfPath(chosen)) != GisFormat::None ? chosen : coordExportFileName(chosen);
    BoundaryOptions options;
    options.gkZone = edtGkZone->value();
    // The zone and the GK checkbox decide how X and Y are written; with the box checked they are
    // written as plane coordinates in metres.
    options.gkSheet = chkExportGk->isChecked();
    QString error, note;
    // The points as shown, unsaved edits included.
    if (ExportBoundaryRows(system(), m_model->rows(), applicationProjectName(m_applyId, mainDb()), file,
            boundaryFormatOfPath(file), options, nullptr, &note, &error))
        ui::info(this,
            note.isEmpty() ? QStringLiteral("导出坐标数据成功！")
                           : QStringLiteral("导出坐标数据成功！\n") + note);
    else
        ui::info(this, QStringLiteral("导出坐标数据失败！\n") + error);
}

void CoordPanel::btnPreviewClick()
{
    // An empty grid opens nothing. The preview reads the stored points of m_applyId, so it does
    // not show unsaved cell edits.
    if (m_model->rowCount() == 0)
        return;
    // coordPreviewLauncher falls back to the standard window when no launcher is installed, so
    // this test passes for the default.
    if (const CoordPreviewLauncher& launch = coordPreviewLauncher())
        launch(system(), m_applyId, this);
}

// The preview button stays enabled in view-only mode; the add, delete, import and export handlers
// also check m_viewOnly, and the read-only model blocks editing in the grid.
void CoordPanel::setViewOnly(bool viewOnly)
{
    m_viewOnly = viewOnly;
    for (QPushButton* b : { SbtnAddCoord, SbtnDeleteCoord, btnInport, btnExport, btnFillArea })
        b->setEnabled(!viewOnly);
    m_model->setReadOnly(viewOnly);
}

} // namespace kq
