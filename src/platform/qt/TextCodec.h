#pragma once
// Windows-1252 bytes of the compared files to and from the text the widgets show, by our own table.
#include <QString>
#include <string>
#include <string_view>

#include "platform/core/TextEncoding.h"

namespace kvtextcodec {

QString FromCp1252(std::string_view bytes);
// A character that Windows-1252 cannot hold becomes '?'.
std::string ToCp1252(const QString& text);

// The text of a line of the given encoding; a UTF-8 character cut by the end of the bytes (a line cut
// for display) is left out.
QString FromText(std::string_view bytes, textenc::Encoding enc);
// Typed text in the given encoding.
std::string ToText(const QString& text, textenc::Encoding enc);

} // namespace kvtextcodec
