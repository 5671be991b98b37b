#pragma once

// The demo game's messages as the server plays them, and the players who
// are logged in. The field layouts are the demo's protocol table,
// examples/demo/network/Protocol.xml; a change to one belongs in the other
// (a test compares them).
//
// Mode 1 is the game: login (1/1), echo (1/2), compressed push (1/3, which
// inflates to the fields of 0/2), broadcast (1/4, delivered as 1/5) and
// close (1/6). Mode 9 holds tools for testing a client's framing: bursts of
// blobs (9/1) and a payload written in timed pieces (9/2).

#include <cstdint>
#include <string>
#include <vector>

#include "devserver/MessageLayout.h"

namespace devserver {

class ClientSession;
class MessageReader;

class GameProtocol {
public:
    using Handler = std::string (GameProtocol::*)(ClientSession&, MessageReader&);
    // One message of the table: what the client sends (request) and what
    // the server sends under the same mode and action (response). Either
    // layout may be empty, as in the table; a message without a handler is
    // one only the server sends.
    struct Message {
        uint8_t mode;
        uint8_t action;
        const char* name;
        MessageLayout request;
        MessageLayout response;
        Handler handler;
    };
    // Every message the server reads or writes.
    static const std::vector<Message>& messages();

    // Handles one complete frame from session. Returns "" or why the client
    // must be dropped (unknown message, too short, a field out of range).
    std::string handle(ClientSession& session, const std::string& frame);
    // Forgets session as a player; nothing is delivered to it any more.
    void leave(ClientSession& session);

    // The number of logged-in players.
    size_t playerCount() const { return m_players.size(); }

private:
    // The message of mode and action that clients may send; null for others.
    static const Message* findRequest(uint8_t mode, uint8_t action);

    std::string login(ClientSession& session, MessageReader& in);
    std::string echo(ClientSession& session, MessageReader& in);
    std::string push(ClientSession& session, MessageReader& in);
    std::string broadcast(ClientSession& session, MessageReader& in);
    std::string close(ClientSession& session, MessageReader& in);
    std::string blobs(ClientSession& session, MessageReader& in);
    std::string pieces(ClientSession& session, MessageReader& in);

    void deliverChat(uint32_t from, const std::string& text);

    std::vector<ClientSession*> m_players;
    uint32_t m_nextPlayer = 1;
};

} // namespace devserver
