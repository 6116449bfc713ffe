#pragma once
// The reading rules of text files: the verdict whether a file is text, judged by blocks of 128
// bytes, and the splitter that cuts the bytes into lines while they are read, reaching the same
// verdict in the same pass over the bytes.
#include <cstddef>
#include <cstdint>

#include "engine/FileTable.h"

namespace textread {

constexpr size_t kBlockSize = 128;

// Bytes that make a line undisplayable (and a block of a file "not text so far").
inline bool IsForbiddenControl(unsigned char c) {
    return c < 32 && c != 3 && c != 9 && c != 10 && c != 12 && c != 13;
}

// The verdict on a file from its blocks of 128 bytes, fed in order. The first block that holds a NUL
// pair or CR LF decides; otherwise the last block holding bytes does, by its control characters.
class BlockVerdict {
public:
    // False once the verdict is final.
    bool Feed(const unsigned char* block, size_t n);
    bool Text() const { return text_; }

private:
    bool text_ = true; // a file without any bytes counts as text
};

// Cuts bytes into lines as they arrive: a line ends at CR LF, a lone CR or a lone LF; LF CR is two
// line ends; a line end at the very end adds no empty line; a NUL is a byte of its line. The lines go
// to the pane as byte ranges of the buffer being filled. The verdict of BlockVerdict comes out of the
// same pass, since the bytes that can decide it (NUL and CR) are among those the line search stops at.
//
// Lines that begin before recordFrom are only counted (and measured): a caller that knows the bytes
// up to there to be another file's as well need not hold their lines.
class LineSplitter {
public:
    explicit LineSplitter(FilePane& lines, size_t recordFrom = 0) : lines_(lines), recordFrom_(recordFrom) {}

    // The bytes [0, filled) of base have arrived; eof: no more follow. Between calls base may move
    // (the buffer grows) but keeps its bytes, and filled never shrinks.
    void Scan(const char* base, size_t filled, bool eof);

    // The verdict is final and says "not text": nothing that follows can change it.
    bool NotText() const { return decided_ && !text_; }
    // After the call with eof:
    bool Text() const { return text_; }
    int64_t Count() const { return tooLong_ ? 0 : count_; }
    size_t RecordFrom() const { return recordFrom_; }
    // Of those, the lines counted but not handed to the pane.
    int64_t Unheld() const { return tooLong_ ? 0 : unheld_; }
    int64_t Longest() const { return longest_; }
    // A line of 4 GiB or more: it cannot be shown or compared, so the file yields no line.
    bool TooLong() const { return tooLong_; }

private:
    // Adds the line from lineStart_ to end; inline, as it runs for every line.
    void EndLine(size_t end) {
        const size_t len = end - lineStart_;
        if (len > kLongestLine) tooLong_ = true;
        if (tooLong_) return;
        if (lineStart_ >= recordFrom_)
            lines_.AppendLine(lineStart_, static_cast<uint32_t>(len));
        else
            ++unheld_;
        ++count_;
        if (static_cast<int64_t>(len) > longest_) longest_ = static_cast<int64_t>(len);
    }
    void Decide(const unsigned char* base, size_t filled, bool eof);

    FilePane& lines_;
    const size_t recordFrom_;
    size_t pos_ = 0;       // the next byte to look at
    size_t lineStart_ = 0; // where the line being read began
    static constexpr size_t kNone = ~size_t{0};
    static constexpr size_t kLongestLine = 0xFFFFFFFFu;
    size_t decidingBlock_ = kNone; // start of the first block holding a NUL pair or CR LF
    bool decided_ = false;
    bool text_ = true;
    bool tooLong_ = false;
    int64_t count_ = 0;
    int64_t unheld_ = 0;
    int64_t longest_ = 0;
};

} // namespace textread
