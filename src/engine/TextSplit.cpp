#include "engine/TextSplit.h"

#include <algorithm>

#include "engine/FuncBox.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace textread {

namespace {

bool IsStop(unsigned char c) {
    return c == '\n' || c == '\r' || c == 0;
}

// The first byte in [i, limit) that ends a line or may decide the verdict (LF, CR, NUL); limit when
// there is none. Sixteen bytes at a time where the processor offers it, the rest one by one.
size_t NextStop(const unsigned char* b, size_t i, size_t limit) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i nul = _mm_setzero_si128();
    while (limit - i >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i hit =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)), _mm_cmpeq_epi8(v, nul));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
        if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(mask));
        i += 16;
    }
#endif
    while (i < limit && !IsStop(b[i]))
        ++i;
    return i;
}

bool SameBlock(size_t i, size_t j) {
    return i / kBlockSize == j / kBlockSize;
}

} // namespace

bool BlockVerdict::Feed(const unsigned char* block, size_t n) {
    static constexpr unsigned char kNulPair[] = {0, 0};
    static constexpr unsigned char kCrLf[] = {13, 10};
    const int64_t len = static_cast<int64_t>(n);
    // a NUL pair anywhere in the block outweighs a CR LF
    if (TFunctionBox::FindBytes(kNulPair, 2, block, len) > 0) {
        text_ = false;
        return false;
    }
    if (TFunctionBox::FindBytes(kCrLf, 2, block, len) > 0) {
        text_ = true;
        return false;
    }
    text_ = std::none_of(block, block + n, IsForbiddenControl);
    return n == kBlockSize;
}

void LineSplitter::Decide(const unsigned char* b, size_t filled, bool eof) {
    if (decided_) return;
    if (decidingBlock_ != kNone) {
        // The block that holds the first pair decides once it is whole; a NUL pair anywhere in it
        // outweighs a CR LF.
        const size_t n = std::min(kBlockSize, filled - decidingBlock_);
        if (n < kBlockSize && !eof) return;
        BlockVerdict v;
        v.Feed(b + decidingBlock_, n);
        text_ = v.Text();
        decided_ = true;
        return;
    }
    if (!eof) return;
    // No block decided: the last block holding bytes does, by its control characters.
    if (filled > 0) {
        const size_t last = (filled - 1) / kBlockSize * kBlockSize;
        BlockVerdict v;
        v.Feed(b + last, filled - last);
        text_ = v.Text();
    }
    decided_ = true;
}

void LineSplitter::Scan(const char* base, size_t filled, bool eof) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(base);
    // A stop byte is looked at only once the byte after it has arrived (or none can follow).
    const size_t limit = eof ? filled : (filled > 0 ? filled - 1 : 0);
    size_t i = pos_;
    while (i < limit) {
        i = NextStop(b, i, limit);
        if (i >= limit) break;
        const unsigned char c = b[i];
        if (c == '\n') { // the usual line end takes the short way
            EndLine(i);
            lineStart_ = ++i;
            continue;
        }
        const bool hasNext = i + 1 < filled;
        const unsigned char next = hasNext ? b[i + 1] : 0xFF;
        // Pairs count for the verdict only within one block.
        const bool pairInBlock = hasNext && SameBlock(i, i + 1);
        if (c == 0) {
            if (next == 0 && pairInBlock && decidingBlock_ == kNone)
                decidingBlock_ = i / kBlockSize * kBlockSize;
            ++i;
            continue;
        }
        EndLine(i);
        if (next == '\n' && hasNext) {
            if (pairInBlock && decidingBlock_ == kNone) decidingBlock_ = i / kBlockSize * kBlockSize;
            i += 2;
        } else {
            ++i;
        }
        lineStart_ = i;
    }
    pos_ = std::max(i, pos_);
    if (eof && lineStart_ < filled) {
        EndLine(filled);
        lineStart_ = filled;
    }
    Decide(b, filled, eof);
}

} // namespace textread
