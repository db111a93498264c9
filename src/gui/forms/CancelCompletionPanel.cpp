#include "gui/forms/CancelCompletionPanel.h"

#include "core/forms/CancelChecks.h"
#include "core/forms/CancelStore.h"
#include "gui/common/Dialogs.h"
#include "gui/forms/DateEditBox.h"
#include "gui/forms/KeyFilter.h"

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

const QColor Blue(0, 0, 255);
const QColor Maroon(128, 0, 0);
const QColor Black(0, 0, 0);

} // namespace

CancelCompletionPanel::CancelCompletionPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CancelCompletionPanel"));
    setAutoFillBackground(false);

    Edtpermit_No = lineEdit("Edtpermit_No", PermitNoMaxLength);
    Edtpermit_No->installEventFilter(new KeyFilter(PermitNoChars, Edtpermit_No));
    Edtpermit_No->setAttribute(Qt::WA_InputMethodEnabled, false);
    EdtOldEffect_Date_Start = new DateEditBox(this);
    EdtOldEffect_Date_Start->setObjectName(QStringLiteral("EdtOldEffect_Date_Start"));
    EdtOldEffect_Date_Stop = new DateEditBox(this);
    EdtOldEffect_Date_Stop->setObjectName(QStringLiteral("EdtOldEffect_Date_Stop"));
    EdtFirst_time_setup = new DateEditBox(this);
    EdtFirst_time_setup->setObjectName(QStringLiteral("EdtFirst_time_setup"));
    EdtProject_record_no = lineEdit("EdtProject_record_no", PermitNoMaxLength);
    EdtProject_record_no->installEventFilter(new KeyFilter(PermitNoChars, EdtProject_record_no));
    EdtProject_record_no->setAttribute(Qt::WA_InputMethodEnabled, false);
    Edttotal_mine_charge = lineEdit("Edttotal_mine_charge", 8);
    CbBlogout_kind = new QComboBox(this);
    CbBlogout_kind->setObjectName(QStringLiteral("CbBlogout_kind"));
    CbBlogout_kind->setMinimumHeight(20);
    Edtcomplete_area = lineEdit("Edtcomplete_area", 10);
    DTPcomplete_date = new QDateEdit(this);
    DTPcomplete_date->setObjectName(QStringLiteral("DTPcomplete_date"));
    DTPcomplete_date->setCalendarPopup(true);
    DTPcomplete_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DTPcomplete_date->setDate(initialCompleteDate());
    Mmorequest_logout_reason = memo("Mmorequest_logout_reason", 100, 54);
    Mmoproject_complate_info = memo("Mmoproject_complate_info", 1000, 80);
    Mmocheck_and_accept_idea = memo("Mmocheck_and_accept_idea", 1000, 80);
    Mmoremark = memo("Mmoremark", 1000, 54);

    const auto withUnit = [this](QWidget* field, const QString& unit) {
        auto* box = new QWidget(this);
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(6);
        h->addWidget(field, 1);
        h->addWidget(new QLabel(unit, box));
        return box;
    };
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

    auto* g = new QGridLayout(this);
    g->setContentsMargins(12, 12, 12, 12);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(8);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setColumnMinimumWidth(0, 110);
    g->setColumnMinimumWidth(2, 110);
    int r = 0;
    g->addWidget(caption(QStringLiteral("许 可 证 号*"), Blue), r, 0);
    g->addWidget(Edtpermit_No, r, 1);
    g->addWidget(caption(QStringLiteral("有 效 期"), Maroon), r, 2);
    g->addWidget(period(), r, 3);
    ++r;
    g->addWidget(caption(QStringLiteral("首次设立时间"), Maroon), r, 0);
    g->addWidget(EdtFirst_time_setup, r, 1);
    g->addWidget(caption(QStringLiteral("项目档案号"), Maroon), r, 2);
    g->addWidget(EdtProject_record_no, r, 3);
    ++r;
    g->addWidget(caption(QStringLiteral("累计缴纳使用费"), Black), r, 0);
    g->addWidget(withUnit(Edttotal_mine_charge, QStringLiteral("万元")), r, 1);
    g->addWidget(caption(QStringLiteral("注销类型*"), Blue), r, 2);
    g->addWidget(CbBlogout_kind, r, 3);
    ++r;
    g->addWidget(caption(QStringLiteral("完 成 面 积"), Black), r, 0);
    g->addWidget(Edtcomplete_area, r, 1);
    g->addWidget(caption(QStringLiteral("完成时间"), Black), r, 2);
    g->addWidget(DTPcomplete_date, r, 3);
    ++r;
    const auto memoRow = [&](const QString& text, QPlainTextEdit* m) {
        g->addWidget(caption(text, Black), r, 0, Qt::AlignTop | Qt::AlignRight);
        g->addWidget(m, r, 1, 1, 3);
        ++r;
    };
    memoRow(QStringLiteral("注 销 理 由"), Mmorequest_logout_reason);
    memoRow(QStringLiteral("项目完成情况"), Mmoproject_complate_info);
    memoRow(QStringLiteral("完成验收意见"), Mmocheck_and_accept_idea);
    memoRow(QStringLiteral("备        注"), Mmoremark);
    g->setRowStretch(r, 1);
}

QLineEdit* CancelCompletionPanel::lineEdit(const char* name, int maxLength)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setFrame(false);
    e->setMaxLength(maxLength);
    e->setMinimumHeight(20);
    return e;
}

QPlainTextEdit* CancelCompletionPanel::memo(const char* name, int maxLength, int height)
{
    auto* m = new QPlainTextEdit(this);
    m->setObjectName(QLatin1String(name));
    m->setFixedHeight(height);
    m->setFrameShape(QFrame::NoFrame);
    m->setTabChangesFocus(true);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A memo has no length limit of its own: cut what goes beyond it.
    connect(m, &QPlainTextEdit::textChanged, m, [m, maxLength] {
        const QString text = m->toPlainText();
        if (text.size() <= maxLength)
            return;
        QTextCursor cursor = m->textCursor();
        const int pos = qMin(cursor.position(), maxLength);
        m->setPlainText(text.left(maxLength));
        cursor = m->textCursor();
        cursor.setPosition(pos);
        m->setTextCursor(cursor);
    });
    return m;
}

QLabel* CancelCompletionPanel::caption(const QString& text, const QColor& colour)
{
    auto* l = new QLabel(text, this);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    return l;
}

bool CancelCompletionPanel::fillKinds()
{
    sLogout_kindList.clear();
    CbBlogout_kind->clear();
    QList<WordEntry> kinds;
    QString error;
    if (!ReadLogoutKinds(&kinds, mainDb(), &error)) {
        ui::databaseError(this, error);
        return false;
    }
    for (const WordEntry& k : kinds) {
        CbBlogout_kind->addItem(k.name);
        sLogout_kindList << k.code;
    }
    CbBlogout_kind->setCurrentIndex(-1);
    return true;
}

CancelValues CancelCompletionPanel::values() const
{
    CancelValues v;
    v.permitNo = Edtpermit_No->text();
    v.oldEffectStart = EdtOldEffect_Date_Start->dateText();
    v.oldEffectStop = EdtOldEffect_Date_Stop->dateText();
    v.totalMineCharge = Edttotal_mine_charge->text();
    v.logoutKind.index = CbBlogout_kind->currentIndex();
    v.logoutKind.text = CbBlogout_kind->currentText();
    if (v.logoutKind.index >= 0 && v.logoutKind.index < sLogout_kindList.size())
        v.logoutKind.code = sLogout_kindList.at(v.logoutKind.index);
    else
        v.logoutKind.index = -1;
    v.completeArea = Edtcomplete_area->text();
    v.completeDate = DTPcomplete_date->date().toString(QStringLiteral("yyyy-MM-dd"));
    v.requestLogoutReason = Mmorequest_logout_reason->toPlainText();
    v.projectComplateInfo = Mmoproject_complate_info->toPlainText();
    v.checkAndAcceptIdea = Mmocheck_and_accept_idea->toPlainText();
    v.remark = Mmoremark->toPlainText();
    v.firstTimeSetup = EdtFirst_time_setup->dateText();
    v.projectRecordNo = EdtProject_record_no->text();
    return v;
}

void CancelCompletionPanel::setValues(const CancelValues& v)
{
    Edtpermit_No->setText(v.permitNo);
    EdtOldEffect_Date_Start->setDateText(v.oldEffectStart);
    EdtOldEffect_Date_Stop->setDateText(v.oldEffectStop);
    Edttotal_mine_charge->setText(v.totalMineCharge);
    // The kind shows its dictionary name; a name not offered here selects nothing.
    CbBlogout_kind->setCurrentIndex(
        v.logoutKind.text.isEmpty() ? -1 : CbBlogout_kind->findText(v.logoutKind.text, Qt::MatchExactly));
    Edtcomplete_area->setText(v.completeArea);
    const QDate complete = DateEditBox::parseDate(v.completeDate);
    if (complete.isValid())
        DTPcomplete_date->setDate(complete);
    Mmorequest_logout_reason->setPlainText(v.requestLogoutReason);
    Mmoproject_complate_info->setPlainText(v.projectComplateInfo);
    Mmocheck_and_accept_idea->setPlainText(v.checkAndAcceptIdea);
    Mmoremark->setPlainText(v.remark);
    EdtFirst_time_setup->setDateText(v.firstTimeSetup);
    EdtProject_record_no->setText(v.projectRecordNo);
}

} // namespace kq
