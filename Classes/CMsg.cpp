/*
 * Builds and parses messages in one growing buffer through a shared cursor. Field writes check
 * Fits, get storage from Claim, fill it and end with Advance, which moves cursor and size and
 * refreshes the length field; field reads check Fits and move the cursor only. Grow replaces the
 * buffer, so a pointer into it, such as the one from GetBytes, holds only until the next operation
 * that may reserve more. CreateMsg, Jump and unzip set the size directly instead of going through
 * Advance.
 */
#include "Classes/CMsg.h"

#include <cstring>

#include "Classes/MessageInflate.h"
#include "engine/base/Log.h"

namespace {

constexpr size_t kFirstCapacity = 64;
// Lies above kBufferSize: in a reading Jump, a target between the size and this limit stops at the
// size, while one beyond the limit starts again at 5.
constexpr long long kHighestReadPosition = 8388607;

const char* InflateFailureText(MessageInflate::Status status) {
    return status == MessageInflate::Status::OutOfMemory ? "out of memory"
                                                         : "incorrect compressed data";
}

} // namespace

CMsg* CMsg::CreateMsg(const char* data, unsigned int len) {
    if (len > kBufferSize) {
        eng::log("[qvr]CMsg::CreateMsg refused: %u bytes pass the %u-byte buffer", len,
                 kBufferSize);
        return nullptr;
    }
    auto* msg = new CMsg();
    // At least one byte, so that the buffer pointer is never null.
    msg->Reserve(std::max(len, 1u));
    if (data) memcpy(msg->m_bytes.get(), data, len);
    // The first two bytes stay as data gave them; the length field is not recomputed here.
    msg->m_size = len;
    return msg;
}

CMsg* CMsg::CreateMsgByType(unsigned char mode, unsigned char action) {
    auto* msg = new CMsg();
    msg->Reserve(kHeaderSize);
    msg->m_size = kHeaderSize;
    msg->WritePackSize(kHeaderSize - 2);
    msg->m_bytes[2] = mode;
    msg->m_bytes[3] = action;
    return msg;
}

void CMsg::Release() { release(); }

std::string CMsg::GetData() const { return TextAt(0, kBufferSize); }

void CMsg::WriteInt(long long value, unsigned int width) {
    if (!IsIntWidth("WriteInt", width) || !Fits("WriteInt", width, true)) return;
    unsigned char* field = Claim(width);
    auto bits = static_cast<unsigned long long>(value);
    // Fills from the last byte back, low bits first: 0x1234 in width 2 puts 34 in field[1], then
    // 12 in field[0].
    for (unsigned int i = width; i-- > 0; bits >>= 8)
        field[i] = static_cast<unsigned char>(bits);
    Advance(width);
}

void CMsg::WriteStr(const char* data, size_t dataLength, unsigned int len) {
    if (!Fits("WriteStr", len, true)) return;
    unsigned char* field = Claim(len);
    if (data) {
        // "abcdef" in a 4-byte field keeps "abcd" with no closing zero; "ab" gets two zero bytes,
        // which also wipe anything written there before.
        size_t copied = std::min<size_t>(dataLength, len);
        memcpy(field, data, copied);
        memset(field + copied, 0, len - copied);
    }
    Advance(len);
}

long long CMsg::ReadInt(unsigned int width) {
    if (!IsIntWidth("ReadInt", width) || !Fits("ReadInt", width, false)) return 0;
    unsigned long long bits = 0;
    for (unsigned int i = 0; i < width; ++i)
        bits = bits << 8 | ByteAt(m_position + i);
    m_position += width;
    // Narrow values are not sign-extended: -1 written in width 2 reads back as 65535, in width 8
    // as -1.
    return static_cast<long long>(bits);
}

std::string CMsg::ReadStr(unsigned int len) {
    if (!Fits("ReadStr", len, false)) return {};
    std::string text = TextAt(m_position, len);
    m_position += len;
    return text;
}

void CMsg::Jump(int delta, bool write) {
    long long position = static_cast<long long>(m_position) + delta;
    if (!write) {
        // From position 9 a delta of -20 gives -11 and so 5. The size cap comes after this, so in
        // a 3-byte message the position ends at 3.
        if (position < kHeaderSize || position > kHighestReadPosition) position = kHeaderSize;
        m_position = static_cast<int>(std::min<long long>(position, m_size));
        return;
    }
    if (position < 0 || position > kBufferSize) {
        eng::log("[qvr]CMsg::Jump refused: position %lld is outside the %u-byte buffer", position,
                 kBufferSize);
        return;
    }
    m_position = static_cast<int>(position);
    m_size = static_cast<unsigned int>(position);
    Reserve(m_size);
    WritePackSize(static_cast<unsigned int>(m_position - 2));
}

void CMsg::unzip(int offset) {
    if (offset < 0 || static_cast<unsigned int>(offset) > m_size) {
        eng::log("[qvr]CMsg::unzip refused: offset %d is outside the message of %u bytes", offset,
                 m_size);
        return;
    }
    // Cannot wrap below zero: offset was just checked against m_size, which never passes
    // kBufferSize.
    const unsigned int room = kBufferSize - static_cast<unsigned int>(offset);
    MessageInflate::Result inflated =
        MessageInflate::Inflate(m_bytes.get() + offset, m_size - offset, room);
    if (inflated.status == MessageInflate::Status::TooLarge) {
        eng::log("[qvr]CMsg::unzip refused: more than %u inflated bytes at offset %d pass the "
                 "%u-byte buffer",
                 room, offset, kBufferSize);
        return;
    }
    unsigned int length = 0;
    if (inflated.status == MessageInflate::Status::Inflated) {
        length = static_cast<unsigned int>(inflated.produced);
    } else {
        // The line game messages have always logged for a stream that fails.
        eng::log("MyZipUtils: inflate failed: %s", InflateFailureText(inflated.status));
    }
    // The inflated bytes sit in a block of their own, so the stream can be overwritten: offset 5
    // with 100 inflated bytes gives size 105. The length field is not rewritten.
    m_size = offset + length;
    Reserve(m_size);
    if (length > 0) memcpy(m_bytes.get() + offset, inflated.bytes.get(), length);
    // Left-over stream bytes must not show past the new end.
    memset(m_bytes.get() + m_size, 0, m_capacity - m_size);
}

void CMsg::Grow(size_t end) {
    // Doubling spares small writes a copy each time: a capacity of 64 asked for 70 becomes 128,
    // asked for 1000 becomes 1000. The cap cannot cut end short, because callers check the buffer
    // limit first.
    size_t capacity =
        std::min<size_t>(kBufferSize, std::max({end, 2 * size_t{m_capacity}, kFirstCapacity}));
    std::unique_ptr<unsigned char[]> grown(new unsigned char[capacity]);
    if (m_capacity > 0) memcpy(grown.get(), m_bytes.get(), m_capacity);
    memset(grown.get() + m_capacity, 0, capacity - m_capacity);
    m_bytes = std::move(grown);
    m_capacity = static_cast<unsigned int>(capacity);
}

std::string CMsg::TextAt(unsigned int offset, unsigned int maxLength) const {
    if (offset >= m_capacity) return {};
    const char* text = reinterpret_cast<const char*>(m_bytes.get()) + offset;
    // Bytes past m_capacity count as zero, so stopping there ends the text just as a zero byte
    // would.
    return std::string(text, strnlen(text, std::min(maxLength, m_capacity - offset)));
}

void CMsg::LogBadWidth(const char* operation, unsigned int width) const {
    eng::log("[qvr]CMsg::%s refused: width %u is not 1 to 8", operation, width);
}

void CMsg::LogPassing(const char* operation, unsigned int length) const {
    eng::log("[qvr]CMsg::%s refused: %u bytes at position %d (size %u) pass the %u-byte buffer",
             operation, length, m_position, m_size, kBufferSize);
}
