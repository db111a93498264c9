#pragma once

#include "gui/forms/TMine_ProspectApply_F.h"

namespace kq {

class CancelCompletionPanel;

// The cancellation of an exploration right (business "050205"): the licence form's pages
// "基本信息" and "坐标范围" with its records and checks, and page "完成信息" describing the
// licence being cancelled and the completed work, kept in one mine_prospect_complete_apply
// row per application. The survey-investment years are shown as they are (their buttons do
// nothing here) and the funding boxes take any text.
class TMine_ProspectLogoutApply_F : public TMine_ProspectApply_F
{
    Q_OBJECT
public:
    explicit TMine_ProspectLogoutApply_F(QWidget* parent = nullptr);
    ~TMine_ProspectLogoutApply_F() override;

    void LoadData(const QString& applyId) override;
    void ReadData() override;

    int CompleteId() const { return m_completeId; }
    CancelCompletionPanel* completionPanel() const { return m_completion; }

protected:
    QString projectKind() const override;
    // The licence rows, the cancellation row and the base row's archive columns, in one
    // transaction: a save that fails part way leaves the database as it was.
    SaveResult saveForm(LicenceSaveInput* input) override;

private:
    bool FindCompletion();
    void ReadCompletion();
    void ReadArchiveInfo();

    int m_completeId = 0;
    CancelCompletionPanel* m_completion = nullptr;
};

} // namespace kq
