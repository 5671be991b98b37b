/*
 * Keeps a deque of entries in which only the front one is being sent, its offset and piece marking
 * the progress. The view from front() points into that entry, so it must be used before the queue
 * is changed: a push may append to the same string and move its bytes.
 */
#include "devserver/OutputQueue.h"

#include <utility>

namespace devserver {

void OutputQueue::push(std::string bytes) {
    if (!appendToLastChunk(bytes)) pushRepeated(std::move(bytes), 1);
}

void OutputQueue::pushRepeated(std::string bytes, size_t count) {
    add(Entry{std::move(bytes), {}, 0, count});
}

void OutputQueue::pushPieces(std::string bytes, std::vector<size_t> pieceEnds, int gapMs) {
    add(Entry{std::move(bytes), std::move(pieceEnds), gapMs, 1});
}

size_t OutputQueue::pieceEnd(const Entry& entry) {
    return entry.pieceEnds.empty() ? entry.bytes.size() : entry.pieceEnds[entry.piece];
}

bool OutputQueue::appendToLastChunk(const std::string& bytes) {
    if (m_entries.empty()) return false;
    Entry& last = m_entries.back();
    // Bytes added to a repeated or split entry would be repeated too, or lie past its last piece
    // end.
    bool sentOnceWhole = last.repeatsLeft == 1 && last.pieceEnds.empty();
    if (!sentOnceWhole || last.bytes.size() + bytes.size() > kChunkBytes) return false;
    last.bytes += bytes;
    m_storedBytes += bytes.size();
    return true;
}

void OutputQueue::add(Entry entry) {
    if (entry.bytes.empty() || entry.repeatsLeft == 0) return;
    m_storedBytes += entry.bytes.size();
    m_entries.push_back(std::move(entry));
}

std::string_view OutputQueue::front() const {
    if (m_entries.empty()) return {};
    const Entry& entry = m_entries.front();
    std::string_view all = entry.bytes;
    return all.substr(entry.offset, pieceEnd(entry) - entry.offset);
}

// Needs a non-empty queue and at most front().size() bytes. With piece ends {3, 10} and a gap of
// 50, consuming 3 returns 50, and consuming 7 more ends the round.
int OutputQueue::consume(size_t written) {
    Entry& entry = m_entries.front();
    entry.offset += written;
    if (entry.offset < pieceEnd(entry)) return 0;
    if (++entry.piece < entry.pieceEnds.size()) return entry.gapMs;
    finishRound(entry);
    return 0;
}

void OutputQueue::finishRound(Entry& entry) {
    if (--entry.repeatsLeft > 0) {
        entry.offset = 0;
        entry.piece = 0;
        return;
    }
    m_storedBytes -= entry.bytes.size();
    m_entries.pop_front();
}

} // namespace devserver
