// The line-by-line comparison of the two loaded files.
#include <algorithm>
#include <cstring>

#include "engine/CompareBounds.h"
#include "engine/FuncBox.h"
#include "engine/ScrollGuard.h"
#include "platform/core/Cp1252.h"
#include "platform/core/TextEncoding.h"

namespace {

bool IsBlankOrControl(char c) {
    // The cast keeps bytes from 128 up, such as umlauts, above 32; as a signed char they would be
    // negative and pass for blanks.
    return static_cast<unsigned char>(c) <= 32;
}

using textenc::Encoding;

// The comparison's text of one row: the column window applied, or empty when it does not fit. The
// positions count characters of the line's encoding, so the window never cuts a character.
std::string_view ColumnWindow(std::string_view text, Encoding enc, int64_t fromPos, int64_t toPos) {
    const int64_t len = static_cast<int64_t>(text.size());
    if (fromPos == 1 && toPos >= len) return text; // the whole line, whatever its characters
    if (enc == Encoding::Utf8 && !textenc::IsAscii(text)) {
        if (fromPos < 1 || toPos < fromPos) return {};
        const size_t from = textenc::ByteOffset(text, enc, static_cast<size_t>(fromPos - 1));
        const size_t to = textenc::ByteOffset(text, enc, static_cast<size_t>(toPos));
        return from < to ? text.substr(from, to - from) : std::string_view{};
    }
    const int64_t last = std::min(len, toPos);
    if (fromPos < 1 || last < fromPos) return {};
    return text.substr(static_cast<size_t>(fromPos - 1), static_cast<size_t>(last - fromPos + 1));
}

bool EqualFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Block by block: equal blocks are passed at the speed of memcmp, and only a block that differs
    // is compared character by character, so that a long line with a difference in case pays little.
    constexpr size_t kBlock = 256;
    for (size_t at = 0; at < a.size(); at += kBlock) {
        const size_t n = std::min(kBlock, a.size() - at);
        if (std::memcmp(a.data() + at, b.data() + at, n) == 0) continue;
        for (size_t i = at; i < at + n; ++i)
            if (cp1252::ToUpper(static_cast<unsigned char>(a[i])) !=
                cp1252::ToUpper(static_cast<unsigned char>(b[i])))
                return false;
    }
    return true;
}

// Two UTF-8 lines without regard to case, byte by byte as long as the bytes that differ are ASCII:
// 1 equal, 0 unequal, -1 a character of several bytes differs and must be folded as a character.
int EqualFoldedUtf8Quick(std::string_view a, std::string_view b) {
    // the fold keeps the byte length of every character
    if (a.size() != b.size()) return 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x == y) continue;
        if ((x | y) >= 0x80) return -1;
        if (cp1252::ToUpper(x) != cp1252::ToUpper(y)) return 0;
    }
    return 1;
}

// Two byte-equal texts of one encoding, or of ASCII, are equal under every option.
bool SameBytesSameText(std::string_view a, Encoding ea, std::string_view b, Encoding eb) {
    return a == b && (ea == eb || textenc::IsAscii(a));
}

// Lines are compared as text: the same text in UTF-8 and in Windows-1252 is equal. Lines of one
// encoding compare by their bytes; the UTF-8 forms are made only where the bytes cannot tell.
class TextEquality {
public:
    explicit TextEquality(bool fold) : fold_(fold) {}

    bool Equal(std::string_view a, Encoding ea, std::string_view b, Encoding eb) {
        if (SameBytesSameText(a, ea, b, eb)) return true;
        if (ea == eb) {
            if (!fold_) return false;
            if (ea == Encoding::Cp1252) return EqualFolded(a, b);
            const int quick = EqualFoldedUtf8Quick(a, b);
            if (quick >= 0) return quick == 1;
        } else if (textenc::IsAscii(a) && textenc::IsAscii(b)) {
            return fold_ && EqualFolded(a, b);
        }
        form_[0] = textenc::ToUtf8(a, ea);
        form_[1] = textenc::ToUtf8(b, eb);
        if (fold_) {
            textenc::UpperCaseInPlace(form_[0], Encoding::Utf8);
            textenc::UpperCaseInPlace(form_[1], Encoding::Utf8);
        }
        return form_[0] == form_[1];
    }

private:
    const bool fold_;
    std::string form_[2];
};

// The current-row highlight of a page's two grids returns to the plain colours of tables 1 and 2.
void ReturnHighlightToTableColours(EngineState& e, GridId firstOfPage) {
    // Relies on the two grids of a page having adjacent GridId values, in the same order as
    // kTable1 and kTable2.
    const int g = static_cast<int>(firstOfPage);
    for (int k = 0; k < 2; ++k) {
        e.GridTextColor[g + k] = e.Opt.CurTextColors[kTable1 + k];
        e.GridBackColor[g + k] = e.Opt.CurBackColors[kTable1 + k];
    }
}

// Moves both grids so that each shows its first difference, without the scroll coupling.
void ShowFirstDifference(EngineState& e, GridId g1, GridId g2) {
    const AutoscrollOff still;
    if (e.FirstDiffRow[Pane::One] > 0) e.Win().SetTopRow(g1, e.FirstDiffRow[Pane::One]);
    if (e.FirstDiffRow[Pane::Two] > 0) e.Win().SetTopRow(g2, e.FirstDiffRow[Pane::Two]);
}

} // namespace

class LineNormaliser {
public:
    explicit LineNormaliser(const Options& o, bool keepNorms = true)
        : o_(o), fold_(o.MatchCase == 0), keepNorms_(keepNorms), equality_(fold_) {
        // The comment marker is text: it is looked for in each file's own encoding. One that
        // Windows-1252 cannot hold never occurs in such a file.
        const std::string& marker = o.CommentCharacters;
        markers_[0] = marker;
        if (fold_) textenc::UpperCaseInPlace(markers_[0], Encoding::Utf8);
        markers_[1] = textenc::FromUtf8(marker, Encoding::Cp1252);
        markerInCp1252_ = textenc::ToUtf8(markers_[1], Encoding::Cp1252) == marker;
        markerAscii_ = textenc::IsAscii(marker);
    }

    int Compare(EngineState& e, std::string_view line1, std::string_view line2, int64_t index1,
                int64_t index2) {
        FilePane& f1 = e.FileData[Pane::One];
        FilePane& f2 = e.FileData[Pane::Two];
        const Encoding enc1 = f1.Encoding(), enc2 = f2.Encoding();
        // Two byte-equal texts of one encoding (or of ASCII) are equal under every option. Only the
        // window shows the normalised texts; a batch run needs no more than the verdict.
        if (!keepNorms_ && SameBytesSameText(line1, enc1, line2, enc2)) return 0;
        const std::string_view n1 = Normalise(line1, enc1, squeezed_[0]);
        const std::string_view n2 = Normalise(line2, enc2, squeezed_[1]);
        if (keepNorms_ && index1 >= 0 && index1 < f1.Count()) f1.SetNorm(index1, n1);
        if (keepNorms_ && index2 >= 0 && index2 < f2.Count()) f2.SetNorm(index2, n2);
        return equality_.Equal(n1, enc1, n2, enc2) ? 0 : 1;
    }

private:
    // Where the comment begins in t, npos when it holds none.
    size_t CommentStart(std::string_view t, Encoding enc) {
        if (enc == Encoding::Cp1252) {
            if (!markerInCp1252_) return std::string_view::npos;
            const int p = TFunctionBox::FindPos(markers_[1], t, false, fold_, false);
            return p >= 1 ? static_cast<size_t>(p - 1) : std::string_view::npos;
        }
        // UTF-8 is found by its bytes; without regard to case an ASCII marker folds byte by byte (no
        // byte of a longer character folds to ASCII), any other is looked for in the folded line,
        // whose characters keep their byte lengths.
        if (!fold_ || markerAscii_) {
            const int p = TFunctionBox::FindPos(o_.CommentCharacters, t, false, fold_, false);
            return p >= 1 ? static_cast<size_t>(p - 1) : std::string_view::npos;
        }
        folded_.assign(t);
        textenc::UpperCaseInPlace(folded_, enc);
        return folded_.find(markers_[0]);
    }

    // A part of the line itself, or the line without its blanks in squeezed.
    std::string_view Normalise(std::string_view t, Encoding enc, std::string& squeezed) {
        if (!o_.CommentCharacters.empty()) {
            const size_t p = CommentStart(t, enc);
            if (p != std::string_view::npos) t = t.substr(0, p);
        }
        // TABs are among the control characters removed here, so the TAB stripping that follows
        // each removal finds none left.
        if (o_.IgnoreLeadBlanks == 1) {
            while (!t.empty() && IsBlankOrControl(t.front()))
                t.remove_prefix(1);
            t = TFunctionBox::StripLeadingTabs(t);
        }
        if (o_.IgnoreTrailBlanks == 1) {
            while (!t.empty() && IsBlankOrControl(t.back()))
                t.remove_suffix(1);
            t = TFunctionBox::StripTrailingTabs(t);
        }
        if (o_.IgnoreAllBlanks == 1 && t.find_first_of(" \t") != std::string_view::npos) {
            squeezed.clear();
            for (char c : t)
                if (c != ' ' && c != '\t') squeezed += c;
            t = squeezed;
        }
        return t;
    }

    const Options& o_;
    const bool fold_;
    const bool keepNorms_;
    TextEquality equality_;
    std::string markers_[2]; // the marker in UTF-8 (folded when case is ignored) and in Windows-1252
    bool markerInCp1252_ = true;
    bool markerAscii_ = true;
    std::string squeezed_[2];
    std::string folded_;
};

CompareBounds CurrentCompareBounds() {
    const EngineState& e = Engine();
    const Options& o = e.Opt;
    CompareBounds b;
    if (o.AllLines == 1) {
        b.to1 = e.LastLineIndex[Pane::One] + 1;
        b.to2 = e.LastLineIndex[Pane::Two] + 1;
    } else {
        b.from1 = o.FromLine1;
        b.from2 = o.FromLine2;
        b.to1 = o.ToLin1;
        b.to2 = o.ToLin2;
    }
    if (o.AllPositions == 1) {
        b.toPos1 = e.MaxLineLength[Pane::One];
        b.toPos2 = e.MaxLineLength[Pane::Two];
    } else {
        b.fromPos1 = o.FromPos1;
        b.fromPos2 = o.FromPos2;
        b.toPos1 = o.ToPos1;
        b.toPos2 = o.ToPos2;
    }
    return b;
}

void TFunctionBox::CompareFiles() {
    EngineState& e = Engine();
    CompareBounds b = CurrentCompareBounds();
    ClearMarks(b.to1, b.to2, e.Opt.AllLines == 1);
    if (e.Opt.AutoInsertLines == 1) {
        e.Win().ShowStatus(StatusState::Busy, StatusCode::Realigning);
        ResyncLines(e.Win().Grid(GridId::File1), e.Win().Grid(GridId::File2), b.from1, b.from2, b.to1, b.to2);
    }
    CompareRange(b.from1, b.from2, b.to1, b.to2, b.fromPos1, b.fromPos2, b.toPos1, b.toPos2);
    e.FilesCompareCurrent = 1;
    e.FilesCompared = 1;
    e.Win().ShowStatus(StatusState::Ready, StatusCode::Ready);
}

void TFunctionBox::ClearMarks(int64_t& to1, int64_t& to2, bool removePlaceholders) {
    // The marks of the page shown go.
    if (Engine().DirPageActive == 0)
        ClearFileMarks(to1, to2, removePlaceholders);
    else
        ClearDirMarks();
}

namespace {

// What a page's marks are made of: its two grids, its message list, its flags and its two commands
// that act on the differences.
struct PageMarks {
    GridId grid1, grid2;
    MessageList list;
    Flag EngineState::*compareCurrent;
    Flag EngineState::*compared;
    DiffCommand print, save;
};
constexpr PageMarks kFileMarks{GridId::File1,
                               GridId::File2,
                               MessageList::Files,
                               &EngineState::FilesCompareCurrent,
                               &EngineState::FilesCompared,
                               DiffCommand::PrintFileDiffs,
                               DiffCommand::SaveFileDiffs};
constexpr PageMarks kDirMarks{GridId::Dir1,
                              GridId::Dir2,
                              MessageList::Dirs,
                              &EngineState::DirsCompareCurrent,
                              &EngineState::DirsCompared,
                              DiffCommand::PrintDirDiffs,
                              DiffCommand::SaveDirDiffs};

// The page's colours, messages and current-row highlight go; the shown comparison counts as current.
void ResetPageMarks(EngineState& e, const PageMarks& page) {
    WindowServices& w = e.Win();
    w.ShowStatus(StatusState::Busy, StatusCode::RemovingMarks);
    w.ResetGridStyles(page.grid1);
    w.ResetGridStyles(page.grid2);
    w.ClearMessages(page.list);
    e.*page.compareCurrent = 1;
    ReturnHighlightToTableColours(e, page.grid1);
}

// No differences are left to print or save.
void DisableDiffCommands(EngineState& e, const PageMarks& page) {
    WindowServices& w = e.Win();
    w.EnableCommand(page.print, false);
    w.EnableCommand(page.save, false);
    e.*page.compared = 0;
}

} // namespace

void TFunctionBox::ClearFileMarks(int64_t& to1, int64_t& to2, bool removePlaceholders) {
    EngineState& e = Engine();
    WindowServices& w = e.Win();
    ResetPageMarks(e, kFileMarks);
    if (removePlaceholders) {
        for (const Pane pane : kPanes) {
            FilePane& fp = e.FileData[pane];
            fp.Resize(e.LastLineIndex[pane] + 1);
            fp.ClearAllNorms();
            // Placeholders into which the user typed text stay. One pass removes them all, with the
            // same end state as deleting them one by one.
            const int64_t removed =
                fp.RemoveIf([&fp](int64_t i) { return fp.Placeholder(i) && fp.Length(i) == 0; });
            if (removed == 0) continue;
            RowContainer& grid = w.Grid(FileGrid(pane));
            const int64_t m = fp.Count();
            if (grid.CurrentDataRow() > m) grid.SetCurrentDataRow(m);
            grid.SetRows(m);
            e.LastLineIndex[pane] = m - 1;
            (pane == Pane::One ? to1 : to2) -= removed;
        }
    }
    DisableDiffCommands(e, kFileMarks);
    for (const GridId g : {GridId::File1, GridId::File2}) {
        w.SizeGrid(g, true);
        w.RepaintGrid(g);
    }
    w.ShowStatus(StatusState::Ready, StatusCode::Ready);
}

void TFunctionBox::ClearDirMarks() {
    EngineState& e = Engine();
    ResetPageMarks(e, kDirMarks);
    DisableDiffCommands(e, kDirMarks);
    e.Win().ShowStatus(StatusState::Ready, StatusCode::Ready);
}

void TFunctionBox::CompareRange(int64_t from1, int64_t from2, int64_t to1, int64_t to2, int64_t fromPos1,
                                int64_t fromPos2, int64_t toPos1, int64_t toPos2) {
    EngineState& e = Engine();
    Options& o = e.Opt;
    WindowServices& w = e.Win();
    const bool batch = e.BatchMode();
    if (!batch) w.ShowStatus(StatusState::Busy, StatusCode::ComparingFiles);

    // Rows and columns below 1 do not exist; a range bound below 1 is taken as 1.
    for (int64_t* bound : {&from1, &from2, &to1, &to2, &fromPos1, &fromPos2, &toPos1, &toPos2})
        *bound = std::max<int64_t>(*bound, 1);

    int64_t row1 = from1, row2 = from2;
    int64_t head1 = from1, head2 = from2;
    bool mark1 = false, mark2 = false;
    e.FirstDiffRow[Pane::One] = 0;
    e.FirstDiffRow[Pane::Two] = 0;
    if (batch) e.FileMessages.Clear();

    if (o.MatchCase == 0) textenc::UpperCaseInPlace(o.CommentCharacters, textenc::Encoding::Utf8);

    RowContainer& grid1 = w.Grid(GridId::File1);
    RowContainer& grid2 = w.Grid(GridId::File2);
    const FilePane& f1 = e.FileData[Pane::One];
    const FilePane& f2 = e.FileData[Pane::Two];
    const int refer = o.ReferFile == 1 ? 1 : 2;
    LineNormaliser normaliser(o, !batch);
    const Encoding enc1 = f1.Encoding(), enc2 = f2.Encoding();
    const int64_t last1 = e.LastLineIndex[Pane::One], last2 = e.LastLineIndex[Pane::Two];
    const bool wholeLines = fromPos1 == 1 && fromPos2 == 1;

    while (row1 <= to1 || row2 <= to2) {
        // A batch run keeps nothing of an equal row: rows whose texts are byte-equal and compared
        // whole are passed here at once, just as the step below passes them.
        if (batch && wholeLines) {
            while (row1 <= to1 && row2 <= to2 && row1 - 1 <= last1 && row2 - 1 <= last2 &&
                   !IsSkippedHeaderLine(head1, head2, o)) {
                const std::string_view t1 = f1.Text(row1 - 1), t2 = f2.Text(row2 - 1);
                const int64_t len = static_cast<int64_t>(t1.size());
                if (!SameBytesSameText(t1, enc1, t2, enc2) || len > toPos1 || len > toPos2) break;
                if (!f1.Placeholder(row1 - 1)) ++head1;
                if (!f2.Placeholder(row2 - 1)) ++head2;
                ++row1;
                ++row2;
            }
            if (row1 > to1 && row2 > to2) break;
        }
        const bool has1 = row1 - 1 <= e.LastLineIndex[Pane::One];
        const bool has2 = row2 - 1 <= e.LastLineIndex[Pane::Two];
        // Past the end of both files and both grids no step can report or colour anything any more,
        // however far a range from the settings file reaches.
        if (!has1 && !has2 && row1 > grid1.Rows() && row2 > grid2.Rows()) break;
        std::string_view text1, text2;
        // A row that does not exist is no placeholder, so the header counter moves on past the end.
        mark1 = has1 && f1.Placeholder(row1 - 1);
        mark2 = has2 && f2.Placeholder(row2 - 1);
        if (has1) text1 = ColumnWindow(f1.Text(row1 - 1), enc1, fromPos1, toPos1);
        if (has2) text2 = ColumnWindow(f2.Text(row2 - 1), enc2, fromPos2, toPos2);

        const bool skip = IsSkippedHeaderLine(head1, head2, o);
        if (!skip) {
            int code = 0;
            if (has1 || has2) { // rows missing in both files are no difference
                int state1 = !has1 ? 10 : (row1 > to1 ? 11 : 0);
                int state2 = !has2 ? 20 : (row2 > to2 ? 21 : 0);
                if (state1 != 0 || state2 != 0)
                    code = o.SkipBoth == 1 ? (state2 != 0 ? state2 : state1) : 0;
                else
                    code = CompareLines(text1, text2, row1 - 1, row2 - 1, &normaliser);
            }
            if (code > 0) {
                using Kind = MessageStore::Kind;
                Kind kind = Kind::Unequal;
                int64_t a = row1, b = row2;
                switch (code) {
                case 1:
                    break;
                case 10:
                case 11:
                    kind = code == 10 ? Kind::Missing : Kind::Outside;
                    b = 1;
                    break;
                default:
                    kind = code == 20 ? Kind::Missing : Kind::Outside;
                    a = row2;
                    b = 2;
                    break;
                }
                if (batch) {
                    // the messages count the lines of the files, also those not held
                    const int64_t unheld = e.UnheldLeadLines;
                    e.FileMessages.AddDifference(kind, a + unheld, kind == Kind::Unequal ? b + unheld : b);
                } else {
                    if ((code == 1 || code >= 20) && grid1.Rows() >= row1)
                        w.SetGridColour(GridId::File1, 3, row1, ColourMode::Row, kUnequal);
                    if ((code == 1 || code == 10 || code == 11) && grid2.Rows() >= row2)
                        w.SetGridColour(GridId::File2, 3, row2, ColourMode::Row, kUnequal);
                    w.AppendDifference(MessageList::Files, kind, a, b);
                    if (e.FirstDiffRow[Pane::One] == 0 && grid1.Rows() >= row1)
                        e.FirstDiffRow[Pane::One] = row1;
                    if (e.FirstDiffRow[Pane::Two] == 0 && grid2.Rows() >= row2)
                        e.FirstDiffRow[Pane::Two] = row2;
                }
            }
        }

        if (skip && o.SkipBoth == 1) {
            if (!batch) {
                if (grid1.Rows() >= row1)
                    w.SetGridColour(GridId::File1, 3, row1, ColourMode::Row, kNotCompared);
                if (grid2.Rows() >= row2)
                    w.SetGridColour(GridId::File2, 3, row2, ColourMode::Row, kNotCompared);
            }
        } else if (skip) {
            // Only the reference file moves: its header lines meet no partner.
            if (refer == 1) {
                if (!batch && grid1.Rows() >= row1)
                    w.SetGridColour(GridId::File1, 3, row1, ColourMode::Row, kNotCompared);
                ++row1;
                if (!mark1) ++head1;
            } else {
                if (!batch && grid2.Rows() >= row2)
                    w.SetGridColour(GridId::File2, 3, row2, ColourMode::Row, kNotCompared);
                ++row2;
                if (!mark2) ++head2;
            }
            continue;
        }
        ++row1;
        ++row2;
        if (!mark1) ++head1;
        if (!mark2) ++head2;
    }

    if (batch) {
        if (e.FileMessages.Empty()) e.FileMessages.Add(kvtext::NoDifferences);
        return;
    }
    if (e.FirstDiffRow[Pane::One] == 0 && e.FirstDiffRow[Pane::Two] == 0) {
        w.AppendMessage(MessageList::Files, kvtext::NoDifferences);
        return;
    }
    w.EnableCommand(DiffCommand::PrintFileDiffs, true);
    w.EnableCommand(DiffCommand::SaveFileDiffs, true);
    ShowFirstDifference(e, GridId::File1, GridId::File2);
}

int TFunctionBox::CompareLines(std::string_view line1, std::string_view line2, int64_t index1, int64_t index2,
                               LineNormaliser* normaliser) {
    EngineState& e = Engine();
    if (normaliser != nullptr) return normaliser->Compare(e, line1, line2, index1, index2);
    return LineNormaliser(e.Opt).Compare(e, line1, line2, index1, index2);
}
