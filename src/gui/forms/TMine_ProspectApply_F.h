#pragma once

#include "core/forms/LicenceValues.h"
#include "core/geometry/CoordRow.h"
#include "gui/forms/TMine_FrameBase_F.h"

namespace kq {

class CoordPanel;
class LicenceBaseInfoPanel;

// The exploration licence application (business "050201"): page "基本信息" with the
// applicant and project, page "坐标范围" with the boundary points. One application is its base
// row, applicant row, survey-investment rows and points, tied by ApplyId.
//
// The change, transfer and cancellation forms derive from this one: they call the inherited
// operation first and add their own work. A derived WriteData opens its own WriteTransaction
// around the inherited WriteData and its own writers, so a save stays one transaction.
class TMine_ProspectApply_F : public TMine_FrameBase_F
{
    Q_OBJECT
public:
    explicit TMine_ProspectApply_F(QWidget* parent = nullptr);
    ~TMine_ProspectApply_F() override;

    void LoadData(const QString& applyId) override;
    void ReadData() override;
    bool NewData() override;
    bool WriteData() override;
    bool CheckData() override;
    bool SaveData() override;

    // Inserted under fresh keys (GetNewId) inside the caller's transaction. They return false
    // with the database's reason in lastError().
    virtual bool AddBaseInfo();
    virtual bool AddProposer();
    virtual bool AddSurveyFare();
    // Inserts an imported point under a fresh key of the system's table for ApplyId.
    virtual bool AppendCoord54(CoordRow& row);
    virtual bool AppendCoord80(CoordRow& row);
    // Fills the base-information controls from the base row of `applyId`.
    virtual void ReadBaseInfo(int applyId);

    int ApplyId() const { return m_applyId; }
    QString ApplyNo() const { return m_applyNo; }
    int ProposerId() const { return m_proposerId; }
    int SurveyFareId() const { return m_surveyFareId; }
    int CoordId54() const { return m_coordId54; }
    int CoordId80() const { return m_coordId80; }
    QString ProjectRecordNo() const { return m_projectRecordNo; }
    QString lastError() const { return m_lastError; }

    // The fault lines of the licence checks for what the form shows now.
    QStringList licenceFaults() const;

    LicenceBaseInfoPanel* baseInfoPanel() const { return m_baseInfo; }
    CoordPanel* coordPanel() const { return m_coords; }

public Q_SLOTS:
    void sbtn_SelCantonClick();
    void sbtn_SelCanton1Click();
    void sbtn_SelUnitClick();
    void sbtnSelMineKindClick();
    void sbtn_AddClick();
    void sbtn_DeleteClick();

protected:
    // The writers of WriteData, in order; each shows its own message on failure.
    bool WriteBaseInfo();
    bool WriteProposer();
    bool WriteSurveyFares();
    bool PostCoords();
    void ReadProposer();
    void OpenSurveyFares();
    // The kind written to project_kind ("10" for a licence).
    virtual QString projectKind() const;
    // Commits an edit still open in a grid, so a save sees what the user typed.
    void commitGridEdits();

    int m_applyId = -1;
    QString m_applyNo;
    int m_proposerId = 0;
    int m_surveyFareId = 0;
    int m_coordId54 = 0;
    int m_coordId80 = 0;
    QString m_projectRecordNo;
    QString m_lastError;

    LicenceBaseInfoPanel* m_baseInfo = nullptr;
    CoordPanel* m_coords = nullptr;
};

} // namespace kq
