#pragma once
// File names between their raw bytes and the text Qt shows.
#include <QString>
#include <string>

namespace kvui {

// The name as Qt takes it (decoded into name), and true only when it comes back to the same bytes: a
// name that is no valid text in the file-name encoding would otherwise reach another file, or none.
bool ExactName(const std::string& raw, QString& name);

} // namespace kvui
