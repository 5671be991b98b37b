/*
 * Stores and reloads untagged binary fields in one vector with two separate 32-bit positions. The
 * typed writes all end in _Write, which grows the content and moves the write position. Fixed-size
 * reads go through _Read and texts through takeText, and both check the remaining length before
 * the read position moves. No type marks are stored, so a reader must ask for the fields in the
 * order and widths in which they were written.
 */
#include "BaseLib/ByteBuffer.h"

#include "BaseLib/VQByteOrder.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

namespace VQBaseLib {

namespace {

constexpr uint64_t kMaxContent = UINT32_MAX;
constexpr size_t kLengthPrefix = 2;

} // namespace

ByteBuffer::ByteBuffer() { m_storage.reserve(kReserved); }

ByteBuffer::ByteBuffer(const unsigned char* src, unsigned int len) {
    m_storage.reserve(std::max(kReserved, len));
    if (src != nullptr) m_storage.assign(src, src + len);
}

void ByteBuffer::_Write(const unsigned char* src, unsigned int len) {
    if (src == nullptr || len == 0) return;
    // Added in 64 bits: position 4,294,967,290 plus 10 would wrap to 4 in 32 bits and slip past
    // both checks below.
    uint64_t end = uint64_t{m_writePos} + len;
    // The positions are 32-bit: content beyond them could never be reached.
    if (end > kMaxContent) throw std::bad_alloc();
    if (end > m_storage.size()) {
        // std::less orders pointers into unrelated arrays consistently, which a plain < does not
        // promise.
        std::less<const unsigned char*> before;
        bool fromOwnContent =
            !before(src, m_storage.data()) && before(src, m_storage.data() + m_storage.size());
        if (fromOwnContent) {
            // Growing moves the content, and src with it: write from a copy.
            std::vector<unsigned char> copy(src, src + len);
            // The copy lies outside m_storage, so the nested call cannot take this branch again.
            _Write(copy.data(), len);
            return;
        }
        m_storage.resize(static_cast<size_t>(end));
    }
    // memmove, because src may overlap the target when a buffer rewrites part of its own content
    // without growing.
    std::memmove(m_storage.data() + m_writePos, src, len);
    m_writePos = static_cast<uint32_t>(end);
}

void ByteBuffer::_Read(unsigned char* dst, unsigned int len) {
    requireReadable(len);
    if (len == 0) return;
    std::memcpy(dst, m_storage.data() + m_readPos, len);
    m_readPos += len;
}

void ByteBuffer::readBytes(char* dst, int len) {
    // Cast to unsigned, a len of -1 would ask for 4,294,967,295 bytes.
    if (len < 0) throw BufferException();
    _Read(reinterpret_cast<unsigned char*>(dst), static_cast<unsigned int>(len));
}

void ByteBuffer::copyFrom(const ByteBuffer* src, int pos, int len) {
    if (src == nullptr) return;
    if (len < 0) throw BufferException();
    // With 10 bytes of content, pos 9 is used, while 10 or -1 falls back to the read position of
    // src.
    bool posInContent = pos >= 0 && static_cast<size_t>(pos) < src->size();
    uint64_t start = posInContent ? static_cast<uint64_t>(pos) : src->m_readPos;
    if (start + static_cast<uint64_t>(len) > src->size()) throw BufferException();
    _Write(src->contents() + start, static_cast<unsigned int>(len));
}

void ByteBuffer::copyTo(ByteBuffer* dst, int len) {
    if (dst == nullptr) return;
    if (len < 0) throw BufferException();
    requireReadable(static_cast<uint64_t>(len));
    // Keeps the old position, since m_readPos has already moved on when the bytes are written.
    uint32_t start = m_readPos;
    m_readPos += static_cast<uint32_t>(len);
    dst->_Write(contents() + start, static_cast<unsigned int>(len));
}

void ByteBuffer::writeByte(char value) { writeUByte(static_cast<unsigned char>(value)); }

void ByteBuffer::writeUByte(unsigned char value) { _Write(&value, 1); }

void ByteBuffer::writeShort(short value) {
    // Swapped before the raw copy so that the high byte comes first in the content: 0x1234 is
    // stored as 12 34.
    unsigned short bigEndian = XP_HTONS(static_cast<unsigned short>(value));
    _Write(reinterpret_cast<const unsigned char*>(&bigEndian), sizeof bigEndian);
}

void ByteBuffer::writeUInt(unsigned int value) {
    unsigned int bigEndian = XP_HTONL(value);
    _Write(reinterpret_cast<const unsigned char*>(&bigEndian), sizeof bigEndian);
}

void ByteBuffer::writeString(const std::string& text) {
    // The length field is 16-bit: a longer text keeps only as many bytes as it can announce.
    unsigned short length = static_cast<unsigned short>(text.size() & 0xFFFFu);
    // A text of 65,541 bytes announces 5 and writes its first 5 bytes, so prefix and content
    // agree. Lengths above 32,767 pass through short with their bits unchanged.
    writeShort(static_cast<short>(length));
    _Write(reinterpret_cast<const unsigned char*>(text.data()), length);
}

ByteBuffer& ByteBuffer::operator<<(const std::string& text) {
    writeString(text);
    return *this;
}

ByteBuffer& ByteBuffer::operator<<(const char* text) {
    writeString(text == nullptr ? std::string() : std::string(text));
    return *this;
}

char ByteBuffer::readByte() { return static_cast<char>(readUByte()); }

unsigned char ByteBuffer::readUByte() {
    unsigned char value = 0;
    _Read(&value, 1);
    return value;
}

short ByteBuffer::readShort() { return static_cast<short>(readUShort()); }

unsigned short ByteBuffer::readUShort() {
    unsigned short bigEndian = 0;
    _Read(reinterpret_cast<unsigned char*>(&bigEndian), sizeof bigEndian);
    return XP_NTOHS(bigEndian);
}

// The same 32 bits taken as signed: FF FF FF FE is 4,294,967,294 in readUInt and -2 here.
int ByteBuffer::readInt() { return static_cast<int>(readUInt()); }

unsigned int ByteBuffer::readUInt() {
    unsigned int bigEndian = 0;
    _Read(reinterpret_cast<unsigned char*>(&bigEndian), sizeof bigEndian);
    return XP_NTOHL(bigEndian);
}

void ByteBuffer::readString(std::string& text) {
    unsigned short length = 0;
    const char* bytes = takeText(length);
    // Assigned by count, so zero bytes inside the text survive.
    text.assign(bytes, length);
}

ByteBuffer& ByteBuffer::operator>>(std::string& text) {
    readString(text);
    return *this;
}

void ByteBuffer::requireReadable(uint64_t len) const {
    if (m_readPos + len > m_storage.size()) throw BufferException();
}

// Moves the position only after both checks, so a cut text leaves it on the length field. With 00
// 05 and just 3 bytes behind it, the second check needs 7 bytes, finds 5 and throws.
const char* ByteBuffer::takeText(unsigned short& length) {
    requireReadable(kLengthPrefix);
    unsigned short bigEndian = 0;
    std::memcpy(&bigEndian, contents() + m_readPos, sizeof bigEndian);
    length = XP_NTOHS(bigEndian);
    requireReadable(kLengthPrefix + length);
    const unsigned char* bytes = contents() + m_readPos + kLengthPrefix;
    m_readPos += static_cast<uint32_t>(kLengthPrefix + length);
    return reinterpret_cast<const char*>(bytes);
}

void ByteBuffer::readText(char* dst, size_t capacity) {
    unsigned short length = 0;
    const char* bytes = takeText(length);
    // capacity must be at least 1, or the subtraction wraps. A 10-byte text read into 8 chars
    // keeps 7 and the terminator, though takeText has already passed all 12 bytes, so the next
    // read starts at the next field.
    size_t kept = std::min<size_t>(length, capacity - 1);
    std::memcpy(dst, bytes, kept);
    dst[kept] = '\0';
}

} // namespace VQBaseLib
