#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;

namespace kq {

struct ImportResult;

// The exchange window: exports the selected project as a ".dat" submission package, or
// imports a package as a new project of the current business. The caller picks the mode
// with prepareExport or prepareImport, runs it modally (ui::execDialog) and, after an
// import, reloads its project list; NewMineId then names the imported project.
class TMine_InOut_F : public QDialog
{
    Q_OBJECT
public:
    explicit TMine_InOut_F(QWidget* parent = nullptr);

    // Export mode: `packageName` is the project's caption as the project list shows it (the
    // package's file name), `mineId` its Mine_ID.
    void prepareExport(const QString& packageName, const QString& mineId);
    // Import mode: the import button takes the export button's place.
    void prepareImport();

    bool ImportMode = false;
    QString PackageName;
    QString ExportMineId;
    QString NewMineId; // Mine_ID given to the last imported project, empty before an import

    // Path of the package the last successful export wrote.
    QString exportedPath() const { return m_exportedPath; }

    // The completeness check of the current business for ExportMineId; shows the faults of
    // the failed check in one box and returns false.
    bool CheckBeforeExport();

public Q_SLOTS:
    void bbtnSelectMDBClick();
    void SpeedbtnExportClick();
    void SpeedbtnImportClick();

private:
    void setBusy(bool busy);
    void showProgress(int position);
    // Shows the outcome of an import and closes the window after a success.
    void showImportResult(const ImportResult& result);
    // In a change run, the line telling that the imported project belongs to another
    // sub-kind (and so is not listed); empty otherwise.
    QString importedSubKindNote(const QString& mineId) const;

    QLabel* m_label1;
    QLineEdit* m_edtMDBPath;
    QToolButton* m_bbtnSelectMDB;
    QToolButton* m_speedbtnExport;
    QToolButton* m_speedbtnImport;
    QProgressBar* m_progressBar1;
    QString m_exportedPath;
    bool m_busy = false;
};

} // namespace kq
