#include "platform/core/Memory.h"

#include <cstring>
#include <utility>

namespace memory {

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
