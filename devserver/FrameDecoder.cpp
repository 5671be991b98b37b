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

FrameDecoder::Result FrameDecoder::next(std::string& frame) {
    if (buffered() < 2) return Result::NeedMore;
    auto high = static_cast<unsigned char>(m_buffer[m_start]);
    auto low = static_cast<unsigned char>(m_buffer[m_start + 1]);
    uint16_t length = static_cast<uint16_t>(high << 8 | low);
    if (length < kMinLength) {
        m_badLength = length;
        return Result::Malformed;
    }
    size_t total = size_t{length} + 2;
    if (buffered() < total) return Result::NeedMore;
    frame.assign(m_buffer, m_start, total);
    m_start += total;
    return Result::Frame;
}

} // namespace devserver
