#pragma once

#include "core/geometry/CoordRow.h"

#include <QAbstractItemModel>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;

namespace kq {

class CoordTableModel;

// Page "坐标范围": the corner points of the application in the reference system chosen with
// the radio buttons ("80坐标" when the page opens), with appending, deleting, spreadsheet
// import and export and the plot preview. Cell edits belong to the form's unsaved input and
// are written by the form's save. Appending, deleting, importing and switching the system
// work on the stored points: they first store the edits shown (in one transaction), so
// nothing typed is lost. The preview shows the stored points; the export the shown ones.
class CoordPanel : public QWidget
{
    Q_OBJECT
public:
    // Inserts one imported point under a new key; the licence form passes its
    // AppendCoord54/AppendCoord80.
    using Appender = std::function<bool(CoordSystem system, CoordRow& row, QString* error)>;

    explicit CoordPanel(QWidget* parent = nullptr);

    void setApplyId(int applyId) { m_applyId = applyId; }
    int applyId() const { return m_applyId; }
    void setAppender(Appender appender) { m_appender = std::move(appender); }

    CoordSystem system() const;
    CoordTableModel* model() const { return m_model; }
    // The points shown (those of the chosen system).
    QList<CoordRow> rows() const;

    // Reads the points of the application in that system and shows them.
    bool OpenCoords54(int applyId);
    bool OpenCoords80(int applyId);

    // The boundary warnings of the last save (outside the province, declared area, 54 and 80
    // differing, overlaps with other projects), listed under the grid; none hides the list.
    void setSaveWarnings(const QStringList& warnings);

    // View-only runs: no appending, deleting, import or export, and no editing in the grid.
    void setViewOnly(bool viewOnly);

    QRadioButton* RBtn80Coord;
    QRadioButton* RBtn54Coord;
    QTableView* DBGridEh1;
    QPushButton* SbtnAddCoord;
    QPushButton* SbtnDeleteCoord;
    QPushButton* btnInport;
    QPushButton* btnExport;
    QPushButton* btnPreview;
    QPushButton* btnFillArea; // fills 总面积 from the 80-system area
    QLabel* lblBoundaryInfo; // area and blocks of the shown system, kept current
    QLabel* lblBoundaryWarnings; // warnings of the last save
    // Gauss-Krüger rectangular coordinates: the 3° zone for values without one (0: from the
    // values or the boundary), the current corner's X/Y, and sheet export in metres.
    QSpinBox* edtGkZone;
    QLabel* lblGkCoord;
    QCheckBox* chkExportGk;

public Q_SLOTS:
    void RBtn54CoordClick();
    void RBtn80CoordClick();
    void addPoint();
    void deletePoint();
    void btnInportClick();
    void btnExportClick();
    void btnPreviewClick();
    void btnFillAreaClick();

Q_SIGNALS:
    // The points of the shown system changed through the page's buttons or the grid.
    void pointsChanged();
    // The shown cell edits were written to the database (before adding, deleting or importing
    // points, or switching systems): they are no longer unsaved input of the form.
    void editsStored(const QAbstractItemModel* model);
    // "填入总面积": the 80-system area in square kilometres with 4 decimals.
    void totalAreaComputed(const QString& km2);

private:
    // Stores the shown points when a cell was edited; false (with a message) on failure.
    bool storeEdits();
    void switchSystem(CoordSystem system);
    bool openCoords(CoordSystem system, int applyId);
    int currentId() const;
    void selectRow(int row);
    void updateBoundaryInfo();
    void showGkCoord();

    CoordTableModel* m_model = nullptr;
    Appender m_appender;
    int m_applyId = 0;
    bool m_viewOnly = false;
};

} // namespace kq
