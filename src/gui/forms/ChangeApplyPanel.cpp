/*
 * Builds the change application page: a bold centred title, the ChangeFields boxes from
 * FieldBoxes, three change-kind check boxes, and a history group with a permit-number line, a list
 * and two buttons. values() reads the boxes through FieldBoxes and then adds the check states,
 * whether the kinds are enabled, and the list's numbers. setValues() writes all of these back
 * except the list, which setPermitNumbers fills separately. The two buttons are only created and
 * placed here; nothing in this file connects their clicks.
 */
#include "gui/forms/ChangeApplyPanel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace kq {

ChangeApplyPanel::ChangeApplyPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ChangeApplyPanel"));

    labChangeApply = new QLabel(QStringLiteral("分宗变更"), this);
    labChangeApply->setObjectName(QStringLiteral("labChangeApply"));
    QFont titleFont = labChangeApply->font();
    // The title is 16 px and bold, on top of the widget's own font.
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    labChangeApply->setFont(titleFont);
    labChangeApply->setAlignment(Qt::AlignCenter);

    // build creates the boxes ChangeFields lists, owned by this panel; the box<> calls below fetch
    // them by those names, so the names must match.
    m_boxes.build(ChangeFields());
    EdtFirst_time_setup = m_boxes.box<DateEditBox>("EdtFirst_time_setup");
    EdtProject_record_no = m_boxes.box<QLineEdit>("EdtProject_record_no");
    MmoChange_reason = m_boxes.box<QPlainTextEdit>("MmoChange_reason");
    MmoRequest_reason = m_boxes.box<QPlainTextEdit>("MmoRequest_reason");
    MmoComplate_info = m_boxes.box<QPlainTextEdit>("MmoComplate_info");
    // The boxes of this page have a frame; the memos are taller, on white, with their scroll bar.
    EdtProject_record_no->setFrame(true);
    for (QPlainTextEdit* m : { MmoChange_reason, MmoRequest_reason, MmoComplate_info }) {
        m->setFixedHeight(70);
        m->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; }"));
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    const QColor Maroon(128, 0, 0);
    // Leaving the default, invalid colour keeps the label's palette, because FieldBoxes::caption
    // only recolours when a colour is valid; every caption on this page is re-aligned to the left.
    const auto caption = [this](const char* name, const QColor& colour = QColor()) {
        QLabel* l = m_boxes.caption(ChangeFields(), name, colour);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return l;
    };

    // The check boxes are not created by FieldBoxes, so values() and setValues() read and set them
    // directly.
    CBxProposerChange = new QCheckBox(QStringLiteral("探矿权人变更"), this);
    CBxProposerChange->setObjectName(QStringLiteral("CBxProposerChange"));
    CBxSurvey_mine_kind = new QCheckBox(QStringLiteral("勘查矿种变更"), this);
    CBxSurvey_mine_kind->setObjectName(QStringLiteral("CBxSurvey_mine_kind"));
    CBxDiggingsChange = new QCheckBox(QStringLiteral("矿区范围变更"), this);
    CBxDiggingsChange->setObjectName(QStringLiteral("CBxDiggingsChange"));

    // The old permit number to add to the list takes the keys of the archive number.
    Edtpermit_no = m_boxes.line("Edtpermit_no", 18, FieldKeys::PermitNumber);
    Edtpermit_no->setFrame(true);
    Lbxpermit_no = new QListWidget(this);
    Lbxpermit_no->setObjectName(QStringLiteral("Lbxpermit_no"));
    // Single selection means at most one entry can be the target of the add-or-modify and delete
    // buttons.
    Lbxpermit_no->setSelectionMode(QAbstractItemView::SingleSelection);
    Lbxpermit_no->setMaximumHeight(90);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("增加"));
    SpeedButton1->setToolTip(QStringLiteral("增加或修改"));
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("删除"));
    SpeedButton2->setToolTip(QStringLiteral("删除"));

    // The grid is created without a parent; adding it to the outer layout below gives it one.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    // The fixed widths keep the date and the archive number on one row, with the stretch at the
    // end taking the rest of the width.
    EdtFirst_time_setup->setFixedWidth(140);
    EdtProject_record_no->setFixedWidth(180);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(EdtFirst_time_setup);
    dateRow->addSpacing(12);
    dateRow->addWidget(caption("EdtProject_record_no", Maroon));
    dateRow->addWidget(EdtProject_record_no);
    dateRow->addStretch();
    // Row 0 carries two captions: the date caption sits in column 0, and the archive-number
    // caption sits inside dateRow.
    grid->addWidget(caption("EdtFirst_time_setup", Maroon), 0, 0);
    grid->addLayout(dateRow, 0, 1);

    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(CBxProposerChange);
    kindRow->addWidget(CBxSurvey_mine_kind);
    kindRow->addWidget(CBxDiggingsChange);
    kindRow->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("变 更 内 容"), this), 1, 0);
    grid->addLayout(kindRow, 1, 1);
    grid->addWidget(caption("MmoChange_reason", Qt::blue), 2, 0, Qt::AlignTop);
    grid->addWidget(MmoChange_reason, 2, 1);
    grid->addWidget(caption("MmoRequest_reason"), 3, 0, Qt::AlignTop);
    grid->addWidget(MmoRequest_reason, 3, 1);
    grid->addWidget(caption("MmoComplate_info"), 4, 0, Qt::AlignTop);
    grid->addWidget(MmoComplate_info, 4, 1);

    auto* history = new QGroupBox(QStringLiteral("历史情况"), this);
    auto* h = new QGridLayout(history);
    h->addWidget(new QLabel(QStringLiteral("变更证号"), history), 0, 0);
    h->addWidget(Edtpermit_no, 0, 1);
    h->addWidget(new QLabel(QStringLiteral("变更证号列表"), history), 1, 0, Qt::AlignTop);
    h->addWidget(Lbxpermit_no, 1, 1);
    // The buttons are stacked beside the list, and the stretch pushes them to the top.
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    buttons->addStretch();
    h->addLayout(buttons, 1, 2);

    // Top to bottom: title, field grid, history group, then a stretch that keeps everything at the
    // top when the page is taller than its content.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 6, 12, 10);
    outer->setSpacing(8);
    outer->addWidget(labChangeApply);
    outer->addLayout(grid);
    outer->addWidget(history);
    outer->addStretch();
}

ChangeValues ChangeApplyPanel::values() const
{
    ChangeValues v;
    m_boxes.read(ChangeFields(), &v);
    // read has already filled the ChangeFields part of v; the check states and the permit list are
    // set on top of it.
    v.proposerChange = CBxProposerChange->isChecked();
    v.mineKindChange = CBxSurvey_mine_kind->isChecked();
    v.diggingsChange = CBxDiggingsChange->isChecked();
    // Only the first box's enabled state is stored; it stands for all three because
    // setChangeKindEnabled always changes all three together.
    v.changeKindEnabled = CBxProposerChange->isEnabled();
    v.permitNumbers = permitNumbers();
    return v;
}

void ChangeApplyPanel::setValues(const ChangeValues& v)
{
    m_boxes.show(ChangeFields(), v);
    CBxProposerChange->setChecked(v.proposerChange);
    CBxSurvey_mine_kind->setChecked(v.mineKindChange);
    CBxDiggingsChange->setChecked(v.diggingsChange);
    // Restores the enabled state along with the checks; the permit list is left untouched.
    setChangeKindEnabled(v.changeKindEnabled);
}

QStringList ChangeApplyPanel::permitNumbers() const
{
    QStringList numbers;
    // The numbers are returned in list order; an empty list gives an empty QStringList.
    for (int i = 0; i < Lbxpermit_no->count(); ++i)
        numbers << Lbxpermit_no->item(i)->text();
    return numbers;
}

void ChangeApplyPanel::setPermitNumbers(const QStringList& numbers)
{
    // Clearing first makes this a replacement, so calling it again does not duplicate entries.
    Lbxpermit_no->clear();
    Lbxpermit_no->addItems(numbers);
}

void ChangeApplyPanel::setChangeKindEnabled(bool enabled)
{
    CBxProposerChange->setEnabled(enabled);
    CBxSurvey_mine_kind->setEnabled(enabled);
    CBxDiggingsChange->setEnabled(enabled);
}

} // namespace kq
