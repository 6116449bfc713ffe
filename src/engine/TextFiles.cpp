// Reading text files: classification, the line splitter and the display form of a line.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/FuncBox.h"
#include "platform/core/FileAccess.h"

namespace {

constexpr int kBlockSize = 128;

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

// Bytes that make a line undisplayable (and a block of a file "not text so far").
bool IsForbiddenControl(unsigned char c) {
    return c < 32 && c != 3 && c != 9 && c != 10 && c != 12 && c != 13;
}

// The verdict on a file from its blocks of 128 bytes, fed in order. The first block that holds a NUL
// pair or CR LF decides; otherwise the last block holding bytes does, by its control characters.
class TextVerdict {
public:
    // False once the verdict is final.
    bool Feed(const unsigned char* block, int64_t n) {
        // One pass over the block; text bytes take the quick path.
        bool nulPair = false, crLf = false, forbidden = false;
        for (int64_t i = 0; i < n; ++i) {
            const unsigned char c = block[i];
            if (c >= 32) continue;
            const unsigned char next = i + 1 < n ? block[i + 1] : 0xFF;
            if (c == 0 && next == 0)
                nulPair = true;
            else if (c == 13 && next == 10)
                crLf = true;
            if (IsForbiddenControl(c)) forbidden = true;
        }
        if (nulPair || crLf) {
            text_ = !nulPair;
            return false;
        }
        text_ = !forbidden;
        return n == kBlockSize;
    }
    bool Text() const { return text_; }

private:
    bool text_ = true; // a file without any bytes counts as text
};

// The same verdict over a file already in memory. Only a block that holds a NUL or a CR can decide
// early, so the search jumps from one such byte to the next; without a deciding block the last block
// gives the verdict.
bool IsTextBuffer(const std::string& bytes) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size == 0) return true;
    auto blockOf = [&](size_t at, TextVerdict& v) {
        const size_t start = at / kBlockSize * kBlockSize;
        v.Feed(p + start, static_cast<int64_t>(std::min<size_t>(kBlockSize, size - start)));
        return v.Text();
    };
    auto nextOf = [&](unsigned char c, size_t from) {
        const void* f = std::memchr(p + from, c, size - from);
        return f ? static_cast<size_t>(static_cast<const unsigned char*>(f) - p) : size;
    };
    size_t nulAt = nextOf(0, 0), crAt = nextOf(13, 0);
    for (;;) {
        const size_t at = std::min(nulAt, crAt);
        if (at >= size) break;
        const size_t blockEnd = std::min(at / kBlockSize * kBlockSize + kBlockSize, size);
        const bool pair =
            at + 1 < blockEnd && ((p[at] == 0 && p[at + 1] == 0) || (p[at] == 13 && p[at + 1] == 10));
        if (pair) {
            TextVerdict v;
            return blockOf(at, v);
        }
        if (at == nulAt)
            nulAt = nextOf(0, at + 1);
        else
            crAt = nextOf(13, at + 1);
    }
    TextVerdict v;
    return blockOf(size - 1, v);
}

} // namespace

int TFunctionBox::DetectFileKind(const std::string& fileName) {
    int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        ReportUnavailable(fileName);
        return 2;
    }
    // Only a regular file can be read as text: a FIFO or a device would block or never end.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        ReportUnavailable(fileName);
        return 2;
    }
    // Read in large pieces, judged block by block as the verdict asks.
    constexpr size_t kChunk = 1 << 16;
    std::vector<unsigned char> chunk(kChunk);
    TextVerdict verdict;
    bool failed = false;
    for (bool more = true; more;) {
        ssize_t n = ReadBlock(fd, chunk.data(), kChunk);
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0) break;
        for (ssize_t off = 0; off < n && more; off += kBlockSize)
            more = verdict.Feed(chunk.data() + off, std::min<ssize_t>(kBlockSize, n - off));
        if (n < static_cast<ssize_t>(kChunk)) break;
    }
    if (::close(fd) != 0) failed = true;
    if (failed) {
        ReportUnavailable(fileName);
        return 2;
    }
    return verdict.Text() ? 0 : 1;
}

void TFunctionBox::ExpandTabs(std::string_view s, std::string& result, size_t limit) {
    result.clear();
    result.reserve(std::min(s.size(), limit));
    for (char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (IsForbiddenControl(c)) {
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
    for (int64_t p = 1; p <= bufLen - 1 && p + patLen - 1 <= bufLen; ++p)
        if (std::memcmp(buf + p - 1, pattern, static_cast<size_t>(patLen)) == 0) return p;
    return 0;
}

int64_t TFunctionBox::StoreFileText(std::string bytes, int pane) {
    EngineState& e = Engine();
    if (pane != 1 && pane != 2) return 0;
    // A line ends at CR LF, a lone CR or a lone LF; LF CR is two line ends. A NUL byte is an ordinary
    // byte of its line, so nothing after it is lost.
    // Room for lines of 32 bytes on average; what stays unused is never touched and costs no memory,
    // and a file of shorter lines lets the table grow as usual.
    const size_t expected = bytes.size() / 32 + 16;
    FilePane& fp = e.FileData[pane - 1];
    fp.AssignBuffer(std::move(bytes), expected);
    const char* base = fp.Buffer().data();
    const char* end = base + fp.Buffer().size();

    const char* p = base;
    const char* nextLf = nullptr; // cached search results keep a file of lone CRs linear
    const char* nextCr = nullptr;
    int64_t longest = 0;
    int64_t n = 0;
    while (p < end) {
        if (nextLf == nullptr || (nextLf != end && nextLf < p)) {
            const void* f = std::memchr(p, '\n', static_cast<size_t>(end - p));
            nextLf = f ? static_cast<const char*>(f) : end;
        }
        if (nextCr == nullptr || (nextCr != end && nextCr < p)) {
            const void* f = std::memchr(p, '\r', static_cast<size_t>(end - p));
            nextCr = f ? static_cast<const char*>(f) : end;
        }
        const char* stop = std::min(nextLf, nextCr);
        const uint64_t len = static_cast<uint64_t>(stop - p);
        if (len > std::numeric_limits<uint32_t>::max()) {
            n = 0; // a line of 4 GiB or more cannot be shown or compared
            break;
        }
        fp.AppendLine(static_cast<uint64_t>(p - base), static_cast<uint32_t>(len));
        ++n;
        longest = std::max<int64_t>(longest, static_cast<int64_t>(len));
        if (stop == end) break;
        p = stop + 1;
        if (*stop == '\r' && p < end && *p == '\n') ++p;
    }
    if (n == 0) {
        fp.Clear();
        e.FileLoaded[pane] = 0;
        e.LastLineIndex[pane] = -1;
        return 0;
    }
    e.LastLineIndex[pane] = n - 1;
    e.FileLoaded[pane] = 1;
    e.MaxLineLength[pane] = longest;
    return n;
}

int TFunctionBox::ReadTextFile(const std::string& fileName, std::string& bytes) {
    bytes.clear();
    if (!fileaccess::ReadWholeFile(fileName, bytes)) {
        ReportUnavailable(fileName);
        return 2;
    }
    if (IsTextBuffer(bytes)) return 0;
    bytes.clear();
    return 1;
}

bool TFunctionBox::LoadFileBatch(const std::string& fileName, int pane) {
    if (pane != 1 && pane != 2) return false;
    std::string bytes;
    if (ReadTextFile(fileName, bytes) != 0) return false;
    return StoreFileText(std::move(bytes), pane) > 0;
}
