#pragma once

#include "core/data/RunState.h"
#include "core/geometry/CoordRow.h"
#include "gui/common/Dialogs.h"
#include "gui/forms/FormFactory.h"
#include "gui/forms/TMine_ProspectApply_F.h"
#include "support/TestSupport.h"
#include "support_gui/FormTestSupport.h"

#include <QTest>
#include <QWidget>
#include <memory>
#include <utility>

namespace kq::test {

// Types `text` into `widget` as a user would: ASCII with QTest::keyClicks; other characters
// (which keyClicks cannot map to a key) as key events carrying their text, the way an input
// method delivers Chinese.
inline void typeText(QWidget* widget, const QString& text)
{
    QString ascii;
    const auto flush = [&] {
        QTest::keyClicks(widget, ascii);
        ascii.clear();
    };
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            ascii += c;
            continue;
        }
        flush();
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    flush();
}

// The fixture of the form tests: a project of a business whose entries the form class `F`
// hosts, with message boxes and file dialogs scripted. `storeEntry` adds one stored entry
// (APPLY_ID 4 of project 1, with its applicant and one investment year) and `storePoint` its
// points; `openForm` opens that entry, `newForm` any entry under the stand-in host `m_host`.
template <class F = TMine_ProspectApply_F> class EntryFormTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ui::DialogScript::enable();
    }
    void TearDown() override
    {
        m_form.reset();
        ui::DialogScript::enable();
        DatabaseTest::TearDown();
    }

    // Project `mineId` of `busiNo`, the run's current project.
    void project(int mineId, const QString& name, const QString& busiNo)
    {
        run().gBusiNo = busiNo;
        run().gMineId = QString::number(mineId);
        m_db->exec(
            "insert into Mine_Proj (Mine_ID, Proj_Name, busino) values (?, ?, ?)", { mineId, name, busiNo });
    }

    void storeEntry(const QString& busiNo = QStringLiteral("050201"))
    {
        project(1, QStringLiteral("本项目"), busiNo);
        m_db->exec("insert into mine_prospect_base_apply (APPLY_ID, Mine_ID) values (4, 1)");
        m_db->exec("insert into Mine_prospect_proposer_apply (ID, Apply_ID) values (1, 4)");
        m_db->exec("insert into mine_prospect_survey_fare_app (ID, APPLY_ID) values (1, 4)");
    }

    // Stores point `point` of ring `ring` of plot 1 in `system`, under the table's next key.
    void storePoint(CoordSystem system, int ring, int point, const QString& x, const QString& y)
    {
        const QString table = coordTable(system);
        m_db->exec(
            QStringLiteral("insert into %1 values ((select coalesce(max(ID), 0) + 1 from %1), 4, 1, ?, "
                           "?, '', ?, ?)")
                .arg(table),
            { ring, point, x, y });
    }
    // Stores the corners as points 1, 2, … of ring 1.
    void storeRing(CoordSystem system, std::initializer_list<std::pair<const char*, const char*>> corners)
    {
        int point = 0;
        for (const auto& [x, y] : corners)
            storePoint(system, 1, ++point, QLatin1String(x), QLatin1String(y));
    }

    // Opens the stored entry in a form of its own, as the main window creates it.
    F* openForm()
    {
        m_form = create();
        if (m_form)
            m_form->LoadData(QStringLiteral("4"));
        return m_form.get();
    }

    // A form of class F hosted by m_host, sized as docked, with entry `id` loaded ("-1": new).
    std::unique_ptr<F> newForm(const QString& id = QStringLiteral("-1"))
    {
        std::unique_ptr<F> form = create();
        if (!form)
            return form;
        form->setHost(&m_host);
        form->resize(1100, 640);
        form->LoadData(id);
        return form;
    }

    std::unique_ptr<F> m_form;
    FakeHost m_host;

private:
    // Created by its class name through the form factory.
    std::unique_ptr<F> create()
    {
        const QString className
            = QString::fromLatin1(F::staticMetaObject.className()).section(QStringLiteral("::"), -1);
        TMine_FrameBase_F* made = createForm(className, nullptr);
        auto* form = qobject_cast<F*>(made);
        EXPECT_NE(form, nullptr) << className.toStdString();
        if (!form)
            delete made;
        return std::unique_ptr<F>(form);
    }
};

} // namespace kq::test
