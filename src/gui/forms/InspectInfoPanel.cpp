/*
 * Builds the annual-inspection info page. It creates one frameless line edit for each entry of
 * InspectTextFields(), keyed by database column, plus a hand-made combo, date editors and picker
 * buttons, and lays them out two caption-and-field pairs per grid row. values() and setValues()
 * move every line edit through the column-keyed hash and convert the coded fields. The economy
 * combo's items come from fillEconomy, which also refills economyCodes; values() relies on that
 * list staying in the same order as the items.
 */
#include "gui/forms/InspectInfoPanel.h"

#include "gui/common/WordCombo.h"
#include "gui/forms/DateEditBox.h"
#include "gui/forms/KeyFilter.h"
#include "gui/forms/LicenceBaseInfoPanel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kq {

namespace {

// Caption colour that caption() uses when a row is flagged blue.
const QColor Blue(0, 0, 255);

// Builds one table-driven line edit; its length cap and digit filter come from the field entry.
QLineEdit* newBox(QWidget* parent, const InspectTextField& f)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(f.objectName));
    e->setFrame(false);
    e->setMaxLength(f.maxLength);
    e->setMinimumHeight(20);
    if (f.digits) {
        e->installEventFilter(new KeyFilter(KeyFilter::digitsAndPoint(), e));
        // The KeyFilter sees key events; turning off input methods keeps composed text from
        // reaching a digits-only box by another route.
        e->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    return e;
}

} // namespace

InspectInfoPanel::InspectInfoPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("InspectInfoPanel"));
    setAutoFillBackground(false);

    // Field entries by object name, used below to find the caption, column and unit of each row
    // placed in the grid.
    QHash<QString, const InspectTextField*> byName;
    for (const InspectTextField& f : InspectTextFields()) {
        QLineEdit* e = newBox(this, f);
        m_boxes.insert(QLatin1String(f.column), e);
        byName.insert(QLatin1String(f.objectName), &f);
    }
    // Named members are looked up by column, not by object name; a column missing from the table
    // leaves the member nullptr.
    const auto box = [this](const char* column) { return m_boxes.value(QLatin1String(column)); };
    EdtMine_Name = box("PROJET_NAME");
    EdtPermit_No = box("Permit_No");
    EdtProposer = box("PROPOSER");
    edtsurvey_units = box("SURVEY_UNITS");
    EdtCertificate_no = box("Certificate_no");
    EdtTotal_area = box("TOTAL_AREA");
    EdtYear = box("Year");

    sbtn_SelUnit = new QPushButton(QStringLiteral("选择勘查单位"), this);
    sbtn_SelUnit->setObjectName(QStringLiteral("sbtn_SelUnit"));
    sbtnSelMineKind = new QPushButton(QStringLiteral("选择勘查矿种"), this);
    sbtnSelMineKind->setObjectName(QStringLiteral("sbtnSelMineKind"));
    CbBEconomy_Tpye = new QComboBox(this);
    CbBEconomy_Tpye->setObjectName(QStringLiteral("CbBEconomy_Tpye"));
    CbBEconomy_Tpye->setEditable(true);
    CbBEconomy_Tpye->setInsertPolicy(QComboBox::NoInsert);
    CbBEconomy_Tpye->setMaxVisibleItems(20);
    dtpPeriod_Of_Validity_Start = new DateEditBox(this);
    dtpPeriod_Of_Validity_Start->setObjectName(QStringLiteral("dtpPeriod_Of_Validity_Start"));
    dtpPeriod_Of_Validity_End = new DateEditBox(this);
    dtpPeriod_Of_Validity_End->setObjectName(QStringLiteral("dtpPeriod_Of_Validity_End"));
    dtpFill_In_Form_Date = new DateEditBox(this);
    dtpFill_In_Form_Date->setObjectName(QStringLiteral("dtpFill_In_Form_Date"));
    EdtSurvey_mine_kind = new QLineEdit(this);
    EdtSurvey_mine_kind->setObjectName(QStringLiteral("EdtSurvey_mine_kind"));
    EdtSurvey_mine_kind->setFrame(false);
    EdtSurvey_mine_kind->setReadOnly(true);
    EdtSurvey_mine_kind->setMinimumHeight(20);

    // Puts a field and its picker button in one container so the pair takes a single grid cell;
    // the field gets all the spare width.
    const auto withButton = [this](QWidget* field, QWidget* button) {
        auto* w = new QWidget(this);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(4);
        h->addWidget(field, 1);
        h->addWidget(button);
        return w;
    };
    // Places a fixed-width unit label after the field in a container of its own; when there is no
    // unit, the field itself goes into the cell.
    const auto withUnit = [this](QWidget* field, const QString& unit) {
        if (unit.isEmpty())
            return field;
        auto* w = new QWidget(this);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(6);
        h->addWidget(field, 1);
        auto* u = new QLabel(unit, w);
        u->setFixedWidth(28);
        h->addWidget(u);
        return static_cast<QWidget*>(w);
    };

    // The page's rows in order: caption, field, drawn in blue.
    struct Slot
    {
        QString caption;
        QWidget* field;
        bool blue;
    };
    QList<Slot> cells;
    // Appends a row for the table entry with this object name. A given `field` replaces the
    // default box (with its unit) but keeps the entry's caption.
    const auto text = [&](const char* objectName, bool blue, QWidget* field = nullptr) {
        const InspectTextField* f = byName.value(QLatin1String(objectName));
        QWidget* w
            = field ? field : withUnit(m_boxes.value(QLatin1String(f->column)), QString::fromUtf8(f->unit));
        cells.append({ QString::fromUtf8(f->caption), w, blue });
    };
    text("EdtMine_Name", true);
    text("EdtPermit_No", true);
    text("EdtProposer", true);
    text("edtsurvey_units", true, withButton(edtsurvey_units, sbtn_SelUnit));
    cells.append({ QStringLiteral("经 济 类 型"), CbBEconomy_Tpye, true });
    text("EdtCertificate_no", true);
    cells.append({ QStringLiteral("有 效 期 起"), dtpPeriod_Of_Validity_Start, true });
    cells.append({ QStringLiteral("有 效 期 止"), dtpPeriod_Of_Validity_End, true });
    cells.append({ QStringLiteral("勘 查 矿 种"), withButton(EdtSurvey_mine_kind, sbtnSelMineKind), true });
    text("EdtTotal_area", true);
    text("EdtFill_In_Form_Person", false);
    cells.append({ QStringLiteral("填 表 时 间"), dtpFill_In_Form_Date, false });
    text("edtTelephone", false);
    text("EdtYear", true);
    // Every table entry after EdtYear, in table order, is appended as a row with a caption that is
    // not blue; entries before it appear only where listed above.
    bool pastYear = false;
    for (const InspectTextField& f : InspectTextFields()) {
        if (pastYear)
            text(f.objectName, false);
        if (QLatin1String(f.objectName) == QLatin1String("EdtYear"))
            pastYear = true;
    }

    auto* g = new QGridLayout(this);
    g->setContentsMargins(12, 12, 12, 12);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setColumnMinimumWidth(0, 110);
    g->setColumnMinimumWidth(2, 110);
    // Cells fill left to right, two per row: cell i goes to row i / 2, with its caption in column
    // (i % 2) * 2 and its field just right of it. For example, cell 5 lands in row 2, columns 2
    // and 3.
    for (int i = 0; i < cells.size(); ++i) {
        const int row = i / 2;
        const int col = (i % 2) * 2;
        g->addWidget(caption(cells.at(i).caption, cells.at(i).blue), row, col);
        g->addWidget(cells.at(i).field, row, col + 1);
    }
    // Stretches the first empty row below the cells so they stay at the top. For example, 14 cells
    // fill rows 0 to 6 and row 7 takes the slack; with 15 cells the stretch row is (15 + 1) / 2 =
    // 8.
    g->setRowStretch(int(cells.size() + 1) / 2, 1);
}

QLabel* InspectInfoPanel::caption(const QString& text, bool blue)
{
    auto* l = new QLabel(text, this);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (blue) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Blue);
        l->setPalette(pal);
    }
    return l;
}

bool InspectInfoPanel::fillEconomy()
{
    return FillWordCombo(CbBEconomy_Tpye, economyCodes, 1);
}

InspectValues InspectInfoPanel::values() const
{
    InspectValues v;
    for (auto it = m_boxes.constBegin(); it != m_boxes.constEnd(); ++it)
        v.texts.insert(it.key(), it.value()->text());
    v.economyType.text = CbBEconomy_Tpye->currentText();
    // The combo is editable, so the current index can belong to a different item than the typed
    // text; the index is then taken from an exact text match. For example, typing the text of item
    // 3 while item 0 is selected gives index 3 and economyCodes[3].
    int index = CbBEconomy_Tpye->currentIndex();
    if (index < 0 || CbBEconomy_Tpye->itemText(index) != v.economyType.text)
        index = CbBEconomy_Tpye->findText(v.economyType.text, Qt::MatchExactly);
    // Empty text, or an item with no entry in economyCodes, gives index -1 and an empty code.
    if (v.economyType.text.isEmpty() || index >= economyCodes.size())
        index = -1;
    v.economyType.index = index;
    v.economyType.code = index >= 0 ? economyCodes.at(index) : QString();
    v.surveyMineKind.text = EdtSurvey_mine_kind->text();
    // The mine-kind code is kept on the read-only edit by the licence panel helper, not in its
    // text.
    v.surveyMineKind.code = LicenceBaseInfoPanel::pickedCode(EdtSurvey_mine_kind);
    v.effectDateStart = dtpPeriod_Of_Validity_Start->dateText();
    v.effectDateStop = dtpPeriod_Of_Validity_End->dateText();
    v.fillInFormDate = dtpFill_In_Form_Date->dateText();
    return v;
}

void InspectInfoPanel::setValues(const InspectValues& v)
{
    for (auto it = m_boxes.constBegin(); it != m_boxes.constEnd(); ++it)
        it.value()->setText(v.texts.value(it.key()));
    // Selecting the matching item first and then setting the edit text also shows text that is not
    // in the list; in that case the index stays at -1.
    const int index
        = v.economyType.text.isEmpty() ? -1 : CbBEconomy_Tpye->findText(v.economyType.text, Qt::MatchExactly);
    CbBEconomy_Tpye->setCurrentIndex(index);
    CbBEconomy_Tpye->setEditText(v.economyType.text);
    LicenceBaseInfoPanel::setPicked(EdtSurvey_mine_kind, v.surveyMineKind.text, v.surveyMineKind.code);
    dtpPeriod_Of_Validity_Start->setDateText(v.effectDateStart);
    dtpPeriod_Of_Validity_End->setDateText(v.effectDateStop);
    dtpFill_In_Form_Date->setDateText(v.fillInFormDate);
}

} // namespace kq
