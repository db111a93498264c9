#include "gui/forms/TransferInfoPanel.h"

#include "gui/common/WordCombo.h"
#include "gui/forms/CodedCombo.h"
#include "gui/forms/DateEditBox.h"
#include "gui/forms/KeyFilter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kq {

namespace {

const QColor Blue(0, 0, 192);
const QColor Maroon(128, 0, 0);
const int MemoLimit = 600;

QGridLayout* fieldGrid(QWidget* owner)
{
    auto* g = new QGridLayout(owner);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setColumnMinimumWidth(0, 110);
    g->setColumnMinimumWidth(2, 110);
    g->setColumnMinimumWidth(1, 240);
    g->setColumnMinimumWidth(3, 240);
    return g;
}

} // namespace

TransferInfoPanel::TransferInfoPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TransferInfoPanel"));
    // Unfilled, so the page's cream background shows through. (Not "translucent": on a child
    // widget that attribute stops Qt from repainting what lies beneath newly scrolled-in
    // parts, and stale captions stayed on the page.)
    setAutoFillBackground(false);

    labAttornApply = new QLabel(this);
    labAttornApply->setObjectName(QStringLiteral("labAttornApply"));
    QFont titleFont = labAttornApply->font();
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    labAttornApply->setFont(titleFont);
    labAttornApply->setAlignment(Qt::AlignCenter);

    EdtOld_Apply_No = lineEdit("EdtOld_Apply_No", 18, permitKeys());
    EdtOldEffect_Date_Start = dateEdit("EdtOldEffect_Date_Start");
    EdtOldEffect_Date_Stop = dateEdit("EdtOldEffect_Date_Stop");
    EdtAttornProposer = lineEdit("EdtAttornProposer", 100);
    EdtAttornLegal_Representative = lineEdit("EdtAttornLegal_Representative", 20);
    EdtAttornAdress = lineEdit("EdtAttornAdress", 100);
    EdtAttornTelephone = lineEdit("EdtAttornTelephone", 40);
    EdtAttornPostalcode = lineEdit("EdtAttornPostalcode", 6);
    EdtAttornLink_man = lineEdit("EdtAttornLink_man", 20);
    EdtAttornOpen_An_Account_bank = lineEdit("EdtAttornOpen_An_Account_bank", 50);
    EdtAttornAccounts = lineEdit("EdtAttornAccounts", 30);
    CbBAttornEconomy_Tpye = combo("CbBAttornEconomy_Tpye");
    EdtFirst_time_setup = dateEdit("EdtFirst_time_setup");
    CbBAccept_Aim = combo("CbBAccept_Aim");
    EdtAward_certificate_units = lineEdit("EdtAward_certificate_units", 100);
    EdtPrepare_layOut_size = lineEdit("EdtPrepare_layOut_size", 10, KeyFilter::digitsAndPoint());
    EdtTransfer_price = lineEdit("EdtTransfer_price", 10, KeyFilter::digitsAndPoint());
    Edtevaluate_value = lineEdit("Edtevaluate_value", 10, KeyFilter::digitsAndPoint());
    Edtright_disputed = lineEdit("Edtright_disputed", 20);
    Edtevaluate_units_name = lineEdit("Edtevaluate_units_name", 50);
    Edtevaluate_units_No = lineEdit("Edtevaluate_units_No", 13);
    Edtfund_source = lineEdit("Edtfund_source", 50);
    DTPobtain_date = dateEdit("DTPobtain_date");
    Edtcomplated_lay_out = lineEdit("Edtcomplated_lay_out", 10, KeyFilter::digitsAndPoint());
    EdtProject_record_no = lineEdit("EdtProject_record_no", 18, permitKeys());
    Mmofund_condition = memo("Mmofund_condition");
    Mmotechnology_condition = memo("Mmotechnology_condition");
    Mmoequipment_condition = memo("Mmoequipment_condition");
    Mmoobtain_mode = memo("Mmoobtain_mode");
    Mmotransfer_reason_mode = memo("Mmotransfer_reason_mode");
    Mmosurvey_evolve_info = memo("Mmosurvey_evolve_info");
    Mmosuperior_idea = memo("Mmosuperior_idea");
    Dtpsuperior_sign_date = dateEdit("Dtpsuperior_sign_date");

    // ---- layout ----------------------------------------------------------------------------
    auto* permit = new QWidget(this);
    QGridLayout* g0 = fieldGrid(permit);
    g0->setContentsMargins(0, 0, 0, 0);
    g0->addWidget(caption(QStringLiteral("原 许 可 证号"), Blue), 0, 0);
    g0->addWidget(EdtOld_Apply_No, 0, 1);
    g0->addWidget(caption(QStringLiteral("原 有  效 期"), Maroon), 0, 2);
    auto* period = new QWidget(permit);
    auto* ph = new QHBoxLayout(period);
    ph->setContentsMargins(0, 0, 0, 0);
    ph->addWidget(EdtOldEffect_Date_Start, 1);
    ph->addWidget(new QLabel(QStringLiteral("至"), period));
    ph->addWidget(EdtOldEffect_Date_Stop, 1);
    g0->addWidget(period, 0, 3);

    auto* transferor = new QGroupBox(QStringLiteral("转让申请人"), this);
    transferor->setObjectName(QStringLiteral("grpAttornProposer"));
    QGridLayout* a = fieldGrid(transferor);
    a->addWidget(caption(QStringLiteral("申   请  人"), Blue), 0, 0);
    a->addWidget(EdtAttornProposer, 0, 1, 1, 3);
    a->addWidget(caption(QStringLiteral("法定 代表人"), Blue), 1, 0);
    a->addWidget(EdtAttornLegal_Representative, 1, 1);
    a->addWidget(caption(QStringLiteral("地       址")), 1, 2);
    a->addWidget(EdtAttornAdress, 1, 3);
    a->addWidget(caption(QStringLiteral("电      话")), 2, 0);
    a->addWidget(EdtAttornTelephone, 2, 1);
    a->addWidget(caption(QStringLiteral("邮 政 编 号")), 2, 2);
    a->addWidget(EdtAttornPostalcode, 2, 3);
    a->addWidget(caption(QStringLiteral("联  系  人")), 3, 0);
    a->addWidget(EdtAttornLink_man, 3, 1);
    a->addWidget(caption(QStringLiteral("开 户 银 行")), 3, 2);
    a->addWidget(EdtAttornOpen_An_Account_bank, 3, 3);
    a->addWidget(caption(QStringLiteral("帐      号")), 4, 0);
    a->addWidget(EdtAttornAccounts, 4, 1);
    a->addWidget(caption(QStringLiteral("经 济 类 型")), 4, 2);
    a->addWidget(CbBAttornEconomy_Tpye, 4, 3);

    auto* history = new QWidget(this);
    QGridLayout* h = fieldGrid(history);
    h->setContentsMargins(0, 0, 0, 0);
    const QList<QPair<QPair<QString, QColor>, QWidget*>> fields = {
        { { QStringLiteral("首次设立时间"), Maroon }, EdtFirst_time_setup },
        { { QStringLiteral("受 让  目 的"), QColor() }, CbBAccept_Aim },
        { { QStringLiteral("原 发证机关"), QColor() }, EdtAward_certificate_units },
        { { QStringLiteral("准备投资规模"), QColor() }, EdtPrepare_layOut_size },
        { { QStringLiteral("转 让 价 格"), QColor() }, EdtTransfer_price },
        { { QStringLiteral("探矿权评估值"), QColor() }, Edtevaluate_value },
        { { QStringLiteral("权属有无争议"), QColor() }, Edtright_disputed },
        { { QStringLiteral("评估机构名称"), QColor() }, Edtevaluate_units_name },
        { { QStringLiteral("资 格 证 号"), QColor() }, Edtevaluate_units_No },
        { { QStringLiteral("勘查资金来源"), QColor() }, Edtfund_source },
        { { QStringLiteral("矿权获得时间"), QColor() }, DTPobtain_date },
        { { QStringLiteral("完成的勘查投入"), QColor() }, Edtcomplated_lay_out },
        { { QStringLiteral("项目 档案号"), Maroon }, EdtProject_record_no },
    };
    for (int i = 0; i < fields.size(); ++i) {
        const int row = i / 2;
        const int col = (i % 2) * 2;
        h->addWidget(caption(fields.at(i).first.first, fields.at(i).first.second), row, col);
        h->addWidget(fields.at(i).second, row, col + 1);
    }

    // Memos one per row; their captions wrap onto a second line in the narrow caption column.
    auto* memos = new QWidget(this);
    auto* m = new QGridLayout(memos);
    m->setContentsMargins(0, 0, 0, 0);
    m->setHorizontalSpacing(8);
    m->setVerticalSpacing(6);
    m->setColumnStretch(1, 1);
    const QList<QPair<QString, QWidget*>> memoRows = {
        { QStringLiteral("受让人的资金条       件"), Mmofund_condition },
        { QStringLiteral("受让人的技术条       件"), Mmotechnology_condition },
        { QStringLiteral("受让人的设备条       件"), Mmoequipment_condition },
        { QStringLiteral("探矿权 取得方       式"), Mmoobtain_mode },
        { QStringLiteral("探矿权 转让原因及 方式"), Mmotransfer_reason_mode },
        { QStringLiteral("勘查工作进展情       况"), Mmosurvey_evolve_info },
    };
    int row = 0;
    for (const auto& r : memoRows) {
        QLabel* l = caption(r.first);
        l->setWordWrap(true);
        l->setFixedWidth(110);
        m->addWidget(l, row, 0, Qt::AlignTop);
        m->addWidget(r.second, row, 1);
        ++row;
    }
    QLabel* superior = caption(QStringLiteral("转让人上级部门意见及意见时间"));
    superior->setWordWrap(true);
    superior->setFixedWidth(110);
    auto* opinion = new QWidget(memos);
    auto* oh = new QHBoxLayout(opinion);
    oh->setContentsMargins(0, 0, 0, 0);
    oh->addWidget(Mmosuperior_idea, 1);
    Dtpsuperior_sign_date->setFixedWidth(150);
    oh->addWidget(Dtpsuperior_sign_date, 0, Qt::AlignBottom);
    m->addWidget(superior, row, 0, Qt::AlignTop);
    m->addWidget(opinion, row, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 6, 12, 10);
    outer->setSpacing(8);
    outer->addWidget(labAttornApply);
    outer->addWidget(permit);
    outer->addWidget(transferor);
    outer->addWidget(history);
    outer->addWidget(memos);
    outer->addStretch();
}

QLineEdit* TransferInfoPanel::lineEdit(const char* name, int maxLength, const QString& allowedKeys)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setFrame(false);
    e->setMaxLength(maxLength);
    e->setMinimumHeight(20);
    if (!allowedKeys.isEmpty()) {
        e->installEventFilter(new KeyFilter(allowedKeys, e));
        e->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    return e;
}

QComboBox* TransferInfoPanel::combo(const char* name)
{
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumHeight(20);
    c->setMaxVisibleItems(20);
    return c;
}

QPlainTextEdit* TransferInfoPanel::memo(const char* name)
{
    auto* m = new QPlainTextEdit(this);
    m->setObjectName(QLatin1String(name));
    m->setFixedHeight(54);
    m->setFrameShape(QFrame::NoFrame);
    m->setTabChangesFocus(true);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A memo has no length limit of its own: cut what goes beyond it.
    connect(m, &QPlainTextEdit::textChanged, m, [m] {
        const QString text = m->toPlainText();
        if (text.size() <= MemoLimit)
            return;
        QTextCursor cursor = m->textCursor();
        const int pos = qMin(cursor.position(), MemoLimit);
        m->setPlainText(text.left(MemoLimit));
        cursor = m->textCursor();
        cursor.setPosition(pos);
        m->setTextCursor(cursor);
    });
    return m;
}

DateEditBox* TransferInfoPanel::dateEdit(const char* name)
{
    auto* d = new DateEditBox(this);
    d->setObjectName(QLatin1String(name));
    return d;
}

QLabel* TransferInfoPanel::caption(const QString& text, const QColor& colour)
{
    auto* l = new QLabel(text, this);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (colour.isValid()) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, colour);
        l->setPalette(pal);
    }
    return l;
}

bool TransferInfoPanel::fillCombos()
{
    bool ok = FillWordCombo(CbBAttornEconomy_Tpye, sAttornEconomy_TpyeList, 1);
    ok = FillWordCombo(CbBAccept_Aim, sAttornAccept_AimList, 18) && ok;
    return ok;
}

TransferValues TransferInfoPanel::values() const
{
    TransferValues v;
    v.prepareLayOutSize = EdtPrepare_layOut_size->text();
    v.fundCondition = Mmofund_condition->toPlainText();
    v.technologyCondition = Mmotechnology_condition->toPlainText();
    v.equipmentCondition = Mmoequipment_condition->toPlainText();
    v.proposer = EdtAttornProposer->text();
    v.legalRepresentative = EdtAttornLegal_Representative->text();
    v.address = EdtAttornAdress->text();
    v.telephone = EdtAttornTelephone->text();
    v.postalcode = EdtAttornPostalcode->text();
    v.linkMan = EdtAttornLink_man->text();
    v.bankOfDeposit = EdtAttornOpen_An_Account_bank->text();
    v.bankAccount = EdtAttornAccounts->text();
    v.economyType = codedValue(CbBAttornEconomy_Tpye, sAttornEconomy_TpyeList);
    v.oldApplyNo = EdtOld_Apply_No->text();
    v.oldEffectDateStart = EdtOldEffect_Date_Start->dateText();
    v.oldEffectDateStop = EdtOldEffect_Date_Stop->dateText();
    v.acceptAim = codedValue(CbBAccept_Aim, sAttornAccept_AimList);
    v.awardCertificateUnits = EdtAward_certificate_units->text();
    v.transferPrice = EdtTransfer_price->text();
    v.evaluateValue = Edtevaluate_value->text();
    v.rightDisputed = Edtright_disputed->text();
    v.evaluateUnitsName = Edtevaluate_units_name->text();
    v.evaluateUnitsNo = Edtevaluate_units_No->text();
    v.fundSource = Edtfund_source->text();
    v.obtainDate = DTPobtain_date->dateText();
    v.complatedLayOut = Edtcomplated_lay_out->text();
    v.obtainMode = Mmoobtain_mode->toPlainText();
    v.transferReasonMode = Mmotransfer_reason_mode->toPlainText();
    v.surveyEvolveInfo = Mmosurvey_evolve_info->toPlainText();
    v.superiorIdea = Mmosuperior_idea->toPlainText();
    v.superiorSignDate = Dtpsuperior_sign_date->dateText();
    v.firstTimeSetup = EdtFirst_time_setup->dateText();
    v.projectRecordNo = EdtProject_record_no->text();
    return v;
}

void TransferInfoPanel::setValues(const TransferValues& v)
{
    EdtPrepare_layOut_size->setText(v.prepareLayOutSize);
    Mmofund_condition->setPlainText(v.fundCondition);
    Mmotechnology_condition->setPlainText(v.technologyCondition);
    Mmoequipment_condition->setPlainText(v.equipmentCondition);
    EdtAttornProposer->setText(v.proposer);
    EdtAttornLegal_Representative->setText(v.legalRepresentative);
    EdtAttornAdress->setText(v.address);
    EdtAttornTelephone->setText(v.telephone);
    EdtAttornPostalcode->setText(v.postalcode);
    EdtAttornLink_man->setText(v.linkMan);
    EdtAttornOpen_An_Account_bank->setText(v.bankOfDeposit);
    EdtAttornAccounts->setText(v.bankAccount);
    setCoded(CbBAttornEconomy_Tpye, v.economyType);
    EdtOld_Apply_No->setText(v.oldApplyNo);
    EdtOldEffect_Date_Start->setDateText(v.oldEffectDateStart);
    EdtOldEffect_Date_Stop->setDateText(v.oldEffectDateStop);
    setCoded(CbBAccept_Aim, v.acceptAim);
    EdtAward_certificate_units->setText(v.awardCertificateUnits);
    EdtTransfer_price->setText(v.transferPrice);
    Edtevaluate_value->setText(v.evaluateValue);
    Edtright_disputed->setText(v.rightDisputed);
    Edtevaluate_units_name->setText(v.evaluateUnitsName);
    Edtevaluate_units_No->setText(v.evaluateUnitsNo);
    Edtfund_source->setText(v.fundSource);
    DTPobtain_date->setDateText(v.obtainDate);
    Edtcomplated_lay_out->setText(v.complatedLayOut);
    Mmoobtain_mode->setPlainText(v.obtainMode);
    Mmotransfer_reason_mode->setPlainText(v.transferReasonMode);
    Mmosurvey_evolve_info->setPlainText(v.surveyEvolveInfo);
    Mmosuperior_idea->setPlainText(v.superiorIdea);
    Dtpsuperior_sign_date->setDateText(v.superiorSignDate);
    EdtFirst_time_setup->setDateText(v.firstTimeSetup);
    EdtProject_record_no->setText(v.projectRecordNo);
}

} // namespace kq
