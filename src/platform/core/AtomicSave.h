#pragma once
// Replacing a file's content so that a failure at any point leaves the old file whole: the new
// content goes to a file beside it, which then takes the old one's place in one rename. The old
// file's mode (and, where allowed, owner) is kept; a symbolic link keeps pointing at the file it
// named. Paths are raw bytes.
#include <functional>
#include <string>
#include <string_view>

namespace kvsave {

// The writer is called with a sink that takes the bytes in order; it returns false when the sink
// reported a failure. True only when the new content is in place.
using Sink = std::function<bool(std::string_view bytes)>;
bool ReplaceFile(const std::string& path, const std::function<bool(const Sink& sink)>& writer);

} // namespace kvsave
