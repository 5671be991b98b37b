#include "devserver/GameProtocol.h"

#include <zlib.h>

#include <algorithm>
#include <utility>

#include "devserver/ClientSession.h"
#include "devserver/Log.h"
#include "devserver/MessageReader.h"
#include "devserver/MessageWriter.h"

namespace devserver {

namespace {

// String field widths of the table's layouts.
constexpr size_t kNameWidth = 32;
constexpr size_t kGreetingWidth = 64;
constexpr size_t kChatWidth = 128;
constexpr size_t kFarewellWidth = 32;

constexpr uint16_t kMaxPushSize = 60000;
constexpr uint32_t kMinBlobSize = 5;
constexpr uint32_t kMaxBlobSize = 65537;
constexpr uint16_t kMaxBlobCount = 1000;
constexpr uint8_t kMaxCuts = 8;

const std::string kPushText = "the quick brown fox jumps over the lazy dog ";

std::string tooShort(const std::string& frame) {
    return "too short (" + std::to_string(frame.size()) + " bytes)";
}

std::string outOfRange(const char* field, uint32_t value, uint32_t low, uint32_t high) {
    return std::string(field) + " " + std::to_string(value) + " not in " + std::to_string(low) +
           ".." + std::to_string(high);
}

// size bytes of the push text, repeated as often as needed.
std::string pushText(size_t size) {
    std::string text;
    text.reserve(size + kPushText.size());
    while (text.size() < size)
        text += kPushText;
    text.resize(size);
    return text;
}

// The reply to 1/3: the client recognises it by the two bytes after the
// length and inflates the rest, a complete zlib stream of the flag byte and
// the fields of 0/2. Even incompressible content of the largest size would
// stay under the 65,535 bytes the length field allows. Empty when zlib fails.
std::string compressedPush(uint16_t size) {
    std::string content;
    content += '\0';
    content += static_cast<char>(size >> 8);
    content += static_cast<char>(size & 0xff);
    content += pushText(size);
    uLongf packedSize = compressBound(content.size());
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(content.data()), content.size(),
                  Z_BEST_COMPRESSION) != Z_OK)
        return {};
    packed.resize(packedSize);
    size_t length = packed.size() + 2;
    std::string message;
    message += static_cast<char>(length >> 8);
    message += static_cast<char>(length & 0xff);
    message += '\x78';
    message += '\x9c';
    return message + packed;
}

std::string blob(uint32_t size, uint8_t fill) {
    std::string body(size - MessageReader::kHeaderSize, '\0');
    for (size_t k = 0; k < body.size(); ++k)
        body[k] = static_cast<char>((fill + k) & 0xff);
    return MessageWriter(9, 1).bytes(body).finish();
}

std::string modeAction(uint8_t mode, uint8_t action) {
    return std::to_string(mode) + "/" + std::to_string(action);
}

} // namespace

struct GameProtocol::Message {
    uint8_t mode;
    uint8_t action;
    const char* name;
    std::string (GameProtocol::*handler)(ClientSession&, MessageReader&);
};

const GameProtocol::Message* GameProtocol::find(uint8_t mode, uint8_t action) {
    static const Message kMessages[] = {
        {1, 1, "login", &GameProtocol::login},   {1, 2, "echo", &GameProtocol::echo},
        {1, 3, "push", &GameProtocol::push},     {1, 4, "broadcast", &GameProtocol::broadcast},
        {1, 6, "close", &GameProtocol::close},   {9, 1, "blobs", &GameProtocol::blobs},
        {9, 2, "pieces", &GameProtocol::pieces},
    };
    for (const Message& message : kMessages)
        if (message.mode == mode && message.action == action) return &message;
    return nullptr;
}

std::string GameProtocol::handle(ClientSession& session, const std::string& frame) {
    MessageReader in(frame);
    const Message* message = find(in.mode(), in.action());
    std::string label = modeAction(in.mode(), in.action());
    if (!message) return "unknown message " + label;
    label += std::string(" ") + message->name;
    logDetail("client " + std::to_string(session.number()) + " > " + label + " (" +
              std::to_string(frame.size()) + " bytes)");
    std::string error = (this->*message->handler)(session, in);
    if (!error.empty()) return "message " + label + ": " + error;
    if (!in.ok()) return "message " + label + ": " + tooShort(frame);
    return {};
}

void GameProtocol::leave(ClientSession& session) {
    m_players.erase(std::remove(m_players.begin(), m_players.end(), &session), m_players.end());
}

std::string GameProtocol::login(ClientSession& session, MessageReader& in) {
    std::string name = in.text(kNameWidth);
    in.u4(); // the client's version: every version may play
    if (!in.ok()) return {};
    if (session.player() == 0) {
        session.setPlayer(m_nextPlayer++);
        m_players.push_back(&session);
    }
    session.send("1/1 login", MessageWriter(1, 1)
                                  .u1(0)
                                  .u4(session.player())
                                  .text("hello, " + name, kGreetingWidth)
                                  .finish());
    deliverChat(0, name + " joined, " + std::to_string(m_players.size()) + " online");
    return {};
}

std::string GameProtocol::echo(ClientSession& session, MessageReader& in) {
    // Any length passes: clients test their framing with odd sizes.
    session.send("1/2 echo", std::string(in.frame()));
    return {};
}

std::string GameProtocol::push(ClientSession& session, MessageReader& in) {
    uint16_t size = in.u2();
    if (!in.ok()) return {};
    if (size > kMaxPushSize) return outOfRange("size", size, 0, kMaxPushSize);
    std::string message = compressedPush(size);
    if (message.empty()) return "cannot compress the reply";
    session.send("1/3 push, compressed", std::move(message));
    return {};
}

std::string GameProtocol::broadcast(ClientSession& session, MessageReader& in) {
    std::string text = in.text(kChatWidth);
    if (!in.ok()) return {};
    deliverChat(session.player(), text);
    return {};
}

std::string GameProtocol::close(ClientSession& session, MessageReader&) {
    leave(session);
    session.send("1/6 close", MessageWriter(1, 6).text("goodbye", kFarewellWidth).finish());
    session.requestClose();
    return {};
}

std::string GameProtocol::blobs(ClientSession& session, MessageReader& in) {
    uint32_t size = in.u4();
    uint16_t count = in.u2();
    uint8_t fill = in.u1();
    if (!in.ok()) return {};
    if (size < kMinBlobSize || size > kMaxBlobSize)
        return outOfRange("size", size, kMinBlobSize, kMaxBlobSize);
    if (count < 1 || count > kMaxBlobCount) return outOfRange("count", count, 1, kMaxBlobCount);
    session.sendRepeated("9/1 blobs", blob(size, fill), count);
    return {};
}

std::string GameProtocol::pieces(ClientSession& session, MessageReader& in) {
    uint16_t gapMs = in.u2();
    uint16_t piece = in.u2();
    uint8_t cutCount = in.u1();
    if (!in.ok()) return {};
    if (cutCount > kMaxCuts) return outOfRange("cuts", cutCount, 0, kMaxCuts);
    std::vector<size_t> ends;
    for (uint8_t i = 0; i < cutCount; ++i)
        ends.push_back(in.u4());
    std::string_view payload = in.rest();
    if (!in.ok()) return {};
    size_t previous = 0;
    for (size_t at : ends) {
        if (at <= previous || at >= payload.size())
            return "cut " + std::to_string(at) + " not ascending inside the " +
                   std::to_string(payload.size()) + "-byte payload";
        previous = at;
    }
    if (piece > 0) {
        ends.clear();
        for (size_t at = piece; at < payload.size(); at += piece)
            ends.push_back(at);
    }
    ends.push_back(payload.size());
    session.sendPieces("9/2 pieces", std::string(payload), std::move(ends), gapMs);
    return {};
}

void GameProtocol::deliverChat(uint32_t from, const std::string& text) {
    std::string message = MessageWriter(1, 5).u4(from).text(text, kChatWidth).finish();
    for (ClientSession* player : m_players)
        player->send("1/5 chat", message);
}

} // namespace devserver
