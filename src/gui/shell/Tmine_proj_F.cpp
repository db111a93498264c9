/*
 * Builds the new project dialog: a name field plus a change-type and a transfer-type radio group,
 * of which only the group matching the run's business is shown. 确定 runs CreateProject, which
 * checks the input, inserts the project row through CreateProjectRow, writes the type codes into
 * the shared run state and accepts. ExecNewProject is the intended entry point. It must call
 * ShowTypeGroups before running the dialog, or both groups stay hidden and a change or transfer
 * project can never pass the type check.
 */
#include "gui/shell/Tmine_proj_F.h"

#include "core/data/Business.h"
#include "core/data/RunState.h"
#include "core/shell/ProjectCommands.h"
#include "gui/common/Dialogs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

namespace kq {

namespace {

// Creates a radio button inside the given group box, gives it an object name, and adds it to that
// box's layout. Buttons sharing a parent are auto-exclusive, so at most one type per group can be
// checked.
QRadioButton* radio(const QString& name, const QString& caption, QGroupBox* box, QLayout* layout)
{
    auto* r = new QRadioButton(caption, box);
    r->setObjectName(name);
    layout->addWidget(r);
    return r;
}

} // namespace

Tmine_proj_F::Tmine_proj_F(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Tmine_proj_F"));
    setWindowTitle(QStringLiteral("新建项目"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setMinimumWidth(400);

    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("项目名称"), this);
    m_edtPrj = new QLineEdit(this);
    m_edtPrj->setObjectName(QStringLiteral("EdtPrj"));
    label->setBuddy(m_edtPrj);
    nameRow->addWidget(label);
    nameRow->addWidget(m_edtPrj, 1);
    layout->addLayout(nameRow);

    m_gbxChange = new QGroupBox(QStringLiteral("变更类型"), this);
    m_gbxChange->setObjectName(QStringLiteral("gbxChange"));
    auto* changeLayout = new QHBoxLayout(m_gbxChange);
    m_rdbtnComnChange
        = radio(QStringLiteral("rdbtnComnChange"), QStringLiteral("一般变更"), m_gbxChange, changeLayout);
    m_rdbtnDivisionChange
        = radio(QStringLiteral("rdbtnDivisionChange"), QStringLiteral("分宗变更"), m_gbxChange, changeLayout);
    m_rdbtnUniteChange
        = radio(QStringLiteral("rdbtnUniteChange"), QStringLiteral("合并变更"), m_gbxChange, changeLayout);
    layout->addWidget(m_gbxChange);

    m_gbxAttorn = new QGroupBox(QStringLiteral("转让类型"), this);
    m_gbxAttorn->setObjectName(QStringLiteral("gbxAttorn"));
    auto* attornLayout = new QHBoxLayout(m_gbxAttorn);
    m_rdbtntype1 = radio(QStringLiteral("rdbtntype1"), QStringLiteral("整体转让"), m_gbxAttorn, attornLayout);
    m_rdbtntype2 = radio(QStringLiteral("rdbtntype2"), QStringLiteral("部分转让"), m_gbxAttorn, attornLayout);
    layout->addWidget(m_gbxAttorn);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("BtnOk"));
    ok->setDefault(true);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    // The dialog only accepts through CreateProject. Closing the window rejects it, and
    // ExecNewProject then returns false.
    connect(ok, &QPushButton::clicked, this, &Tmine_proj_F::CreateProject);

    // Both groups start hidden. ShowTypeGroups decides which one appears, so a business other than
    // change or transfer shows neither.
    m_gbxChange->setVisible(false);
    m_gbxAttorn->setVisible(false);
}

void Tmine_proj_F::ShowTypeGroups()
{
    // Reads the run state when called, so it must follow any change of gBusiNo to show the right
    // group.
    m_gbxChange->setVisible(run().gBusiNo == Busi::Change);
    m_gbxAttorn->setVisible(run().gBusiNo == Busi::Transfer);
}

void Tmine_proj_F::CreateProject()
{
    RunState& state = run();
    // Only an empty name is refused; a name of spaces passes this check.
    if (m_edtPrj->text().isEmpty()) {
        ui::info(this, QStringLiteral("项目名称不能为空"));
        m_edtPrj->setFocus();
        return;
    }
    // Each failed check shows a message, moves focus to the offending control and returns, leaving
    // the dialog open for another try.
    if (state.gBusiNo == Busi::Change && !m_rdbtnComnChange->isChecked()
        && !m_rdbtnDivisionChange->isChecked() && !m_rdbtnUniteChange->isChecked()) {
        ui::info(this, QStringLiteral("请选择变更类型"));
        m_gbxChange->setFocus();
        return;
    }
    if (state.gBusiNo == Busi::Transfer && !m_rdbtntype1->isChecked() && !m_rdbtntype2->isChecked()) {
        ui::info(this, QStringLiteral("请选择转让类型"));
        m_gbxAttorn->setFocus();
        return;
    }

    QString mineId;
    QString error;
    // The row is inserted before the run state is touched, so a failed insert leaves gAttornType
    // and gChangeType as they were and keeps the dialog open.
    if (!CreateProjectRow(m_edtPrj->text(), state.gBusiNo, state.gBusiRemark, &mineId, mainDb(), &error)) {
        ui::databaseError(this, error);
        return;
    }

    if (state.gBusiNo == Busi::Transfer) {
        state.gAttornType = m_rdbtntype1->isChecked() ? QStringLiteral("1") : QStringLiteral("2");
        state.gAttornPart = QStringLiteral("1");
    } else if (state.gBusiNo == Busi::Change) {
        // The code is taken from the checked button: division gives "2". The final "3" is reached
        // only with the unite button checked, because the earlier check refused the case where
        // none is checked.
        state.gChangeType = m_rdbtnComnChange->isChecked() ? QStringLiteral("1")
            : m_rdbtnDivisionChange->isChecked()           ? QStringLiteral("2")
                                                           : QStringLiteral("3");
    } else if (state.gBusiNo == Busi::Continuation) {
        // Continuation and retention get fixed codes. Any other business leaves gChangeType and
        // gAttornType unchanged.
        state.gChangeType = QStringLiteral("4");
    } else if (state.gBusiNo == Busi::Retention) {
        state.gChangeType = QStringLiteral("5");
    }

    // Kept so ExecNewProject can read the results after the dialog has closed.
    m_projectName = m_edtPrj->text();
    m_mineId = mineId;
    accept();
}

bool ExecNewProject(QString& projName, QString& mineId, QWidget* parent)
{
    // The unique_ptr deletes the dialog when this function returns, rather than leaving it alive
    // until the parent is destroyed.
    auto dialog = std::make_unique<Tmine_proj_F>(parent);
    dialog->ShowTypeGroups();
    // An accepted dialog with an empty Mine_ID also counts as no project, so the out parameters
    // are only written on success.
    if (ui::execDialog(dialog.get()) != QDialog::Accepted || dialog->mineId().isEmpty())
        return false;
    projName = dialog->projectName();
    mineId = dialog->mineId();
    return true;
}

} // namespace kq
