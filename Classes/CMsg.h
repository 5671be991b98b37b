#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/base/Ref.h"

// One game message as the scripts see it: the wire bytes (a 2-byte big-endian
// length that excludes itself, mode, action, compression flag, then the
// fields), a cursor and the message size. Writes advance the cursor and the
// size together and keep the length field at position - 2, so a message built
// field by field is always ready to send. Integers are big-endian; strings are
// fixed-length fields padded with zero bytes.
//
// The message is a 512,000-byte buffer whose bytes all read as 0 until
// written; only the bytes written so far take memory. An operation that would
// read or write past the buffer is refused: it writes a "[qvr]CMsg::..." line
// to the engine log and gives 0 or an empty text, changing nothing.
// Main thread only.
class CMsg : public eng::Ref {
public:
    static constexpr unsigned int kBufferSize = 512000;
    // Length field, mode, action and compression flag: where the fields start.
    static constexpr int kHeaderSize = 5;

    // A new message holding a copy of the len bytes at data (which must hold
    // them; null data gives len zero bytes), position 5. Null, logged, when len
    // passes kBufferSize.
    static CMsg* CreateMsg(const char* data, unsigned int len);
    // A new empty message of mode and action: 00 03 mode action 00, size 5,
    // position 5.
    static CMsg* CreateMsgByType(unsigned char mode, unsigned char action);
    // Drops the creator's reference: the message is destroyed unless something
    // else retained it.
    void Release();

    // The message size in bytes, header included.
    unsigned int GetSize() const { return m_size; }
    // Byte 2 and byte 3.
    int GetMode() const { return ByteAt(2); }
    int GetAction() const { return ByteAt(3); }
    // The bytes from offset 0 up to the first zero byte (usually empty: the
    // first length byte of a short message is 0).
    std::string GetData() const;
    // The GetSize() bytes of the message, for sending.
    const unsigned char* GetBytes() const { return m_bytes.get(); }

    // Stores the low 16 bits of n at offset 0, big-endian.
    void WritePackSize(unsigned int n) {
        Reserve(2);
        m_bytes[0] = static_cast<unsigned char>(n >> 8);
        m_bytes[1] = static_cast<unsigned char>(n);
    }
    // Writes the low width bytes of value at the position, big-endian (two's
    // complement), then advances position and size by width. Widths are 1 to 8;
    // others are refused, as is a write that would pass the buffer.
    void WriteInt(long long value, unsigned int width);
    // Writes a len-byte field at the position: the first dataLength bytes of
    // data, cut at len or padded with zero bytes (null data leaves the field as
    // it is), then advances position and size by len. Refused when the field
    // would pass the buffer.
    void WriteStr(const char* data, size_t dataLength, unsigned int len);
    // The same for a text (the script form): exactly len bytes.
    void WriteStr(const std::string& text, unsigned int len) {
        WriteStr(text.data(), text.size(), len);
    }
    // Reads width bytes at the position, big-endian, and advances past them:
    // unsigned for widths 1 to 7, signed for 8. Bytes never written read as 0.
    // Other widths, and reads past the buffer, give 0 without advancing.
    long long ReadInt(unsigned int width);
    // The len-byte field at the position up to its first zero byte; advances
    // past the field. Empty, without advancing, when it would pass the buffer.
    std::string ReadStr(unsigned int len);
    // Moves the position by delta. Writing: the size becomes the new position
    // and the length field position - 2 (reserves or skips bytes); refused when
    // the position would leave the buffer. Reading: a position below 5 or above
    // 8,388,607 becomes 5, then one beyond the size becomes the size.
    void Jump(int delta, bool write);
    // True when the compression flag (byte 4) is set.
    bool needunzip() const { return ByteAt(4) != 0; }
    // Inflates the zlib or gzip stream from offset to the end of the message in
    // place: size = offset + inflated length, position unchanged, the bytes
    // after it 0. A stream that fails to inflate (logged) cuts the message to
    // offset. Refused, the message unchanged, when offset is outside the
    // message or the inflated bytes would pass the buffer: inflating stops as
    // soon as they do, so a hostile stream costs at most the buffer's size.
    void unzip(int offset);

private:
    CMsg() = default;
    ~CMsg() override = default;

    // The small helpers stay in the header so that the field operations can
    // inline them (out-of-line members of a shared library cannot be).
    unsigned char ByteAt(unsigned int offset) const {
        return offset < m_capacity ? m_bytes[offset] : 0;
    }
    // Makes the first end bytes addressable; they read as 0 until written.
    void Reserve(size_t end) {
        if (end > m_capacity) Grow(end);
    }
    bool IsIntWidth(const char* operation, unsigned int width) const {
        if (width >= 1 && width <= 8) return true;
        LogBadWidth(operation, width);
        return false;
    }
    // False, logged, when length bytes at the position (for a write, also
    // the size grown by length) would pass the buffer.
    bool Fits(const char* operation, unsigned int length, bool growsSize) const {
        unsigned long long end = static_cast<unsigned long long>(m_position) + length;
        if (growsSize && m_size > static_cast<unsigned int>(m_position)) end += m_size - m_position;
        if (end <= kBufferSize) return true;
        LogPassing(operation, length);
        return false;
    }
    // The field of length bytes at the position, addressable up to the size
    // that the write will give.
    unsigned char* Claim(unsigned int length) {
        Reserve(std::max<size_t>(static_cast<size_t>(m_position), m_size) + length);
        return m_bytes.get() + m_position;
    }
    void Advance(unsigned int length) {
        m_position += static_cast<int>(length);
        m_size += length;
        WritePackSize(static_cast<unsigned int>(m_position - 2));
    }
    void Grow(size_t end);
    std::string TextAt(unsigned int offset, unsigned int maxLength) const;
    void LogBadWidth(const char* operation, unsigned int width) const;
    void LogPassing(const char* operation, unsigned int length) const;

    int m_position = kHeaderSize;
    unsigned int m_size = 0;
    // m_bytes holds the buffer's first m_capacity bytes (at least the size);
    // the rest of the buffer is all zero.
    unsigned int m_capacity = 0;
    std::unique_ptr<unsigned char[]> m_bytes;
};
