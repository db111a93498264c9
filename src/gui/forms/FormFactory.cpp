#include "gui/forms/FormFactory.h"

#include "gui/forms/TMine_FrameBase_F.h"

#include <functional>

namespace kq {

namespace {

using Creator = std::function<TMine_FrameBase_F*(QWidget*)>;

struct FormEntry
{
    const char* className;
    Creator create;
};

// One line per application form class.
const QList<FormEntry>& formTable()
{
    static const QList<FormEntry> table = {
        { "TMine_FrameBase_F",
            [](QWidget* parent) -> TMine_FrameBase_F* { return new TMine_FrameBase_F(parent); } },
    };
    return table;
}

} // namespace

TMine_FrameBase_F* createForm(const QString& className, QWidget* parent)
{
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
    return names;
}

} // namespace kq
