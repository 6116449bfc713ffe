#include "platform/core/Memory.h"

#include <cstdint>
#include <cstring>
#include <sys/mman.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace memory {

namespace {

// Below this a buffer lies in the allocator's heap and its pages are mostly there already.
constexpr size_t kPrefaultFrom = size_t{1} << 20;
// From this on the pages are cleared by two threads.
constexpr size_t kPrefaultSplitFrom = size_t{8} << 20;

#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23; // Linux 5.14
#endif

} // namespace

void Prefault(void* p, size_t n) {
    if (p == nullptr || n < kPrefaultFrom) return;
    static const uintptr_t page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(p) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(p) + n) & ~(page - 1);
    if (end <= begin) return;
    // An older kernel answers EINVAL: the pages then fault one by one as before. Nothing else can
    // fail that matters: a shortage of memory shows when the pages are written, as it would anyway.
    const auto populate = [](uintptr_t from, uintptr_t to) {
        if (to > from) (void)::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
    };
    // Clearing the fresh pages is most of the cost; a second thread halves it for a large buffer.
    if (end - begin >= kPrefaultSplitFrom) {
        const uintptr_t middle = begin + ((end - begin) / 2 & ~(page - 1));
        try {
            std::thread helper(populate, middle, end);
            populate(begin, middle);
            helper.join();
            return;
        } catch (const std::system_error&) {
            // no thread to be had: all of it here
        }
    }
    populate(begin, end);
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
