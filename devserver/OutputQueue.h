#pragma once

// A client's pending output, kept in the order it was queued. An entry is a
// run of bytes sent once or repeated, optionally split into pieces with a
// pause between them. Repeats and pieces are not copied out, so a large
// burst costs the memory of one message.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

class OutputQueue {
public:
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
        std::vector<size_t> pieceEnds;
        int gapMs;
        size_t repeatsLeft;
        size_t offset = 0;
        size_t piece = 0;
    };

    void add(Entry entry);
    void finishRound(Entry& entry);

    std::deque<Entry> m_entries;
    size_t m_storedBytes = 0;
};

} // namespace devserver
