#pragma once

// A client's pending output, kept in the order it was queued. An entry is a
// run of bytes sent once or repeated, optionally split into pieces with a
// pause between them. Repeats and pieces are not copied out, so a large
// burst costs the memory of one message. Messages sent once share chunks of
// up to kChunkBytes, so that a long queue of small messages (the broadcasts
// to a client that does not read) costs about its bytes in memory and one
// free per chunk when the client is dropped; queued bytes are never moved
// towards the front.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

class OutputQueue {
public:
    // The size up to which messages sent once are gathered into one entry.
    static constexpr size_t kChunkBytes = 1 << 16;

    // Queues bytes to be sent once.
    void push(std::string bytes);
    // Queues bytes to be sent count times in a row.
    void pushRepeated(std::string bytes, size_t count);
    // Queues bytes split at pieceEnds (ascending offsets, the last one
    // bytes.size()), with a pause of gapMs milliseconds between pieces.
    void pushPieces(std::string bytes, std::vector<size_t> pieceEnds, int gapMs);

    bool empty() const { return m_entries.empty(); }
    // The memory the queued entries hold (not what repeats would send).
    size_t storedBytes() const { return m_storedBytes; }

    // The bytes that may be written now: the rest of the current piece.
    // Empty when the queue is.
    std::string_view front() const;
    // Marks the first written bytes of front() as sent. Returns the pause in
    // milliseconds due before the next piece, 0 when the next bytes may
    // follow at once.
    int consume(size_t written);

private:
    struct Entry {
        std::string bytes;
        // Empty for an entry sent whole, which spares most entries an allocation.
        std::vector<size_t> pieceEnds;
        int gapMs;
        size_t repeatsLeft;
        size_t offset = 0;
        size_t piece = 0;
    };

    static size_t pieceEnd(const Entry& entry);
    bool appendToLastChunk(const std::string& bytes);
    void add(Entry entry);
    void finishRound(Entry& entry);

    std::deque<Entry> m_entries;
    size_t m_storedBytes = 0;
};

} // namespace devserver
