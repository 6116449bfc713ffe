/*
 * Turns stored colour values into Qt colours at the moment of the call. The value's high byte
 * decides whether its low byte is an index into the palette mapping or its three low bytes are a
 * plain colour. No result is kept, so a changed palette takes effect with the next call.
 */
#include "platform/qt/Colors.h"

namespace kvcolor {

// Calls that name no colour group use the palette's current one. Captions name Active or Inactive
// themselves, because the two states must differ whatever group is current.
QColor SystemColor(int index, const QPalette& p) {
    using R = QPalette::ColorRole;
    switch (index) {
    case 0:
        return p.color(R::Button); // scroll bar
    case 1:
        return p.color(R::Window); // desktop background
    case 2:
        return p.color(QPalette::Active, R::Highlight); // active caption
    case 3:
        return p.color(QPalette::Inactive, R::Highlight); // inactive caption
    case 4:
        return p.color(R::Window); // menu
    case 5:
        return p.color(R::Base); // window
    case 6:
        return p.color(R::Shadow); // window frame
    case 7:
        return p.color(R::WindowText); // menu text
    case 8:
        return p.color(R::Text); // window text
    case 9:
        return p.color(QPalette::Active, R::HighlightedText); // caption text
    // Shares the result of the inactive border below.
    case 10:                                                  // active border
    case 11:
        return p.color(R::Window); // inactive border
    case 12:
        return p.color(R::Dark); // application work space
    case 13:
        return p.color(R::Highlight);
    case 14:
        return p.color(R::HighlightedText);
    case 15:
        return p.color(R::Button); // button face
    case 16:
        return p.color(R::Dark); // button shadow
    case 17:
        return p.color(QPalette::Disabled, R::Text);
    case 18:
        return p.color(R::ButtonText);
    case 19:
        return p.color(QPalette::Inactive, R::HighlightedText);
    case 20:
        return p.color(R::Light); // button highlight
    case 21:
        return p.color(R::Shadow); // 3D dark shadow
    case 22:
        return p.color(R::Midlight);
    case 23:
        return p.color(R::ToolTipText);
    case 24:
        return p.color(R::ToolTipBase);
    // An index outside the table, such as 200, still gives a valid colour.
    default:
        return p.color(R::Window);
    }
}

QColor ToQColor(kvgrid::Color value, const QPalette& palette) {
    // Tested before the bytes are looked at, so that this value is not read as a colour; callers
    // can tell the result by isValid().
    if (value == kvgrid::NoColor) return {};
    const auto u = static_cast<uint32_t>(value);
    // 0x8000000F has 0x80 on top and index 15, so it takes the Button colour.
    if ((u >> 24) == 0x80u) return SystemColor(static_cast<int>(u & 0xFFu), palette);
    // Red is the lowest byte, the reverse of the usual RRGGBB: 0x00FF0000 is pure blue.
    return QColor(static_cast<int>(u & 0xFFu), static_cast<int>((u >> 8) & 0xFFu),
                  static_cast<int>((u >> 16) & 0xFFu));
}

} // namespace kvcolor
