/*
 * Test helper that puts a prospect-application form into a filled state: base-info widgets are set
 * directly, the single fare row is edited through its model, and four coordinate rows are added
 * through the coordinate panel's add button and then edited in its model.
 */
#pragma once

#include "gui/forms/LicenceBaseInfoPanel.h"
#include "gui/forms/SurveyFareModel.h"
#include "gui/forms/TMine_ProspectApply_F.h"
#include "gui/geometry/CoordPanel.h"
#include "gui/geometry/CoordTableModel.h"
#include "support_gui/FormTestSupport.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace kq::test {

// Fills every field the licence checks require with valid values: funding 10 + 5.5 against
// one fare year of 15.50, and four corner points typed into the grid of the shown system.
inline void fillValidLicence(TMine_ProspectApply_F& f)
{
    LicenceBaseInfoPanel* p = f.baseInfoPanel();
    p->EdtProposer->setText("贵州某矿业有限公司");
    p->EdtAddress->setText("贵阳市南明区");
    p->EdtTelephone->setText("0851-5551234");
    p->EdtPostalcode->setText("550001");
    p->EdtLegal_Representative->setText("王五");
    p->EdtAccounts->setText("6222.0001");
    selectByText(p->CbBEconomy_Tpye, "国有全资");
    selectByText(p->CbBIN_ORGKIND, "企业");
    p->EdtProjet_Name->setText("贵州省某某金矿普查");
    // Picker fields take a display name plus a code through the static setPicked instead of typed
    // text.
    LicenceBaseInfoPanel::setPicked(p->EdtCanton, "南明区", "520102");
    p->EdtSurvey_Units->setText("贵州省地质矿产勘查开发局一〇一地质大队");
    p->EdtCertificate_No->setText("DEMO5200000001");
    p->EdtGeography_location->setText("南明区");
    p->EdTotal_area->setText("12.50");
    LicenceBaseInfoPanel::setPicked(p->EdSurvey_mine_kind, "煤", "0101");
    selectByText(p->CbBSurvey_phase, "普查");
    selectByText(p->CbBMine_obtain_method, "招标");
    p->EdtMoney_amount->setText("0.50");
    selectByText(p->CbBProject_property, "市场项目");
    p->EdtNational_invest->setText("10");
    p->EdtLocal_invest->setText("5.5");
    p->DtpWrite_Table_Date->setDateText("2024-03-05");
    p->MmoWork_task_purpose->setPlainText("查明资源");
    p->MmoMissionary_fitout->setPlainText("技术人员10人");
    p->MmoWorkload->setPlainText("钻探1000米");
    SurveyFareModel* fares = p->fareModel();
    // The form is expected to start with exactly one fare row. ASSERT_* only returns from this
    // helper, so a caller must check for fatal failure itself.
    ASSERT_EQ(fares->rowCount(), 1);
    ASSERT_TRUE(fares->setData(fares->index(0, SurveyFareModel::ColYear), "2024", Qt::EditRole));
    ASSERT_TRUE(fares->setData(fares->index(0, SurveyFareModel::ColFare), "15.50", Qt::EditRole));

    CoordPanel* c = f.coordPanel();
    // The points mix plain decimal values with dash-separated values, so both notations go through
    // the grid.
    const char* corners[4][2] = { { "106.3045", "26.5030" }, { "106-40-0", "26.5030" },
        { "106.4000", "26-40-5" }, { "106.3045", "26.4005" } };
    for (int i = 0; i < 4; ++i) {
        // Each click must append a row at the end and make it current. The assert on row == i
        // catches inserts elsewhere or a selection that does not move.
        QTest::mouseClick(c->SbtnAddCoord, Qt::LeftButton);
        const int row = c->DBGridEh1->currentIndex().row();
        ASSERT_EQ(row, i);
        CoordTableModel* m = c->model();
        ASSERT_TRUE(m->setData(m->index(row, CoordTableModel::ColX), corners[i][0], Qt::EditRole));
        ASSERT_TRUE(m->setData(m->index(row, CoordTableModel::ColY), corners[i][1], Qt::EditRole));
    }
}

} // namespace kq::test
