/*
 * Builds the cancellation page's widgets from the CancelFields table through FieldBoxes, then lays
 * them out as a four-column grid of caption and box pairs, with the four memos each spanning a
 * full row below. fillKinds must run before a kind can be picked, because it fills both the
 * combo's items and sLogout_kindList, the code list whose address is handed to the boxes. values()
 * and setValues() leave the whole transfer to FieldBoxes, so the panel keeps no state of its own
 * beyond the kind codes.
 */
#include "gui/forms/CancelCompletionPanel.h"

#include "core/forms/CancelStore.h"
#include "gui/common/Dialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace kq {

namespace {

// Caption colours; each field's caption below takes one of these three.
const QColor Blue(0, 0, 255);
const QColor Maroon(128, 0, 0);
const QColor Black(0, 0, 0);

} // namespace

CancelCompletionPanel::CancelCompletionPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CancelCompletionPanel"));
    setAutoFillBackground(false);

    // build creates the boxes CancelFields lists, all owned by this panel; the typed box<> calls
    // that follow pick them out by the same names, so each name must match an entry of
    // CancelFields.
    m_boxes.build(CancelFields());
    // The list is passed by address, so whatever fillKinds later puts into it is what the boxes
    // see; it stays empty until then.
    m_boxes.setCodes("CbBlogout_kind", &sLogout_kindList);
    Edtpermit_No = m_boxes.box<QLineEdit>("Edtpermit_No");
    EdtOldEffect_Date_Start = m_boxes.box<DateEditBox>("EdtOldEffect_Date_Start");
    EdtOldEffect_Date_Stop = m_boxes.box<DateEditBox>("EdtOldEffect_Date_Stop");
    EdtFirst_time_setup = m_boxes.box<DateEditBox>("EdtFirst_time_setup");
    EdtProject_record_no = m_boxes.box<QLineEdit>("EdtProject_record_no");
    Edttotal_mine_charge = m_boxes.box<QLineEdit>("Edttotal_mine_charge");
    // The kinds are picked from the list only.
    CbBlogout_kind = m_boxes.box<QComboBox>("CbBlogout_kind");
    CbBlogout_kind->setEditable(false);
    Edtcomplete_area = m_boxes.box<QLineEdit>("Edtcomplete_area");
    DTPcomplete_date = m_boxes.box<QDateEdit>("DTPcomplete_date");
    // A QDateEdit cannot be empty, and FieldBoxes::setText only sets a date that parses, so this
    // start value is what gets read back until a real completion date is shown.
    DTPcomplete_date->setDate(initialCompleteDate());
    Mmorequest_logout_reason = m_boxes.box<QPlainTextEdit>("Mmorequest_logout_reason");
    Mmoproject_complate_info = m_boxes.box<QPlainTextEdit>("Mmoproject_complate_info");
    Mmocheck_and_accept_idea = m_boxes.box<QPlainTextEdit>("Mmocheck_and_accept_idea");
    Mmoremark = m_boxes.box<QPlainTextEdit>("Mmoremark");
    Mmoproject_complate_info->setFixedHeight(80);
    Mmocheck_and_accept_idea->setFixedHeight(80);
    for (QPlainTextEdit* m :
        { Mmorequest_logout_reason, Mmoproject_complate_info, Mmocheck_and_accept_idea, Mmoremark })
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Looks up the caption text for `name` in CancelFields and colours it.
    const auto caption = [this](const char* name, const QColor& colour) {
        return m_boxes.caption(CancelFields(), name, colour);
    };

    // Wraps a box with a unit label on its right; the stretch of 1 lets the box take the extra
    // width while the label keeps its natural size.
    const auto withUnit = [this](QWidget* field, const QString& unit) {
        auto* box = new QWidget(this);
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(6);
        h->addWidget(field, 1);
        h->addWidget(new QLabel(unit, box));
        return box;
    };
    // Puts the start and stop dates in one cell joined by "至", so the whole validity period sits
    // under the single start-date caption.
    const auto period = [this]() {
        auto* box = new QWidget(this);
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(6);
        h->addWidget(EdtOldEffect_Date_Start, 1);
        h->addWidget(new QLabel(QStringLiteral("至"), box));
        h->addWidget(EdtOldEffect_Date_Stop, 1);
        return box;
    };

    // Columns 0 and 2 hold the captions (at least 110 px each), and columns 1 and 3 hold the
    // boxes, which share any spare width equally.
    auto* g = new QGridLayout(this);
    g->setContentsMargins(12, 12, 12, 12);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(8);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setColumnMinimumWidth(0, 110);
    g->setColumnMinimumWidth(2, 110);
    int r = 0;
    g->addWidget(caption("Edtpermit_No", Blue), r, 0);
    g->addWidget(Edtpermit_No, r, 1);
    g->addWidget(caption("EdtOldEffect_Date_Start", Maroon), r, 2);
    g->addWidget(period(), r, 3);
    ++r;
    g->addWidget(caption("EdtFirst_time_setup", Maroon), r, 0);
    g->addWidget(EdtFirst_time_setup, r, 1);
    g->addWidget(caption("EdtProject_record_no", Maroon), r, 2);
    g->addWidget(EdtProject_record_no, r, 3);
    ++r;
    g->addWidget(caption("Edttotal_mine_charge", Black), r, 0);
    g->addWidget(withUnit(Edttotal_mine_charge, QStringLiteral("万元")), r, 1);
    g->addWidget(caption("CbBlogout_kind", Blue), r, 2);
    g->addWidget(CbBlogout_kind, r, 3);
    ++r;
    g->addWidget(caption("Edtcomplete_area", Black), r, 0);
    g->addWidget(Edtcomplete_area, r, 1);
    g->addWidget(caption("DTPcomplete_date", Black), r, 2);
    g->addWidget(DTPcomplete_date, r, 3);
    ++r;
    // Each memo gets a row of its own: a caption aligned top-right, and the memo spanning columns
    // 1 to 3.
    for (const char* memo :
        { "Mmorequest_logout_reason", "Mmoproject_complate_info", "Mmocheck_and_accept_idea", "Mmoremark" }) {
        g->addWidget(caption(memo, Black), r, 0, Qt::AlignTop | Qt::AlignRight);
        g->addWidget(m_boxes.box(memo), r, 1, 1, 3);
        ++r;
    }
    // An empty stretching row under the last memo takes up the spare height, so the rows stay
    // packed at the top.
    g->setRowStretch(r, 1);
}

bool CancelCompletionPanel::fillKinds()
{
    // Both lists are cleared first, so after a failed read the combo and the codes are both empty
    // and still in step.
    sLogout_kindList.clear();
    CbBlogout_kind->clear();
    QList<WordEntry> kinds;
    QString error;
    if (!ReadLogoutKinds(&kinds, mainDb(), &error)) {
        ui::databaseError(this, error);
        return false;
    }
    // Names go into the combo and codes into sLogout_kindList in the same order, so item i's code
    // is at index i, which is how codedValue maps an index to a code.
    for (const WordEntry& k : kinds) {
        CbBlogout_kind->addItem(k.name);
        sLogout_kindList << k.code;
    }
    // No kind is selected after a refill; one is picked by the user or through setValues.
    CbBlogout_kind->setCurrentIndex(-1);
    return true;
}

CancelValues CancelCompletionPanel::values() const
{
    CancelValues v;
    m_boxes.read(CancelFields(), &v);
    return v;
}

void CancelCompletionPanel::setValues(const CancelValues& v)
{
    m_boxes.show(CancelFields(), v);
}

} // namespace kq
