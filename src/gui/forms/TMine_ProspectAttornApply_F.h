#pragma once

#include "core/forms/TransferValues.h"
#include "gui/forms/TMine_ProspectApply_F.h"

namespace kq {

class TransferInfoPanel;

// The transfer application (business "050209"): the licence form's pages, with the applicant
// block headed "转让人信息", and page "转让信息" with the old permit, the transferor, the
// transfer history and the transferee's conditions.
//
// Each entry has a transfer row (carrying the transfer type and the part of the entry), a
// transferor row and a link to the history row that all entries of the project share. They are
// created when the entry is first opened; the history row by the first save. Each save writes
// the transferor into every entry of the project and links every entry to the history row.
class TMine_ProspectAttornApply_F : public TMine_ProspectApply_F
{
    Q_OBJECT
public:
    explicit TMine_ProspectAttornApply_F(QWidget* parent = nullptr);
    ~TMine_ProspectAttornApply_F() override;

    void LoadData(const QString& applyId) override;
    void ReadData() override;
    bool WriteData() override;
    bool CheckData() override;
    bool SaveData() override;

    int TransferId() const { return m_keys.transferId; }
    int BodyId() const { return m_keys.bodyId; }
    int RelId() const { return m_keys.relId; }
    int HisId() const { return m_keys.hisId; }

    TransferInfoPanel* transferPanel() const { return m_transfer; }

protected:
    QString projectKind() const override;
    SaveResult saveForm(LicenceSaveInput* input) override;

private:
    // Finds the entry's transfer rows, creating them for an entry that has none.
    bool FindTransfer();
    void ReadTransfer();
    void ReadTransferBody();
    void ReadHistory();

    TransferKeys m_keys;
    TransferInfoPanel* m_transfer = nullptr;
};

} // namespace kq
