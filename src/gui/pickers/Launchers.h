#pragma once

#include <QString>

class QWidget;

namespace kq {

// The code picker launchers: each shows its picker modally and returns true only when a valid
// choice was made; only then the arguments receive the choice. Their incoming values are not
// used. A database error while filling the picker is shown and gives false.
bool SelectCanton(QString& code, QString& name, QWidget* parent = nullptr);
bool SelectMineKind(QString& code, QString& name, QString& designSize, QWidget* parent = nullptr);
bool SelectSurveyUnit(QString& certificateNo, QString& unitName, QWidget* parent = nullptr);

} // namespace kq
