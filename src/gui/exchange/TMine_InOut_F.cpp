/*
 * A dialog that either exports one project into a package file or imports a package, depending on
 * whether prepareExport or prepareImport was called before it is shown. One path box and one
 * chooser button serve both modes. Export checks the folder, completeness (CheckBeforeExport) and
 * the target file, then calls ExportPackage; import hands the chosen file to ImportPackage and
 * reports through showImportResult. During either run setBusy locks the controls, and m_busy makes
 * another click return at once. On success the dialog accepts, leaving m_exportedPath or NewMineId
 * set.
 */
#include "gui/exchange/TMine_InOut_F.h"

#include "core/data/Business.h"
#include "core/data/RunState.h"
#include "core/exchange/CompletenessCheck.h"
#include "core/exchange/PackageExport.h"
#include "core/exchange/PackageImport.h"
#include "core/shell/ProjectList.h"
#include "gui/common/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kq {

namespace {

// Lets the window repaint (and the progress bar move) during a long copy. User input waits,
// so nothing can start a second run meanwhile.
void pumpEvents()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Sets the override cursor on construction and restores it when the scope ends, however the scope
// is left.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TMine_InOut_F::TMine_InOut_F(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TMine_InOut_F"));
    setWindowTitle(QStringLiteral("数据导入导出"));

    m_label1 = new QLabel(QStringLiteral("导出目录选择:"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_edtMDBPath = new QLineEdit(this);
    m_edtMDBPath->setObjectName(QStringLiteral("edtMDBPath"));
    m_label1->setBuddy(m_edtMDBPath);
    m_bbtnSelectMDB = new QToolButton(this);
    m_bbtnSelectMDB->setObjectName(QStringLiteral("bbtnSelectMDB"));
    m_bbtnSelectMDB->setText(QStringLiteral("..."));
    m_bbtnSelectMDB->setAutoRaise(true);

    m_progressBar1 = new QProgressBar(this);
    m_progressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // Hidden until a run starts; its 0–100 range matches the clamp in showProgress.
    m_progressBar1->setRange(0, 100);
    m_progressBar1->setValue(0);
    m_progressBar1->setVisible(false);

    m_speedbtnExport = new QToolButton(this);
    m_speedbtnExport->setObjectName(QStringLiteral("SpeedbtnExport"));
    m_speedbtnExport->setText(QStringLiteral("导出"));
    m_speedbtnExport->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_speedbtnExport->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_speedbtnImport = new QToolButton(this);
    m_speedbtnImport->setObjectName(QStringLiteral("SpeedbtnImport"));
    m_speedbtnImport->setText(QStringLiteral("导入"));
    m_speedbtnImport->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    m_speedbtnImport->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The dialog starts in export mode until prepareImport is called.
    m_speedbtnImport->setVisible(false);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_label1);
    pathRow->addWidget(m_edtMDBPath, 1);
    pathRow->addWidget(m_bbtnSelectMDB);
    // Both buttons share one place; only the one of the current mode is visible.
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_speedbtnExport);
    buttonRow->addWidget(m_speedbtnImport);
    buttonRow->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pathRow);
    layout->addWidget(m_progressBar1);
    layout->addLayout(buttonRow);
    resize(460, 130);

    connect(m_bbtnSelectMDB, &QToolButton::clicked, this, &TMine_InOut_F::bbtnSelectMDBClick);
    connect(m_speedbtnExport, &QToolButton::clicked, this, &TMine_InOut_F::SpeedbtnExportClick);
    connect(m_speedbtnImport, &QToolButton::clicked, this, &TMine_InOut_F::SpeedbtnImportClick);
}

void TMine_InOut_F::prepareExport(const QString& packageName, const QString& mineId)
{
    // SpeedbtnExportClick later reads PackageName and ExportMineId, which are set here.
    ImportMode = false;
    PackageName = packageName;
    ExportMineId = mineId;
    m_speedbtnExport->setVisible(true);
    m_speedbtnImport->setVisible(false);
    setWindowTitle(QStringLiteral("导出数据"));
}

void TMine_InOut_F::prepareImport()
{
    // The label text switches to the package-file prompt; nothing here sets it back.
    ImportMode = true;
    m_speedbtnExport->setVisible(false);
    m_speedbtnImport->setVisible(true);
    m_label1->setText(QStringLiteral("报盘文件选择:"));
    setWindowTitle(QStringLiteral("导入数据"));
}

bool TMine_InOut_F::CheckBeforeExport()
{
    QStringList faults;
    QString error;
    // The check runs against the run's business in run().gBusiNo; a database error is shown and
    // counts as not ready.
    if (!kq::CheckBeforeExport(ExportMineId, run().gBusiNo, &faults, mainDb(), &error)) {
        ui::databaseError(this, error);
        return false;
    }
    // No faults means the project may be exported.
    if (faults.isEmpty())
        return true;
    // Each fault line ends with CR LF, as in every fault list the program shows.
    ui::info(this, faults.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    return false;
}

void TMine_InOut_F::bbtnSelectMDBClick()
{
    if (ImportMode) {
        const QString file
            = ui::openFileName(this, QStringLiteral("打开"), QStringLiteral("报盘文件 (*.dat)"));
        // A cancelled open dialog keeps the previous path, unlike the folder chooser below.
        if (!file.isEmpty())
            m_edtMDBPath->setText(QDir::toNativeSeparators(file));
        return;
    }
    // Cancelling the folder chooser empties the path box, so a following export asks for one.
    const QString dir = ui::existingDirectory(this, QStringLiteral("导出路径选择"), m_edtMDBPath->text());
    m_edtMDBPath->setText(QDir::toNativeSeparators(dir));
}

void TMine_InOut_F::SpeedbtnExportClick()
{
    if (m_busy)
        return;
    // Trimmed before the empty check, so a box holding only spaces still asks for a folder.
    const QString folder = m_edtMDBPath->text().trimmed();
    if (folder.isEmpty()) {
        ui::info(this, QStringLiteral("请选择导出目录"));
        m_edtMDBPath->setFocus();
        return;
    }
    if (!CheckBeforeExport())
        return;

    QString error;
    // packageFilePath builds the target from the folder and package name; an empty result carries
    // its reason in error.
    const QString target = packageFilePath(folder, PackageName, &error);
    if (target.isEmpty()) {
        ui::warn(this, error, QStringLiteral("提示"));
        return;
    }
    // Checked after the name is built, so a bad name is reported before a missing folder.
    if (!QFileInfo(QDir::fromNativeSeparators(folder)).isDir()) {
        ui::warn(this, QStringLiteral("导出目录不存在：%1").arg(folder), QStringLiteral("提示"));
        m_edtMDBPath->setFocus();
        return;
    }
    m_progressBar1->setValue(0);
    m_progressBar1->setVisible(true);
    bool overwrite = false;
    // An existing file is replaced only after a Yes, and overwrite passes that consent on to
    // ExportPackage.
    if (QFileInfo::exists(target)) {
        if (!ui::confirm(this, QStringLiteral("文件已经存在，是否覆盖"), QStringLiteral("提示")))
            return;
        overwrite = true;
    }

    ExportRequest request;
    request.mineId = ExportMineId;
    request.busiNo = run().gBusiNo;
    request.folder = folder;
    request.packageName = PackageName;
    request.overwrite = overwrite;
    // Busy is set before the wait cursor and cleared after the cursor goes, so the controls stay
    // locked for the whole copy.
    setBusy(true);
    ExportResult result;
    {
        WaitCursor wait;
        // The callback's first argument is ignored; only the position moves the bar, and pumping
        // events lets the bar repaint.
        result = ExportPackage(request, [this](int, int position) {
            showProgress(position);
            pumpEvents();
        });
    }
    setBusy(false);
    m_progressBar1->setVisible(false);
    if (result.status != ExchangeStatus::Ok) {
        ui::warn(this, QStringLiteral("导出数据失败！\n%1").arg(result.error), QStringLiteral("提示"));
        return;
    }
    // Stored before accept(), so it is still there once the dialog has closed.
    m_exportedPath = result.packagePath;
    // The full path: the file name may differ from the project's caption (unsafe characters).
    ui::info(this,
        QStringLiteral("导出数据成功！\n报盘文件：%1").arg(QDir::toNativeSeparators(result.packagePath)));
    accept();
}

void TMine_InOut_F::SpeedbtnImportClick()
{
    if (m_busy)
        return;
    const QString path = m_edtMDBPath->text().trimmed();
    if (path.isEmpty()) {
        ui::info(this, QStringLiteral("请选择需要导入的报盘文件"));
        m_edtMDBPath->setFocus();
        return;
    }
    ImportRequest request;
    // The box shows native separators; ImportPackage gets the path back in Qt's '/' form.
    request.packagePath = QDir::fromNativeSeparators(path);
    request.busiNo = run().gBusiNo;
    m_progressBar1->setValue(0);
    m_progressBar1->setVisible(true);
    setBusy(true);
    ImportResult result;
    {
        WaitCursor wait;
        result = ImportPackage(request, [this](const QString&, int position) {
            showProgress(position);
            pumpEvents();
        });
    }
    setBusy(false);
    m_progressBar1->setVisible(false);
    showImportResult(result);
}

void TMine_InOut_F::showImportResult(const ImportResult& result)
{
    // Ok, WrongBusiness, EmptyPackage and StepFailed return early; BadPackage and Failed fall
    // through to the warning at the end.
    switch (result.outcome) {
    case ImportOutcome::Ok:
        // NewMineId is set only on success, before accept().
        NewMineId = result.newMineId;
        ui::info(this, QStringLiteral("数据导入成功！") + importedSubKindNote(result.newMineId));
        accept();
        return;
    case ImportOutcome::WrongBusiness:
    case ImportOutcome::EmptyPackage:
        // These two show only the result's own message, with no failure headline.
        ui::info(this, result.message);
        return;
    case ImportOutcome::StepFailed:
        // The step's own message, then the general one; nothing of the package was kept.
        ui::info(this, result.text());
        ui::info(this, QStringLiteral("数据导入失败！"));
        return;
    case ImportOutcome::BadPackage:
    case ImportOutcome::Failed:
        break;
    }
    // result.text() supplies the detail under the general failure line.
    ui::warn(this, QStringLiteral("数据导入失败！\n%1").arg(result.text()), QStringLiteral("提示"));
}

QString TMine_InOut_F::importedSubKindNote(const QString& mineId) const
{
    // A change run lists only the projects of its sub-kind: a project of another one would
    // seem to vanish, so the message says where it is.
    const QString runKind = run().gBusiRemark;
    // Only a change run with a chosen sub-kind can hide an imported project, so every other run
    // needs no note.
    if (run().gBusiNo != Busi::Change || runKind.isEmpty())
        return {};
    QString kind;
    QString error;
    // A failed lookup or a matching sub-kind adds nothing, so a database error here never blocks
    // the success message.
    if (!ProjectRemark(mineId, &kind, mainDb(), &error) || kind == runKind)
        return {};
    if (kind.isEmpty())
        return QStringLiteral("\n导入的项目没有注明变更类型，在各类变更的项目列表中都不会列出。");
    // E.g. run kind "1" and imported kind "3" name 换证 as the project's kind and 一般变更 as the
    // current one; %1 occurs twice and arg() fills both places.
    return QStringLiteral("\n导入的项目属于“%1”，当前是“%2”：请重新启动程序并选择“%1”查看该项目。")
        .arg(changeSubKindCaption(kind), changeSubKindCaption(runKind));
}

void TMine_InOut_F::setBusy(bool busy)
{
    // The click handlers test m_busy; the disabled buttons and the read-only path box are its
    // visible side.
    m_busy = busy;
    m_bbtnSelectMDB->setEnabled(!busy);
    m_speedbtnExport->setEnabled(!busy);
    m_speedbtnImport->setEnabled(!busy);
    m_edtMDBPath->setReadOnly(busy);
}

void TMine_InOut_F::showProgress(int position)
{
    // Out-of-range positions are clamped, e.g. 120 shows as 100 and -5 as 0.
    m_progressBar1->setValue(qBound(0, position, 100));
}

} // namespace kq
