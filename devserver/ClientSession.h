#pragma once

// One connected game client apart from its socket: the frames it sent that
// are not handled yet, its player id once logged in, and its queued output.
// The server moves bytes between the socket and the session; the protocol
// decides what each message does. Keeping the two apart lets any byte
// stream be fed in without a network.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
    // when it goes.
    ClientSession(int number, GameProtocol& protocol);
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
    const std::string& error() const { return m_error; }
    // Whether more input should be read now.
    bool wantsInput() const;

    // Queue output; label names it in detail log lines ("1/2 echo").
    void send(std::string_view label, std::string message);
    void sendRepeated(std::string_view label, std::string message, size_t count);
    void sendPieces(std::string_view label, std::string bytes, std::vector<size_t> pieceEnds,
                    int gapMs);
    OutputQueue& output() { return m_output; }
    // Called after output was queued (the server then watches for writing).
    void setOnOutput(std::function<void()> onOutput) { m_onOutput = std::move(onOutput); }

    // The client asked to leave: no more input is handled, and the
    // connection ends once the output is written.
    void requestClose() { m_closing = true; }
    bool closing() const { return m_closing; }

private:
    void queued(const std::string& what);

    int m_number;
    GameProtocol& m_protocol;
    uint32_t m_player = 0;
    FrameDecoder m_decoder;
    OutputQueue m_output;
    std::function<void()> m_onOutput;
    std::string m_error;
    bool m_closing = false;
};

} // namespace devserver
