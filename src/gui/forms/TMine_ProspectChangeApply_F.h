#pragma once

#include "gui/forms/TMine_ProspectApply_F.h"

namespace kq {

class ChangeApplyPanel;

// The change ("050214"), continuation ("050216") and retention ("050215") application: the
// licence form plus page "申请信息". The project's change record (one per project, shared by
// its entries) holds the change type, the change-content boxes and the memos; each entry keeps
// its old permit numbers as relation rows; the base row gets the archive number, the first
// grant date and the project kind of the change type.
//
// The change type is the run's gChangeType until the project's change record exists; from
// then on the record's Apply_type is read back into gChangeType whenever the form is filled.
class TMine_ProspectChangeApply_F : public TMine_ProspectApply_F
{
    Q_OBJECT
public:
    explicit TMine_ProspectChangeApply_F(QWidget* parent = nullptr);
    ~TMine_ProspectChangeApply_F() override;

    void ReadData() override;
    bool CheckData() override;

    // Fills "首次设立时间" and "项目档案号" from the base row of `applyId`.
    virtual void ReadChangeInfo(int applyId);

    QString ChangeId() const { return m_changeId > 0 ? QString::number(m_changeId) : QString(); }
    ChangeApplyPanel* changePanel() const { return m_change; }
    // The fault lines of page "申请信息" for what the form shows now.
    QStringList changeFaults() const;

public Q_SLOTS:
    void addPermitNumber();
    void removePermitNumber();

private Q_SLOTS:
    // A number clicked in the list goes into the box above it, to be changed or removed.
    void copyChosenPermitNumber();

protected:
    QString projectKind() const override;
    SaveResult saveForm(LicenceSaveInput* input) override;
    bool createEntry(int mineId, LicenceEntryKeys* keys, QString* error) override;

private:
    bool FindChangeRecord();
    void ReadChangeRecord();
    void ReadPermitList();
    void showChangeType();

    int m_changeId = 0;
    ChangeApplyPanel* m_change = nullptr;
};

} // namespace kq
