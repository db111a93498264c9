/*
 * Edits one survey unit record and also provides the register's import and removal prompts. The
 * constructor builds the form and, given an existing certificate number, fills it from the
 * register. done() intercepts acceptance, checks the entry with SurveyUnitFaults, then adds or
 * updates the unit depending on m_original, and closes only when that succeeds. The two free
 * functions put a file picker or a confirmation around ImportSurveyUnits and RemoveSurveyUnit.
 */
#include "gui/pickers/SurveyUnitEditor.h"

#include "core/geometry/CoordSheet.h"
#include "core/pickers/SurveyUnitRegister.h"
#include "gui/common/Dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace kq {

SurveyUnitEditor::SurveyUnitEditor(const QString& certificateNo, QWidget* parent)
    : QDialog(parent)
    , m_original(certificateNo)
{
    setObjectName(QStringLiteral("SurveyUnitEditor"));
    setWindowTitle(certificateNo.isEmpty() ? QStringLiteral("增加勘查单位") : QStringLiteral("修改勘查单位"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* form = new QFormLayout(this);
    // Creates a line edit capped at maxLength characters, for example 150 for the unit name, and
    // adds it to the form under its caption.
    const auto edit = [this, form](const char* name, const QString& caption, int maxLength) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(maxLength);
        e->setMinimumWidth(360);
        form->addRow(caption, e);
        return e;
    };
    m_certificate = edit("EdtCertificate", QStringLiteral("资格证号："), CertificateNoLength);
    m_name = edit("EdtUnitName", QStringLiteral("勘查单位："), 150);
    m_address = edit("EdtUnitAddress", QStringLiteral("单位地址："), 200);
    m_scope = edit("EdtApproveOperation", QStringLiteral("批准业务："), 255);
    m_legal = edit("EdtLegalRepresentative", QStringLiteral("法定代表人："), 50);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定(&O)"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOk"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消(&C)"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // If the lookup fails, the fields stay empty and nothing is shown; a later 确定 still updates
    // under m_original.
    if (!certificateNo.isEmpty()) {
        SurveyUnit u;
        QString error;
        if (FindSurveyUnit(certificateNo, &u, mainDb(), &error)) {
            m_certificate->setText(u.certificateNo);
            m_name->setText(u.name);
            m_address->setText(u.address);
            m_scope->setText(u.approveOperation);
            m_legal->setText(u.legalRepresentative);
        }
    }
}

void SurveyUnitEditor::done(int result)
{
    // Cancel and window close pass straight through; only acceptance is checked and stored.
    if (result != QDialog::Accepted) {
        QDialog::done(result);
        return;
    }
    const SurveyUnit u { m_certificate->text(), m_name->text(), m_address->text(), m_scope->text(),
        m_legal->text() };
    const QStringList faults = SurveyUnitFaults(u);
    QString error;
    // Validation faults come first, so only an entry without faults reaches the database. An empty
    // m_original adds a unit; otherwise the unit stored under the original number is updated,
    // which lets the number itself be changed.
    if (!faults.isEmpty())
        error = faults.join(QLatin1Char('\n'));
    else if (m_original.isEmpty() ? !AddSurveyUnit(u, mainDb(), &error)
                                  : !UpdateSurveyUnit(m_original, u, mainDb(), &error)) {
        // A failed store that brought no message still gets a generic one, so the warning is never
        // blank.
        if (error.isEmpty())
            error = QStringLiteral("保存勘查单位失败！");
    } else {
        // Keeps the trimmed number so the caller can move its list to the unit just stored.
        m_stored = u.certificateNo.trimmed();
        QDialog::done(result);
        return;
    }
    // Focus goes to the name field only when the first fault starts with "勘查单位"; after any other
    // fault or a database failure it goes to the certificate number.
    ui::warn(this, error);
    (faults.isEmpty() || !faults.first().startsWith(QStringLiteral("勘查单位")) ? m_certificate : m_name)
        ->setFocus();
}

bool importSurveyUnitSheet(QWidget* parent)
{
    const QString path = ui::openFileName(parent, QStringLiteral("导入勘查单位登记"),
        QStringLiteral("表格文件 (*.xls *.xlsx *.csv);;所有文件 (*.*)"));
    if (path.isEmpty())
        return false;
    UnitImportResult result;
    SheetError error;
    // On failure the message says no change was made and gives the path with the described sheet
    // error.
    if (!ImportSurveyUnits(path, &result, mainDb(), &error)) {
        ui::warn(
            parent, QStringLiteral("导入失败，未作任何改动：\n%1\n%2").arg(path, describeSheetError(error)));
        return false;
    }
    // Reports the counts of added and updated units.
    ui::info(parent,
        QStringLiteral("导入完成：新增 %1 个勘查单位，更新 %2 个。").arg(result.added).arg(result.updated));
    return true;
}

bool removeSurveyUnit(QWidget* parent, const QString& certificateNo, const QString& name)
{
    // Declining the confirmation returns false without touching the register.
    if (!ui::confirm(parent, QStringLiteral("确定删除勘查单位“%1”（%2）吗？").arg(name, certificateNo),
            QStringLiteral("提示"), ui::Icon::Question))
        return false;
    QString error;
    if (!RemoveSurveyUnit(certificateNo, mainDb(), &error)) {
        ui::warn(parent, error);
        return false;
    }
    return true;
}

} // namespace kq
