// Page "坐标范围" with GIS and CAD files and Gauss-Krüger coordinates: the file types offered
// by the import and export buttons, the zone field, the rectangular coordinates shown.
#include "core/data/RunState.h"
#include "core/geometry/CoordStore.h"
#include "core/geometry/PackedDegrees.h"
#include "gui/common/Dialogs.h"
#include "gui/forms/TMine_ProspectApply_F.h"
#include "gui/geometry/CoordPanel.h"
#include "gui/geometry/CoordTableModel.h"
#include "support/TestSupport.h"
#include "support_gui/FormFixture.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace kq;
using namespace kq::test;
using ui::DialogScript;

namespace {

class CoordsGisTest : public EntryFormTest<>
{
protected:
    void SetUp() override
    {
        EntryFormTest::SetUp();
        storeEntry();
        storeRing(CoordSystem::Sys80,
            { { "104.59", "26.06" }, { "105.10", "26.06" }, { "105.10", "26.16" }, { "104.59", "26.16" } });
        openForm();
        m_panel = m_form->coordPanel();
    }

    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    CoordPanel* m_panel = nullptr;
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(CoordsGisTest, ExportsAndImportsGisFilesByType)
{
    const QString shp = m_dir.filePath("boundary.shp");
    DialogScript::pushFile(shp);
    click(m_panel->btnExport);
    EXPECT_EQ(DialogScript::messageTexts(), QStringList { QStringLiteral("导出坐标数据成功！") });
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath("boundary.prj")));

    DialogScript::clearMessages();
    DialogScript::pushFile(m_dir.filePath("boundary.kml"));
    click(m_panel->btnExport);
    ASSERT_EQ(DialogScript::messageTexts().size(), 1);
    EXPECT_TRUE(DialogScript::messageTexts().first().contains(QStringLiteral("未转换为 WGS 84")));

    // KML holds the values as they are: they come back into either system, with a warning.
    click(m_panel->RBtn54Coord);
    EXPECT_TRUE(m_panel->rows().isEmpty());
    DialogScript::clearMessages();
    DialogScript::pushFile(m_dir.filePath("boundary.kml"));
    click(m_panel->btnInport);
    ASSERT_EQ(m_panel->rows().size(), 4);
    EXPECT_EQ(m_panel->rows().at(1).x, "105.1000");
    EXPECT_EQ(m_form->CoordId54(), 4); // keys from the form's own AppendCoord54
    ASSERT_EQ(DialogScript::messageTexts().size(), 1);
    EXPECT_TRUE(DialogScript::messageTexts().first().contains(QStringLiteral("未作基准转换")));

    // The Shapefile declares Xian 1980: the 54 system would need a datum shift; nothing changes.
    m_db->exec("delete from MINE_PROSPECT_COORD_APPLY");
    click(m_panel->RBtn80Coord);
    click(m_panel->RBtn54Coord);
    DialogScript::clearMessages();
    DialogScript::pushFile(shp);
    click(m_panel->btnInport);
    ASSERT_EQ(DialogScript::messageTexts().size(), 1);
    EXPECT_TRUE(
        DialogScript::messageTexts().first().startsWith(QStringLiteral("坐标文件导入失败，未作任何改动！")));
    EXPECT_TRUE(DialogScript::messageTexts().first().contains(QStringLiteral("大地基准不同")));
    EXPECT_TRUE(m_panel->rows().isEmpty());
}

TEST_F(CoordsGisTest, ZoneFieldAndRectangularCoordinates)
{
    // The current corner's rectangular coordinates, in the zone of the boundary's centre (35).
    m_panel->DBGridEh1->setCurrentIndex(m_panel->model()->index(0, 2));
    EXPECT_TRUE(m_panel->lblGkCoord->text().contains(QStringLiteral("第35带")))
        << m_panel->lblGkCoord->text().toStdString();
    EXPECT_TRUE(m_panel->lblGkCoord->text().contains(QStringLiteral("Y = 35")))
        << m_panel->lblGkCoord->text().toStdString();

    // A sheet of rectangular coordinates exported without the zone number needs the zone.
    click(m_panel->chkExportGk);
    const QString csv = m_dir.filePath("gk.csv");
    DialogScript::pushFile(csv);
    click(m_panel->btnExport);
    QString text = QString::fromUtf8(readFile(csv));
    text.replace(QRegularExpression(",35(\\d{6}(\\.\\d+)?)"), ",\\1");
    writeFile(csv, text.toUtf8());

    m_db->exec("update MINE_PROSPECT_COORD_APPLY80 set X_COORD='100.00' where POINT_ID=3");
    DialogScript::clearMessages();
    DialogScript::pushFile(csv);
    click(m_panel->btnInport);
    ASSERT_EQ(DialogScript::messageTexts().size(), 1);
    EXPECT_TRUE(DialogScript::messageTexts().first().contains(QStringLiteral("请指定3°带号")));
    QList<CoordRow> stored;
    ASSERT_TRUE(ReadCoords(CoordSystem::Sys80, 4, &stored));
    EXPECT_EQ(stored.at(2).x, "100.00");

    m_panel->edtGkZone->clear();
    QTest::keyClicks(m_panel->edtGkZone, "35");
    EXPECT_EQ(m_panel->edtGkZone->value(), 35);
    DialogScript::clearMessages();
    DialogScript::pushFile(csv);
    click(m_panel->btnInport);
    ASSERT_EQ(m_panel->rows().size(), 4);
    // Back to the corner within 0.001″ (the centimetres of the sheet are 0.0003″).
    double lon = 0, lat = 0;
    ASSERT_TRUE(packedToDegreesExact(m_panel->rows().at(2).x, &lon));
    ASSERT_TRUE(packedToDegreesExact(m_panel->rows().at(2).y, &lat));
    EXPECT_NEAR(lon * 3600, (105 + 10 / 60.0) * 3600, 0.001);
    EXPECT_NEAR(lat * 3600, (26 + 16 / 60.0) * 3600, 0.001);
}

// Without the GIS module (GDAL is not part of the program itself) both buttons say which file
// is missing and change nothing; sheets do not need the module.
TEST_F(CoordsGisTest, MissingGisModuleIsNamedAndChangesNothing)
{
    const QString module = m_dir.filePath("nowhere/libkqgis.so");
    qputenv("KQ_GIS_MODULE", module.toUtf8());
    const auto restore = qScopeGuard([] { qunsetenv("KQ_GIS_MODULE"); });
    const QString geojson = m_dir.filePath("boundary.geojson");
    DialogScript::pushFile(geojson);
    click(m_panel->btnExport);
    ASSERT_EQ(DialogScript::messageTexts().size(), 1);
    EXPECT_TRUE(
        DialogScript::messageTexts().first().contains(QStringLiteral("找不到 GIS 模块文件“%1”").arg(module)))
        << DialogScript::messageTexts().first().toStdString();
    EXPECT_FALSE(QFileInfo::exists(geojson));

    const QString csv = m_dir.filePath("boundary.csv");
    DialogScript::clearMessages();
    DialogScript::pushFile(csv);
    click(m_panel->btnExport);
    EXPECT_EQ(DialogScript::messageTexts(), QStringList { QStringLiteral("导出坐标数据成功！") });
    writeFile(geojson, readFile(csv)); // any content: the module is looked for before the file is read

    DialogScript::clearMessages();
    DialogScript::pushFile(geojson);
    click(m_panel->btnInport);
    ASSERT_EQ(DialogScript::messageTexts().size(), 1);
    EXPECT_TRUE(
        DialogScript::messageTexts().first().startsWith(QStringLiteral("坐标文件导入失败，未作任何改动！")));
    EXPECT_TRUE(DialogScript::messageTexts().first().contains(module));
    EXPECT_EQ(m_panel->rows().size(), 4);
    EXPECT_EQ(m_panel->rows().at(1).x, "105.10");
}
