#pragma once

#include "BaseLib/BufferException.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace VQBaseLib {

// A growable byte buffer with independent read and write positions. The content is every byte
// stored so far (not only up to the write position); multi-byte values are big-endian and texts
// are a 16-bit big-endian length followed by that many bytes, without terminator. A read past
// the content throws BufferException and consumes nothing; writes grow the content as needed.
class ByteBuffer {
public:
    // Bytes reserved at construction, so that chunks up to this size never reallocate.
    static constexpr unsigned int kReserved = 4096;

    // Empty, both positions 0.
    ByteBuffer();
    // A copy of the len bytes at src as the content (nothing for a null src); both positions 0,
    // so a following write overwrites from the start.
    ByteBuffer(const unsigned char* src, unsigned int len);
    ByteBuffer(const ByteBuffer& other) = default;
    ByteBuffer& operator=(const ByteBuffer& other) = default;
    virtual ~ByteBuffer() = default;

    // Copies len bytes to the write position, growing the content (zero-filled) when they pass
    // its end, and advances the write position; nothing for a null src or len 0.
    void _Write(const unsigned char* src, unsigned int len);
    // Copies len bytes from the read position to dst and advances it; throws BufferException
    // when fewer than len bytes are left to read.
    void _Read(unsigned char* dst, unsigned int len);
    // _Read into dst; a negative len throws BufferException.
    void readBytes(char* dst, int len);
    // Appends len bytes of src, read from pos when 0 <= pos < its content length and from its
    // read position otherwise; src is not changed. Throws before writing when src has too few.
    // Nothing for a null src.
    void copyFrom(const ByteBuffer* src, int pos, int len);
    // Moves len bytes from this buffer's read position to dst's write position; throws before
    // consuming anything when too few are left. Nothing for a null dst.
    void copyTo(ByteBuffer* dst, int len);

    void writeByte(char value);
    void writeUByte(unsigned char value);
    void writeShort(short value);
    void writeUInt(unsigned int value);
    // The length (its low 16 bits when longer than 65,535) and that many bytes of text.
    void writeString(const std::string& text);
    ByteBuffer& operator<<(const std::string& text);
    // As writeString of the C text without its terminator; a null text is written as empty.
    ByteBuffer& operator<<(const char* text);

    char readByte();
    unsigned char readUByte();
    short readShort();
    unsigned short readUShort();
    int readInt();
    unsigned int readUInt();
    // Replaces text with the next length-prefixed text (empty for a length of 0).
    void readString(std::string& text);
    ByteBuffer& operator>>(std::string& text);
    // The next length-prefixed text into a char array, zero-terminated. A text that does not fit
    // is cut to N - 1 bytes and still consumed whole.
    template <size_t N> ByteBuffer& operator>>(char (&dst)[N]) {
        static_assert(N > 0, "the text needs room for its terminator");
        readText(dst, N);
        return *this;
    }

    // The content: size() bytes, valid until the next write.
    const unsigned char* contents() const { return m_storage.data(); }
    size_t size() const { return m_storage.size(); }
    // The bytes the buffer holds in memory: the content and the room reserved behind it.
    size_t capacity() const { return m_storage.capacity(); }
    uint32_t rpos() const { return m_readPos; }
    uint32_t wpos() const { return m_writePos; }

private:
    // Throws BufferException unless len bytes are left to read.
    void requireReadable(uint64_t len) const;
    // Consumes the next length-prefixed text whole, or nothing when it is cut short; returns its
    // bytes (valid until the next write) and their count in length.
    const char* takeText(unsigned short& length);
    void readText(char* dst, size_t capacity);

    uint32_t m_readPos = 0;
    uint32_t m_writePos = 0;
    std::vector<unsigned char> m_storage;
};

} // namespace VQBaseLib
