#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace kq {

class TMine_FrameBase_F;

// Creates the application form of a class name (the form class a business hosts). Unknown
// or not yet available classes give nullptr.
TMine_FrameBase_F* createForm(const QString& className, QWidget* parent);

// The class names createForm knows.
QStringList registeredFormClasses();

// Adds (or replaces) a class at run time; an empty creator removes it again. Used by tests to
// host forms of their own.
void registerFormClass(const QString& className, std::function<TMine_FrameBase_F*(QWidget*)> creator);

} // namespace kq
