#pragma once

// One connected game client apart from its socket: the frames it sent that
// are not handled yet, its player id once logged in, and its queued output.
// The server moves bytes between the socket and the session; the protocol
// decides what each message does. Keeping the two apart lets any byte
// stream be fed in without a network.
//
// Output queued for a client that does not read is bounded: past the
// bound the session refuses more output and the client is to be dropped.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devserver/ClientLimits.h"
#include "devserver/FrameDecoder.h"
#include "devserver/OutputQueue.h"

namespace devserver {

class GameProtocol;

class ClientSession {
public:
    // Messages stay unhandled while this much output is queued, so a client
    // that asks for a lot but does not read costs bounded memory.
    static constexpr size_t kMaxStoredOutput = 1 << 20;
    // Reading from the client pauses while this much input waits.
    static constexpr size_t kMaxBufferedInput = 1 << 17;

    // number names the client in log lines; the session leaves protocol
    // when it goes. More than maxOutput bytes queued overflow the session.
    ClientSession(int number, GameProtocol& protocol, size_t maxOutput = ClientLimits().maxOutput);
    ~ClientSession();
    ClientSession(const ClientSession&) = delete;
    ClientSession& operator=(const ClientSession&) = delete;

    int number() const { return m_number; }
    // The player id, 0 until logged in.
    uint32_t player() const { return m_player; }
    void setPlayer(uint32_t player) { m_player = player; }

    // Adds received bytes and handles the complete messages. False when the
    // client sent something malformed: error() says what, and the client
    // should be dropped.
    bool receive(const char* data, size_t size);
    // Handles messages held back while the output was full; as receive().
    bool handleBuffered();
    // Why the client is to be dropped: what receive() refused, or the
    // output bound it passed.
    const std::string& error() const { return m_error; }
    // Whether more input should be read now.
    bool wantsInput() const;
    // The client sent all it will (end of stream): what it sent is still
    // answered, and the connection ends once the output is written.
    void endInput() { m_inputEnded = true; }
    bool inputEnded() const { return m_inputEnded; }
    // The received bytes not handled yet.
    const FrameDecoder& input() const { return m_decoder; }

    // Queue output; label names it in detail log lines ("1/2 echo").
    // Ignored once the session overflowed.
    void send(std::string_view label, std::string message);
    void sendRepeated(std::string_view label, std::string message, size_t count);
    void sendPieces(std::string_view label, std::string bytes, std::vector<size_t> pieceEnds,
                    int gapMs);
    OutputQueue& output() { return m_output; }
    // Called after output was queued (the server then watches for writing,
    // or drops the client once it overflowed).
    void setOnOutput(std::function<void()> onOutput) { m_onOutput = std::move(onOutput); }
    // More than the bound of output is queued: the client does not read.
    // Nothing more is queued or handled; error() says so.
    bool overflowed() const { return m_overflowed; }

    // The client asked to leave: no more input is handled, and the
    // connection ends once the output is written.
    void requestClose() { m_closing = true; }
    bool closing() const { return m_closing; }

private:
    bool handling() const { return !m_closing && !m_overflowed; }
    void queued(const std::string& what);

    int m_number;
    GameProtocol& m_protocol;
    size_t m_maxOutput;
    uint32_t m_player = 0;
    FrameDecoder m_decoder;
    OutputQueue m_output;
    std::function<void()> m_onOutput;
    std::string m_error;
    bool m_closing = false;
    bool m_inputEnded = false;
    bool m_overflowed = false;
};

} // namespace devserver
