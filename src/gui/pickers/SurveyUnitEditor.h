#pragma once

#include <QDialog>

class QLineEdit;

namespace kq {

// The dialog that adds a unit to the register or edits one ("勘查单位登记"): certificate
// number, name, address, approved scope and legal representative. 确定 checks the entry and
// stores it; a refused entry keeps the dialog open with the reason shown.
class SurveyUnitEditor : public QDialog
{
    Q_OBJECT
public:
    // An empty `certificateNo` adds a new unit; otherwise the registered unit is edited.
    explicit SurveyUnitEditor(const QString& certificateNo, QWidget* parent = nullptr);

    // The certificate number stored by 确定.
    QString storedCertificate() const { return m_stored; }

    void done(int result) override;

private:
    QString m_original;
    QString m_stored;
    QLineEdit* m_certificate = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_scope = nullptr;
    QLineEdit* m_legal = nullptr;
};

// Asks for a register sheet and imports it; the outcome is shown. True when units came in.
bool importSurveyUnitSheet(QWidget* parent);

// Asks before removing the unit and removes it. True when it was removed.
bool removeSurveyUnit(QWidget* parent, const QString& certificateNo, const QString& name);

} // namespace kq
