#pragma once

#include "BaseLib/Mutex.h"

#include <deque>
#include <utility>

namespace VQBaseLib {

// FIFO for any number of producers and exactly one consumer. Producers append to the write
// side under the lock; the consumer drains the read side without it and takes the lock only
// to swap sides when its side runs dry, once per batch. Elements are values: the owner frees
// what queued pointers point to before destroying the queue.
template <typename T, typename Container = std::deque<T>> class ThreadSafeSwapQueue {
public:
    ThreadSafeSwapQueue() = default;
    ThreadSafeSwapQueue(const ThreadSafeSwapQueue&) = delete;
    ThreadSafeSwapQueue& operator=(const ThreadSafeSwapQueue&) = delete;

    // Appends at the tail of the write side; any thread.
    void Push(T element) {
        m_mutex.Lock();
        m_writeSide->push_back(std::move(element));
        m_mutex.Unlock();
    }

    // Moves the oldest element into out and returns true, or returns false when both sides
    // are empty; consumer only.
    bool Pop(T& out) {
        if (m_readSide->empty()) {
            m_mutex.Lock();
            std::swap(m_readSide, m_writeSide);
            m_mutex.Unlock();
            if (m_readSide->empty()) return false;
        }
        out = std::move(m_readSide->front());
        m_readSide->pop_front();
        return true;
    }

    // True when nothing is queued on either side; consumer only, and a hint while producers
    // are pushing.
    bool IsEmpty() {
        if (!m_readSide->empty()) return false;
        m_mutex.Lock();
        bool writeSideEmpty = m_writeSide->empty();
        m_mutex.Unlock();
        return writeSideEmpty;
    }

private:
    // Only the consumer moves these, and only under the lock, so the consumer may read them
    // without it.
    Container* m_writeSide = &m_containerA;
    Container* m_readSide = &m_containerB;
    Container m_containerA;
    Container m_containerB;
    Mutex m_mutex;
};

} // namespace VQBaseLib
