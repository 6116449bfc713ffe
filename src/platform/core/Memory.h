#pragma once
// Memory for large file buffers.
#include <cstddef>
#include <string_view>

namespace memory {

// Makes the whole pages inside [p, p + n) resident before a read fills them, for a large room that
// holds nothing yet: a few threads each write one byte into every page of their share, so that the
// kernel's work of clearing fresh pages is spread over several processors instead of falling on the
// reader one fault at a time. The bytes of the range are not kept. Small ranges are left alone.
void Prefault(void* p, size_t n);
// Asks for large pages inside [p, p + n), where the system gives them on request, without making any
// page resident: the reads that fill the range fault them in, 2 MB at a time. Small ranges are left
// alone.
void PreferLargePages(void* p, size_t n);

// A byte buffer whose room is not cleared when it is allocated, for bytes that a read fills at once:
// clearing 50 MB only to overwrite it costs a pass over memory that is not yet in the cache. The
// first Size() bytes are valid; the room behind them holds whatever the allocator left.
class ByteBuffer {
public:
    ByteBuffer() = default;
    explicit ByteBuffer(std::string_view bytes);
    ByteBuffer(const ByteBuffer& other);
    ByteBuffer& operator=(const ByteBuffer& other);
    ByteBuffer(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(ByteBuffer&& other) noexcept;
    ~ByteBuffer() { Release(); }

    // Never null: an empty buffer reads as an empty text.
    char* Data() { return bytes_; }
    const char* Data() const { return bytes_; }
    size_t Size() const { return size_; }
    size_t Capacity() const { return capacity_; }
    std::string_view View() const { return {bytes_, size_}; }

    // Makes room for at least n bytes; the valid bytes are kept, the new room is not cleared.
    void Reserve(size_t n);
    // Marks the first n bytes as valid; they lie within the room and have been written.
    void SetSize(size_t n) { size_ = n <= capacity_ ? n : capacity_; }
    // Gives the memory back.
    void Release();

private:
    static char empty_[1];
    char* bytes_ = empty_; // owned unless it is empty_
    size_t size_ = 0;
    size_t capacity_ = 0;
};

} // namespace memory
