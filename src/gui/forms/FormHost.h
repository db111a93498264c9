#pragma once

#include <QString>

namespace kq {

// What a hosted application form may use of the window that docks it: the selected entry of
// the entry list, the application id kept for each entry (written when a form creates the
// rows of a new entry) and the entry's caption (written after a successful save).
class FormHost
{
public:
    virtual ~FormHost() = default;
    virtual int selectedEntryIndex() const = 0;
    virtual QString entryId(int index) const = 0;
    virtual void setEntryId(int index, const QString& id) = 0;
    virtual void setEntryCaption(int index, const QString& caption) = 0;
};

} // namespace kq
