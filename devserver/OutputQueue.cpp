#include "devserver/OutputQueue.h"

#include <utility>

namespace devserver {

void OutputQueue::push(std::string bytes) { pushRepeated(std::move(bytes), 1); }

void OutputQueue::pushRepeated(std::string bytes, size_t count) {
    size_t size = bytes.size();
    add(Entry{std::move(bytes), {size}, 0, count});
}

void OutputQueue::pushPieces(std::string bytes, std::vector<size_t> pieceEnds, int gapMs) {
    add(Entry{std::move(bytes), std::move(pieceEnds), gapMs, 1});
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
    return all.substr(entry.offset, entry.pieceEnds[entry.piece] - entry.offset);
}

int OutputQueue::consume(size_t written) {
    Entry& entry = m_entries.front();
    entry.offset += written;
    if (entry.offset < entry.pieceEnds[entry.piece]) return 0;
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
