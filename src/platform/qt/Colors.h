#pragma once
// Screen colours for the colour values of the form library. A value keeps its form everywhere; it is
// turned into a screen colour only when drawn, so a system colour follows the desktop's palette.
#include <QColor>
#include <QPalette>

#include "platform/qt/GridState.h"

namespace kvcolor {

// The system colour of the given index (the low byte of a value with 0x80 in its high byte).
QColor SystemColor(int index, const QPalette& palette);

// An invalid QColor for NoColor, the palette's colour for a system colour, else red, green and blue
// from the low three bytes.
QColor ToQColor(kvgrid::Color value, const QPalette& palette);

} // namespace kvcolor
