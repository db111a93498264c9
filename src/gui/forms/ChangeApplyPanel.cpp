#include "gui/forms/ChangeApplyPanel.h"

#include "core/forms/ChangeChecks.h"
#include "gui/forms/DateEditBox.h"
#include "gui/forms/KeyFilter.h"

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

namespace {

QLabel* caption(const QString& text, const char* colour, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    if (colour)
        l->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
    return l;
}

QLineEdit* numberEdit(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(18);
    e->setMinimumHeight(20);
    e->installEventFilter(new KeyFilter(PermitNumberKeys, e));
    e->setAttribute(Qt::WA_InputMethodEnabled, false);
    return e;
}

} // namespace

ChangeApplyPanel::ChangeApplyPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ChangeApplyPanel"));

    labChangeApply = new QLabel(QStringLiteral("分宗变更"), this);
    labChangeApply->setObjectName(QStringLiteral("labChangeApply"));
    QFont titleFont = labChangeApply->font();
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    labChangeApply->setFont(titleFont);
    labChangeApply->setAlignment(Qt::AlignCenter);

    EdtFirst_time_setup = new DateEditBox(this);
    EdtFirst_time_setup->setObjectName(QStringLiteral("EdtFirst_time_setup"));
    EdtProject_record_no = numberEdit("EdtProject_record_no", this);

    CBxProposerChange = new QCheckBox(QStringLiteral("探矿权人变更"), this);
    CBxProposerChange->setObjectName(QStringLiteral("CBxProposerChange"));
    CBxSurvey_mine_kind = new QCheckBox(QStringLiteral("勘查矿种变更"), this);
    CBxSurvey_mine_kind->setObjectName(QStringLiteral("CBxSurvey_mine_kind"));
    CBxDiggingsChange = new QCheckBox(QStringLiteral("矿区范围变更"), this);
    CBxDiggingsChange->setObjectName(QStringLiteral("CBxDiggingsChange"));

    MmoChange_reason = memo("MmoChange_reason", 1000);
    MmoRequest_reason = memo("MmoRequest_reason", 1000);
    MmoComplate_info = memo("MmoComplate_info", 1000);

    Edtpermit_no = numberEdit("Edtpermit_no", this);
    Lbxpermit_no = new QListWidget(this);
    Lbxpermit_no->setObjectName(QStringLiteral("Lbxpermit_no"));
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

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    EdtFirst_time_setup->setFixedWidth(140);
    EdtProject_record_no->setFixedWidth(180);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(EdtFirst_time_setup);
    dateRow->addSpacing(12);
    dateRow->addWidget(caption(QStringLiteral("项目档案号"), "maroon", this));
    dateRow->addWidget(EdtProject_record_no);
    dateRow->addStretch();
    grid->addWidget(caption(QStringLiteral("首次设立时间"), "maroon", this), 0, 0);
    grid->addLayout(dateRow, 0, 1);

    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(CBxProposerChange);
    kindRow->addWidget(CBxSurvey_mine_kind);
    kindRow->addWidget(CBxDiggingsChange);
    kindRow->addStretch();
    grid->addWidget(caption(QStringLiteral("变 更 内 容"), nullptr, this), 1, 0);
    grid->addLayout(kindRow, 1, 1);
    grid->addWidget(caption(QStringLiteral("变 更 原 因"), "blue", this), 2, 0, Qt::AlignTop);
    grid->addWidget(MmoChange_reason, 2, 1);
    grid->addWidget(caption(QStringLiteral("申 请 理 由"), nullptr, this), 3, 0, Qt::AlignTop);
    grid->addWidget(MmoRequest_reason, 3, 1);
    grid->addWidget(caption(QStringLiteral("工作量完成情况及成果"), nullptr, this), 4, 0, Qt::AlignTop);
    grid->addWidget(MmoComplate_info, 4, 1);

    auto* history = new QGroupBox(QStringLiteral("历史情况"), this);
    auto* h = new QGridLayout(history);
    h->addWidget(new QLabel(QStringLiteral("变更证号"), history), 0, 0);
    h->addWidget(Edtpermit_no, 0, 1);
    h->addWidget(new QLabel(QStringLiteral("变更证号列表"), history), 1, 0, Qt::AlignTop);
    h->addWidget(Lbxpermit_no, 1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    buttons->addStretch();
    h->addLayout(buttons, 1, 2);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 6, 12, 10);
    outer->setSpacing(8);
    outer->addWidget(labChangeApply);
    outer->addLayout(grid);
    outer->addWidget(history);
    outer->addStretch();
}

QPlainTextEdit* ChangeApplyPanel::memo(const char* name, int maxLength)
{
    auto* m = new QPlainTextEdit(this);
    m->setObjectName(QLatin1String(name));
    m->setFixedHeight(70);
    m->setFrameShape(QFrame::NoFrame);
    m->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; }"));
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setTabChangesFocus(true);
    // A memo has no length limit of its own: cut what goes beyond it.
    connect(m, &QPlainTextEdit::textChanged, m, [m, maxLength] {
        const QString text = m->toPlainText();
        if (text.size() <= maxLength)
            return;
        m->setPlainText(text.left(maxLength));
        QTextCursor cursor = m->textCursor();
        cursor.movePosition(QTextCursor::End);
        m->setTextCursor(cursor);
    });
    return m;
}

ChangeValues ChangeApplyPanel::values() const
{
    ChangeValues v;
    v.firstTimeSetup = EdtFirst_time_setup->dateText();
    v.projectRecordNo = EdtProject_record_no->text();
    v.proposerChange = CBxProposerChange->isChecked();
    v.mineKindChange = CBxSurvey_mine_kind->isChecked();
    v.diggingsChange = CBxDiggingsChange->isChecked();
    v.changeKindEnabled = CBxProposerChange->isEnabled();
    v.changeReason = MmoChange_reason->toPlainText();
    v.requestReason = MmoRequest_reason->toPlainText();
    v.complateInfo = MmoComplate_info->toPlainText();
    v.permitNumbers = permitNumbers();
    return v;
}

void ChangeApplyPanel::setValues(const ChangeValues& v)
{
    if (v.firstTimeSetup.isEmpty())
        EdtFirst_time_setup->clear();
    else
        EdtFirst_time_setup->setDateText(v.firstTimeSetup);
    EdtProject_record_no->setText(v.projectRecordNo);
    CBxProposerChange->setChecked(v.proposerChange);
    CBxSurvey_mine_kind->setChecked(v.mineKindChange);
    CBxDiggingsChange->setChecked(v.diggingsChange);
    setChangeKindEnabled(v.changeKindEnabled);
    MmoChange_reason->setPlainText(v.changeReason);
    MmoRequest_reason->setPlainText(v.requestReason);
    MmoComplate_info->setPlainText(v.complateInfo);
}

QStringList ChangeApplyPanel::permitNumbers() const
{
    QStringList numbers;
    for (int i = 0; i < Lbxpermit_no->count(); ++i)
        numbers << Lbxpermit_no->item(i)->text();
    return numbers;
}

void ChangeApplyPanel::setPermitNumbers(const QStringList& numbers)
{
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
