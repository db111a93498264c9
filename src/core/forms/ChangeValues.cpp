/*
 * Maps a change type to its page title, project kind and box rules, and turns the three
 * change-content boxes into the stored change_kind text and back again, so that the change store's
 * record comes back into the form as it was saved.
 */
#include "core/forms/ChangeValues.h"

#include "core/forms/LicenceStore.h"

namespace kq {

ChangeTypeInfo changeTypeInfo(const QString& changeType)
{
    ChangeTypeInfo info;
    // Type 4, type 5 and any unknown type replace this default; types 1 to 3 keep it.
    info.projectKind = QStringLiteral("20");
    if (changeType == QLatin1String("1")) {
        info.title = QStringLiteral("一般变更");
    } else if (changeType == QLatin1String("2")) {
        info.title = QStringLiteral("分宗变更");
    } else if (changeType == QLatin1String("3")) {
        info.title = QStringLiteral("合并变更");
        info.severalPermits = true;
    } else if (changeType == QLatin1String("4")) {
        info.title = QStringLiteral("矿权延续");
        info.projectKind = QStringLiteral("30");
        info.changeKindEnabled = false;
    } else if (changeType == QLatin1String("5")) {
        info.title = QStringLiteral("矿权保留");
        info.projectKind = QStringLiteral("40");
        info.changeKindEnabled = false;
    } else {
        info.title = QStringLiteral("分宗变更");
        info.projectKind = LicenceProjectKind;
    }
    return info;
}

QString changeKindText(const ChangeValues& values)
{
    // When the boxes are disabled, every position is '0', so a continuation stores "000" whatever
    // the boxes hold. A general change with the proposer and diggings boxes ticked stores "101".
    const auto bit = [&values](bool ticked) {
        return values.changeKindEnabled && ticked ? QLatin1Char('1') : QLatin1Char('0');
    };
    QString text;
    text += bit(values.proposerChange);
    text += bit(values.mineKindChange);
    text += bit(values.diggingsChange);
    return text;
}

void applyChangeKind(const QString& changeKind, ChangeValues* values)
{
    bool* boxes[] = { &values->proposerChange, &values->mineKindChange, &values->diggingsChange };
    // This only ticks boxes and never clears them, so '0' leaves a box as it is. A text shorter
    // than three characters, such as "1", ticks only proposerChange.
    for (int i = 0; i < 3 && i < changeKind.size(); ++i) {
        if (changeKind.at(i) == QLatin1Char('1'))
            *boxes[i] = true;
    }
}

} // namespace kq
