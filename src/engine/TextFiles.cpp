// Reading text files: classification, reading and splitting into lines, the display form of a line.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <functional>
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

// The line end the save of these lines writes: that of the first line; LF when it has none. A lone CR
// is saved as CR LF, as before.
bool FirstLineEndsCrLf(const FilePane& lines, std::string_view bytes) {
    if (lines.Count() == 0) return false;
    const std::string_view first = lines.Text(0);
    const size_t end = static_cast<size_t>(first.data() - bytes.data()) + first.size();
    return end < bytes.size() && bytes[end] == '\r';
}

void SetTextForm(FilePane& lines, bool utf8) {
    lines.SetEncoding(utf8 ? textenc::Encoding::Utf8 : textenc::Encoding::Cp1252);
    lines.SetCrLf(FirstLineEndsCrLf(lines, lines.Buffer()));
}

// Room for lines of 32 bytes on average; what stays unused is never touched and costs no memory. For
// a file of shorter lines the first piece read makes more room.
size_t ExpectedLines(size_t bytes) {
    return bytes / 32 + 16;
}

} // namespace

FileKind TFunctionBox::ReadOpenTextFile(int fd, size_t sizeHint, TextFileLoad& load,
                                        const std::function<void(size_t)>& afterPiece) {
    // One byte beyond the size, so that the read that finds the end needs no larger buffer. The size
    // is only a hint: a file that grows meanwhile is read on to its new end, one that shrinks to its
    // new end, and a file whose size says 0 (as those of /proc do) is read all the same.
    memory::ByteBuffer bytes;
    bytes.Reserve(sizeHint + 1);
    // The read fills the whole room: its pages are made resident first, by several threads, rather
    // than one fault at a time in the reader.
    memory::Prefault(bytes.Data(), sizeHint);
    load.lines.BeginLines(ExpectedLines(sizeHint));
    textread::LineSplitter split(load.lines);
    size_t used = 0;
    bool estimated = false;
    // The encoding is judged in the same pass, on each piece while it is still in the cache: valid
    // UTF-8 up to utf8Valid; a character cut by the end of a piece is judged with the next one.
    bool utf8 = true;
    size_t utf8Valid = 0;
    for (;;) {
        if (used == bytes.Capacity()) {
            // the bytes read so far are the buffer's valid ones: the larger room keeps them
            bytes.SetSize(used);
            bytes.Reserve(std::max(bytes.Capacity() * 2, kReadPiece));
        }
        const ssize_t n = ::read(fd, bytes.Data() + used, std::min(kReadPiece, bytes.Capacity() - used));
        if (n < 0) {
            if (errno == EINTR) continue;
            return FileKind::Unreadable;
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
        if (afterPiece) afterPiece(used);
        split.Scan(bytes.Data(), used, false);
        if (utf8) {
            utf8Valid += textenc::ValidUtf8Prefix(
                reinterpret_cast<const unsigned char*>(bytes.Data()) + utf8Valid, used - utf8Valid);
            if (used - utf8Valid >= 4) utf8 = false;
        }
        if (split.NotText()) return FileKind::NotText; // nothing further can make it text
        if (!estimated) {
            // The first piece tells the lines' usual length: the room for the records of the whole
            // file is made now and resident in the same way. A first piece of lines far shorter than
            // the rest must not make the table many times the file: past lines of 8 bytes on average
            // the table grows as usual.
            estimated = true;
            const size_t found = static_cast<size_t>(load.lines.Count());
            if (found > 0 && used < sizeHint) {
                const size_t expected = static_cast<size_t>(
                    static_cast<double>(found) * static_cast<double>(sizeHint) / static_cast<double>(used));
                load.lines.PrefaultLines(std::min(expected, sizeHint / 8 + 16));
            }
        }
    }
    split.Scan(bytes.Data(), used, true);
    if (!split.Text()) return FileKind::NotText;
    bytes.SetSize(used);
    load.count = split.Count();
    load.longest = split.Longest();
    if (load.count == 0) {
        load.lines.Clear();
        return FileKind::Text;
    }
    load.lines.SetBuffer(std::move(bytes));
    SetTextForm(load.lines, utf8 && utf8Valid == used);
    return FileKind::Text;
}

FileKind TFunctionBox::DetectFileKind(const std::string& fileName) {
    int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        ReportUnavailable(fileName);
        return FileKind::Unreadable;
    }
    // Only a regular file can be read as text: a FIFO or a device would block or never end.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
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
    int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return FileKind::Unreadable;
    // Only a regular file can be read as text: a FIFO or a device would block or never end.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileKind::Unreadable;
    }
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
    e.LastLineIndex[PaneOf(pane)] = load.count - 1;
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
    load.lines.SetBuffer(memory::ByteBuffer(bytes));
    SetTextForm(load.lines, textenc::IsUtf8(bytes));
    return StoreFileText(std::move(load), pane);
}

bool TFunctionBox::LoadFileBatch(const std::string& fileName, int pane) {
    if (pane != 1 && pane != 2) return false;
    TextFileLoad load;
    if (ReadTextFile(fileName, load) != FileKind::Text) return false;
    return StoreFileText(std::move(load), pane) > 0;
}

int TFunctionBox::LoadFilePairBatch(const std::string& path1, const std::string& path2) {
    // The second file is read in a thread of its own while this one reads the first; the table is
    // written once both are read, in the order of loading file 1 and then file 2: a failed file 1
    // leaves both panes alone and shows only its own message.
    TextFileReadAhead second(path2);
    TextFileLoad load1, load2;
    const FileKind kind1 = ReadTextFileQuietly(path1, load1);
    const FileKind kind2 = second.TakeQuietly(load2);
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
