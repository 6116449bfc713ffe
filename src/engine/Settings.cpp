// The options' defaults and the settings file "KV.INI".
#include "engine/FuncBox.h"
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
        const int eq = TFunctionBox::FindPos("=", l, 0, 0, 0);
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

// One sequence of writes for both the current and the default values; stops at the first failure.
struct Writer {
    IniFile& ini;
    bool ok = true;
    void Int(const char* section, const char* key, int32_t value) {
        if (ok) ok = ini.WriteInteger(section, key, value);
    }
    void Text(const char* section, const char* key, const std::string& value) {
        if (ok) ok = ini.WriteString(section, key, value);
    }
};

void WriteAll(const std::string& iniPath, const Options& o, bool defaults) {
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
        w.Text(kSettings, "Searchpath", o.DirMask[1]);
        w.Int(kSettings, "Subfolders", o.IncludeSubfolders[1]);
        w.Int(kSettings, "Read-only", o.IncludeReadOnly[1]);
        w.Int(kSettings, "Hidden", o.IncludeHidden[1]);
        w.Int(kSettings, "System", o.IncludeSystem[1]);
    }
    for (int i = 0; i < kColourKinds; ++i) {
        w.Int(kColors, ("Color" + std::to_string(i)).c_str(),
              defaults ? o.DefTextColors[i] : o.CurTextColors[i]);
        w.Int(kBackcolors, ("Backcolor" + std::to_string(i)).c_str(),
              defaults ? o.DefBackColors[i] : o.CurBackColors[i]);
    }
    w.Int(kFileCompare, "AllLines", o.AllLines);
    w.Int(kFileCompare, "FromLine1", o.FromLine1);
    w.Int(kFileCompare, "ToLin1", o.ToLin1);
    w.Int(kFileCompare, "FromLine2", o.FromLine2);
    w.Int(kFileCompare, "ToLin2", o.ToLin2);
    w.Int(kFileCompare, "AllPositions", o.AllPositions);
    w.Int(kFileCompare, "FromPos1", o.FromPos1);
    w.Int(kFileCompare, "ToPos1", o.ToPos1);
    w.Int(kFileCompare, "FromPos2", o.FromPos2);
    w.Int(kFileCompare, "ToPos2", o.ToPos2);
    w.Int(kFileCompare, "RepHeadLines", o.RepHeadLines);
    w.Int(kFileCompare, "HeadStart", o.HeadStart);
    w.Int(kFileCompare, "HeadEnd", o.HeadEnd);
    w.Int(kFileCompare, "ReferFile", o.ReferFile);
    w.Int(kFileCompare, "SkipBoth", o.SkipBoth);
    w.Text(kFileCompare, "CommentCharacters", o.CommentCharacters);
    w.Int(kFileCompare, "IgnoreAllBlanks", o.IgnoreAllBlanks);
    w.Int(kFileCompare, "IgnoreLeadBlanks", o.IgnoreLeadBlanks);
    w.Int(kFileCompare, "IgnoreTrailBlanks", o.IgnoreTrailBlanks);
    w.Int(kFileCompare, "MatchCase", o.MatchCase);
    if (!defaults) w.Int(kFileCompare, "AutoInsert Lines", o.AutoInsertLines);
    w.Int(kFileCompare, "SaveFileSettings", o.SaveFileSettings);
    w.Int(kDirCompare, "FileAttributes", o.DirFileAttributes);
    w.Int(kDirCompare, "FileModified", o.DirFileModified);
    w.Int(kDirCompare, "FileName", o.DirFileName);
    w.Int(kDirCompare, "FileSize", o.DirFileSize);
    w.Int(kDirCompare, "SaveDirSettings", o.SaveDirSettings);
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
    Options& o = Engine().Opt;
    const Options d;
    o.AllLines = d.AllLines;
    o.FromLine1 = d.FromLine1;
    o.ToLin1 = d.ToLin1;
    o.FromLine2 = d.FromLine2;
    o.ToLin2 = d.ToLin2;
    o.AllPositions = d.AllPositions;
    o.FromPos1 = d.FromPos1;
    o.ToPos1 = d.ToPos1;
    o.FromPos2 = d.FromPos2;
    o.ToPos2 = d.ToPos2;
    o.RepHeadLines = d.RepHeadLines;
    o.HeadStart = d.HeadStart;
    o.HeadEnd = d.HeadEnd;
    o.ReferFile = d.ReferFile;
    o.SkipBoth = d.SkipBoth;
    o.CommentCharacters = d.CommentCharacters;
    o.IgnoreAllBlanks = d.IgnoreAllBlanks;
    o.IgnoreLeadBlanks = d.IgnoreLeadBlanks;
    o.IgnoreTrailBlanks = d.IgnoreTrailBlanks;
    o.MatchCase = d.MatchCase;
    o.AutoInsertLines = d.AutoInsertLines;
    o.SaveFileSettings = d.SaveFileSettings;
}

void TFunctionBox::SetDirCompareDefaults() {
    Options& o = Engine().Opt;
    const Options d;
    o.DirFileAttributes = d.DirFileAttributes;
    o.DirFileModified = d.DirFileModified;
    o.DirFileName = d.DirFileName;
    o.DirFileSize = d.DirFileSize;
    o.SaveDirSettings = d.SaveDirSettings;
}

std::string TFunctionBox::IniPath() {
    return Engine().ProgramDir + "KV.INI";
}

void TFunctionBox::LoadSettings(const std::string& programDir) {
    SetGeneralDefaults();
    SetColourDefaults();
    SetFileCompareDefaults();
    SetDirCompareDefaults();

    EngineState& e = Engine();
    Options& o = e.Opt;
    const Options d;
    std::string dir = programDir;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    const IniFile ini(dir + "KV.INI");

    o.Toolbar = ReadFlag(ini, kSettings, "Toolbar", d.Toolbar);
    o.Autoscroll = ReadFlag(ini, kSettings, "Autoscroll", d.Autoscroll);
    e.ScrollSyncBusy = 0;
    o.Stack = ReadFlag(ini, kSettings, "Stack", d.Stack);
    o.ActiveTag = ReadInt16(ini, kSettings, "ActiveTag", d.ActiveTag) == 1 ? 1 : 0;
    const int16_t action = ReadInt16(ini, kSettings, "FileAction", d.FileAction);
    o.FileAction = action < 0 || action > 4 ? 4 : action;
    o.CompTrigger = ReadFlag(ini, kSettings, "CompTrigger", d.CompTrigger);
    o.DirMask[1] = o.DirMask[2] = ini.ReadString(kSettings, "Searchpath", d.DirMask[1]);
    o.IncludeSubfolders[1] = o.IncludeSubfolders[2] = ReadFlag(ini, kSettings, "Subfolders", 1);
    o.IncludeReadOnly[1] = o.IncludeReadOnly[2] = ReadFlag(ini, kSettings, "Read-only", 1);
    o.IncludeHidden[1] = o.IncludeHidden[2] = ReadFlag(ini, kSettings, "Hidden", 1);
    o.IncludeSystem[1] = o.IncludeSystem[2] = ReadFlag(ini, kSettings, "System", 1);

    if (!ReadColours(ini, kColors, o.CurTextColors)) return;
    if (!ReadColours(ini, kBackcolors, o.CurBackColors)) return;

    o.AllLines = ReadFlag(ini, kFileCompare, "AllLines", d.AllLines);
    o.FromLine1 = ini.ReadInteger(kFileCompare, "FromLine1", d.FromLine1);
    o.ToLin1 = ini.ReadInteger(kFileCompare, "ToLin1", d.ToLin1);
    o.FromLine2 = ini.ReadInteger(kFileCompare, "FromLine2", d.FromLine2);
    o.ToLin2 = ini.ReadInteger(kFileCompare, "ToLin2", d.ToLin2);
    o.AllPositions = ReadFlag(ini, kFileCompare, "AllPositions", d.AllPositions);
    o.FromPos1 = ini.ReadInteger(kFileCompare, "FromPos1", d.FromPos1);
    o.ToPos1 = ini.ReadInteger(kFileCompare, "ToPos1", d.ToPos1);
    o.FromPos2 = ini.ReadInteger(kFileCompare, "FromPos2", d.FromPos2);
    o.ToPos2 = ini.ReadInteger(kFileCompare, "ToPos2", d.ToPos2);
    o.RepHeadLines = ini.ReadInteger(kFileCompare, "RepHeadLines", d.RepHeadLines);
    o.HeadStart = ini.ReadInteger(kFileCompare, "HeadStart", d.HeadStart);
    o.HeadEnd = ini.ReadInteger(kFileCompare, "HeadEnd", d.HeadEnd);
    o.ReferFile = ReadInt16(ini, kFileCompare, "ReferFile", d.ReferFile);
    o.SkipBoth = ReadFlag(ini, kFileCompare, "SkipBoth", d.SkipBoth);
    o.CommentCharacters = ini.ReadString(kFileCompare, "CommentCharacters", d.CommentCharacters);
    o.IgnoreAllBlanks = ReadFlag(ini, kFileCompare, "IgnoreAllBlanks", d.IgnoreAllBlanks);
    o.IgnoreLeadBlanks = ReadFlag(ini, kFileCompare, "IgnoreLeadBlanks", d.IgnoreLeadBlanks);
    o.IgnoreTrailBlanks = ReadFlag(ini, kFileCompare, "IgnoreTrailBlanks", d.IgnoreTrailBlanks);
    o.MatchCase = ReadFlag(ini, kFileCompare, "MatchCase", d.MatchCase);
    o.AutoInsertLines = ReadFlag(ini, kFileCompare, "AutoInsert Lines", d.AutoInsertLines);
    o.SaveFileSettings = ReadFlag(ini, kFileCompare, "SaveFileSettings", d.SaveFileSettings);

    o.DirFileAttributes = ReadFlag(ini, kDirCompare, "FileAttributes", d.DirFileAttributes);
    o.DirFileModified = ReadFlag(ini, kDirCompare, "FileModified", d.DirFileModified);
    o.DirFileName = ReadFlag(ini, kDirCompare, "FileName", d.DirFileName);
    o.DirFileSize = ReadFlag(ini, kDirCompare, "FileSize", d.DirFileSize);
    o.SaveDirSettings = ReadFlag(ini, kDirCompare, "SaveDirSettings", d.SaveDirSettings);
}

void TFunctionBox::SaveSettings(const std::string& iniPath) {
    WriteAll(iniPath, Engine().Opt, false);
}

void TFunctionBox::WriteDefaultIni(const std::string& iniPath) {
    // The defaults of the tables, whatever the current values are.
    Options d;
    d.DefTextColors = kDefaultTextColors;
    d.DefBackColors = kDefaultBackColors;
    WriteAll(iniPath, d, true);
}
