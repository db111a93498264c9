#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace kq {

class TMine_FrameBase_F;

// Creates the application form of a class name (the form class a business hosts). Unknown
// or not yet available classes give nullptr.
TMine_FrameBase_F* createForm(const QString& className, QWidget* parent);

// The class names createForm knows.
QStringList registeredFormClasses();

} // namespace kq
