#pragma once

// The demo game's messages as the server plays them, and the players who
// are logged in. The field layouts follow the demo's protocol table,
// examples/demo/network/Protocol.xml; a change to one belongs in the other.
//
// Mode 1 is the game: login (1/1), echo (1/2), compressed push (1/3),
// broadcast (1/4, delivered as 1/5) and close (1/6). Mode 9 holds tools for
// testing a client's framing: bursts of blobs (9/1) and a payload written
// in timed pieces (9/2).

#include <cstdint>
#include <string>
#include <vector>

namespace devserver {

class ClientSession;
class MessageReader;

class GameProtocol {
public:
    // Handles one complete frame from session. Returns "" or why the client
    // must be dropped (unknown message, too short, a field out of range).
    std::string handle(ClientSession& session, const std::string& frame);
    // Forgets session as a player; nothing is delivered to it any more.
    void leave(ClientSession& session);

    // The number of logged-in players.
    size_t playerCount() const { return m_players.size(); }

private:
    struct Message;
    static const Message* find(uint8_t mode, uint8_t action);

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
