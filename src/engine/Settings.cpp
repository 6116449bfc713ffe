// The options' defaults and the settings file "KV.INI".
#include <cstdlib>
#include <pwd.h>
#include <string_view>
#include <type_traits>
#include <unistd.h>
#include <variant>

#include "engine/FuncBox.h"
#include "platform/core/FileAccess.h"
#include "platform/core/IniFile.h"
#include "platform/core/IntParse.h"

namespace {

constexpr const char* kSettings = "Settings";
constexpr const char* kColors = "Colors";
constexpr const char* kBackcolors = "Backcolors";
constexpr const char* kFileCompare = "FileCompareSettings";
constexpr const char* kDirCompare = "DirCompareSettings";

Flag ReadFlag(const IniFile& ini, const char* section, const char* key, Flag fallback) {
    return ini.ReadInteger(section, key, fallback) != 0 ? 1 : 0;
}

int16_t ReadInt16(const IniFile& ini, const char* section, const char* key, int16_t fallback) {
    return static_cast<int16_t>(
        static_cast<uint16_t>(static_cast<uint32_t>(ini.ReadInteger(section, key, fallback))));
}

// Colours are taken by position: the i-th line with a value gives colour kind i, whatever its key.
// A value that is no number ends the whole reading.
bool ReadColours(const IniFile& ini, const char* section, std::array<TColor, kColourKinds>& colours) {
    const std::vector<std::string> lines = ini.ReadSectionValues(section);
    const size_t n = std::min<size_t>(lines.size(), kColourKinds);
    for (size_t i = 0; i < n; ++i) {
        const std::string& l = lines[i];
        const int eq = TFunctionBox::FindPos("=", l, false, false, false);
        int error = 0;
        std::string value;
        TFunctionBox::SubStr(l, 'R', 0, static_cast<int64_t>(l.size()) - eq, error, value);
        if (error != 0) value.clear();
        const std::optional<int32_t> v = intparse::ToInt(value);
        if (!v) return false;
        colours[i] = *v;
    }
    return true;
}

// Reading trims the blanks around a value and takes off one pair of enclosing quotes. A text that
// this would change goes into one more pair of quotes, so that it reads back as it was written.
std::string QuotedForReading(const std::string& value) {
    if (value.empty()) return value;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const char first = value.front(), last = value.back();
    const bool quoted = value.size() >= 2 && first == last && (first == '"' || first == '\'');
    if (blank(first) || blank(last) || quoted) return '"' + value + '"';
    return value;
}

// One sequence of keys for both the current and the default values, set in memory; the file is
// then replaced whole.
struct Writer {
    IniFile& ini;
    void Int(const char* section, const char* key, int32_t value) {
        ini.SetString(section, key, std::to_string(value));
    }
    void Text(const char* section, const char* key, const std::string& value) {
        ini.SetString(section, key, QuotedForReading(value));
    }
};

// The keys of the two comparison sections in their file order, with the option each one holds.
// The defaults, the reading and the writing of these sections all go through this table.
struct Field {
    const char* section;
    const char* key;
    std::variant<Flag Options::*, int32_t Options::*, int16_t Options::*, std::string Options::*> member;
    bool inDefaultsFile = true;
};

const Field kCompareFields[] = {
    {kFileCompare, "AllLines", &Options::AllLines},
    {kFileCompare, "FromLine1", &Options::FromLine1},
    {kFileCompare, "ToLin1", &Options::ToLin1},
    {kFileCompare, "FromLine2", &Options::FromLine2},
    {kFileCompare, "ToLin2", &Options::ToLin2},
    {kFileCompare, "AllPositions", &Options::AllPositions},
    {kFileCompare, "FromPos1", &Options::FromPos1},
    {kFileCompare, "ToPos1", &Options::ToPos1},
    {kFileCompare, "FromPos2", &Options::FromPos2},
    {kFileCompare, "ToPos2", &Options::ToPos2},
    {kFileCompare, "RepHeadLines", &Options::RepHeadLines},
    {kFileCompare, "HeadStart", &Options::HeadStart},
    {kFileCompare, "HeadEnd", &Options::HeadEnd},
    {kFileCompare, "ReferFile", &Options::ReferFile}, // cut to 16 bits, not corrected
    {kFileCompare, "SkipBoth", &Options::SkipBoth},
    {kFileCompare, "CommentCharacters", &Options::CommentCharacters},
    {kFileCompare, "IgnoreAllBlanks", &Options::IgnoreAllBlanks},
    {kFileCompare, "IgnoreLeadBlanks", &Options::IgnoreLeadBlanks},
    {kFileCompare, "IgnoreTrailBlanks", &Options::IgnoreTrailBlanks},
    {kFileCompare, "MatchCase", &Options::MatchCase},
    {kFileCompare, "AutoInsert Lines", &Options::AutoInsertLines, false},
    {kFileCompare, "SaveFileSettings", &Options::SaveFileSettings},
    {kDirCompare, "FileAttributes", &Options::DirFileAttributes},
    {kDirCompare, "FileModified", &Options::DirFileModified},
    {kDirCompare, "FileName", &Options::DirFileName},
    {kDirCompare, "FileSize", &Options::DirFileSize},
    {kDirCompare, "SaveDirSettings", &Options::SaveDirSettings},
};

template <class F> void ForSection(const char* section, F f) {
    for (const Field& field : kCompareFields)
        if (std::string_view(field.section) == section) f(field);
}

void CopyFields(const char* section, Options& to, const Options& from) {
    ForSection(section, [&](const Field& f) { std::visit([&](auto m) { to.*m = from.*m; }, f.member); });
}

void ReadFields(const IniFile& ini, const char* section, Options& o, const Options& d) {
    ForSection(section, [&](const Field& f) {
        std::visit(
            [&](auto m) {
                using T = std::remove_reference_t<decltype(o.*m)>;
                if constexpr (std::is_same_v<T, Flag>)
                    o.*m = ReadFlag(ini, f.section, f.key, d.*m);
                else if constexpr (std::is_same_v<T, int16_t>)
                    o.*m = ReadInt16(ini, f.section, f.key, d.*m);
                else if constexpr (std::is_same_v<T, int32_t>)
                    o.*m = ini.ReadInteger(f.section, f.key, d.*m);
                else
                    o.*m = ini.ReadString(f.section, f.key, d.*m);
            },
            f.member);
    });
}

void WriteFields(Writer& w, const char* section, const Options& o, bool defaults) {
    ForSection(section, [&](const Field& f) {
        if (defaults && !f.inDefaultsFile) return;
        std::visit(
            [&](auto m) {
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(o.*m)>, std::string>)
                    w.Text(f.section, f.key, o.*m);
                else
                    w.Int(f.section, f.key, o.*m);
            },
            f.member);
    });
}

bool WriteAll(const std::string& iniPath, const Options& o, bool defaults) {
    IniFile ini(iniPath);
    Writer w{ini};
    w.Int(kSettings, "Toolbar", o.Toolbar);
    w.Int(kSettings, "Autoscroll", o.Autoscroll);
    w.Int(kSettings, "Stack", o.Stack);
    w.Int(kSettings, "ActiveTag", o.ActiveTag);
    w.Int(kSettings, "FileAction", o.FileAction);
    w.Int(kSettings, "CompTrigger", o.CompTrigger);
    // A defaults file leaves the listing keys out, so the next start reads their defaults.
    if (!defaults) {
        w.Text(kSettings, "Searchpath", o.DirMask[Pane::One]);
        w.Int(kSettings, "Subfolders", o.IncludeSubfolders[Pane::One]);
        w.Int(kSettings, "Read-only", o.IncludeReadOnly[Pane::One]);
        w.Int(kSettings, "Hidden", o.IncludeHidden[Pane::One]);
        w.Int(kSettings, "System", o.IncludeSystem[Pane::One]);
    }
    for (int i = 0; i < kColourKinds; ++i) {
        w.Int(kColors, ("Color" + std::to_string(i)).c_str(),
              defaults ? o.DefTextColors[i] : o.CurTextColors[i]);
        w.Int(kBackcolors, ("Backcolor" + std::to_string(i)).c_str(),
              defaults ? o.DefBackColors[i] : o.CurBackColors[i]);
    }
    WriteFields(w, kFileCompare, o, defaults);
    WriteFields(w, kDirCompare, o, defaults);
    return ini.Save();
}

} // namespace

void TFunctionBox::SetGeneralDefaults() {
    EngineState& e = Engine();
    Options& o = e.Opt;
    const Options d;
    o.Toolbar = d.Toolbar;
    o.Autoscroll = d.Autoscroll;
    o.Stack = d.Stack;
    o.ActiveTag = d.ActiveTag;
    o.FileAction = d.FileAction;
    o.CompTrigger = d.CompTrigger;
    o.DirMask = d.DirMask;
    o.IncludeSubfolders = d.IncludeSubfolders;
    o.IncludeReadOnly = d.IncludeReadOnly;
    o.IncludeHidden = d.IncludeHidden;
    o.IncludeSystem = d.IncludeSystem;
    e.ScrollSyncBusy = 0;
}

void TFunctionBox::SetColourDefaults() {
    EngineState& e = Engine();
    Options& o = e.Opt;
    o.DefTextColors = kDefaultTextColors;
    o.DefBackColors = kDefaultBackColors;
    o.CurTextColors = o.DefTextColors;
    o.CurBackColors = o.DefBackColors;
    for (int g = 0; g < 4; ++g) {
        e.GridTextColor[g] = o.CurTextColors[g % 2];
        e.GridBackColor[g] = o.CurBackColors[g % 2];
    }
}

void TFunctionBox::SetFileCompareDefaults() {
    CopyFields(kFileCompare, Engine().Opt, Options{});
}

void TFunctionBox::SetDirCompareDefaults() {
    CopyFields(kDirCompare, Engine().Opt, Options{});
}

// ---- where the settings file lives ----------------------------------------------------------------

namespace {

constexpr const char* kIniName = "KV.INI";

std::string WithSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// $XDG_CONFIG_HOME/kv41/KV.INI, or ~/.config/kv41/KV.INI while that variable is unset (a relative
// value counts as unset); empty when the user has no home folder at all.
std::string UserIniPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (home != nullptr && home[0] == '/') {
            base = home;
        } else if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
            base = pw->pw_dir;
        }
        if (base.empty()) return {};
        base = WithSlash(base) + ".config";
    }
    return WithSlash(base) + "kv41/" + kIniName;
}

// The program directory keeps the settings while this user may write it (a build tree, a copy of
// one's own); an installed program's directory belongs to the system, and each user then keeps a
// file of their own.
std::string IniPathIn(const std::string& programDir) {
    const std::string dir = WithSlash(programDir);
    if (!dir.empty() && ::access(dir.c_str(), W_OK | X_OK) == 0) return dir + kIniName;
    const std::string user = UserIniPath();
    return user.empty() ? dir + kIniName : user;
}

// The file the options are read from: the user's once it exists, until then the program
// directory's, which serves as the default for every user.
std::string IniSource(const std::string& programDir) {
    const std::string path = IniPathIn(programDir);
    const std::string shared = WithSlash(programDir) + kIniName;
    if (path != shared && fileaccess::Kind(path) == fileaccess::PathKind::Missing) return shared;
    return path;
}

// The user's own settings folder is made on the first write, readable by the user alone.
void PrepareIniFolder(const std::string& iniPath) {
    if (iniPath.empty() || iniPath != UserIniPath()) return;
    fileaccess::MakeDirectories(iniPath.substr(0, iniPath.rfind('/')), 0700);
}

} // namespace

std::string TFunctionBox::IniPath() {
    return IniPathIn(Engine().ProgramDir);
}

bool TFunctionBox::NoSettingsFile() {
    const std::string dir = WithSlash(Engine().ProgramDir);
    return CheckFileAccess(IniPath()) == 1 && CheckFileAccess(dir + kIniName) == 1;
}

void TFunctionBox::LoadSettings(const std::string& programDir) {
    SetGeneralDefaults();
    SetColourDefaults();
    SetFileCompareDefaults();
    SetDirCompareDefaults();

    EngineState& e = Engine();
    Options& o = e.Opt;
    const Options d;
    const IniFile ini(IniSource(programDir));

    o.Toolbar = ReadFlag(ini, kSettings, "Toolbar", d.Toolbar);
    o.Autoscroll = ReadFlag(ini, kSettings, "Autoscroll", d.Autoscroll);
    e.ScrollSyncBusy = 0;
    o.Stack = ReadFlag(ini, kSettings, "Stack", d.Stack);
    o.ActiveTag = ReadInt16(ini, kSettings, "ActiveTag", d.ActiveTag) == 1 ? 1 : 0;
    const int16_t action = ReadInt16(ini, kSettings, "FileAction", d.FileAction);
    o.FileAction = action < 0 || action > 4 ? 4 : action;
    o.CompTrigger = ReadFlag(ini, kSettings, "CompTrigger", d.CompTrigger);
    o.DirMask[Pane::One] = o.DirMask[Pane::Two] =
        ini.ReadString(kSettings, "Searchpath", d.DirMask[Pane::One]);
    o.IncludeSubfolders[Pane::One] = o.IncludeSubfolders[Pane::Two] =
        ReadFlag(ini, kSettings, "Subfolders", 1);
    o.IncludeReadOnly[Pane::One] = o.IncludeReadOnly[Pane::Two] = ReadFlag(ini, kSettings, "Read-only", 1);
    o.IncludeHidden[Pane::One] = o.IncludeHidden[Pane::Two] = ReadFlag(ini, kSettings, "Hidden", 1);
    o.IncludeSystem[Pane::One] = o.IncludeSystem[Pane::Two] = ReadFlag(ini, kSettings, "System", 1);

    if (!ReadColours(ini, kColors, o.CurTextColors)) return;
    if (!ReadColours(ini, kBackcolors, o.CurBackColors)) return;

    ReadFields(ini, kFileCompare, o, d);
    ReadFields(ini, kDirCompare, o, d);
}

bool TFunctionBox::SaveSettings(const std::string& iniPath) {
    PrepareIniFolder(iniPath);
    return WriteAll(iniPath, Engine().Opt, false);
}

void TFunctionBox::WriteDefaultIni(const std::string& iniPath) {
    PrepareIniFolder(iniPath);
    // The defaults of the tables, whatever the current values are.
    Options d;
    d.DefTextColors = kDefaultTextColors;
    d.DefBackColors = kDefaultBackColors;
    WriteAll(iniPath, d, true);
}

void CopyFileCompareOptions(Options& to, const Options& from) {
    CopyFields(kFileCompare, to, from);
}

void CopyDirCompareOptions(Options& to, const Options& from) {
    CopyFields(kDirCompare, to, from);
}
