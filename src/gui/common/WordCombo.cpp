/*
 * Fills a combo box and a parallel code list from one dictionary kind read with ReadWordList,
 * keeping item i and codeList[i] in step.
 */
#include "gui/common/WordCombo.h"

#include "core/data/DataHelpers.h"
#include "gui/common/Dialogs.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace kq {

bool FillWordCombo(QComboBox* combo, QStringList& codeList, int kind)
{
    // Signals stay blocked for the whole fill, so clearing, adding and deselecting items fire no
    // index-change handlers.
    const QSignalBlocker block(combo);
    combo->clear();
    codeList.clear();
    QList<WordEntry> entries;
    QString error;
    if (!ReadWordList(kind, &entries, mainDb(), &error)) {
        ui::databaseError(combo->window(), error);
        return false;
    }
    for (const WordEntry& e : entries) {
        combo->addItem(e.name);
        codeList << e.code;
    }
    // Index -1 selects nothing, but an editable combo can still show text, so its edit text is
    // cleared as well.
    combo->setCurrentIndex(-1);
    if (combo->isEditable())
        combo->setEditText(QString());
    return true;
}

} // namespace kq
