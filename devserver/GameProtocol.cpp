/*
 * Answers the demo game's frames and tracks who is logged in. handle() looks up mode and action in
 * the table of messages(), wraps the frame in a MessageReader with that row's request layout and
 * calls the row's handler. Handlers that read fields check in.ok() and then the ranges before they
 * queue anything on a session, so a refused frame has no effect. An error string travels back
 * through handle() as the reason to drop the client. Chat reaches the sessions in m_players, which
 * are plain pointers: a session must leave() before it is destroyed.
 */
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

using Layout = MessageLayout;

const Layout kLoginRequest{Layout::text("name", 32), Layout::u4("version")};
const Layout kLoginReply{Layout::u1("result"), Layout::u4("player"), Layout::text("greeting", 64)};
// Echo returns any frame as it came; this is what the table's clients send.
const Layout kEcho{Layout::u4("seq"), Layout::text("text", 256)};
const Layout kPushRequest{Layout::u2("size")};
const Layout kPushContent{Layout::u2("size"), Layout::rest("text")};
const Layout kBroadcastRequest{Layout::text("text", 128)};
const Layout kChat{Layout::u4("from"), Layout::text("text", 128)};
const Layout kFarewell{Layout::text("text", 32)};
const Layout kBlobsRequest{Layout::u4("size"), Layout::u2("count"), Layout::u1("fill")};
const Layout kBlob{Layout::rest("body")};
// The payload starts with the cut offsets, 4 bytes each.
const Layout kPiecesRequest{Layout::u2("gap"), Layout::u2("piece"), Layout::u1("cuts"),
                            Layout::rest("payload")};
constexpr size_t kCutWidth = 4;

constexpr uint16_t kMaxPushSize = 60000;
// Must not be less than MessageReader::kHeaderSize, which blob() subtracts from the size.
constexpr uint32_t kMinBlobSize = 5;
// A full length field of 65,535 plus its own two bytes, the same as FrameDecoder::kMaxFrameBytes.
constexpr uint32_t kMaxBlobSize = 65537;
constexpr uint16_t kMaxBlobCount = 1000;
constexpr uint8_t kMaxCuts = 8;

const std::string kPushText = "the quick brown fox jumps over the lazy dog ";

// Both bounds are inclusive, as in "size 3 not in 5..65537".
std::string outOfRange(const char* field, uint32_t value, uint32_t low, uint32_t high) {
    return std::string(field) + " " + std::to_string(value) + " not in " + std::to_string(low) +
           ".." + std::to_string(high);
}

// size bytes of the push text, repeated as often as needed.
std::string pushText(size_t size) {
    std::string text;
    // The loop overshoots by less than one copy, so this reserve covers it. For size 50 the
    // 44-byte text is added twice, giving 88 bytes, and then cut to 50.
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
    // The flag byte and the fields: the frame of 0/2 without length, mode and action.
    std::string content = MessageWriter(0, 2, kPushContent)
                              .number("size", size)
                              .rest("text", pushText(size))
                              .finish();
    content.erase(0, 4);
    // compressBound() gives the worst case to allocate; compress2() then overwrites packedSize
    // with the bytes really written, and the resize below drops the unused tail.
    uLongf packedSize = compressBound(content.size());
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(content.data()), content.size(),
                  Z_BEST_COMPRESSION) != Z_OK)
        return {};
    packed.resize(packedSize);
    // The length leaves itself out but counts the two marker bytes, which stand where mode and
    // action otherwise would. 300 packed bytes give 302, sent as 0x01 0x2e.
    size_t length = packed.size() + 2;
    std::string message;
    message += static_cast<char>(length >> 8);
    message += static_cast<char>(length & 0xff);
    message += '\x78';
    message += '\x9c';
    return message + packed;
}

// Builds a frame of size bytes in all, header included. The body counts up from fill and wraps
// after 255, so fill 250 gives 250 to 255, then 0, 1 and so on, which makes a lost or shifted byte
// visible to the client.
std::string blob(uint32_t size, uint8_t fill) {
    std::string body(size - MessageReader::kHeaderSize, '\0');
    for (size_t k = 0; k < body.size(); ++k)
        body[k] = static_cast<char>((fill + k) & 0xff);
    return MessageWriter(9, 1, kBlob).rest("body", body).finish();
}

std::string modeAction(uint8_t mode, uint8_t action) {
    return std::to_string(mode) + "/" + std::to_string(action);
}

} // namespace

const std::vector<GameProtocol::Message>& GameProtocol::messages() {
    // Built on the first call and kept until the program ends, so the pointers findRequest() hands
    // out stay valid. The handler, not the request layout, decides whether a client may send a
    // message: 1/6 has an empty request but is accepted.
    static const std::vector<Message> kMessages = {
        {0, 2, "push content", {}, kPushContent, nullptr},
        {1, 1, "login", kLoginRequest, kLoginReply, &GameProtocol::login},
        {1, 2, "echo", kEcho, kEcho, &GameProtocol::echo},
        {1, 3, "push", kPushRequest, {}, &GameProtocol::push},
        {1, 4, "broadcast", kBroadcastRequest, {}, &GameProtocol::broadcast},
        {1, 5, "chat", {}, kChat, nullptr},
        {1, 6, "close", {}, kFarewell, &GameProtocol::close},
        {9, 1, "blobs", kBlobsRequest, kBlob, &GameProtocol::blobs},
        {9, 2, "pieces", kPiecesRequest, {}, &GameProtocol::pieces},
    };
    return kMessages;
}

const GameProtocol::Message* GameProtocol::findRequest(uint8_t mode, uint8_t action) {
    for (const Message& message : messages())
        if (message.mode == mode && message.action == action && message.handler) return &message;
    return nullptr;
}

std::string GameProtocol::handle(ClientSession& session, const std::string& frame) {
    // Needs a complete frame: FrameDecoder hands out none shorter than five bytes, so both indexes
    // exist.
    auto mode = static_cast<uint8_t>(frame[2]);
    auto action = static_cast<uint8_t>(frame[3]);
    const Message* message = findRequest(mode, action);
    std::string label = modeAction(mode, action);
    if (!message) return "unknown message " + label;
    label += std::string(" ") + message->name;
    logDetail("client " + std::to_string(session.number()) + " > " + label + " (" +
              std::to_string(frame.size()) + " bytes)");
    MessageReader in(frame, message->request);
    // A handler whose reads failed returns "" and leaves the reason in the reader, which is why
    // in.ok() is checked again here.
    std::string error = (this->*message->handler)(session, in);
    if (!error.empty()) return "message " + label + ": " + error;
    if (!in.ok()) return "message " + label + ": " + in.error();
    return {};
}

// Does nothing for a session that is not in the list, so calling it twice is harmless.
void GameProtocol::leave(ClientSession& session) {
    m_players.erase(std::remove(m_players.begin(), m_players.end(), &session), m_players.end());
}

std::string GameProtocol::login(ClientSession& session, MessageReader& in) {
    std::string name = in.text("name");
    in.number("version"); // every version may play
    if (!in.ok()) return {};
    // Player numbers start at 1, so 0 means not logged in. A repeated login keeps its number and
    // adds no second list entry, which would deliver each chat twice.
    if (session.player() == 0) {
        session.setPlayer(m_nextPlayer++);
        m_players.push_back(&session);
    }
    session.send("1/1 login", MessageWriter(1, 1, kLoginReply)
                                  .number("result", 0)
                                  .number("player", session.player())
                                  .text("greeting", "hello, " + name)
                                  .finish());
    // Comes after the reply, so the newcomer's own result is queued ahead of the chat. The
    // newcomer is already in m_players and so is counted and gets this notice too.
    deliverChat(0, name + " joined, " + std::to_string(m_players.size()) + " online");
    return {};
}

std::string GameProtocol::echo(ClientSession& session, MessageReader& in) {
    // Any length passes: clients test their framing with odd sizes.
    session.send("1/2 echo", std::string(in.frame()));
    return {};
}

std::string GameProtocol::push(ClientSession& session, MessageReader& in) {
    auto size = static_cast<uint16_t>(in.number("size"));
    if (!in.ok()) return {};
    if (size > kMaxPushSize) return outOfRange("size", size, 0, kMaxPushSize);
    std::string message = compressedPush(size);
    // Empty can only mean that zlib failed: even a push of size 0 carries the length and marker
    // bytes.
    if (message.empty()) return "cannot compress the reply";
    session.send("1/3 push, compressed", std::move(message));
    return {};
}

std::string GameProtocol::broadcast(ClientSession& session, MessageReader& in) {
    std::string text = in.text("text");
    if (!in.ok()) return {};
    deliverChat(session.player(), text);
    return {};
}

std::string GameProtocol::close(ClientSession& session, MessageReader&) {
    // Leaving first keeps later chat from being queued behind the goodbye. GameServer closes the
    // connection once the session is closing and its output has been written.
    leave(session);
    session.send("1/6 close", MessageWriter(1, 6, kFarewell).text("text", "goodbye").finish());
    session.requestClose();
    return {};
}

std::string GameProtocol::blobs(ClientSession& session, MessageReader& in) {
    uint32_t size = in.number("size");
    uint32_t count = in.number("count");
    auto fill = static_cast<uint8_t>(in.number("fill"));
    if (!in.ok()) return {};
    // Has to come before blob(), where a size below the header's would wrap around in the unsigned
    // subtraction.
    if (size < kMinBlobSize || size > kMaxBlobSize)
        return outOfRange("size", size, kMinBlobSize, kMaxBlobSize);
    if (count < 1 || count > kMaxBlobCount) return outOfRange("count", count, 1, kMaxBlobCount);
    session.sendRepeated("9/1 blobs", blob(size, fill), count);
    return {};
}

std::string GameProtocol::pieces(ClientSession& session, MessageReader& in) {
    auto gapMs = static_cast<int>(in.number("gap"));
    uint32_t piece = in.number("piece");
    uint32_t cutCount = in.number("cuts");
    std::string_view payload = in.rest("payload");
    if (!in.ok()) return {};
    if (cutCount > kMaxCuts) return outOfRange("cuts", cutCount, 0, kMaxCuts);
    // Guards the substr() and remove_prefix() calls below, which must not reach past the end of
    // the payload.
    if (payload.size() < cutCount * kCutWidth) return in.tooShort();
    std::vector<size_t> ends;
    for (uint32_t i = 0; i < cutCount; ++i)
        ends.push_back(bigEndian(payload.substr(i * kCutWidth, kCutWidth)));
    // Cut offsets count from the first byte after the table of cuts, not from the start of the
    // frame.
    payload.remove_prefix(cutCount * kCutWidth);
    // Starting at 0 also refuses a cut at 0; with the tests below, no cut can produce an empty
    // piece.
    size_t previous = 0;
    for (size_t at : ends) {
        if (at <= previous || at >= payload.size())
            return "cut " + std::to_string(at) + " not ascending inside the " +
                   std::to_string(payload.size()) + "-byte payload";
        previous = at;
    }
    // A fixed piece size replaces the cuts, though they have been checked all the same. A 10-byte
    // payload with piece 4 gets the ends 4, 8 and 10; with piece 0 and cuts 3 and 7 it gets 3, 7
    // and 10.
    if (piece > 0) {
        ends.clear();
        for (size_t at = piece; at < payload.size(); at += piece)
            ends.push_back(at);
    }
    ends.push_back(payload.size());
    // The payload is a view into the frame, while the pieces are written over time, so the session
    // is given a string of its own.
    session.sendPieces("9/2 pieces", std::string(payload), std::move(ends), gapMs);
    return {};
}

void GameProtocol::deliverChat(uint32_t from, const std::string& text) {
    std::string message =
        MessageWriter(1, 5, kChat).number("from", from).text("text", text).finish();
    // Nothing may change m_players during this walk. A send that overflows a player's output does
    // not drop it here: GameServer puts that off with a zero-delay timer.
    for (ClientSession* player : m_players)
        player->send("1/5 chat", message);
}

} // namespace devserver
