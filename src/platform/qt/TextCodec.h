#pragma once
// Windows-1252 bytes of the compared files to and from the text the widgets show, by our own table.
#include <QString>
#include <string>
#include <string_view>

namespace kvtextcodec {

QString FromCp1252(std::string_view bytes);
// A character that Windows-1252 cannot hold becomes '?'.
std::string ToCp1252(const QString& text);

} // namespace kvtextcodec
