#pragma once

#include "core/forms/FormSave.h"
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
// operation first and add their own work. A save is one call of the form's core save function
// (saveForm), which writes the licence part and the derived form's part in one transaction.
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
    // Everything the licence part of a save writes, as the form shows it now.
    LicenceSaveInput licenceSaveInput() const;
    // The form's one core save (SaveLicence here; the derived forms save their own part with
    // the licence part). Fills in the keys of years added since loading.
    virtual SaveResult saveForm(LicenceSaveInput* input);
    // Creates the rows of a new entry in one transaction (CreateLicenceEntry here).
    virtual bool createEntry(int mineId, LicenceEntryKeys* keys, QString* error);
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
