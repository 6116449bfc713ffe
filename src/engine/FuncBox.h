#pragma once
// The comparison engine. Its routines keep no instance data: all state is in EngineState, so they
// behave the same whether or not an engine object exists (a batch run has none).
// Texts are Windows-1252 byte strings; positions count from 1; flags are 1 or 0.
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/EngineState.h"
#include "engine/FileDifference.h"
#include "engine/FileKind.h"

// A text file read and split into lines, kept apart from the table until StoreFileText puts it in.
struct TextFileLoad {
    FilePane lines;    // the file's bytes and its lines
    int64_t count = 0; // number of lines; 0 also when a line is too long to be held
    int64_t unheld = 0; // of those, the first lines counted but not held (a batch pair's equal start)
    int64_t longest = 0;
};

// A text file read in a thread of its own while the caller does something else, as ReadTextFile would
// read it; the read touches no engine state. Take waits for it. Without a thread to be had, Take
// reads the file itself.
class TextFileReadAhead {
public:
    explicit TextFileReadAhead(std::string fileName);
    ~TextFileReadAhead(); // waits for the read
    TextFileReadAhead(const TextFileReadAhead&) = delete;
    TextFileReadAhead& operator=(const TextFileReadAhead&) = delete;

    const std::string& FileName() const { return fileName_; }
    // ReadTextFileQuietly's kind and lines; at most once.
    FileKind TakeQuietly(TextFileLoad& load);
    // The same with ReadTextFile's message for an unreadable file.
    FileKind Take(TextFileLoad& load);

private:
    std::string fileName_;
    TextFileLoad load_;
    FileKind kind_ = FileKind::Unreadable;
    std::exception_ptr failure_;
    std::thread thread_;
    bool started_ = false;
};

// One file as the re-alignment sees it while it runs: the table plus the placeholder lines found so far.
struct ShiftedPane;
// Normalises two lines under the compare options and compares them; the comparison walk keeps one for
// all its rows, so the room for lines without blanks is reused.
class LineNormaliser;

class TFunctionBox {
public:
    // ---- file table and common routines ------------------------------------------------------------
    static void ResetFileState();
    static void InsertLines(RowContainer& grid, int64_t atLine, bool before, int64_t count, int pane,
                            bool autoIns);
    static void DeleteLines(RowContainer& grid, int64_t fromLine, int64_t count, int pane, bool autoDel);
    static int FindPos(std::string_view pattern, std::string_view text, bool fromEnd, bool ignoreCase,
                       bool wholeWord);
    static void SubStr(std::string_view s, char mode, int64_t start, int64_t count, int& error,
                       std::string& result);
    static int64_t Min(int64_t a, int64_t b) { return a < b ? a : b; }
    // 0 the file exists and can be opened, 1 it does not exist (or is no file), 2 it cannot be opened.
    static int CheckFileAccess(const std::string& fileName);
    static bool IsDirectoryParam(const std::string& path, int pane);
    static bool DeleteToRecycleBin(const std::string& fileName);
    static void OpenWithShell(const std::string& target);

    // ---- line comparison ------------------------------------------------------------------------------
    static void CompareFiles();
    static void ClearMarks(int64_t& to1, int64_t& to2, bool removePlaceholders);
    // The two halves of ClearMarks: the marks of the file page, and those of the directory page.
    static void ClearFileMarks(int64_t& to1, int64_t& to2, bool removePlaceholders);
    static void ClearDirMarks();
    static void CompareRange(int64_t from1, int64_t from2, int64_t to1, int64_t to2, int64_t fromPos1,
                             int64_t fromPos2, int64_t toPos1, int64_t toPos2);
    // 1 when the two lines differ once normalised under the compare options, 0 when they are equal;
    // the normalised texts go to entries index1 and index2 of the table. The comparison walk passes
    // the normaliser it keeps for all its rows.
    static int CompareLines(std::string_view line1, std::string_view line2, int64_t index1, int64_t index2,
                            LineNormaliser* normaliser = nullptr);
    // Whether the options set a repeating block of header lines to be skipped.
    static bool HasHeaderBlock(const Options& o) { return o.HeadStart >= 1 && o.HeadEnd >= 1 && o.RepHeadLines >= 1; }
    // Whether line1 of file 1 and line2 of file 2 lie in a repeating header block: the reference
    // file's line, counted modulo the block length, falls within the header lines. The loops of the
    // comparison walk and the re-alignment pass the options they hold, sparing a look-up per row.
    static bool IsSkippedHeaderLine(int64_t line1, int64_t line2, const Options& o = Engine().Opt) {
        if (!HasHeaderBlock(o)) return false;
        const int64_t l = o.ReferFile == 1 ? line1 : line2;
        const int64_t r = l % o.RepHeadLines;
        return o.HeadStart <= r && r <= o.HeadEnd && r != 0;
    }
    // The text without its TABs at the start, or at the end; a part of s itself.
    static std::string_view StripLeadingTabs(std::string_view s);
    static std::string_view StripTrailingTabs(std::string_view s);

    // ---- line re-alignment ----------------------------------------------------------------------------
    static void ResyncLines(RowContainer& grid1, RowContainer& grid2, int64_t from1, int64_t from2,
                            int64_t& to1, int64_t& to2);
    // Searches file pane from entry index on for text (taken from entry otherIndex of the other
    // file): the distance 1..19 to the first row that matches, 0 when none lies within 20 rows, when
    // the start row itself matches, or when a skipped header line comes first. The re-alignment
    // searches the file as it has re-aligned it so far (searched); without it, the table is searched.
    static int LookAhead(int pane, std::string_view text, int64_t otherIndex, int64_t index,
                         ShiftedPane* searched = nullptr);

    // ---- batch run, reading of text files, file-difference report -------------------------------------
    // True when a report was written; false when the run left the report alone or empty.
    static bool RunBatch(const std::string& path1, const std::string& path2, const std::string& reportFile);
    static void InitBatchSession();
    static bool LoadFileBatch(const std::string& fileName, int pane);
    static void CompareFilesBatch(const std::string& path1, const std::string& path2,
                                  const std::string& reportFile);
    // Text, NotText or Unreadable (with its message).
    static FileKind DetectFileKind(const std::string& fileName);
    // Both files of a batch run, read at the same time; the table is written once both reads are done,
    // as LoadFileBatch(path1, 1) and then LoadFileBatch(path2, 2) would write it. 0 when both loaded,
    // else the pane whose load failed.
    static int LoadFilePairBatch(const std::string& path1, const std::string& path2);
    // Whether under these options the lines both files begin with byte for byte can be left out of
    // the table: each is compared only with its twin, through the same columns, and so is equal.
    static bool EqualLeadMayGoUnheld(const Options& o);
    // Reads a file whole, splitting it into lines and classifying it in the same pass, with the
    // verdict of DetectFileKind: Text (load holds its lines), NotText or Unreadable (with its
    // message). The table is not touched; StoreFileText puts the lines in.
    static FileKind ReadTextFile(const std::string& fileName, TextFileLoad& load);
    // The same without the message: it touches no engine state, so it may run beside another read.
    static FileKind ReadTextFileQuietly(const std::string& fileName, TextFileLoad& load);
    // The same for a file already open, whose size was sizeHint when it was measured; afterPiece, when
    // given, is called with the bytes read so far after each read.
    static FileKind ReadOpenTextFile(int fd, size_t sizeHint, TextFileLoad& load,
                                     const std::function<void(size_t)>& afterPiece = {});
    // Tabs become three blanks; a forbidden control character anywhere leaves the result empty. With
    // a limit, only the first limit characters of the result are kept (the whole text is still checked).
    static void ExpandTabs(std::string_view s, std::string& result, size_t limit = std::string::npos);
    static int64_t FindBytes(const unsigned char* pattern, int64_t patLen, const unsigned char* buf,
                             int64_t bufLen);
    // True when the report was written (a failure has been told in the window).
    static bool WriteFileReport(const std::string& header, const std::string& fileName,
                                const MessageStore& messages);
    static bool WriteFileReport(const std::string& header, const std::string& fileName,
                                const std::vector<std::string>& messages);
    static int64_t ExtractLineNumber(std::string_view message, int which);
    static void MarkDifferences(std::string_view s1, std::string_view s2, std::string& marker);
    // The same by characters of each line's encoding.
    static void MarkDifferences(std::string_view s1, textenc::Encoding e1, std::string_view s2,
                                textenc::Encoding e2, std::string& marker);
    // The heading of a difference block: "Vergleiche Zeile " and the line of file 1, and when the
    // line of file 2 differs, " von Datei 1 mit Zeile ", that line and " von Datei 2".
    static std::string DifferenceTitle(int64_t line1, int64_t line2);
    // The text of line number (from 1) of a pane, empty when the pane has no such line.
    static std::string_view DifferenceLineText(int pane, int64_t number);
    static void AddDefaultExtension(const std::string& fileName, int filterIndex, std::string& result);

    // Puts the lines of a file read into a pane of the table, sizing and flagging it as a load does.
    // Returns the number of lines.
    static int64_t StoreFileText(TextFileLoad load, int pane);
    // The same for bytes split by the same reading rules.
    static int64_t StoreFileText(std::string_view bytes, int pane);

    // ---- settings -------------------------------------------------------------------------------------
    static void SetGeneralDefaults();
    static void SetColourDefaults();
    static void SetFileCompareDefaults();
    static void SetDirCompareDefaults();
    static void LoadSettings(const std::string& programDir);
    // True when every key reached the file; the file is replaced whole, so a failure leaves it as it was.
    static bool SaveSettings(const std::string& iniPath);
    static void WriteDefaultIni(const std::string& iniPath);
    // The settings file in force: "KV.INI" in ProgramDir while the user may write that directory,
    // else $XDG_CONFIG_HOME/kv41/KV.INI (default ~/.config/kv41/). Until the user's own file exists,
    // LoadSettings reads the program directory's "KV.INI" in its place.
    static std::string IniPath();
    // Neither the user's settings file nor the program directory's exists: the exit writes the
    // defaults then.
    static bool NoSettingsFile();

    // ---- directory walk, table and comparison ---------------------------------------------------------
    static void ResetDirState();
    // The date of the directory path (without final "/") for its header line: false when it is not
    // found or carries any attribute besides the directory attribute, else its last-write time in
    // local time (the table keeps the time; its date column shows it as DateText).
    static bool GetDirDate(const std::string& path, int64_t& localTime);
    // Lists path (ending with "/") into the table for pane without any window; always true.
    static bool ListDirectoryBatch(const std::string& path, Pane pane);
    // Sets a walk up for listing path into pane: attributes, mask and sub-directories of the pane.
    static void ConfigureDirWalker(TKpFileMaster& walker, const std::string& path, Pane pane);
    // Adds a found entry to a listing unless the include flags of filterPane drop it.
    static bool AddListingEntry(ListingList& list, const TKpFileInfoPack& fip, int filterPane);
    // Orders the entries, fills the table for pane with listed path (ending with "/"); returns the
    // number of entry rows, header rows included.
    static int64_t BuildDirData(ListingList& lines, Pane pane, const std::string& listedPath);
    // Runs one walk with these handlers in place of the walker's own for as long as it runs, and
    // waits for its end.
    static void RunWalk(TKpFileMaster& walker, TKpFileMaster::TOnFileFoundEvent found,
                        TKpFileMaster::TNotifyEvent before);
    // The batch lister's handlers, each given the list of the listing that runs.
    static void fcBatchHandlerBeforeList(TKpFileMaster& sender, ListingList& list);
    static void fcBatchHandlerFileFound(TKpFileMaster& sender, const TKpFileInfoPack& fip, ListingList& list);

    // Compares the two listed panes; refuses (changing nothing) unless both hold a listing.
    static void CompareDirectories(const DirMessageList& msgList);
    static void CompareDirByName(const DirMessageList& msgList);
    static void CompareDirByPosition(const DirMessageList& msgList);
    static void NextDirState();
    static void FetchDirEntry(std::string& name, Pane pane);
    // Which of size, date and attributes differ; Failed when a file could not be examined.
    static FileDifference CompareFileAttributes(const std::string& name1, const std::string& name2);
    // The full directory path (ending with "/") of the row rowIndex (0-based) of the pane.
    static void GetEntryDirectory(Pane pane, int64_t rowIndex, std::string& dir);
    // True when the report was written (a failure has been told in the window).
    static bool WriteDirReport(const std::string& dir1, const std::string& dir2, const std::string& fileName,
                               const std::vector<std::string>& list);

    // ---- print layout of the directory documents -------------------------------------------------
    // Widths count printed characters (UTF-8), never splitting one.
    // Pads S to Width: Align "L" (leading blanks dropped, blanks after), "R" (trimmed, blanks before),
    // "C" (trimmed, centred, the odd blank after); any other letter gives an empty result. A text at
    // least Width long stays as it is.
    static void PadField(std::string_view s, int64_t width, char align, std::string& result);
    // One line of four fields in the directory columns stops[0..5] (the print's column stops), cut to
    // charsPerLine characters: name left in the first column, size right-aligned, date and attributes.
    static void PrintDirLine(std::string_view name, std::string_view size, std::string_view date,
                             std::string_view attributes, const std::array<int64_t, 6>& stops,
                             int64_t charsPerLine, std::string& line);

    // ---- find and replace -----------------------------------------------------------------------------
    // One step over the page shown: the next hit of searchText from row, col of pane (mode Find), or
    // the next hit replaced (Replace, or ReplaceAll within "Alle ersetzen", which ends without a message).
    // The outcome is in the find state. Texts in the page's characters.
    static void FindText(const std::string& searchText, const std::string& replaceText, FindMode mode,
                         bool ignoreCase, bool wholeWord, SearchPanes scope, int64_t row, int64_t col,
                         int pane);
    // Every hit from row, col of pane on replaced, as repeated ReplaceAll steps would replace them, with each
    // line rewritten once and the grid shown once, at the last hit. Returns the number of hits.
    static int64_t ReplaceAllText(const std::string& searchText, const std::string& replaceText,
                                  bool ignoreCase, bool wholeWord, SearchPanes scope, int64_t row,
                                  int64_t col, int pane);
};

// The instance of the interactive program; null in a batch run.
extern TFunctionBox* FunctionBox;

// Fixed texts shared by several routines.
namespace kvtext {
inline constexpr const char* Caption = "Korvane Programm-Meldung";
inline constexpr const char* NotAvailable = "ist zur Zeit nicht verf\xC3\xBC"
                                            "gbar"; // UTF-8
inline constexpr const char* NoDifferences =
    "Keine Differenzen gefunden basierend auf den eingegebenen Vergleichs-Kriterien";
inline constexpr char PlaceholderMark = '\xA7';
} // namespace kvtext
