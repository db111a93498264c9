/*
 * Runs the code pickers modally and copies the user's choice back into the caller's strings. The
 * canton and mineral pickers share one template that builds the tree, shows the dialog and copies
 * the code and name, plus the extra value for the mineral picker. The survey unit picker fills a
 * list instead of a tree. If the list or tree cannot be filled, each launcher reports the database
 * error and returns false before the dialog appears.
 */
#include "gui/pickers/Launchers.h"

#include "gui/common/Dialogs.h"
#include "gui/pickers/TMine_SelCanton_F.h"
#include "gui/pickers/TMine_SelMineKind_F.h"
#include "gui/pickers/TMine_SelSurveyUnit_F.h"

#include <memory>

namespace kq {

namespace {

template <class Picker> bool runTreePicker(QWidget* parent, QString* code, QString* name, QString* extra)
{
    auto picker = std::make_unique<Picker>(parent);
    QString error;
    if (!picker->BuildTree(&error)) {
        ui::databaseError(parent, error);
        return false;
    }
    // An accepted dialog with a blank SelectedCode still counts as no choice, so the outputs are
    // left untouched.
    if (ui::execDialog(picker.get()) != QDialog::Accepted || picker->SelectedCode.isEmpty())
        return false;
    *code = picker->SelectedCode;
    *name = picker->SelectedName;
    if (extra)
        *extra = picker->SelectedExtra;
    return true;
}

} // namespace

bool SelectCanton(QString& code, QString& name, QWidget* parent)
{
    return runTreePicker<TMine_SelCanton_F>(parent, &code, &name, nullptr);
}

bool SelectMineKind(QString& code, QString& name, QString& designSize, QWidget* parent)
{
    return runTreePicker<TMine_SelMineKind_F>(parent, &code, &name, &designSize);
}

bool SelectSurveyUnit(QString& certificateNo, QString& unitName, QWidget* parent)
{
    auto picker = std::make_unique<TMine_SelSurveyUnit_F>(parent);
    QString error;
    if (!picker->OpenUnitList(&error)) {
        ui::databaseError(parent, error);
        return false;
    }
    if (ui::execDialog(picker.get()) != QDialog::Accepted)
        return false;
    certificateNo = picker->SelectedCode;
    unitName = picker->SelectedName;
    return true;
}

} // namespace kq
