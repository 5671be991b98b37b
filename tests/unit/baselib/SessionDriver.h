/*
 * Lets a test drive a session step by step and look at the outcome. A SessionRecorder subscribes
 * to the session and turns its events into plain records, while stepUntil repeats the caller's
 * step until a condition, for example on those records, holds. The remaining helpers handle the
 * raw bytes on either side.
 */
#pragma once

#include "BaseLib/ByteBuffer.h"
#include "BaseLib/Delegate.h"
#include "BaseLib/VQXSession.h"
#include "BaseLib/VQXSessionEvent.h"
#include "BaseLib/VQXSessionEventDataRecv.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace baselib_test {

struct SessionRecord {
    int type;
    int errorCode;
    std::string data;
};

// Listens to all five session events and keeps them, received bytes included.
class SessionRecorder {
public:
    // The delegates are bound to this recorder, so it must stay in place for as long as the
    // session can dispatch events.
    void listenTo(VQBaseLib::VQXSession& session) {
        for (int type = 0; type <= 4; ++type)
            session.AddListener(type, new VQBaseLib::Delegate(this, &SessionRecorder::onEvent));
    }

    int count(int type) const {
        int found = 0;
        for (const SessionRecord& record : events)
            found += record.type == type ? 1 : 0;
        return found;
    }

    std::vector<SessionRecord> events;

private:
    void onEvent(VQBaseLib::NetEventDispatcher&, VQBaseLib::VQXEvent& event) {
        auto& sessionEvent = static_cast<VQBaseLib::VQXSessionEvent&>(event);
        std::string data;
        // Type 4 carries received bytes. They are copied whole, so the record does not depend on
        // the event's buffer; other types leave data empty.
        if (event.GetType() == 4) {
            const VQBaseLib::ByteBuffer* buffer =
                static_cast<VQBaseLib::VQXSessionEventDataRecv&>(event).GetData();
            data.assign(reinterpret_cast<const char*>(buffer->contents()), buffer->size());
        }
        events.push_back({event.GetType(), sessionEvent.GetErrorCode(), data});
    }
};

// Steps step() until done() holds; false (with a test failure) when it never does.
inline bool stepUntil(const std::function<void()>& step, const std::function<bool()>& done) {
    // 50000 rounds with a 50 microsecond sleep give at least 2.5 seconds of real time, even when
    // the test clock is frozen.
    for (int attempt = 0; attempt < 50000; ++attempt) {
        if (done()) return true;
        step();
        usleep(50);
    }
    ADD_FAILURE() << "the condition never held";
    return false;
}

// Everything the peer's socket has ready, without waiting.
inline std::string drain(int fd) {
    std::string got;
    char chunk[16384];
    for (;;) {
        ssize_t count = recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        // Zero means the peer closed, negative that nothing is ready or the read failed; the
        // caller cannot tell these apart.
        if (count <= 0) return got;
        got.append(chunk, static_cast<size_t>(count));
    }
}

// The buffer starts with both positions at 0, so reads begin at the first byte and a write would
// overwrite, not append.
inline std::unique_ptr<VQBaseLib::ByteBuffer> packet(const std::string& bytes) {
    return std::make_unique<VQBaseLib::ByteBuffer>(
        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
}

} // namespace baselib_test
