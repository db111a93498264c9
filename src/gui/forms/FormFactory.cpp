/*
 * Maps form class names to constructors of TMine_FrameBase_F subclasses. A fixed table lists the
 * built-in classes, and a run-time hash lets callers add or override entries. createForm looks in
 * the hash first, then in the table, and gives nullptr for a name found in neither.
 * registeredFormClasses merges both lists into one.
 */
#include "gui/forms/FormFactory.h"

#include "gui/forms/TMine_FrameBase_F.h"
#include "gui/forms/TMine_ProspectApply_F.h"
#include "gui/forms/TMine_ProspectAttornApply_F.h"
#include "gui/forms/TMine_ProspectChangeApply_F.h"
#include "gui/forms/TMine_ProspectLogoutApply_F.h"
#include "gui/forms/TMine_ProspectYearInspectApp_F.h"

#include <QHash>
#include <functional>

namespace kq {

namespace {

using Creator = std::function<TMine_FrameBase_F*(QWidget*)>;

// One built-in class: the name compared against createForm's argument, and a creator that
// allocates the form under the given parent.
struct FormEntry
{
    const char* className;
    Creator create;
};

// One line per application form class.
const QList<FormEntry>& formTable()
{
    // Function-local static, built once on the first call and kept for the rest of the program.
    static const QList<FormEntry> table = {
        { "TMine_FrameBase_F",
            [](QWidget* parent) -> TMine_FrameBase_F* { return new TMine_FrameBase_F(parent); } },
        { "TMine_ProspectApply_F",
            [](QWidget* parent) -> TMine_FrameBase_F* { return new TMine_ProspectApply_F(parent); } },
        { "TMine_ProspectAttornApply_F",
            [](QWidget* parent) -> TMine_FrameBase_F* { return new TMine_ProspectAttornApply_F(parent); } },
        { "TMine_ProspectLogoutApply_F",
            [](QWidget* parent) -> TMine_FrameBase_F* { return new TMine_ProspectLogoutApply_F(parent); } },
        { "TMine_ProspectYearInspectApp_F",
            [](QWidget* parent) -> TMine_FrameBase_F* {
                return new TMine_ProspectYearInspectApp_F(parent);
            } },
        { "TMine_ProspectChangeApply_F",
            [](QWidget* parent) -> TMine_FrameBase_F* { return new TMine_ProspectChangeApply_F(parent); } },
    };
    return table;
}

QHash<QString, Creator>& runtimeTable()
{
    // Starts empty; only registerFormClass changes it.
    static QHash<QString, Creator> table;
    return table;
}

} // namespace

void registerFormClass(const QString& className, std::function<TMine_FrameBase_F*(QWidget*)> creator)
{
    // Removal touches only run-time entries, so a built-in class of the same name becomes
    // reachable again rather than disappearing.
    if (creator)
        runtimeTable().insert(className, std::move(creator));
    else
        runtimeTable().remove(className);
}

TMine_FrameBase_F* createForm(const QString& className, QWidget* parent)
{
    // The run-time hash is searched before the built-in table, so a registered creator shadows a
    // built-in class of the same name.
    if (const auto it = runtimeTable().constFind(className); it != runtimeTable().constEnd())
        return it.value()(parent);
    for (const FormEntry& e : formTable()) {
        if (className == QLatin1String(e.className))
            return e.create(parent);
    }
    return nullptr;
}

QStringList registeredFormClasses()
{
    QStringList names;
    for (const FormEntry& e : formTable())
        names << QLatin1String(e.className);
    // Run-time names follow the built-in ones, and a name in both appears once. QHash key order is
    // unspecified, so the order of these extra names may vary.
    for (const QString& name : runtimeTable().keys()) {
        if (!names.contains(name))
            names << name;
    }
    return names;
}

} // namespace kq
