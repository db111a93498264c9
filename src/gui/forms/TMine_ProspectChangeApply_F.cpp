/*
 * Builds the change, continuation and retention application on top of the licence form, with a
 * scrolled ChangeApplyPanel as its third tab. ReadData runs the licence load first, then gets the
 * change record id, fills the archive number and first grant date, the record's memos and change
 * kinds, and the permit list, and only then clears the modified flag. Permit numbers are written
 * to the database at once by addPermitNumber and removePermitNumber, each followed by a reload of
 * the list. Everything else waits for saveForm, which hands m_changeId and the panel's values to
 * SaveChange together with the licence input.
 */
#include "gui/forms/TMine_ProspectChangeApply_F.h"

#include "core/data/RunState.h"
#include "core/forms/ChangeChecks.h"
#include "core/forms/ChangeStore.h"
#include "core/forms/FormSave.h"
#include "gui/common/Dialogs.h"
#include "gui/forms/ChangeApplyPanel.h"
#include "gui/forms/DateEditBox.h"
#include "gui/forms/FieldFaults.h"
#include "gui/forms/FormHost.h"
#include "gui/forms/LicenceBaseInfoPanel.h"
#include "gui/forms/OpinionPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace kq {

TMine_ProspectChangeApply_F::TMine_ProspectChangeApply_F(QWidget* parent)
    : TMine_ProspectApply_F(parent)
{
    setObjectName(QStringLiteral("TMine_ProspectChangeApply_F"));

    // Funding, account, postal code and telephone boxes take any key on this form.
    baseInfoPanel()->setDigitsOnly(false);

    // Tab indexes count from zero and page() counts from one, so tab 2 and page(3) are the same
    // third page.
    pages()->setTabText(2, QStringLiteral("申请信息"));
    QWidget* page3 = page(3);
    auto* scroll = new QScrollArea(page3);
    scroll->setObjectName(QStringLiteral("scrChangeInfo"));
    // With widget resizing on and no horizontal bar, the panel is squeezed to the viewport's width
    // and scrolls only vertically.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_change = new ChangeApplyPanel;
    scroll->setWidget(m_change);
    // The scroll area, its viewport and the panel all stay transparent, so the page's own
    // background shows through.
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    m_change->setAutoFillBackground(false);
    auto* l3 = new QVBoxLayout(page3);
    l3->setContentsMargins(1, 1, 1, 1);
    l3->addWidget(scroll);

    // The two buttons write to the database themselves; the list click only copies text into the
    // box.
    connect(
        m_change->SpeedButton1, &QToolButton::clicked, this, &TMine_ProspectChangeApply_F::addPermitNumber);
    connect(m_change->SpeedButton2, &QToolButton::clicked, this,
        &TMine_ProspectChangeApply_F::removePermitNumber);
    connect(m_change->Lbxpermit_no, &QListWidget::itemClicked, this,
        &TMine_ProspectChangeApply_F::copyChosenPermitNumber);

    ApplyPageRule();
}

TMine_ProspectChangeApply_F::~TMine_ProspectChangeApply_F() = default;

QString TMine_ProspectChangeApply_F::projectKind() const
{
    // The kind follows gChangeType, which ReadChangeRecord overwrites with the record's type
    // whenever one is found.
    return changeTypeInfo(run().gChangeType).projectKind;
}

// ---- loading -------------------------------------------------------------------------------

void TMine_ProspectChangeApply_F::ReadData()
{
    // The licence load comes first because it sets m_applyId, which every read below uses.
    TMine_ProspectApply_F::ReadData();
    // This form shows the bureaus' lists with plain cells.
    for (OpinionPanel* p : findChildren<OpinionPanel*>())
        p->setCellsPainted(false);
    // On failure the page stays unfilled and the modified flag is not reset.
    if (!FindChangeRecord())
        return;
    ReadChangeInfo(m_applyId);
    // Reads by mine id, and may replace m_changeId and gChangeType, so showChangeType must come
    // after it.
    ReadChangeRecord();
    ReadPermitList();
    // Besides disabling the buttons, both permit slots check gViewOnly again.
    const bool viewOnly = run().gViewOnly;
    m_change->SpeedButton1->setEnabled(!viewOnly);
    m_change->SpeedButton2->setEnabled(!viewOnly);
    showChangeType();
    // Runs before the disconnects below, which drop every connection from the permit box and the
    // list's model to this form.
    trackChanges();
    // The permit list is written at once by its buttons, so neither it nor its input box
    // holds input waiting for Save.
    disconnect(m_change->Edtpermit_no, nullptr, this, nullptr);
    disconnect(m_change->Lbxpermit_no->model(), nullptr, this, nullptr);
    // Last, so the filling done above does not count as an edit.
    setModified(false);
}

bool TMine_ProspectChangeApply_F::FindChangeRecord()
{
    QString error;
    // A gMineId that is not a number becomes 0 through toInt().
    if (!FindOrAddChangeRecord(
            run().gMineId.toInt(), run().gChangeType, &m_changeId, nullptr, mainDb(), &error)) {
        ui::databaseError(this, error);
        return false;
    }
    return true;
}

void TMine_ProspectChangeApply_F::ReadChangeInfo(int applyId)
{
    QString firstTime;
    QString recordNo;
    bool found = false;
    QString error;
    if (!kq::ReadChangeInfo(applyId, &firstTime, &recordNo, &found, mainDb(), &error)) {
        ui::databaseError(this, error);
        return;
    }
    // With no base row, both boxes keep what they show.
    if (!found)
        return;
    // An empty date clears the box rather than passing empty text to setDateText.
    if (firstTime.isEmpty())
        m_change->EdtFirst_time_setup->clear();
    else
        m_change->EdtFirst_time_setup->setDateText(firstTime);
    m_change->EdtProject_record_no->setText(recordNo);
}

void TMine_ProspectChangeApply_F::ReadChangeRecord()
{
    ChangeRecord record;
    QString error;
    if (!kq::ReadChangeRecord(run().gMineId.toInt(), &record, mainDb(), &error)) {
        ui::databaseError(this, error);
        return;
    }
    // Without a record, m_changeId keeps the value from FindChangeRecord and gChangeType stays as
    // it was.
    if (!record.found)
        return;
    m_changeId = record.id;
    run().gChangeType = record.applyType;
    ChangeValues v = m_change->values();
    v.changeReason = record.changeReason;
    v.requestReason = record.requestReason;
    v.complateInfo = record.complateInfo;
    // All three flags go off first, so only the kinds that applyChangeKind finds in
    // record.changeKind end up set.
    v.proposerChange = v.mineKindChange = v.diggingsChange = false;
    applyChangeKind(record.changeKind, &v);
    // Whether the change-kind boxes can be used depends on the record's apply type, not on the
    // run's earlier type.
    v.changeKindEnabled = changeTypeInfo(record.applyType).changeKindEnabled;
    m_change->setValues(v);
}

void TMine_ProspectChangeApply_F::ReadPermitList()
{
    QStringList numbers;
    QString error;
    // After a failed read the list is still replaced, by whatever numbers holds, possibly nothing.
    if (!kq::ReadPermitList(m_applyId, &numbers, mainDb(), &error))
        ui::databaseError(this, error);
    m_change->setPermitNumbers(numbers);
    // The first listed number goes into the box, so it can be removed or changed at once.
    if (!numbers.isEmpty())
        m_change->Edtpermit_no->setText(numbers.first());
}

void TMine_ProspectChangeApply_F::showChangeType()
{
    m_change->labChangeApply->setText(changeTypeInfo(run().gChangeType).title);
}

// ---- new entry -----------------------------------------------------------------------------

bool TMine_ProspectChangeApply_F::createEntry(int mineId, LicenceEntryKeys* keys, QString* error)
{
    // The licence rows and the copied permit number are one new entry: all or nothing.
    return CreateChangeEntry(mineId, keys, mainDb(), error);
}

// ---- checks and saving ---------------------------------------------------------------------

QStringList TMine_ProspectChangeApply_F::changeFaults() const
{
    return ChangeFaults(m_change->values());
}

// Both checks always run, so the licence faults are marked even when page "申请信息" also has faults;
// any change fault makes the result false.
bool TMine_ProspectChangeApply_F::CheckData()
{
    const bool licenceOk = TMine_ProspectApply_F::CheckData();
    const QStringList faults = changeFaults();
    if (!faults.isEmpty()) {
        markFaults(this, faults);
        ui::message(
            this, QStringLiteral("提示"), ChangeFaultText(faults), ui::Icon::Information, QMessageBox::Ok);
        return false;
    }
    return licenceOk;
}

SaveResult TMine_ProspectChangeApply_F::saveForm(LicenceSaveInput* input)
{
    return SaveChange(input, m_changeId, m_change->values(), mainDb());
}

// ---- old permit numbers --------------------------------------------------------------------

void TMine_ProspectChangeApply_F::addPermitNumber()
{
    // Without its application and change record (a failed load) a number has nowhere to go.
    if (run().gViewOnly || m_applyId <= 0 || m_changeId <= 0)
        return;
    const QString number = m_change->Edtpermit_no->text().trimmed();
    const QStringList listed = m_change->permitNumbers();
    // A non-empty fault text is shown and nothing is written.
    const QString fault = PermitInputFault(number, listed);
    if (!fault.isEmpty()) {
        ui::info(this, fault);
        return;
    }
    // Example: for a change type without severalPermits and one listed number "A", the new number
    // replaces "A"; with an empty list or several numbers it is added.
    const bool replace = !changeTypeInfo(run().gChangeType).severalPermits && listed.size() == 1;
    QString error;
    // The list is reloaded even after an error, so it shows what the database holds.
    if (!AddPermit(m_applyId, m_changeId, number, replace, mainDb(), &error))
        ui::databaseError(this, error);
    ReadPermitList();
}

void TMine_ProspectChangeApply_F::removePermitNumber()
{
    if (run().gViewOnly)
        return;
    QListWidget* list = m_change->Lbxpermit_no;
    // A list of one number cannot be emptied.
    if (list->count() < 2) {
        ui::info(this, QStringLiteral("至少保留一个原许可证!"));
        return;
    }
    QListWidgetItem* item = list->currentItem();
    // The current item can exist without being selected; only a selected one is removed.
    if (!item || !item->isSelected())
        return; // nothing chosen: nothing to remove
    QString error;
    // The row is found by application id and the item's text.
    if (!RemovePermit(m_applyId, item->text(), mainDb(), &error))
        ui::databaseError(this, error);
    ReadPermitList();
}

void TMine_ProspectChangeApply_F::copyChosenPermitNumber()
{
    if (QListWidgetItem* item = m_change->Lbxpermit_no->currentItem())
        m_change->Edtpermit_no->setText(item->text());
}

} // namespace kq
