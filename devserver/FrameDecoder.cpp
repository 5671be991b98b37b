/*
 * Cuts whole frames out of one buffer: append() adds at its end, next() copies a frame out and
 * only moves m_start past it, and the consumed front is erased by a later append().
 */
#include "devserver/FrameDecoder.h"

namespace devserver {

void FrameDecoder::append(const char* data, size_t size) {
    // Compacting only once the consumed part dominates keeps appends linear.
    if (m_start > 0 && m_start >= m_buffer.size() / 2) {
        m_buffer.erase(0, m_start);
        m_start = 0;
    }
    m_buffer.append(data, size);
}

uint16_t FrameDecoder::lengthField() const {
    // The unsigned casts keep bytes above 0x7f from turning negative; 0x01 0x2c gives 300.
    auto high = static_cast<unsigned char>(m_buffer[m_start]);
    auto low = static_cast<unsigned char>(m_buffer[m_start + 1]);
    return static_cast<uint16_t>(high << 8 | low);
}

bool FrameDecoder::inFrame() const {
    if (buffered() < 2) return buffered() > 0;
    return buffered() < size_t{lengthField()} + 2;
}

FrameDecoder::Result FrameDecoder::next(std::string& frame) {
    if (buffered() < 2) return Result::NeedMore;
    uint16_t length = lengthField();
    // Tested before the wait for the body, so a bad length is reported at once.
    if (length < kMinLength) {
        m_badLength = length;
        return Result::Malformed;
    }
    size_t total = size_t{length} + 2;
    if (buffered() < total) return Result::NeedMore;
    frame.assign(m_buffer, m_start, total);
    m_start += total;
    ++m_framesTaken;
    return Result::Frame;
}

} // namespace devserver
