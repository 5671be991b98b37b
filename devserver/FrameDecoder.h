#pragma once

// Splits a client's byte stream into frames: a 16-bit big-endian length L
// that excludes itself, then L bytes. A frame needs at least mode, action and
// the compression flag, so L < 3 makes the stream unusable.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace devserver {

class FrameDecoder {
public:
    enum class Result { Frame, NeedMore, Malformed };

    // The smallest valid length field.
    static constexpr uint16_t kMinLength = 3;
    // The largest frame, length field included.
    static constexpr size_t kMaxFrameBytes = 65535 + 2;

    // Adds bytes received from the client.
    void append(const char* data, size_t size);
    // Takes the next complete frame (length field included) into frame.
    // Malformed leaves the stream where it is; badLength() tells the length.
    Result next(std::string& frame);
    // The length field that made next() return Malformed.
    uint16_t badLength() const { return m_badLength; }
    // Bytes received but not yet taken as frames.
    size_t buffered() const { return m_buffer.size() - m_start; }
    // Whether the next frame has begun but not all of it is here.
    bool inFrame() const;
    // How many frames next() has taken; with inFrame(), tells one
    // unfinished frame from the next.
    uint64_t framesTaken() const { return m_framesTaken; }

private:
    // The length field of the next frame; needs two bytes buffered.
    uint16_t lengthField() const;

    std::string m_buffer;
    size_t m_start = 0;
    uint64_t m_framesTaken = 0;
    uint16_t m_badLength = 0;
};

} // namespace devserver
