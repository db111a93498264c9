/*
 * The prospecting-application form: page 1 holds the licence fields and survey-investment grid in
 * a scroll area, and page 2 holds the coordinate panel. LoadData parses the entry key and calls
 * ReadData. ReadData finds the application, creating one through NewData when it is missing
 * outside a view-only run, fills both pages, shows or hides the bureau pages, then tracks changes
 * and clears the modified flag. SaveData runs CheckData and then WriteData, which commits open
 * grid editors and hands the whole form to one core save. Afterwards it renames the host's entry
 * and lists boundary warnings. Survey years added or removed here stay unsaved until WriteData.
 */
#include "gui/forms/TMine_ProspectApply_F.h"

#include "core/data/Business.h"
#include "core/data/RunState.h"
#include "core/forms/FormSave.h"
#include "core/forms/LicenceChecks.h"
#include "core/forms/LicenceStore.h"
#include "core/geometry/BoundaryStore.h"
#include "core/geometry/CoordStore.h"
#include "core/shell/ProjectList.h"
#include "core/shell/Startup.h"
#include "gui/common/Dialogs.h"
#include "gui/forms/FieldFaults.h"
#include "gui/forms/FormHost.h"
#include "gui/forms/LicenceBaseInfoPanel.h"
#include "gui/forms/OpinionPanel.h"
#include "gui/forms/SurveyFareModel.h"
#include "gui/geometry/CoordPanel.h"
#include "gui/geometry/CoordTableModel.h"
#include "gui/pickers/Launchers.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kq {

TMine_ProspectApply_F::TMine_ProspectApply_F(QWidget* parent)
    : TMine_FrameBase_F(parent)
{
    setObjectName(QStringLiteral("TMine_ProspectApply_F"));

    // Page 1 scrolls: the form is taller than the work panel of a 1366x768 screen.
    QWidget* page1 = page(1);
    // The scroll area fills page 1 through the layout below, and the licence panel is its
    // resizable content.
    auto* scroll = new QScrollArea(page1);
    scroll->setObjectName(QStringLiteral("scrBaseInfo"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_baseInfo = new LicenceBaseInfoPanel;
    scroll->setWidget(m_baseInfo);
    // Unfilled, so the page's cream background shows through.
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    m_baseInfo->setAutoFillBackground(false);
    auto* l1 = new QVBoxLayout(page1);
    l1->setContentsMargins(1, 1, 1, 1);
    l1->addWidget(scroll);

    QWidget* page2 = page(2);
    // The coordinate panel fills page 2 through the layout below.
    m_coords = new CoordPanel(page2);
    // The system buttons choose which stored points are shown; choosing is not an edit.
    markNotInput(m_coords->RBtn80Coord);
    markNotInput(m_coords->RBtn54Coord);
    auto* l2 = new QVBoxLayout(page2);
    l2->setContentsMargins(1, 1, 1, 1);
    l2->addWidget(m_coords);
    // The panel calls this to store a new point at once; the system picks the 54 or 80 table, and
    // on failure the text InsertCoordRow left in m_lastError is passed back.
    m_coords->setAppender([this](CoordSystem system, CoordRow& row, QString* error) {
        const bool ok = system == CoordSystem::Sys54 ? AppendCoord54(row) : AppendCoord80(row);
        if (!ok && error)
            *error = m_lastError;
        return ok;
    });

    connect(
        m_baseInfo->sbtn_SelCanton, &QPushButton::clicked, this, &TMine_ProspectApply_F::sbtn_SelCantonClick);
    connect(m_baseInfo->sbtn_SelCanton1, &QPushButton::clicked, this,
        &TMine_ProspectApply_F::sbtn_SelCanton1Click);
    connect(m_baseInfo->sbtn_SelUnit, &QPushButton::clicked, this, &TMine_ProspectApply_F::sbtn_SelUnitClick);
    connect(m_baseInfo->sbtnSelMineKind, &QPushButton::clicked, this,
        &TMine_ProspectApply_F::sbtnSelMineKindClick);
    connect(m_baseInfo->sbtn_Add, &QToolButton::clicked, this, &TMine_ProspectApply_F::sbtn_AddClick);
    connect(m_baseInfo->sbtn_Delete, &QToolButton::clicked, this, &TMine_ProspectApply_F::sbtn_DeleteClick);
    // The panel's computed area goes straight into the total-area box; once trackChanges has run,
    // that setText also marks the form modified.
    connect(m_coords, &CoordPanel::totalAreaComputed, m_baseInfo->EdTotal_area, &QLineEdit::setText);
    // Points the panel has already stored drop out of the unsaved input; if nothing else changed,
    // the form becomes unmodified.
    connect(m_coords, &CoordPanel::editsStored, this,
        [this](const QAbstractItemModel* model) { forgetChangesOf(model); });

    // Called again now that pages 1 and 2 have content: both their tabs show, page 1 is current
    // and the other pages stay hidden.
    ApplyPageRule();
}

TMine_ProspectApply_F::~TMine_ProspectApply_F() = default;

QString TMine_ProspectApply_F::projectKind() const
{
    return LicenceProjectKind;
}

// ---- loading -------------------------------------------------------------------------------

void TMine_ProspectApply_F::LoadData(const QString& applyId)
{
    TMine_FrameBase_F::LoadData(applyId);
    bool ok = false;
    // A non-numeric or empty key becomes -1, which ReadData then looks up as the application key.
    m_applyId = applyId.trimmed().toInt(&ok);
    if (!ok)
        m_applyId = -1;
    // The combos are filled before ReadData sets the stored values into the panel.
    m_baseInfo->fillCombos();
    ReadData();
}

void TMine_ProspectApply_F::ReadData()
{
    TMine_FrameBase_F::ReadData();
    BaseRowInfo info;
    QString error;
    // A database failure stops the whole read: the panels keep what they showed and change
    // tracking is not set up.
    if (!FindApplication(m_applyId, &info, mainDb(), &error)) {
        ui::databaseError(this, error);
        return;
    }
    // Missing application: outside a view-only run NewData creates the entry and its keys, and if
    // that fails reading stops here.
    if (!info.found) {
        // A view-only run creates nothing: the entry stays empty.
        if (!NewData() && !run().gViewOnly)
            return;
    } else {
        m_projectRecordNo = info.projectRecordNo;
        m_proposerId = info.proposerId;
    }
    // Base info also fills m_applyNo, which ShowOpinionPages needs below.
    ReadBaseInfo(m_applyId);
    ReadProposer();
    OpenSurveyFares();
    // Only the 80 system's points are opened on load.
    m_coords->OpenCoords80(m_applyId);

    const bool viewOnly = run().gViewOnly;
    m_baseInfo->sbtn_Add->setEnabled(!viewOnly);
    m_baseInfo->sbtn_Delete->setEnabled(!viewOnly);
    // In a view-only run the fare grid refuses edits through flags() and setData.
    m_baseInfo->fareModel()->setReadOnly(viewOnly);
    m_coords->setViewOnly(viewOnly);
    // The bureaus' pages of a handled application exist only in a view-only run.
    OpinionPanel::ShowOpinionPages(this, m_applyNo, viewOnly);
    if (viewOnly)
        showReadOnly();

    // Connected only after filling, so a first load marks nothing; on a reload the connections
    // already exist, and setModified(false) clears what the fill marked.
    trackChanges();
    setModified(false);
}

void TMine_ProspectApply_F::ReadBaseInfo(int applyId)
{
    // Starts from the panel's current values and writes them back only when a row was found.
    LicenceValues v = m_baseInfo->values();
    bool found = false;
    QString error;
    // Qualified call: the free function of this name, not this member.
    if (!kq::ReadBaseInfo(applyId, &v, &found, &m_applyNo, mainDb(), &error)) {
        ui::databaseError(this, error);
        return;
    }
    if (found)
        m_baseInfo->setValues(v);
}

void TMine_ProspectApply_F::ReadProposer()
{
    LicenceValues v = m_baseInfo->values();
    bool found = false;
    QString error;
    if (!kq::ReadProposer(m_proposerId, &v, &found, mainDb(), &error)) {
        ui::databaseError(this, error);
        return;
    }
    if (found)
        m_baseInfo->setValues(v);
}

void TMine_ProspectApply_F::OpenSurveyFares()
{
    QList<SurveyFareRow> rows;
    QString error;
    if (!ReadSurveyFares(m_applyId, &rows, mainDb(), &error))
        ui::databaseError(this, error);
    m_baseInfo->fareModel()->setRows(rows);
}

// ---- new entry -----------------------------------------------------------------------------

bool TMine_ProspectApply_F::NewData()
{
    // The base version's false is ignored.
    TMine_FrameBase_F::NewData();
    // A view-only run shows a received database and writes nothing to it.
    if (run().gViewOnly)
        return false;
    LicenceEntryKeys keys;
    // toInt gives 0 for a mine id that is not a number.
    if (!createEntry(run().gMineId.toInt(), &keys, &m_lastError)) {
        ui::databaseError(this, m_lastError);
        return false;
    }
    m_applyId = keys.applyId;
    m_proposerId = keys.proposerId;
    m_surveyFareId = keys.fareId;
    // A new entry has no project record number yet.
    m_projectRecordNo.clear();
    // The host's selected entry takes the new key, so the entry list refers to the created
    // application.
    if (FormHost* h = host())
        h->setEntryId(h->selectedEntryIndex(), QString::number(m_applyId));
    return true;
}

bool TMine_ProspectApply_F::createEntry(int mineId, LicenceEntryKeys* keys, QString* error)
{
    return CreateLicenceEntry(mineId, keys, mainDb(), error);
}

bool TMine_ProspectApply_F::AppendCoord54(CoordRow& row)
{
    if (!InsertCoordRow(CoordSystem::Sys54, m_applyId, &row, mainDb(), &m_lastError))
        return false;
    // Remembers the key of the last point appended in each system.
    m_coordId54 = row.id;
    return true;
}

bool TMine_ProspectApply_F::AppendCoord80(CoordRow& row)
{
    if (!InsertCoordRow(CoordSystem::Sys80, m_applyId, &row, mainDb(), &m_lastError))
        return false;
    m_coordId80 = row.id;
    return true;
}

// ---- checks and saving ---------------------------------------------------------------------

void TMine_ProspectApply_F::commitGridEdits()
{
    QWidget* focus = QApplication::focusWidget();
    // Both grids whose cell editors may hold text not yet in their models: the survey years and
    // the coordinates.
    for (QTableView* grid : { m_baseInfo->DBGrid1, m_coords->DBGridEh1 }) {
        if (focus && grid->isAncestorOf(focus)) {
            // Leaving the cell editor commits it, as leaving a row posts it.
            focus->clearFocus();
            grid->setFocus();
        }
    }
}

QStringList TMine_ProspectApply_F::licenceFaults() const
{
    // Checked against the panel values, fare rows, coordinate rows and the business number, so the
    // rules can differ per business.
    return LicenceFaults(
        m_baseInfo->values(), m_baseInfo->fareModel()->rows(), m_coords->rows(), run().gBusiNo);
}

bool TMine_ProspectApply_F::CheckData()
{
    // Date faults are reported first; the licence rules run only when every date parses.
    if (!TMine_FrameBase_F::CheckData())
        return false;
    // Without this, the text of an open cell editor would be missing from the rows being checked.
    commitGridEdits();
    const QStringList faults = licenceFaults();
    if (faults.isEmpty())
        return true;
    // The licence's own pages: a derived form's page may caption its fields alike (the
    // transfer form's transferor has "申请人", "地址", "法定代表人").
    markFaults(this, faults, { page(1), page(2) });
    ui::message(this, QStringLiteral("警告"), LicenceFaultText(faults), ui::Icon::Warning, QMessageBox::Ok);
    return false;
}

LicenceSaveInput TMine_ProspectApply_F::licenceSaveInput() const
{
    LicenceSaveInput in;
    in.applyId = m_applyId;
    in.proposerId = m_proposerId;
    in.projectKind = projectKind();
    in.values = m_baseInfo->values();
    in.fares = m_baseInfo->fareModel()->rows();
    in.coordSystem = m_coords->system();
    in.coords = m_coords->rows();
    return in;
}

SaveResult TMine_ProspectApply_F::saveForm(LicenceSaveInput* input)
{
    return SaveLicence(input, mainDb());
}

bool TMine_ProspectApply_F::WriteData()
{
    TMine_FrameBase_F::WriteData();
    commitGridEdits();
    LicenceSaveInput in = licenceSaveInput();
    // in goes by pointer: after the save its fare rows carry the keys assigned, and they are read
    // back below.
    const SaveResult result = saveForm(&in);
    if (!showSaveResult(result))
        return false;
    // The years as saved: those added since the entry was opened now have their keys.
    SurveyFareModel* fares = m_baseInfo->fareModel();
    // The current cell is remembered because setRows resets the model and the view loses its
    // current index.
    const QModelIndex current = m_baseInfo->DBGrid1->currentIndex();
    fares->setRows(in.fares);
    if (current.isValid())
        m_baseInfo->DBGrid1->setCurrentIndex(fares->index(current.row(), current.column()));
    // m_surveyFareId becomes the highest key among the saved years, e.g. keys 12 and 15 give 15
    // when it held 14.
    for (const SurveyFareRow& r : in.fares)
        m_surveyFareId = qMax(m_surveyFareId, r.id);
    // The coordinate rows now count as stored.
    m_coords->model()->markStored();
    return true;
}

bool TMine_ProspectApply_F::SaveData()
{
    TMine_FrameBase_F::SaveData();
    // One core save (saveForm) writes the whole form in one transaction.
    if (!CheckData() || !WriteData())
        return false;
    // Example: a transfer with gAttornPart "1" gets the prefix before the project name, while a
    // transfer with any other part keeps its caption unchanged.
    if (FormHost* h = host()) {
        const QString name = m_baseInfo->EdtProjet_Name->text().trimmed();
        const int entry = h->selectedEntryIndex();
        const RunState& state = run();
        // A transfer entry is named after its part; a whole transfer gets no prefix, as the
        // entry list shows it when it is filled again.
        if (state.gBusiNo != Busi::Transfer)
            h->setEntryCaption(entry, name);
        else if (state.gAttornPart == QLatin1String("1") || state.gAttornPart == QLatin1String("2"))
            h->setEntryCaption(
                entry, entryCaptionPrefix(state.gBusiNo, state.gAttornType, state.gAttornPart) + name);
    }
    // Reached only after both the check and the write succeeded; a failed save leaves the form
    // modified.
    setModified(false);
    // The boundary's warnings never stop a save; the coordinate page lists them.
    QStringList warnings;
    QString error;
    // The error of this read is not shown; the warnings come from the saved boundary and the
    // settings file in the program directory.
    SavedBoundaryWarnings(m_applyId,
        loadBoundarySettings(QDir(programDir()).filePath(QLatin1String(IniFileName))), &warnings, mainDb(),
        &error);
    m_coords->setSaveWarnings(warnings);
    return true;
}

// ---- pickers -------------------------------------------------------------------------------

void TMine_ProspectApply_F::sbtn_SelCantonClick()
{
    QString code;
    QString name;
    // Both the picked name and its code go into the canton field through setPicked.
    if (SelectCanton(code, name, this))
        LicenceBaseInfoPanel::setPicked(m_baseInfo->EdtCanton, name, code);
}

void TMine_ProspectApply_F::sbtn_SelCanton1Click()
{
    QString code;
    QString name;
    if (SelectCanton(code, name, this))
        m_baseInfo->EdtGeography_location->setText(name.left(m_baseInfo->EdtGeography_location->maxLength()));
}

void TMine_ProspectApply_F::sbtn_SelUnitClick()
{
    QString certificate;
    QString unit;
    if (SelectSurveyUnit(certificate, unit, this)) {
        m_baseInfo->EdtSurvey_Units->setText(unit);
        m_baseInfo->EdtCertificate_No->setText(certificate);
    }
}

void TMine_ProspectApply_F::sbtnSelMineKindClick()
{
    QString code;
    QString name;
    QString designSize;
    // The picked name and code go into the mine-kind field through setPicked.
    if (SelectMineKind(code, name, designSize, this))
        LicenceBaseInfoPanel::setPicked(m_baseInfo->EdSurvey_mine_kind, name, code);
}

// ---- survey-investment rows ----------------------------------------------------------------

void TMine_ProspectApply_F::sbtn_AddClick()
{
    // Checked here as well as by disabling the buttons in ReadData.
    if (run().gViewOnly)
        return;
    // The new year belongs to the unsaved input: the save gives it its key.
    SurveyFareModel* model = m_baseInfo->fareModel();
    const int row = model->appendYear(m_applyId);
    // The cursor lands on the new row's year cell, ready for typing.
    m_baseInfo->DBGrid1->setCurrentIndex(model->index(row, SurveyFareModel::ColYear));
    m_baseInfo->DBGrid1->setFocus();
}

void TMine_ProspectApply_F::sbtn_DeleteClick()
{
    if (run().gViewOnly)
        return;
    SurveyFareModel* model = m_baseInfo->fareModel();
    // At least one year must remain, so with a single row deletion is refused.
    if (model->rowCount() < 2) {
        ui::warn(this, QStringLiteral("必须保留一个年度的勘查费用！"));
        return;
    }
    const QModelIndex current = m_baseInfo->DBGrid1->currentIndex();
    // With no current cell, the last row is the one asked about.
    const int row = current.isValid() ? current.row() : model->rowCount() - 1;
    const QString year = model->rows().at(row).year.trimmed();
    // The question names the year when one is entered, otherwise the 1-based row: index 2 with an
    // empty year asks about row 3.
    if (!ui::confirm(this,
            year.isEmpty() ? QStringLiteral("是否删除第%1行的勘查费用？").arg(row + 1)
                           : QStringLiteral("是否删除%1年度的勘查费用？").arg(year),
            QStringLiteral("提示"), ui::Icon::Question))
        return;
    // An editor still open on the grid would write into whatever row takes its place.
    m_baseInfo->DBGrid1->setCurrentIndex(QModelIndex());
    model->removeYear(row);
    // The cursor moves to the row now at the same index, or to the new last row: deleting index 2
    // of 3 rows selects index 1.
    m_baseInfo->DBGrid1->setCurrentIndex(
        model->index(qMin(row, model->rowCount() - 1), SurveyFareModel::ColYear));
}

} // namespace kq
