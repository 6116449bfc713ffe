#include "platform/core/Memory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace memory {

namespace {

// Below this a buffer lies in the allocator's heap and its pages are mostly there already.
constexpr size_t kPrefaultFrom = size_t{1} << 20;
// A share of at least this much is worth a thread of its own; no more threads than kMostThreads.
constexpr size_t kPrefaultShare = size_t{8} << 20;
constexpr size_t kMostThreads = 4;

} // namespace

void PreferLargePages(void* p, size_t n) {
    if (p == nullptr || n < kPrefaultFrom) return;
    // Large pages where the system gives them on request: a fault then clears 2 MB at once instead
    // of 4 KB, which makes filling a large buffer several times cheaper for the kernel. Only whole
    // large pages inside the range are asked for, so nothing outside it becomes resident.
    constexpr uintptr_t kLarge = uintptr_t{2} << 20;
    const uintptr_t largeBegin = (reinterpret_cast<uintptr_t>(p) + kLarge - 1) & ~(kLarge - 1);
    const uintptr_t largeEnd = (reinterpret_cast<uintptr_t>(p) + n) & ~(kLarge - 1);
    if (largeEnd > largeBegin)
        ::madvise(reinterpret_cast<void*>(largeBegin), largeEnd - largeBegin, MADV_HUGEPAGE);
}

void Prefault(void* p, size_t n) {
    if (p == nullptr || n < kPrefaultFrom) return;
    static const uintptr_t page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(p) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(p) + n) & ~(page - 1);
    if (end <= begin) return;
    PreferLargePages(p, n);
    // Plain writes rather than a call that makes a range resident: a page fault holds only the lock
    // of its own mapping, so another thread that maps memory meanwhile (the other file's buffer)
    // never waits for this.
    const auto touch = [](uintptr_t from, uintptr_t to) {
        for (uintptr_t at = from; at < to; at += page)
            *reinterpret_cast<volatile char*>(at) = 0;
    };
    const size_t threads = std::clamp<size_t>((end - begin) / kPrefaultShare, 1, kMostThreads);
    const uintptr_t share = (end - begin) / threads & ~(page - 1);
    std::vector<std::thread> helpers;
    uintptr_t from = begin + share; // the first share is this thread's
    try {
        helpers.reserve(threads - 1);
        for (size_t k = 1; k < threads; ++k, from += share)
            helpers.emplace_back(touch, from, from + share);
    } catch (const std::exception&) {
        // no more threads, or no memory for one, to be had: the rest is done here (leaving the
        // helpers that run would end the program)
    }
    touch(begin, begin + share);
    touch(from, end); // and what the helpers do not cover

    for (std::thread& h : helpers)
        h.join();
}

char ByteBuffer::empty_[1] = {0};

ByteBuffer::ByteBuffer(std::string_view bytes) {
    Reserve(bytes.size());
    if (!bytes.empty()) std::memcpy(bytes_, bytes.data(), bytes.size());
    size_ = bytes.size();
}

ByteBuffer::ByteBuffer(const ByteBuffer& other) : ByteBuffer(other.View()) {}

ByteBuffer& ByteBuffer::operator=(const ByteBuffer& other) {
    if (this != &other) *this = ByteBuffer(other.View());
    return *this;
}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : bytes_(std::exchange(other.bytes_, empty_)), size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
    if (this != &other) {
        Release();
        bytes_ = std::exchange(other.bytes_, empty_);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

void ByteBuffer::Reserve(size_t n) {
    if (n <= capacity_ && capacity_ > 0) return;
    const size_t room = n == 0 ? 1 : n;
    // new char[] leaves the room as the allocator gives it: for a large buffer, fresh pages that
    // cost nothing until the read writes them.
    char* grown = new char[room];
    const size_t kept = size_;
    if (kept > 0) std::memcpy(grown, bytes_, kept);
    Release();
    bytes_ = grown;
    size_ = kept;
    capacity_ = room;
}

void ByteBuffer::Release() {
    if (bytes_ != empty_) delete[] bytes_;
    bytes_ = empty_;
    size_ = 0;
    capacity_ = 0;
}

} // namespace memory
