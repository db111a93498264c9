/*
 * Builds the transfer page's widgets and lays them out in four stacked sections: the old permit,
 * the transferor group, the two-per-row history fields and the memos. FieldBoxes creates and owns
 * the boxes from the TransferFields table and makes their captions. The named members are only
 * looked up from it. values() and setValues() move data between those boxes and a TransferValues
 * through the same table. fillCombos() loads the two coded drop-downs and must run before their
 * codes mean anything.
 */
#include "gui/forms/TransferInfoPanel.h"

#include "gui/common/WordCombo.h"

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

// Four-column grid of caption, box, caption, box. Only the two box columns stretch, so extra width
// is split between them. The 110-pixel caption minimum is also the fixed width of the memo
// captions further down, which keeps every caption column the same width.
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

    // build must run before any box<T>() lookup below, because the lookups find boxes that build
    // created. setCodes is given the member code lists by address. They are still empty here and
    // are filled later by fillCombos.
    m_boxes.build(TransferFields());
    m_boxes.setCodes("CbBAttornEconomy_Tpye", &sAttornEconomy_TpyeList);
    m_boxes.setCodes("CbBAccept_Aim", &sAttornAccept_AimList);
    // Each lookup is typed to match the kind of box the field table gives that name.
    EdtOld_Apply_No = m_boxes.box<QLineEdit>("EdtOld_Apply_No");
    EdtOldEffect_Date_Start = m_boxes.box<DateEditBox>("EdtOldEffect_Date_Start");
    EdtOldEffect_Date_Stop = m_boxes.box<DateEditBox>("EdtOldEffect_Date_Stop");
    EdtAttornProposer = m_boxes.box<QLineEdit>("EdtAttornProposer");
    EdtAttornLegal_Representative = m_boxes.box<QLineEdit>("EdtAttornLegal_Representative");
    EdtAttornAdress = m_boxes.box<QLineEdit>("EdtAttornAdress");
    EdtAttornTelephone = m_boxes.box<QLineEdit>("EdtAttornTelephone");
    EdtAttornPostalcode = m_boxes.box<QLineEdit>("EdtAttornPostalcode");
    EdtAttornLink_man = m_boxes.box<QLineEdit>("EdtAttornLink_man");
    EdtAttornOpen_An_Account_bank = m_boxes.box<QLineEdit>("EdtAttornOpen_An_Account_bank");
    EdtAttornAccounts = m_boxes.box<QLineEdit>("EdtAttornAccounts");
    CbBAttornEconomy_Tpye = m_boxes.box<QComboBox>("CbBAttornEconomy_Tpye");
    EdtFirst_time_setup = m_boxes.box<DateEditBox>("EdtFirst_time_setup");
    CbBAccept_Aim = m_boxes.box<QComboBox>("CbBAccept_Aim");
    EdtAward_certificate_units = m_boxes.box<QLineEdit>("EdtAward_certificate_units");
    EdtPrepare_layOut_size = m_boxes.box<QLineEdit>("EdtPrepare_layOut_size");
    EdtTransfer_price = m_boxes.box<QLineEdit>("EdtTransfer_price");
    Edtevaluate_value = m_boxes.box<QLineEdit>("Edtevaluate_value");
    Edtright_disputed = m_boxes.box<QLineEdit>("Edtright_disputed");
    Edtevaluate_units_name = m_boxes.box<QLineEdit>("Edtevaluate_units_name");
    Edtevaluate_units_No = m_boxes.box<QLineEdit>("Edtevaluate_units_No");
    Edtfund_source = m_boxes.box<QLineEdit>("Edtfund_source");
    DTPobtain_date = m_boxes.box<DateEditBox>("DTPobtain_date");
    Edtcomplated_lay_out = m_boxes.box<QLineEdit>("Edtcomplated_lay_out");
    EdtProject_record_no = m_boxes.box<QLineEdit>("EdtProject_record_no");
    Mmofund_condition = m_boxes.box<QPlainTextEdit>("Mmofund_condition");
    Mmotechnology_condition = m_boxes.box<QPlainTextEdit>("Mmotechnology_condition");
    Mmoequipment_condition = m_boxes.box<QPlainTextEdit>("Mmoequipment_condition");
    Mmoobtain_mode = m_boxes.box<QPlainTextEdit>("Mmoobtain_mode");
    Mmotransfer_reason_mode = m_boxes.box<QPlainTextEdit>("Mmotransfer_reason_mode");
    Mmosurvey_evolve_info = m_boxes.box<QPlainTextEdit>("Mmosurvey_evolve_info");
    Mmosuperior_idea = m_boxes.box<QPlainTextEdit>("Mmosuperior_idea");
    Dtpsuperior_sign_date = m_boxes.box<DateEditBox>("Dtpsuperior_sign_date");
    // With no colour argument the caption gets a default-constructed (invalid) QColor, so only the
    // callers that pass one get a coloured caption.
    const auto caption = [this](const char* name, const QColor& colour = QColor()) {
        return m_boxes.caption(TransferFields(), name, colour);
    };

    // ---- layout ----------------------------------------------------------------------------
    auto* permit = new QWidget(this);
    QGridLayout* g0 = fieldGrid(permit);
    // The outer layout already supplies the page margins, so this borderless section adds none of
    // its own. The group box below keeps its default margins so its fields sit inside the frame.
    g0->setContentsMargins(0, 0, 0, 0);
    g0->addWidget(caption("EdtOld_Apply_No", Blue), 0, 0);
    g0->addWidget(EdtOld_Apply_No, 0, 1);
    g0->addWidget(caption("EdtOldEffect_Date_Start", Maroon), 0, 2);
    // The start and stop dates share column 3 with equal stretch, separated by the "至" label.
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
    a->addWidget(caption("EdtAttornProposer", Blue), 0, 0);
    // The proposer's name spans columns 1 to 3, the full width of the row.
    a->addWidget(EdtAttornProposer, 0, 1, 1, 3);
    a->addWidget(caption("EdtAttornLegal_Representative", Blue), 1, 0);
    a->addWidget(EdtAttornLegal_Representative, 1, 1);
    a->addWidget(caption("EdtAttornAdress"), 1, 2);
    a->addWidget(EdtAttornAdress, 1, 3);
    a->addWidget(caption("EdtAttornTelephone"), 2, 0);
    a->addWidget(EdtAttornTelephone, 2, 1);
    a->addWidget(caption("EdtAttornPostalcode"), 2, 2);
    a->addWidget(EdtAttornPostalcode, 2, 3);
    a->addWidget(caption("EdtAttornLink_man"), 3, 0);
    a->addWidget(EdtAttornLink_man, 3, 1);
    a->addWidget(caption("EdtAttornOpen_An_Account_bank"), 3, 2);
    a->addWidget(EdtAttornOpen_An_Account_bank, 3, 3);
    a->addWidget(caption("EdtAttornAccounts"), 4, 0);
    a->addWidget(EdtAttornAccounts, 4, 1);
    a->addWidget(caption("CbBAttornEconomy_Tpye"), 4, 2);
    a->addWidget(CbBAttornEconomy_Tpye, 4, 3);

    auto* history = new QWidget(this);
    QGridLayout* h = fieldGrid(history);
    // Zero margins for the same reason as the permit grid, so history fields line up with the
    // permit fields above.
    h->setContentsMargins(0, 0, 0, 0);
    // The history's boxes two to a row, in table order; the archive columns' captions in maroon.
    const char* const historyBoxes[] = { "EdtFirst_time_setup", "CbBAccept_Aim", "EdtAward_certificate_units",
        "EdtPrepare_layOut_size", "EdtTransfer_price", "Edtevaluate_value", "Edtright_disputed",
        "Edtevaluate_units_name", "Edtevaluate_units_No", "Edtfund_source", "DTPobtain_date",
        "Edtcomplated_lay_out", "EdtProject_record_no" };
    int i = 0;
    for (const char* name : historyBoxes) {
        // A field whose table entry in TransferFields is the empty string counts as an archive
        // column.
        const bool archive = qstrcmp(findField(TransferFields(), name)->table, "") == 0;
        // Index i fills rows left half first. For example, i = 3 gives row 1 with its caption in
        // column 2 and box in column 3. The 13 names fill 7 rows, and the last row uses only the
        // left half.
        h->addWidget(caption(name, archive ? Maroon : QColor()), i / 2, (i % 2) * 2);
        h->addWidget(m_boxes.box(name), i / 2, (i % 2) * 2 + 1);
        ++i;
    }

    // Memos one per row; their captions wrap onto a second line in the narrow caption column.
    auto* memos = new QWidget(this);
    // Only two columns here, because each memo takes the whole row. The captions use the same
    // 110-pixel width as fieldGrid's caption columns.
    auto* m = new QGridLayout(memos);
    m->setContentsMargins(0, 0, 0, 0);
    m->setHorizontalSpacing(8);
    m->setVerticalSpacing(6);
    m->setColumnStretch(1, 1);
    const char* const memoRows[] = { "Mmofund_condition", "Mmotechnology_condition", "Mmoequipment_condition",
        "Mmoobtain_mode", "Mmotransfer_reason_mode", "Mmosurvey_evolve_info" };
    int row = 0;
    for (const char* name : memoRows) {
        QLabel* l = caption(name);
        l->setWordWrap(true);
        l->setFixedWidth(110);
        // Top alignment keeps a wrapped caption level with the memo's first line instead of
        // centred on a tall memo.
        m->addWidget(l, row, 0, Qt::AlignTop);
        m->addWidget(m_boxes.box(name), row, 1);
        ++row;
    }
    // One caption for the superior's opinion and its date.
    QLabel* superior = m_boxes.caption(QStringLiteral("转让人上级部门意见及意见时间"));
    superior->setWordWrap(true);
    superior->setFixedWidth(110);
    auto* opinion = new QWidget(memos);
    auto* oh = new QHBoxLayout(opinion);
    oh->setContentsMargins(0, 0, 0, 0);
    oh->addWidget(Mmosuperior_idea, 1);
    Dtpsuperior_sign_date->setFixedWidth(150);
    // The memo takes all spare width. The date keeps its fixed 150 pixels and sits at the memo's
    // bottom edge.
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
    // The trailing stretch keeps the sections packed at the top when the panel is taller than its
    // contents.
    outer->addStretch();
}

bool TransferInfoPanel::fillCombos()
{
    bool ok = FillWordCombo(CbBAttornEconomy_Tpye, sAttornEconomy_TpyeList, 1);
    // FillWordCombo is called before `&& ok` is evaluated, so the second drop-down is still filled
    // when the first fails. The result is false if either call failed.
    ok = FillWordCombo(CbBAccept_Aim, sAttornAccept_AimList, 18) && ok;
    return ok;
}

TransferValues TransferInfoPanel::values() const
{
    TransferValues v;
    // Reads every field of the table from its box into a fresh, default TransferValues.
    m_boxes.read(TransferFields(), &v);
    return v;
}

void TransferInfoPanel::setValues(const TransferValues& v)
{
    // Shows each field of the table in its box. This is the reverse of values().
    m_boxes.show(TransferFields(), v);
}

} // namespace kq
