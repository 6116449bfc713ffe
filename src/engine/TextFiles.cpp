// Reading text files: classification, reading and splitting into lines, the display form of a line.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

#include "engine/FuncBox.h"
#include "engine/TextSplit.h"
#include "platform/core/FileAccess.h"

namespace {

using textread::kBlockSize;

// Pieces in which a file is read: each is split into lines while it is still in the cache.
constexpr size_t kReadPiece = size_t{1} << 18;

void ReportUnavailable(const std::string& fileName) {
    Engine().Win().ShowMessage(fileaccess::DisplayName(fileName) + " " + kvtext::NotAvailable,
                               MessageIcon::Exclamation);
}

// Reads up to n bytes; fewer only at the end of the file. -1 on a read error.
ssize_t ReadBlock(int fd, unsigned char* buf, size_t n) {
    size_t got = 0;
    while (got < n) {
        ssize_t r = ::read(fd, buf + got, n - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (r == 0) break;
        got += static_cast<size_t>(r);
    }
    return static_cast<ssize_t>(got);
}

// The line end the save of these bytes writes: that of the first line; LF when it has none. A lone
// CR is saved as CR LF, as before.
bool FirstLineEndsCrLf(std::string_view bytes) {
    // the first line ends at its first CR or LF: a CR before the first LF ends it
    const void* lf = std::memchr(bytes.data(), '\n', bytes.size());
    const size_t end = lf == nullptr ? bytes.size() : static_cast<size_t>(static_cast<const char*>(lf) - bytes.data());
    return std::memchr(bytes.data(), '\r', end) != nullptr;
}

// The pane takes the bytes its lines lie in, with their encoding and the line end its save writes.
void GiveBytes(FilePane& lines, memory::ByteBuffer bytes, bool utf8) {
    lines.SetEncoding(utf8 ? textenc::Encoding::Utf8 : textenc::Encoding::Cp1252);
    lines.SetCrLf(FirstLineEndsCrLf(bytes.View()));
    lines.SetBuffer(std::move(bytes));
}

// Room for lines of 32 bytes on average; what stays unused is never touched and costs no memory. For
// a file of shorter lines the first piece read makes more room.
size_t ExpectedLines(size_t bytes) {
    return bytes / 32 + 16;
}

// The first piece split tells the lines' usual length: the room for the records of the whole file is
// made then and made resident in the same way, so that the table need not grow (and be copied) while
// the rest is split. A first piece of lines far shorter than the rest must not make the table many
// times the file: past lines of 8 bytes on average the table grows as usual.
class RecordRoom {
public:
    RecordRoom(FilePane& lines, size_t bytes) : lines_(lines), bytes_(bytes) {}
    // split bytes have been split into the lines so far
    void After(size_t split) {
        if (done_) return;
        const size_t found = static_cast<size_t>(lines_.Count());
        if (found == 0) return; // nothing to judge by yet
        done_ = true;
        if (split >= bytes_) return;
        const size_t expected = static_cast<size_t>(static_cast<double>(found) * static_cast<double>(bytes_) /
                                                    static_cast<double>(split));
        lines_.PrefaultLines(std::min(expected, bytes_ / 8 + 16));
    }

private:
    FilePane& lines_;
    const size_t bytes_;
    bool done_ = false;
};

// Reads a file to its real end, piece by piece, and judges in the same pass whether all of it is valid
// UTF-8. The size is only a hint: a file that grows meanwhile is read on to its new end, one that
// shrinks to its new end, and a file whose size says 0 (as those of /proc do) is read all the same.
// Between two pieces the caller looks at the bytes while they are still in the cache. The pieces the
// size foretells are copied by a few helper threads ahead of the caller, so that the copying runs
// beside the caller's work on the pieces before; a piece no helper has taken yet the caller reads
// itself rather than wait.
class PieceReader {
public:
    PieceReader(int fd, size_t sizeHint) : fd_(fd), hint_(sizeHint) {
        // One byte beyond the size, so that the read that finds the end needs no larger buffer. The
        // reads fault its pages in as they fill them, in large pages, the helpers theirs beside the
        // reader's.
        bytes_.Reserve(sizeHint + 1);
        memory::PreferLargePages(bytes_.Data(), sizeHint);
        pieces_ = (sizeHint + kReadPiece - 1) / kReadPiece;
        if (pieces_ == 0) return;
        ahead_ = std::make_unique<Ahead>(pieces_);
        const size_t helpers = std::min(kMostHelpers, pieces_ / kPiecesPerHelper);
        try {
            for (size_t i = 0; i < helpers; ++i)
                helpers_.emplace_back([this] {
                    for (size_t k; !ahead_->stop.load(std::memory_order_relaxed) &&
                                   (k = ahead_->next.fetch_add(1)) < pieces_;)
                        ReadForetold(k);
                });
        } catch (const std::system_error&) {
            // fewer helpers: the reader takes their pieces
        }
    }
    ~PieceReader() { StopHelpers(); }
    PieceReader(const PieceReader&) = delete;
    PieceReader& operator=(const PieceReader&) = delete;

    // Reads the next piece: 1 when bytes came, 0 at the end, -1 on a read error.
    int Next() {
        ssize_t n = 0;
        if (piece_ < pieces_) {
            n = Foretold(piece_++);
            // After the last piece foretold, or one that came short (the end of the file as it is
            // now), the file is read on from there.
            if (n < 0 || static_cast<size_t>(n) < kReadPiece || piece_ == pieces_) {
                StopHelpers();
                if (n >= 0 && ::lseek(fd_, static_cast<off_t>(used_ + static_cast<size_t>(n)), SEEK_SET) < 0) n = -1;
            }
            if (n < 0) return -1;
        }
        if (n == 0) {
            if (used_ == bytes_.Capacity()) {
                // the bytes read so far are the buffer's valid ones: the larger room keeps them
                bytes_.SetSize(used_);
                bytes_.Reserve(std::max(bytes_.Capacity() * 2, kReadPiece));
            }
            do {
                n = ::read(fd_, bytes_.Data() + used_, std::min(kReadPiece, bytes_.Capacity() - used_));
            } while (n < 0 && errno == EINTR);
            if (n <= 0) return n == 0 ? 0 : -1;
        }
        used_ += static_cast<size_t>(n);
        // a character cut by the end of a piece is judged with the next one
        if (utf8_) {
            utf8Valid_ += textenc::ValidUtf8Prefix(
                reinterpret_cast<const unsigned char*>(bytes_.Data()) + utf8Valid_, used_ - utf8Valid_);
            if (used_ - utf8Valid_ >= 4) utf8_ = false;
        }
        return 1;
    }

    const char* Data() const { return bytes_.Data(); }
    size_t Used() const { return used_; }
    std::string_view View() const { return {bytes_.Data(), used_}; }
    // After the end: whether the whole file is valid UTF-8.
    bool Utf8() const { return utf8_ && utf8Valid_ == used_; }
    memory::ByteBuffer Take() {
        StopHelpers();
        bytes_.SetSize(used_);
        return std::move(bytes_);
    }

private:
    static constexpr size_t kMostHelpers = 3;
    static constexpr size_t kPiecesPerHelper = 16;
    // What the helpers share with the reader: the next piece to take, and for each piece 0 while it
    // is not read, else its byte count + 2 (-1: a read error).
    struct Ahead {
        explicit Ahead(size_t pieces) : got(pieces) {}
        std::vector<std::atomic<int64_t>> got;
        std::atomic<size_t> next{0};
        std::atomic<bool> stop{false};
    };

    // Reads foretold piece k into its place, up to its share of the size.
    void ReadForetold(size_t k) {
        const size_t at = k * kReadPiece, want = std::min(kReadPiece, hint_ - at);
        size_t got = 0;
        while (got < want) {
            const ssize_t n = ::pread(fd_, bytes_.Data() + at + got, want - got, static_cast<off_t>(at + got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                got = SIZE_MAX;
                break;
            }
            if (n == 0) break;
            got += static_cast<size_t>(n);
        }
        std::atomic<int64_t>& slot = ahead_->got[k];
        slot.store(got == SIZE_MAX ? 1 : static_cast<int64_t>(got) + 2, std::memory_order_release);
        slot.notify_all();
    }
    // Foretold piece k once it is read: its byte count, -1 on a read error.
    ssize_t Foretold(size_t k) {
        std::atomic<int64_t>& slot = ahead_->got[k];
        for (;;) {
            const int64_t v = slot.load(std::memory_order_acquire);
            if (v != 0) return static_cast<ssize_t>(v - 2);
            const size_t other = ahead_->next.fetch_add(1);
            if (other < pieces_)
                ReadForetold(other);
            else
                slot.wait(0, std::memory_order_acquire);
        }
    }
    void StopHelpers() {
        if (!ahead_) return;
        ahead_->stop = true;
        for (std::thread& h : helpers_)
            h.join();
        helpers_.clear();
        pieces_ = piece_;
    }

    const int fd_;
    const size_t hint_;
    memory::ByteBuffer bytes_;
    size_t used_ = 0;
    bool utf8_ = true;
    size_t utf8Valid_ = 0; // valid UTF-8 up to here
    size_t pieces_ = 0;    // of the size foretold
    size_t piece_ = 0;     // the next foretold piece to hand out
    std::unique_ptr<Ahead> ahead_;
    std::vector<std::thread> helpers_;
};

// The last step of a split: the end of the bytes, the verdict, and the pane's text form.
FileKind FinishLines(textread::LineSplitter& split, memory::ByteBuffer bytes, bool utf8, TextFileLoad& load) {
    split.Scan(bytes.Data(), bytes.Size(), true);
    if (!split.Text()) return FileKind::NotText;
    load.count = split.Count();
    load.unheld = split.Unheld();
    load.longest = split.Longest();
    if (load.count == 0) {
        load.lines.Clear();
        return FileKind::Text;
    }
    GiveBytes(load.lines, std::move(bytes), utf8);
    return FileKind::Text;
}

// Opens a file to be read as text: only a regular file can be, a FIFO or a device would block or
// never end. -1 when it cannot be had; st then holds what fstat said.
int OpenRegular(const std::string& fileName, struct stat& st) {
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

FileKind TFunctionBox::ReadOpenTextFile(int fd, size_t sizeHint, TextFileLoad& load,
                                        const std::function<void(size_t)>& afterPiece) {
    // Each piece is split into lines and judged while it is still in the cache.
    PieceReader reader(fd, sizeHint);
    load.lines.BeginLines(ExpectedLines(sizeHint));
    textread::LineSplitter split(load.lines);
    RecordRoom room(load.lines, sizeHint);
    int got;
    while ((got = reader.Next()) > 0) {
        if (afterPiece) afterPiece(reader.Used());
        split.Scan(reader.Data(), reader.Used(), false);
        if (split.NotText()) return FileKind::NotText; // nothing further can make it text
        room.After(reader.Used());
    }
    if (got < 0) return FileKind::Unreadable;
    const bool utf8 = reader.Utf8();
    return FinishLines(split, reader.Take(), utf8, load);
}

FileKind TFunctionBox::DetectFileKind(const std::string& fileName) {
    struct stat st {};
    const int fd = OpenRegular(fileName, st);
    if (fd < 0) {
        ReportUnavailable(fileName);
        return FileKind::Unreadable;
    }
    // Read in large pieces, judged block by block as the verdict asks.
    constexpr size_t kChunk = 1 << 16;
    std::vector<unsigned char> chunk(kChunk);
    textread::BlockVerdict verdict;
    bool failed = false;
    for (bool more = true; more;) {
        ssize_t n = ReadBlock(fd, chunk.data(), kChunk);
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0) break;
        for (ssize_t off = 0; off < n && more; off += kBlockSize)
            more = verdict.Feed(chunk.data() + off, std::min(kBlockSize, static_cast<size_t>(n - off)));
        if (n < static_cast<ssize_t>(kChunk)) break;
    }
    if (::close(fd) != 0) failed = true;
    if (failed) {
        ReportUnavailable(fileName);
        return FileKind::Unreadable;
    }
    return verdict.Text() ? FileKind::Text : FileKind::NotText;
}

void TFunctionBox::ExpandTabs(std::string_view s, std::string& result, size_t limit) {
    result.clear();
    result.reserve(std::min(s.size(), limit));
    for (char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (textread::IsForbiddenControl(c)) {
            result.clear();
            return;
        }
        if (result.size() >= limit) continue;
        if (c == 9)
            result.append(3, ' ');
        else
            result += ch;
    }
    if (result.size() > limit) result.resize(limit);
}

int64_t TFunctionBox::FindBytes(const unsigned char* pattern, int64_t patLen, const unsigned char* buf,
                                int64_t bufLen) {
    if (bufLen <= 1 || patLen < 1) return 0;
    // The pattern lies within the valid bytes, and never starts at the last one.
    const int64_t lastStart = std::min(bufLen - 1, bufLen - patLen + 1);
    for (int64_t p = 1; p <= lastStart; ++p) {
        const void* first = std::memchr(buf + p - 1, pattern[0], static_cast<size_t>(lastStart - p + 1));
        if (first == nullptr) return 0;
        p = static_cast<const unsigned char*>(first) - buf + 1;
        if (std::memcmp(buf + p - 1, pattern, static_cast<size_t>(patLen)) == 0) return p;
    }
    return 0;
}

FileKind TFunctionBox::ReadTextFileQuietly(const std::string& fileName, TextFileLoad& load) {
    load = TextFileLoad{};
    struct stat st {};
    const int fd = OpenRegular(fileName, st);
    if (fd < 0) return FileKind::Unreadable;
    FileKind kind = ReadOpenTextFile(fd, static_cast<size_t>(st.st_size), load);
    if (::close(fd) != 0) kind = FileKind::Unreadable;
    if (kind != FileKind::Text) load = TextFileLoad{};
    return kind;
}

FileKind TFunctionBox::ReadTextFile(const std::string& fileName, TextFileLoad& load) {
    const FileKind kind = ReadTextFileQuietly(fileName, load);
    if (kind == FileKind::Unreadable) ReportUnavailable(fileName);
    return kind;
}

int64_t TFunctionBox::StoreFileText(TextFileLoad load, int pane) {
    EngineState& e = Engine();
    if (pane != 1 && pane != 2) return 0;
    FilePane& fp = e.FileData[PaneOf(pane)];
    if (load.count == 0) {
        fp.Clear();
        e.FileLoaded[PaneOf(pane)] = 0;
        e.LastLineIndex[PaneOf(pane)] = -1;
        return 0;
    }
    fp = std::move(load.lines);
    e.LastLineIndex[PaneOf(pane)] = load.count - load.unheld - 1;
    e.UnheldLeadLines = load.unheld;
    e.FileLoaded[PaneOf(pane)] = 1;
    e.MaxLineLength[PaneOf(pane)] = load.longest;
    return load.count;
}

int64_t TFunctionBox::StoreFileText(std::string_view bytes, int pane) {
    TextFileLoad load;
    load.lines.BeginLines(ExpectedLines(bytes.size()));
    textread::LineSplitter split(load.lines);
    split.Scan(bytes.data(), bytes.size(), true);
    load.count = split.Count();
    load.longest = split.Longest();
    GiveBytes(load.lines, memory::ByteBuffer(bytes), textenc::IsUtf8(bytes));
    return StoreFileText(std::move(load), pane);
}

bool TFunctionBox::LoadFileBatch(const std::string& fileName, int pane) {
    if (pane != 1 && pane != 2) return false;
    TextFileLoad load;
    if (ReadTextFile(fileName, load) != FileKind::Text) return false;
    return StoreFileText(std::move(load), pane) > 0;
}

namespace {

// One file of a batch pair. Its lines are split as its pieces are read, but only once it is known
// where the two files begin to differ: the lines before that are only counted.
class PairFile {
public:
    explicit PairFile(std::string path) : path_(std::move(path)) {}
    ~PairFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    PairFile(const PairFile&) = delete;
    PairFile& operator=(const PairFile&) = delete;

    // Opens the file and reads its first piece.
    void Start() {
        struct stat st {};
        fd_ = OpenRegular(path_, st);
        if (fd_ < 0) {
            kind_ = FileKind::Unreadable;
            return;
        }
        size_ = static_cast<size_t>(st.st_size);
        reader_.emplace(fd_, size_);
        ReadPiece();
    }
    // Whether the file is still text as far as it has been read.
    bool Good() const { return kind_ == FileKind::Text; }
    std::string_view Bytes() const { return reader_ ? reader_->View() : std::string_view{}; }
    bool Utf8() const { return reader_->Utf8(); }

    void ReadRest() {
        while (Good() && !ended_)
            ReadPiece();
    }
    // From here on the lines are split, those that begin before unheldTo only counted: the bytes read
    // so far now, the rest as it is read.
    void SplitFrom(size_t unheldTo) {
        if (!Good()) return;
        const std::string_view bytes = Bytes();
        const size_t expected = std::max(size_, bytes.size()) - unheldTo;
        load_.lines.BeginLines(ExpectedLines(expected));
        split_.emplace(load_.lines, unheldTo);
        room_.emplace(load_.lines, expected);
        split_->Scan(bytes.data(), unheldTo, false);
        for (size_t at = unheldTo; at < bytes.size() && Good();)
            SplitTo(at = std::min(bytes.size(), at + kReadPiece));
    }
    // After the whole file is read and split: the lines for the table.
    FileKind Finish(TextFileLoad& load) {
        if (Good()) {
            const bool utf8 = reader_->Utf8();
            kind_ = FinishLines(*split_, reader_->Take(), utf8, load_);
        }
        load = std::move(load_);
        return kind_;
    }

private:
    void ReadPiece() {
        const int got = reader_->Next();
        if (got <= 0) {
            ended_ = true;
            const bool closed = ::close(fd_) == 0;
            fd_ = -1;
            if (got < 0 || !closed) kind_ = FileKind::Unreadable;
            return;
        }
        if (split_) {
            SplitTo(reader_->Used());
            return;
        }
        // Not split yet: only a NUL pair can make the verdict final before the end, so the bytes read
        // so far are judged once a NUL is among them, and a file they show to be no text is read no
        // further.
        const std::string_view bytes = Bytes();
        const bool nul = std::memchr(bytes.data() + looked_, 0, bytes.size() - looked_) != nullptr;
        looked_ = bytes.size();
        if (!probe_ && !nul) return;
        if (!probe_) probe_.emplace(none_, SIZE_MAX);
        probe_->Scan(bytes.data(), bytes.size(), false);
        if (probe_->NotText()) kind_ = FileKind::NotText;
    }
    void SplitTo(size_t at) {
        split_->Scan(Bytes().data(), at, false);
        if (split_->NotText()) kind_ = FileKind::NotText;
        room_->After(at - split_->RecordFrom());
    }

    const std::string path_;
    int fd_ = -1;
    size_t size_ = 0;
    FileKind kind_ = FileKind::Text;
    bool ended_ = false;
    std::optional<PieceReader> reader_;
    TextFileLoad load_;
    std::optional<textread::LineSplitter> split_;
    std::optional<RecordRoom> room_;
    FilePane none_; // what the probe splits into: nothing
    std::optional<textread::LineSplitter> probe_;
    size_t looked_ = 0;
};

// How many bytes two texts begin with alike.
size_t EqualBytes(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    size_t equal = 0;
    constexpr size_t kStep = size_t{1} << 16;
    while (equal < n) {
        const size_t step = std::min(kStep, n - equal);
        if (std::memcmp(a.data() + equal, b.data() + equal, step) != 0) {
            while (a[equal] == b[equal])
                ++equal;
            break;
        }
        equal += step;
    }
    return equal;
}

// Where the lines that two files begin with byte for byte end, given the bytes of one (a) and how many
// of them the other begins with (equal): up to there the two are cut into the same lines, which are
// equal under every comparison option as long as the files have one encoding or the bytes are ASCII.
// Two whole files of one length that are equal are equal up to their ends (sameLength); otherwise a
// line end in both must close the last line (a CR may still become a CR LF in one).
size_t EqualLead(std::string_view a, size_t equal, bool sameEncoding, bool sameLength) {
    if (!sameEncoding) {
        const auto* p = reinterpret_cast<const unsigned char*>(a.data());
        equal = static_cast<size_t>(std::find_if(p, p + equal, [](unsigned char c) { return c >= 0x80; }) - p);
    } else if (sameLength && equal == a.size()) {
        return equal;
    }
    const void* lf = ::memrchr(a.data(), '\n', equal);
    return lf == nullptr ? 0 : static_cast<size_t>(static_cast<const char*>(lf) - a.data()) + 1;
}

// Runs first in a thread of its own and second here, and waits for both; an exception of either is
// thrown here. Without a thread to be had the two run one after the other.
void BothAtOnce(const std::function<void()>& first, const std::function<void()>& second) {
    std::exception_ptr failure;
    std::thread thread;
    try {
        thread = std::thread([&] {
            try {
                first();
            } catch (...) {
                failure = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        first();
    }
    try {
        second();
    } catch (...) {
        if (thread.joinable()) thread.join();
        throw;
    }
    if (thread.joinable()) thread.join();
    if (failure) std::rethrow_exception(failure);
}

} // namespace

bool TFunctionBox::EqualLeadMayGoUnheld(const Options& o) {
    // every line compared with its partner of the same number, none skipped as a header line, and
    // through the same columns in both files
    const bool sameColumns = o.AllPositions == 1 || (o.FromPos1 == o.FromPos2 && o.ToPos1 == o.ToPos2);
    return o.AllLines == 1 && !HasHeaderBlock(o) && sameColumns;
}

int TFunctionBox::LoadFilePairBatch(const std::string& path1, const std::string& path2) {
    // The two files are read at once, each in pieces; the table is written once both are done, in the
    // order of loading file 1 and then file 2: a failed file 1 leaves both panes alone and shows only
    // its own message. The lines that both files begin with byte for byte are counted but not held:
    // they are equal, and no message will name them.
    EngineState& e = Engine();
    const bool leadUnheld = EqualLeadMayGoUnheld(e.Opt);
    PairFile f1(path1), f2(path2);
    BothAtOnce([&] { f2.Start(); }, [&] { f1.Start(); });
    // Where the first pieces differ, the lines from there on are split while the rest is read. The
    // encodings are not known yet, so only ASCII lines are left out then.
    const bool good = f1.Good() && f2.Good();
    const size_t equal = good && leadUnheld ? EqualBytes(f1.Bytes(), f2.Bytes()) : 0;
    if (!good || !leadUnheld || equal < std::min(f1.Bytes().size(), f2.Bytes().size())) {
        const size_t unheld = good && leadUnheld ? EqualLead(f1.Bytes(), equal, false, false) : 0;
        const auto splitAndRead = [unheld](PairFile& f) {
            f.SplitFrom(unheld);
            f.ReadRest();
        };
        BothAtOnce([&] { splitAndRead(f2); }, [&] { splitAndRead(f1); });
    } else {
        // alike as far as read: both are read whole before the lines are split
        BothAtOnce([&] { f2.ReadRest(); }, [&] { f1.ReadRest(); });
        size_t unheld = 0;
        if (f1.Good() && f2.Good())
            unheld = EqualLead(f1.Bytes(), EqualBytes(f1.Bytes(), f2.Bytes()), f1.Utf8() == f2.Utf8(),
                               f1.Bytes().size() == f2.Bytes().size());
        BothAtOnce([&] { f2.SplitFrom(unheld); }, [&] { f1.SplitFrom(unheld); });
    }
    TextFileLoad load1, load2;
    const FileKind kind1 = f1.Finish(load1), kind2 = f2.Finish(load2);
    if (kind1 == FileKind::Unreadable) ReportUnavailable(path1);
    if (kind1 != FileKind::Text || StoreFileText(std::move(load1), 1) <= 0) return 1;
    if (kind2 == FileKind::Unreadable) ReportUnavailable(path2);
    if (kind2 != FileKind::Text || StoreFileText(std::move(load2), 2) <= 0) return 2;
    return 0;
}

TextFileReadAhead::TextFileReadAhead(std::string fileName) : fileName_(std::move(fileName)) {
    try {
        thread_ = std::thread([this] {
            try {
                kind_ = TFunctionBox::ReadTextFileQuietly(fileName_, load_);
            } catch (...) {
                failure_ = std::current_exception();
            }
        });
        started_ = true;
    } catch (const std::system_error&) {
        // no thread to be had: Take reads the file
    }
}

TextFileReadAhead::~TextFileReadAhead() {
    if (thread_.joinable()) thread_.join();
}

FileKind TextFileReadAhead::TakeQuietly(TextFileLoad& load) {
    if (thread_.joinable()) thread_.join();
    if (!started_) {
        started_ = true;
        kind_ = TFunctionBox::ReadTextFileQuietly(fileName_, load_);
    }
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    load = std::move(load_);
    load_ = TextFileLoad{};
    return std::exchange(kind_, FileKind::Unreadable);
}

FileKind TextFileReadAhead::Take(TextFileLoad& load) {
    const FileKind kind = TakeQuietly(load);
    if (kind == FileKind::Unreadable) ReportUnavailable(fileName_);
    return kind;
}
