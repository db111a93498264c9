/*
 * Builds the cancellation form on the licence form: the investment buttons are cut off from this
 * form, and a scrolled CancelCompletionPanel becomes the third tab. ReadData runs the licence
 * load, disables those buttons, gets the completion row's id for the application, then fills the
 * panel from the completion row and from the base row's archive columns. saveForm passes
 * m_completeId and the panel's values to SaveCancellation and, on success, keeps m_projectRecordNo
 * in step with the saved archive number.
 */
#include "gui/forms/TMine_ProspectLogoutApply_F.h"

#include "core/forms/CancelStore.h"
#include "core/forms/FormSave.h"
#include "gui/common/Dialogs.h"
#include "gui/forms/CancelCompletionPanel.h"
#include "gui/forms/LicenceBaseInfoPanel.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kq {

TMine_ProspectLogoutApply_F::TMine_ProspectLogoutApply_F(QWidget* parent)
    : TMine_ProspectApply_F(parent)
{
    setObjectName(QStringLiteral("TMine_ProspectLogoutApply_F"));

    // The survey-investment years of a cancellation are kept as they are.
    LicenceBaseInfoPanel* base = baseInfoPanel();
    // Drops every connection from the add and delete buttons to this form, so clicking them runs
    // none of this form's slots.
    disconnect(base->sbtn_Add, nullptr, this, nullptr);
    disconnect(base->sbtn_Delete, nullptr, this, nullptr);
    // The amount, funding and applicant numbers take any text on this form.
    base->setDigitsOnly(false);

    // page(3) counts from one, and tab 2 below from zero: both are the third page.
    QWidget* page3 = page(3);
    auto* scroll = new QScrollArea(page3);
    scroll->setObjectName(QStringLiteral("scrCompletion"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_completion = new CancelCompletionPanel;
    scroll->setWidget(m_completion);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto* l3 = new QVBoxLayout(page3);
    l3->setContentsMargins(1, 1, 1, 1);
    l3->addWidget(scroll);
    pages()->setTabText(2, QStringLiteral("完成信息"));

    ApplyPageRule();
}

TMine_ProspectLogoutApply_F::~TMine_ProspectLogoutApply_F() = default;

QString TMine_ProspectLogoutApply_F::projectKind() const
{
    return CancelProjectKind;
}

void TMine_ProspectLogoutApply_F::LoadData(const QString& applyId)
{
    m_completion->fillKinds();
    TMine_ProspectApply_F::LoadData(applyId);
}

void TMine_ProspectLogoutApply_F::ReadData()
{
    TMine_ProspectApply_F::ReadData();
    // The investment buttons do nothing here, so they do not look as if they did.
    baseInfoPanel()->sbtn_Add->setEnabled(false);
    baseInfoPanel()->sbtn_Delete->setEnabled(false);
    if (m_applyId <= 0)
        return; // the licence rows could not be created; their error was shown
    // Without the completion row nothing more is read, and the modified flag is not reset.
    if (!FindCompletion())
        return;
    ReadCompletion();
    ReadArchiveInfo();
    trackChanges();
    setModified(false);
}

bool TMine_ProspectLogoutApply_F::FindCompletion()
{
    QString error;
    if (FindOrAddCompletion(m_applyId, &m_completeId, nullptr, mainDb(), &error))
        return true;
    // Clears any id left from an application loaded earlier.
    m_completeId = 0;
    ui::databaseError(this, error);
    return false;
}

void TMine_ProspectLogoutApply_F::ReadCompletion()
{
    // The read fills a copy of what the panel shows; when nothing is found the panel keeps its
    // contents.
    CancelValues v = m_completion->values();
    bool found = false;
    QString error;
    if (!kq::ReadCompletion(m_completeId, &v, &found, mainDb(), &error)) {
        ui::databaseError(this, error);
        return;
    }
    if (found)
        m_completion->setValues(v);
}

void TMine_ProspectLogoutApply_F::ReadArchiveInfo()
{
    CancelValues v = m_completion->values();
    bool found = false;
    QString error;
    if (!kq::ReadArchiveInfo(m_applyId, &v, &found, mainDb(), &error)) {
        ui::databaseError(this, error);
        return;
    }
    if (found) {
        // The archive number is also kept on the form, where the licence part of a save can use
        // it.
        m_projectRecordNo = v.projectRecordNo;
        m_completion->setValues(v);
    }
}

SaveResult TMine_ProspectLogoutApply_F::saveForm(LicenceSaveInput* input)
{
    const CancelValues values = m_completion->values();
    const SaveResult result = SaveCancellation(input, m_completeId, values, mainDb());
    // Only a committed save changes it, so a failed save leaves the number last loaded or saved.
    if (result.ok)
        m_projectRecordNo = values.projectRecordNo;
    return result;
}

} // namespace kq
