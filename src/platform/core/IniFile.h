#pragma once
// A settings file with the semantics of the Windows profile functions: section and key names match
// without regard to ASCII case, values are trimmed, a written key replaces its value where it stands
// or is appended at the end of its section, and every other line of the file stays as it is.
// Each write goes to the disk at once, as the profile functions do, unless it is only set in memory
// and the whole file is saved afterwards; lines end in CR LF. The file is never rewritten in place:
// a save replaces it whole, so a failed save leaves the old file as it was.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IniFile {
public:
    // Reads the file if it exists; a missing or unreadable file reads as a file without keys.
    explicit IniFile(std::string path);

    const std::string& Path() const { return path_; }

    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
    // StrToIntDef semantics: a missing key, an empty value or a text that is no number gives fallback.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const;
    // "key=value" lines of a section in file order, leaving out keys with an empty value.
    std::vector<std::string> ReadSectionValues(std::string_view section) const;

    // False when the file could not be written; the in-memory change is kept either way.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);

    // The same change in memory only; Save puts the whole file on the disk.
    void SetString(std::string_view section, std::string_view key, std::string_view value);
    // False when the file could not be replaced whole (it is never rewritten in place), or when it
    // exists but could not be read (its lines would be lost).
    bool Save() const;

private:
    struct Line {
        std::string raw;     // the line as it stands in the file, without its line end
        std::string section; // for section lines: the name; else empty
        std::string key;     // for key lines: the trimmed key; else empty
        bool isSection = false;
        bool isKey = false;
    };
    static Line Parse(std::string raw);
    static std::string_view Value(const Line& l);

    std::string path_;
    bool unreadable_ = false; // the file exists but could not be read
    std::vector<Line> lines_;
};
