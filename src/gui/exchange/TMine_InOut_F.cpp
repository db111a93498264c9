#include "gui/exchange/TMine_InOut_F.h"

#include "gui/common/Dialogs.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kq {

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

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_label1);
    pathRow->addWidget(m_edtMDBPath, 1);
    pathRow->addWidget(m_bbtnSelectMDB);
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
    ImportMode = false;
    PackageName = packageName;
    ExportMineId = mineId;
    m_speedbtnExport->setVisible(true);
    m_speedbtnImport->setVisible(false);
    setWindowTitle(QStringLiteral("导出数据"));
}

void TMine_InOut_F::prepareImport()
{
    ImportMode = true;
    m_speedbtnExport->setVisible(false);
    m_speedbtnImport->setVisible(true);
    setWindowTitle(QStringLiteral("导入数据"));
}

bool TMine_InOut_F::CheckBeforeExport()
{
    ui::warn(this, QStringLiteral("完整性检查尚未接入，不能导出"));
    return false;
}

void TMine_InOut_F::bbtnSelectMDBClick()
{
    if (ImportMode) {
        const QString file
            = ui::openFileName(this, QStringLiteral("打开"), QStringLiteral("报盘文件 (*.dat)"));
        if (!file.isEmpty())
            m_edtMDBPath->setText(QDir::toNativeSeparators(file));
        return;
    }
    // Cancelling the folder chooser empties the path box.
    const QString dir = ui::existingDirectory(this, QStringLiteral("导出路径选择"), m_edtMDBPath->text());
    m_edtMDBPath->setText(QDir::toNativeSeparators(dir));
}

void TMine_InOut_F::SpeedbtnExportClick()
{
    if (m_edtMDBPath->text().trimmed().isEmpty()) {
        ui::info(this, QStringLiteral("请选择导出目录"));
        m_edtMDBPath->setFocus();
        return;
    }
    if (!CheckBeforeExport())
        return;
}

void TMine_InOut_F::SpeedbtnImportClick()
{
    if (m_edtMDBPath->text().trimmed().isEmpty()) {
        ui::info(this, QStringLiteral("请选择需要导入的报盘文件"));
        m_edtMDBPath->setFocus();
        return;
    }
    ui::warn(this, QStringLiteral("报盘导入尚未接入，未导入任何数据"));
}

void TMine_InOut_F::setBusy(bool busy)
{
    m_busy = busy;
    m_bbtnSelectMDB->setEnabled(!busy);
    m_speedbtnExport->setEnabled(!busy);
    m_speedbtnImport->setEnabled(!busy);
    m_edtMDBPath->setReadOnly(busy);
}

void TMine_InOut_F::showProgress(int position)
{
    m_progressBar1->setValue(qBound(0, position, 100));
}

} // namespace kq
