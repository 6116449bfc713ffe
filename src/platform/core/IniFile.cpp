/*
 * Holds a text of bracketed sections and key=value lines in memory as a list of lines, each
 * keeping its raw text beside what was parsed from it. The constructor fills the list from the
 * file, and lookups walk it from the top, tracking whether the current section matches. Changes go
 * through SetString, which touches one line or adds some, and Save writes the raw texts back, so
 * comments, blank lines and order survive.
 */
#include "platform/core/IniFile.h"

#include "platform/core/AtomicSave.h"
#include "platform/core/FileAccess.h"
#include "platform/core/IntParse.h"
#include "platform/core/TextEncoding.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Folds only ASCII letters, so "Path" equals "PATH" but accented letters must match byte for byte.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

} // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {
    std::string content;
    if (!fileaccess::ReadWholeFile(path_, content)) {
        // A file that exists but could not be read is flagged, because saving from the empty list
        // would wipe its content; a missing one just starts empty.
        unreadable_ = fileaccess::Kind(path_) != fileaccess::PathKind::Missing;
        return;
    }
    // The file is UTF-8; a byte-order mark that some editors write is no part of the first line, and
    // a line of Windows-1252 bytes from before is read as the text it was.
    size_t start = content.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (start < content.size()) {
        size_t end = content.find_first_of("\r\n", start);
        if (end == std::string::npos) end = content.size();
        const std::string_view line = std::string_view(content).substr(start, end - start);
        lines_.push_back(Parse(textenc::IsUtf8(line) ? std::string(line)
                                                     : textenc::ToUtf8(line, textenc::Encoding::Cp1252)));
        // CR LF counts as one line end, a lone CR or LF as one too: in "a\r\nb" the end is 1 and
        // the next start 3. Blank lines stay in the list.
        if (end < content.size() && content[end] == '\r' && end + 1 < content.size() &&
            content[end + 1] == '\n')
            start = end + 2;
        else
            start = end + 1;
    }
}

// A line that is neither header nor key, such as a ";" comment or a "[" without "]", keeps both
// flags false and is carried along only as raw text.
IniFile::Line IniFile::Parse(std::string raw) {
    Line l;
    std::string_view t = Trim(raw);
    if (!t.empty() && t.front() == '[') {
        size_t close = t.find(']');
        if (close != std::string_view::npos) {
            l.isSection = true;
            l.section = std::string(Trim(t.substr(1, close - 1)));
        }
    } else if (!t.empty() && t.front() != ';') {
        size_t eq = t.find('=');
        if (eq != std::string_view::npos) {
            l.isKey = true;
            l.key = std::string(Trim(t.substr(0, eq)));
        }
    }
    // Moved last, since t is a view into raw.
    l.raw = std::move(raw);
    return l;
}

// Expects a key line, so that "=" is present. The split is at the first one: "a=b=c" gives "b=c".
// The result views l.raw and must not outlive that line.
std::string_view IniFile::Value(const Line& l) {
    std::string_view r = l.raw;
    std::string_view v = Trim(r.substr(r.find('=') + 1));
    // one pair of enclosing quotes is taken off, as the profile functions do
    if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
        v = v.substr(1, v.size() - 2);
    return v;
}

// The first match wins, and sections that share a name are searched as if they were one.
std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
    bool inSection = false;
    for (const Line& l : lines_) {
        if (l.isSection)
            inSection = SameName(l.section, section);
        else if (inSection && l.isKey && SameName(l.key, key))
            return std::string(Value(l));
    }
    return std::nullopt;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    auto v = Find(section, key);
    return v ? *v : std::string(fallback);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const {
    auto v = Find(section, key);
    if (!v) return fallback;
    return intparse::ToIntDef(*v, fallback);
}

std::vector<std::string> IniFile::ReadSectionValues(std::string_view section) const {
    std::vector<std::string> out;
    bool inSection = false;
    for (const Line& l : lines_) {
        if (l.isSection) {
            inSection = SameName(l.section, section);
        } else if (inSection && l.isKey) {
            std::string_view v = Value(l);
            // Keys with an empty value, also one written as "", are left out; repeated keys all
            // stay.
            if (!v.empty()) out.push_back(l.key + "=" + std::string(v));
        }
    }
    return out;
}

// When saving fails, the new value still stays in memory.
bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    SetString(section, key, value);
    return Save();
}

void IniFile::SetString(std::string_view section, std::string_view key, std::string_view value) {
    std::string newLine = std::string(key) + "=" + std::string(value);
    bool inSection = false;
    size_t lastOfSection = std::string::npos; // index after which a new key goes
    for (size_t i = 0; i < lines_.size(); ++i) {
        Line& l = lines_[i];
        if (l.isSection) {
            // Only the first section of that name is searched; a key added there comes before any
            // in a later namesake, so Find returns it.
            if (inSection) break;
            inSection = SameName(l.section, section);
            if (inSection) lastOfSection = i;
        } else if (inSection) {
            if (l.isKey && SameName(l.key, key)) {
                l = Parse(newLine);
                return;
            }
            // Trailing blank lines stay below a new key: with "[a]", "x=1", "" and "[b]" at 0 to
            // 3, this ends as 1 and the key goes in at 2.
            if (!Trim(l.raw).empty()) lastOfSection = i;
        }
    }
    if (lastOfSection == std::string::npos) {
        lines_.push_back(Parse("[" + std::string(section) + "]"));
        lines_.push_back(Parse(newLine));
    } else {
        lines_.insert(lines_.begin() + static_cast<long>(lastOfSection) + 1, Parse(newLine));
    }
}

bool IniFile::Save() const {
    if (unreadable_) return false;
    // never rewritten in place: a write that fails halfway must not leave the file cut short
    return kvsave::ReplaceFile(
        path_,
        [this](const kvsave::Sink& sink) {
            // Every line ends in CR LF, whatever it had when read, and no byte-order mark is
            // written.
            for (const Line& l : lines_)
                if (!sink(l.raw) || !sink("\r\n")) return false;
            return true;
        },
        kvsave::WholeOnly());
}
