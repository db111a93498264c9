#include "gui/forms/TMine_ProspectAttornApply_F.h"

#include "core/data/RunState.h"
#include "core/forms/FormSave.h"
#include "core/forms/TransferChecks.h"
#include "core/forms/TransferStore.h"
#include "gui/common/Dialogs.h"
#include "gui/forms/FieldFaults.h"
#include "gui/forms/LicenceBaseInfoPanel.h"
#include "gui/forms/TransferInfoPanel.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kq {

TMine_ProspectAttornApply_F::TMine_ProspectAttornApply_F(QWidget* parent)
    : TMine_ProspectApply_F(parent)
{
    setObjectName(QStringLiteral("TMine_ProspectAttornApply_F"));

    // On page "基本信息" the applicant is the transferor, and the money and contact boxes take
    // any text.
    if (auto* applicant = m_baseInfo->findChild<QGroupBox*>(QStringLiteral("grpProposer")))
        applicant->setTitle(QStringLiteral("转让人信息"));
    m_baseInfo->setDigitsOnly(false);

    QWidget* page3 = page(3);
    auto* scroll = new QScrollArea(page3);
    scroll->setObjectName(QStringLiteral("scrAttornInfo"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_transfer = new TransferInfoPanel;
    scroll->setWidget(m_transfer);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto* l3 = new QVBoxLayout(page3);
    l3->setContentsMargins(1, 1, 1, 1);
    l3->addWidget(scroll);
    pages()->setTabText(2, QStringLiteral("转让信息"));

    ApplyPageRule();
}

TMine_ProspectAttornApply_F::~TMine_ProspectAttornApply_F() = default;

QString TMine_ProspectAttornApply_F::projectKind() const
{
    return TransferProjectKind;
}

// ---- loading -------------------------------------------------------------------------------

void TMine_ProspectAttornApply_F::LoadData(const QString& applyId)
{
    m_transfer->fillCombos();
    TMine_ProspectApply_F::LoadData(applyId);
}

void TMine_ProspectAttornApply_F::ReadData()
{
    m_keys = TransferKeys();
    TMine_ProspectApply_F::ReadData();
    // Without its base row (creating it failed and was reported) the entry has nothing more.
    if (m_applyId <= 0)
        return;
    if (!FindTransfer())
        return;
    ReadTransfer();
    ReadTransferBody();
    ReadHistory();
    trackChanges();
    setModified(false);
}

bool TMine_ProspectAttornApply_F::FindTransfer()
{
    QString error;
    const RunState& state = run();
    if (!OpenTransferEntry(m_applyId, state.gAttornType, state.gAttornPart, &m_keys, mainDb(), &error)) {
        ui::databaseError(this, error);
        return false;
    }
    return true;
}

void TMine_ProspectAttornApply_F::ReadTransfer()
{
    TransferValues v = m_transfer->values();
    QString type;
    QString part;
    bool found = false;
    QString error;
    if (!kq::ReadTransfer(m_keys.transferId, &v, &type, &part, &found, mainDb(), &error)) {
        ui::databaseError(this, error);
        return;
    }
    if (!found)
        return;
    // The entry's own type and part, so that saving names it after its part.
    run().gAttornType = type;
    run().gAttornPart = part;
    m_transfer->setValues(v);
    m_transfer->labAttornApply->setText(TransferPageTitle(type, part));
}

void TMine_ProspectAttornApply_F::ReadTransferBody()
{
    TransferValues v = m_transfer->values();
    bool found = false;
    int bodyId = 0;
    QString error;
    if (!kq::ReadTransferBody(m_keys.transferId, &v, &bodyId, &found, mainDb(), &error)) {
        ui::databaseError(this, error);
        return;
    }
    if (!found)
        return;
    m_keys.bodyId = bodyId;
    m_transfer->setValues(v);
}

void TMine_ProspectAttornApply_F::ReadHistory()
{
    TransferValues v = m_transfer->values();
    bool found = false;
    QString error;
    if (!kq::ReadHistory(m_keys.transferId, m_applyId, &v, &found, mainDb(), &error)) {
        ui::databaseError(this, error);
        return;
    }
    m_transfer->setValues(v);
}

// ---- checks and saving ---------------------------------------------------------------------

bool TMine_ProspectAttornApply_F::CheckData()
{
    const bool licenceOk = TMine_ProspectApply_F::CheckData();
    const QStringList faults = TransferFaults(m_transfer->values());
    if (faults.isEmpty())
        return licenceOk;
    markFaults(this, faults, { m_transfer });
    ui::message(
        this, QStringLiteral("提示"), TransferFaultText(faults), ui::Icon::Information, QMessageBox::Ok);
    return false;
}

bool TMine_ProspectAttornApply_F::WriteData()
{
    if (m_keys.transferId <= 0) {
        // The entry's transfer rows could not be created when it was opened.
        ui::warn(this, QStringLiteral("保存转让信息失败"));
        return false;
    }
    return TMine_ProspectApply_F::WriteData();
}

SaveResult TMine_ProspectAttornApply_F::saveForm(LicenceSaveInput* input)
{
    int hisId = 0;
    const SaveResult result = SaveTransfer(input, m_keys, m_transfer->values(), &hisId, mainDb());
    // The history row as committed (the first save creates it), so that the next save writes
    // it again. Taken from the save itself: a second query could fail after the commit and put
    // an error box before "保存成功！".
    if (result.ok)
        m_keys.hisId = hisId;
    return result;
}

bool TMine_ProspectAttornApply_F::SaveData()
{
    // The licence form's save checks, writes through saveForm (one transaction for both parts)
    // and names the entry after its part.
    return TMine_ProspectApply_F::SaveData();
}

} // namespace kq
