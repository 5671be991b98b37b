/*
 * Cuts received bytes into frames for the protocol and queues the answers, with a bound on stored
 * output. receive() feeds the decoder and handleBuffered() drains it until a frame is incomplete
 * or refused, the session stops handling, or the output reaches kMaxStoredOutput; frames left over
 * then wait for another handleBuffered() call. The three send functions end in queued(), which
 * checks the bound and tells the owner.
 */
#include "devserver/ClientSession.h"

#include "devserver/GameProtocol.h"
#include "devserver/Log.h"

namespace devserver {

// Handling pauses at 1 MiB of stored output, so the smallest bound, 2 MiB, must leave room above
// that for one more frame of the largest size.
static_assert(ClientLimits::kLeastMaxOutput >=
                  ClientSession::kMaxStoredOutput + FrameDecoder::kMaxFrameBytes,
              "a client's own requests must never pass the output bound");

ClientSession::ClientSession(int number, GameProtocol& protocol, size_t maxOutput)
    : m_number(number), m_protocol(protocol), m_maxOutput(maxOutput) {}

// The protocol is held by reference and called here, so it must outlive the session.
ClientSession::~ClientSession() { m_protocol.leave(*this); }

bool ClientSession::receive(const char* data, size_t size) {
    // Input after a close request or an overflow is dropped but is no error.
    if (!handling()) return true;
    m_decoder.append(data, size);
    return handleBuffered();
}

bool ClientSession::handleBuffered() {
    std::string frame;
    // Tested again before each frame, because handling the last one may have queued output or
    // closed the session.
    while (handling() && m_output.storedBytes() < kMaxStoredOutput) {
        switch (m_decoder.next(frame)) {
        case FrameDecoder::Result::NeedMore:
            return true;
        case FrameDecoder::Result::Malformed:
            m_error = "malformed frame (length " + std::to_string(m_decoder.badLength()) + ")";
            return false;
        case FrameDecoder::Result::Frame:
            m_error = m_protocol.handle(*this, frame);
            if (!m_error.empty()) return false;
            break;
        }
    }
    return true;
}

bool ClientSession::wantsInput() const {
    return handling() && !m_inputEnded && m_decoder.buffered() < kMaxBufferedInput;
}

void ClientSession::send(std::string_view label, std::string message) {
    if (m_overflowed) return;
    // Taken before the move, which leaves message unspecified.
    size_t size = message.size();
    m_output.push(std::move(message));
    queued(std::string(label) + " (" + std::to_string(size) + " bytes)");
}

void ClientSession::sendRepeated(std::string_view label, std::string message, size_t count) {
    if (m_overflowed) return;
    size_t size = message.size();
    m_output.pushRepeated(std::move(message), count);
    queued(std::string(label) + " (" + std::to_string(count) + " x " + std::to_string(size) +
           " bytes)");
}

void ClientSession::sendPieces(std::string_view label, std::string bytes,
                               std::vector<size_t> pieceEnds, int gapMs) {
    if (m_overflowed) return;
    std::string what = std::string(label) + " (" + std::to_string(bytes.size()) + " bytes in " +
                       std::to_string(pieceEnds.size()) + " pieces, " + std::to_string(gapMs) +
                       " ms apart)";
    m_output.pushPieces(std::move(bytes), std::move(pieceEnds), gapMs);
    queued(what);
}

void ClientSession::queued(const std::string& what) {
    logDetail("client " + std::to_string(m_number) + " < " + what);
    // Exactly m_maxOutput bytes still pass; the message that crosses the bound is already queued.
    if (m_output.storedBytes() > m_maxOutput) {
        m_overflowed = true;
        m_error = "over " + std::to_string(m_maxOutput) + " bytes of output queued, not read";
    }
    if (m_onOutput) m_onOutput();
}

} // namespace devserver
