#pragma once

#include <QCursor>
#include <QIcon>

namespace kq::ui {

// The preview's tool bar icons and zoom cursors, drawn in code so they look the same on every
// platform and theme and need no image files.
enum class PlotIcon { ZoomOut, ZoomIn, Move, Restore, Exit, Grid, Compare };

QIcon plotIcon(PlotIcon which);

// A magnifier with "+" (zoom in) or "−" (zoom out); the hot spot is the lens centre.
QCursor zoomCursor(bool zoomIn);

} // namespace kq::ui
