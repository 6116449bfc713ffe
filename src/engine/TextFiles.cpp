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
    Engine().Win().ShowMessage(fileName + " " + kvtext::NotAvailable, MessageIcon::Exclamation);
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
    static const unsigned char kNulPair[2] = {0, 0};
    static const unsigned char kCrLf[2] = {13, 10};
    unsigned char block[kBlockSize];
    bool text = true;
    bool failed = false;
    for (;;) {
        ssize_t n = ReadBlock(fd, block, kBlockSize);
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0) break;
        if (FindBytes(kNulPair, 2, block, n) > 0) {
            text = false;
            break;
        }
        if (FindBytes(kCrLf, 2, block, n) > 0) {
            text = true;
            break;
        }
        std::string expanded;
        ExpandTabs(std::string_view(reinterpret_cast<const char*>(block), static_cast<size_t>(n)), expanded);
        text = !expanded.empty();
        if (n < kBlockSize) break;
    }
    if (::close(fd) != 0) failed = true;
    if (failed) {
        ReportUnavailable(fileName);
        return 2;
    }
    return text ? 0 : 1;
}

void TFunctionBox::ExpandTabs(std::string_view s, std::string& result) {
    result.clear();
    result.reserve(s.size());
    for (char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == 9) {
            result.append(3, ' ');
        } else if (c == 3 || c == 10 || c == 12 || c == 13 || c >= 32) {
            result += ch;
        } else {
            result.clear();
            return;
        }
    }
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
    // A line ends at CR LF, a lone CR or a lone LF; LF CR is two line ends. A NUL byte is an ordinary
    // byte of its line, so nothing after it is lost.
    std::vector<FilePane::Range> lines;
    const char* base = bytes.data();
    const char* end = base + bytes.size();
    const char* p = base;
    const char* nextLf = nullptr; // cached search results keep a file of lone CRs linear
    const char* nextCr = nullptr;
    int64_t longest = 0;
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
        if (len > std::numeric_limits<uint32_t>::max()) return -1;
        lines.push_back({static_cast<uint64_t>(p - base), static_cast<uint32_t>(len)});
        longest = std::max<int64_t>(longest, static_cast<int64_t>(len));
        if (stop == end) break;
        p = stop + 1;
        if (*stop == '\r' && p < end && *p == '\n') ++p;
    }
    const int64_t n = static_cast<int64_t>(lines.size());
    FilePane& fp = e.FileData[pane - 1];
    if (n == 0) {
        fp.Clear();
        e.FileLoaded[pane] = 0;
        e.LastLineIndex[pane] = -1;
        return 0;
    }
    fp.Assign(std::move(bytes), lines);
    e.LastLineIndex[pane] = n - 1;
    e.FileLoaded[pane] = 1;
    e.MaxLineLength[pane] = longest;
    return n;
}

bool TFunctionBox::LoadFileBatch(const std::string& fileName, int pane) {
    if (pane != 1 && pane != 2) return false;
    if (DetectFileKind(fileName) != 0) return false;
    std::string bytes;
    if (!fileaccess::ReadWholeFile(fileName, bytes)) {
        ReportUnavailable(fileName);
        return false;
    }
    return StoreFileText(std::move(bytes), pane) > 0;
}
