/*
 * Builds the licence form's base-information page and moves its values to and from a
 * LicenceValues. Most text and memo boxes come from the licence field table through FieldBoxes,
 * and values() and setValues() walk the same table to read and write them. The drop-downs, the
 * date and the picker-filled boxes are handled by name. A picker-filled box keeps the picked code
 * in a dynamic property beside the name it shows. The survey-investment grid edits a
 * SurveyFareModel through a delegate that limits what each column takes.
 */
#include "gui/forms/LicenceBaseInfoPanel.h"

#include "core/forms/LicenceFields.h"
#include "gui/common/WordCombo.h"
#include "gui/forms/CodedCombo.h"
#include "gui/forms/DateEditBox.h"
#include "gui/forms/KeyFilter.h"
#include "gui/forms/SurveyFareModel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kq {

namespace {

// Name of the dynamic property in which a picker-filled box keeps the code of what was picked;
// pickedCode() and setPicked() read and write it.
const char* const CodeProperty = "kqCode";
// Caption colour of required fields; caption() gives the other captions an invalid QColor.
const QColor RequiredColour(0, 0, 192);

// Grid cells of the investment years: the year takes four digits, the fare digits and ".".
class FareDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(
        QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        // The validator matches the pattern against the whole text, so a year cell refuses a fifth
        // digit ("2024" then "5") and a fare cell stops at ten characters. An empty cell or
        // partial input such as "12." is still allowed.
        const QString pattern = index.column() == SurveyFareModel::ColYear ? QStringLiteral("\\d{0,4}")
                                                                           : QStringLiteral("[0-9.]{0,10}");
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
        // With input methods off, the editor takes only direct keystrokes, which the validator
        // then checks.
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);
        return edit;
    }
};

} // namespace

LicenceBaseInfoPanel::LicenceBaseInfoPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LicenceBaseInfoPanel"));
    // The page draws no background of its own, so whatever lies behind it shows through.
    setAttribute(Qt::WA_TranslucentBackground);
    // Fields without a border on white; no style sheet, so the frame's font reaches every child.
    setAutoFillBackground(false);

    EdtProposer = textBox("EdtProposer");
    EdtAddress = textBox("EdtAddress");
    EdtLink_man = textBox("EdtLink_man");
    EdtOpen_An_Account_bank = textBox("EdtOpen_An_Account_bank");
    CbBEconomy_Tpye = m_boxes.combo("CbBEconomy_Tpye", true);
    EdtTelephone = textBox("EdtTelephone");
    EdtPostalcode = textBox("EdtPostalcode");
    EdtLegal_Representative = textBox("EdtLegal_Representative");
    EdtAccounts = textBox("EdtAccounts");
    CbBIN_ORGKIND = m_boxes.combo("CbBIN_ORGKIND", false);

    DtpWrite_Table_Date = m_boxes.date("DtpWrite_Table_Date");
    EdtProjet_Name = textBox("EdtProjet_Name");
    // Read-only, so its name changes only from code such as setPicked, which sets the name and the
    // kept code together.
    EdtCanton = m_boxes.line("EdtCanton", 0);
    EdtCanton->setReadOnly(true);
    sbtn_SelCanton = pickerButton("sbtn_SelCanton", QStringLiteral("选择行政区"));
    EdtSurvey_Units = m_boxes.line("EdtSurvey_Units", 150);
    EdtSurvey_Units->setReadOnly(true);
    // A long unit name shows its beginning, not its end, in a narrow box.
    connect(EdtSurvey_Units, &QLineEdit::textChanged, EdtSurvey_Units, [this](const QString& text) {
        EdtSurvey_Units->setCursorPosition(0);
        // The tooltip carries the whole name, which the narrow box may cut off.
        EdtSurvey_Units->setToolTip(text);
    });
    sbtn_SelUnit = pickerButton("sbtn_SelUnit", QStringLiteral("选择勘查单位"));
    EdtCertificate_No = textBox("EdtCertificate_No");
    EdtGeography_location = textBox("EdtGeography_location");
    sbtn_SelCanton1 = pickerButton("sbtn_SelCanton1", QStringLiteral("选择地理位置"));
    EdTotal_area = textBox("EdTotal_area");
    EdSurvey_mine_kind = m_boxes.line("EdSurvey_mine_kind", 10);
    // Read-only like the canton box, so name and code can only arrive together through setPicked.
    EdSurvey_mine_kind->setReadOnly(true);
    sbtnSelMineKind = pickerButton("sbtnSelMineKind", QStringLiteral("选择勘查矿种"));
    CbBSurvey_phase = m_boxes.combo("CbBSurvey_phase", true);
    CbBMine_obtain_method = m_boxes.combo("CbBMine_obtain_method", true);
    EdtMoney_amount = textBox("EdtMoney_amount");
    CbBProject_property = m_boxes.combo("CbBProject_property", true);
    EdtNational_invest = textBox("EdtNational_invest");
    EdtLocal_invest = textBox("EdtLocal_invest");
    EdtEnterprise_invest = textBox("EdtEnterprise_invest");
    EdtForeign_company_invest = textBox("EdtForeign_company_invest");
    EdtPersonal_invest = textBox("EdtPersonal_invest");
    EdtOther_invest = textBox("EdtOther_invest");
    MmoFund_manage_mode = memoBox("MmoFund_manage_mode");
    MmoWork_task_purpose = memoBox("MmoWork_task_purpose");
    MmoMissionary_fitout = memoBox("MmoMissionary_fitout");
    MmoWorkload = memoBox("MmoWorkload");

    // The panel owns the grid's model, and the form reaches it through fareModel(). The id and
    // apply-id columns stay in the model but are hidden in the view.
    m_fareModel = new SurveyFareModel(this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_fareModel);
    // The delegate is parented to the grid, so it lives as long as the view that uses it.
    DBGrid1->setItemDelegate(new FareDelegate(DBGrid1));
    DBGrid1->hideColumn(SurveyFareModel::ColId);
    DBGrid1->hideColumn(SurveyFareModel::ColApplyId);
    DBGrid1->setColumnWidth(SurveyFareModel::ColYear, 200);
    DBGrid1->setColumnWidth(SurveyFareModel::ColFare, 200);
    DBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows are 22 pixels high and the row header is 18 wide; that 18 comes back in the grid's
    // fixed width below.
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    DBGrid1->verticalHeader()->setFixedWidth(18);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any trigger, including a single click or starting to type, opens the editor, so a cell can
    // be typed into without a double click.
    DBGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    DBGrid1->setMinimumHeight(100);
    // The height stays between 100 and 120 pixels, which shows a few 22-pixel rows before the
    // vertical scroll bar appears.
    DBGrid1->setMaximumHeight(120);
    sbtn_Add = new QToolButton(this);
    sbtn_Add->setObjectName(QStringLiteral("sbtn_Add"));
    sbtn_Add->setText(QStringLiteral("增加"));
    sbtn_Add->setToolTip(QStringLiteral("增加勘查投入"));
    sbtn_Delete = new QToolButton(this);
    sbtn_Delete->setObjectName(QStringLiteral("sbtn_Delete"));
    sbtn_Delete->setText(QStringLiteral("删除"));
    sbtn_Delete->setToolTip(QStringLiteral("删除勘查投入"));
    for (QToolButton* b : { sbtn_Add, sbtn_Delete })
        b->setMinimumWidth(48);

    // ---- layout ----------------------------------------------------------------------------
    const auto withButton = [this](QWidget* field, QWidget* button, QWidget* extra = nullptr) {
        auto* box = new QWidget(this);
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(4);
        h->addWidget(field, 1);
        if (extra)
            h->addWidget(extra);
        if (button)
            h->addWidget(button);
        return box;
    };
    // A field of fixed width, followed by an optional unit, left-aligned in its cell.
    const auto narrow = [this](QWidget* field, int width, const QString& unit = {}) {
        auto* box = new QWidget(this);
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(6);
        field->setFixedWidth(width);
        h->addWidget(field);
        if (!unit.isEmpty())
            h->addWidget(new QLabel(unit, box));
        h->addStretch();
        return box;
    };
    // Both group boxes use this four-column grid: captions in columns 0 and 2, fields in columns 1
    // and 3. The two field columns share spare width equally and keep at least 240 pixels each.
    const auto grid = [](QWidget* owner) {
        auto* g = new QGridLayout(owner);
        g->setHorizontalSpacing(8);
        g->setVerticalSpacing(6);
        g->setColumnStretch(1, 1);
        g->setColumnStretch(3, 1);
        g->setColumnMinimumWidth(0, 150);
        g->setColumnMinimumWidth(2, 100);
        g->setColumnMinimumWidth(1, 240);
        g->setColumnMinimumWidth(3, 240);
        return g;
    };

    auto* applicant = new QGroupBox(QStringLiteral("申请人信息"), this);
    applicant->setObjectName(QStringLiteral("grpProposer"));
    QGridLayout* a = grid(applicant);
    // Each row has a caption in column 0. Its field either spans columns 1 to 3, or sits in column
    // 1 with a second caption and field in columns 2 and 3. Captions marked required are drawn in
    // RequiredColour.
    a->addWidget(caption(QStringLiteral("申   请   人"), true), 0, 0);
    a->addWidget(EdtProposer, 0, 1, 1, 3);
    a->addWidget(caption(QStringLiteral("地        址"), true), 1, 0);
    a->addWidget(EdtAddress, 1, 1, 1, 3);
    a->addWidget(caption(QStringLiteral("法定 代表人"), true), 2, 0);
    a->addWidget(EdtLegal_Representative, 2, 1);
    a->addWidget(caption(QStringLiteral("联   系   人"), false), 2, 2);
    a->addWidget(EdtLink_man, 2, 3);
    a->addWidget(caption(QStringLiteral("电       话"), true), 3, 0);
    a->addWidget(EdtTelephone, 3, 1);
    a->addWidget(caption(QStringLiteral("邮       编"), true), 3, 2);
    a->addWidget(EdtPostalcode, 3, 3);
    a->addWidget(caption(QStringLiteral("开 户  银 行"), false), 4, 0);
    a->addWidget(EdtOpen_An_Account_bank, 4, 1);
    a->addWidget(caption(QStringLiteral("账       号"), false), 4, 2);
    a->addWidget(EdtAccounts, 4, 3);
    a->addWidget(caption(QStringLiteral("经 济  类 型"), true), 5, 0);
    a->addWidget(CbBEconomy_Tpye, 5, 1);
    a->addWidget(caption(QStringLiteral("单 位 性 质"), false), 5, 2);
    a->addWidget(CbBIN_ORGKIND, 5, 3);

    auto* project = new QGroupBox(QStringLiteral("勘查项目"), this);
    project->setObjectName(QStringLiteral("grpProject"));
    QGridLayout* p = grid(project);
    p->addWidget(caption(QStringLiteral("矿 山  名 称"), true), 0, 0);
    p->addWidget(EdtProjet_Name, 0, 1, 1, 3);
    p->addWidget(caption(QStringLiteral("所在 行政区"), true), 1, 0);
    // Each picker box shares its cell with its button through withButton. The geography box has a
    // picker but is not made read-only here, unlike the canton and unit boxes.
    p->addWidget(withButton(EdtCanton, sbtn_SelCanton), 1, 1);
    p->addWidget(caption(QStringLiteral("地 理  位 置"), true), 1, 2);
    p->addWidget(withButton(EdtGeography_location, sbtn_SelCanton1), 1, 3);
    p->addWidget(caption(QStringLiteral("勘 查  单 位"), true), 2, 0);
    p->addWidget(withButton(EdtSurvey_Units, sbtn_SelUnit), 2, 1);
    p->addWidget(caption(QStringLiteral("资 格 证 号"), true), 2, 2);
    p->addWidget(EdtCertificate_No, 2, 3);
    p->addWidget(caption(QStringLiteral("总   面  积"), true), 3, 0);
    // The area box is 120 pixels wide with its unit label after it, pushed to the left of the
    // cell.
    p->addWidget(narrow(EdTotal_area, 120, QStringLiteral("平方公里")), 3, 1);
    p->addWidget(caption(QStringLiteral("勘 查  矿 种"), true), 3, 2);
    p->addWidget(withButton(EdSurvey_mine_kind, sbtnSelMineKind), 3, 3);
    p->addWidget(caption(QStringLiteral("勘 查 阶 段"), true), 4, 0);
    p->addWidget(CbBSurvey_phase, 4, 1);
    p->addWidget(caption(QStringLiteral("项 目 性 质"), true), 4, 2);
    p->addWidget(CbBProject_property, 4, 3);
    p->addWidget(caption(QStringLiteral("矿权取得方式"), true), 5, 0);
    p->addWidget(CbBMine_obtain_method, 5, 1);
    p->addWidget(caption(QStringLiteral("金额（万元）"), true), 5, 2);
    p->addWidget(EdtMoney_amount, 5, 3);
    p->addWidget(caption(QStringLiteral("填 表 时 间"), false), 6, 0);
    p->addWidget(narrow(DtpWrite_Table_Date, 150), 6, 1);

    // Sources of funds: six small boxes in one row.
    auto* funds = new QWidget(this);
    auto* f = new QHBoxLayout(funds);
    f->setContentsMargins(0, 0, 0, 0);
    f->setSpacing(6);
    // Label and box pairs for the six funding sources. Each box gets stretch 1, so the six boxes
    // share the row's width equally.
    const QList<QPair<QString, QLineEdit*>> sources = { { QStringLiteral("中央"), EdtNational_invest },
        { QStringLiteral("地方"), EdtLocal_invest }, { QStringLiteral("企业"), EdtEnterprise_invest },
        { QStringLiteral("外商"), EdtForeign_company_invest }, { QStringLiteral("个人"), EdtPersonal_invest },
        { QStringLiteral("其他"), EdtOther_invest } };
    for (const auto& s : sources) {
        f->addWidget(new QLabel(s.first, funds));
        f->addWidget(s.second, 1);
    }
    p->addWidget(caption(QStringLiteral("资 金  来 源（ 万  元 ）"), true), 7, 0);
    p->addWidget(funds, 7, 1, 1, 3);

    // Survey investment grid with its buttons, beside the memo on the price.
    auto* fares = new QWidget(this);
    auto* fh = new QHBoxLayout(fares);
    fh->setContentsMargins(0, 0, 0, 0);
    fh->setSpacing(4);
    // The fixed width is the 18-pixel row header plus the two 200-pixel columns plus 4 pixels, so
    // the two visible columns fill the view, which has no horizontal scroll bar.
    DBGrid1->setFixedWidth(18 + 200 + 200 + 4);
    fh->addWidget(DBGrid1);
    auto* fb = new QVBoxLayout;
    fb->addWidget(sbtn_Add);
    fb->addWidget(sbtn_Delete);
    fb->addStretch();
    fh->addLayout(fb);
    fh->addStretch();
    // Captions of multi-line rows are aligned to the top, so they stay beside the field's first
    // line.
    p->addWidget(caption(QStringLiteral("勘 查  投 入（ 万  元 ）"), true), 8, 0, Qt::AlignTop);
    p->addWidget(fares, 8, 1, 1, 3);
    // This is added before rows 9 to 11 but placed in row 12, so 价款处置方式 still appears last, below
    // 实物工作量.
    p->addWidget(caption(QStringLiteral("价款处置方式"), false), 12, 0, Qt::AlignTop);
    p->addWidget(MmoFund_manage_mode, 12, 1, 1, 3);
    p->addWidget(caption(QStringLiteral("工作任务目的"), true), 9, 0, Qt::AlignTop);
    p->addWidget(MmoWork_task_purpose, 9, 1, 1, 3);
    p->addWidget(caption(QStringLiteral("工作人员配备"), true), 10, 0, Qt::AlignTop);
    p->addWidget(MmoMissionary_fitout, 10, 1, 1, 3);
    p->addWidget(caption(QStringLiteral("实物  工作量"), true), 11, 0, Qt::AlignTop);
    p->addWidget(MmoWorkload, 11, 1, 1, 3);

    // The two group boxes stack at the top, and the trailing stretch keeps them at their natural
    // height when the page is taller.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 6, 12, 10);
    outer->setSpacing(8);
    outer->addWidget(applicant);
    outer->addWidget(project);
    outer->addStretch();
}

// Builds a one-line box from its row in the licence field table, which supplies the maximum length
// and the key set. The name must be in that table as a Text field, which the assert checks in
// debug builds.
QLineEdit* LicenceBaseInfoPanel::textBox(const char* name)
{
    const FormField* f = findLicenceField(name);
    Q_ASSERT(f && f->kind == FieldKind::Text);
    return m_boxes.line(name, f->maxLength, f->keys);
}

// Same as textBox for multi-line boxes; the name must be a Memo field of the table, and only its
// maximum length is passed on.
QPlainTextEdit* LicenceBaseInfoPanel::memoBox(const char* name)
{
    const FormField* f = findLicenceField(name);
    Q_ASSERT(f && f->kind == FieldKind::Memo);
    return m_boxes.memo(name, f->maxLength);
}

// A box is skipped when its keys are Any, or when its group is 勘查项目 and its unit is not 万元, so
// those boxes keep whatever filter they were built with. For the rest, every KeyFilter directly
// owned by the box is removed and deleted first, so repeated calls never stack filters. A new
// filter is then installed only when digitsOnly is true.
void LicenceBaseInfoPanel::setDigitsOnly(bool digitsOnly)
{
    for (const FormField& f : LicenceTextFields()) {
        if (f.keys == FieldKeys::Any
            || (QString::fromUtf8(f.group) == QStringLiteral("勘查项目")
                && QString::fromUtf8(f.unit) != QStringLiteral("万元")))
            continue;
        auto* e = m_boxes.box<QLineEdit>(f.objectName);
        if (!e)
            continue;
        for (KeyFilter* filter : e->findChildren<KeyFilter*>(Qt::FindDirectChildrenOnly)) {
            e->removeEventFilter(filter);
            delete filter;
        }
        if (digitsOnly)
            e->installEventFilter(new KeyFilter(allowedKeys(f.keys), e));
        // Input methods are turned off together with the filter and turned back on when the filter
        // is removed.
        e->setAttribute(Qt::WA_InputMethodEnabled, !digitsOnly);
    }
}

// setAutoDefault(false) stops Enter in a field from clicking this button when the page sits in a
// dialog.
QPushButton* LicenceBaseInfoPanel::pickerButton(const char* name, const QString& text)
{
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(text);
    b->setAutoDefault(false);
    return b;
}

QLabel* LicenceBaseInfoPanel::caption(const QString& text, bool required)
{
    return m_boxes.caption(text, required ? RequiredColour : QColor());
}

// Every list is filled even after one fails: the call is written before "&& ok", so a failure
// clears ok without skipping the calls after it.
bool LicenceBaseInfoPanel::fillCombos()
{
    bool ok = FillWordCombo(CbBEconomy_Tpye, economyCodes, 1);
    ok = FillWordCombo(CbBSurvey_phase, surveyPhaseCodes, 2) && ok;
    ok = FillWordCombo(CbBProject_property, projectPropertyCodes, 3) && ok;
    ok = FillWordCombo(CbBMine_obtain_method, obtainMethodCodes, 16) && ok;
    ok = FillWordCombo(CbBIN_ORGKIND, orgKindCodes, 56) && ok;
    return ok;
}

QString LicenceBaseInfoPanel::pickedCode(const QLineEdit* edit)
{
    // Empty when no code was ever set, because a missing property converts to an empty string.
    return edit->property(CodeProperty).toString();
}

void LicenceBaseInfoPanel::setPicked(QLineEdit* edit, const QString& name, const QString& code)
{
    // The code is also shown as the box's tooltip, and the cursor goes back to 0 so a long name
    // shows its beginning.
    edit->setProperty(CodeProperty, code);
    edit->setToolTip(code);
    edit->setText(name);
    edit->setCursorPosition(0);
}

// Text boxes listed in LicenceTextFields are copied through each entry's member pointer, so a
// field added to that table is read here too. The remaining fields are read one by one, and each
// drop-down's selection is turned into a code through its code list.
LicenceValues LicenceBaseInfoPanel::values() const
{
    LicenceValues v;
    for (const FormField& f : LicenceTextFields())
        v.*f.value = m_boxes.text(f.objectName);
    v.economyType = codedValue(CbBEconomy_Tpye, economyCodes);
    v.writeTableDate = DtpWrite_Table_Date->dateText();
    // Picker boxes return both the name they show and the code they keep; the survey unit returns
    // only its text.
    v.canton = { EdtCanton->text(), pickedCode(EdtCanton) };
    v.surveyUnits = EdtSurvey_Units->text();
    v.surveyMineKind = { EdSurvey_mine_kind->text(), pickedCode(EdSurvey_mine_kind) };
    v.surveyPhase = codedValue(CbBSurvey_phase, surveyPhaseCodes);
    v.obtainMethod = codedValue(CbBMine_obtain_method, obtainMethodCodes);
    v.projectProperty = codedValue(CbBProject_property, projectPropertyCodes);
    v.orgKind = codedValue(CbBIN_ORGKIND, orgKindCodes);
    return v;
}

void LicenceBaseInfoPanel::setValues(const LicenceValues& v)
{
    // Mirror of values(): the same table writes the text boxes back, and the picker boxes get name
    // and code together through setPicked.
    for (const FormField& f : LicenceTextFields())
        m_boxes.setText(f.objectName, v.*f.value);
    setCoded(CbBEconomy_Tpye, v.economyType);
    DtpWrite_Table_Date->setDateText(v.writeTableDate);
    setPicked(EdtCanton, v.canton.text, v.canton.code);
    // Setting the unit text fires the constructor's textChanged handler, which moves the cursor to
    // 0 and sets the tooltip.
    EdtSurvey_Units->setText(v.surveyUnits);
    setPicked(EdSurvey_mine_kind, v.surveyMineKind.text, v.surveyMineKind.code);
    setCoded(CbBSurvey_phase, v.surveyPhase);
    setCoded(CbBMine_obtain_method, v.obtainMethod);
    setCoded(CbBProject_property, v.projectProperty);
    setCoded(CbBIN_ORGKIND, v.orgKind);
}

} // namespace kq
