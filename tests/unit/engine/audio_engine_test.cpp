/*
 * Drives the background music state through pause, resume and end, and compares what the audio
 * engine reports; no sound file is involved. The engine is a singleton, so it is destroyed around
 * each test and between cases.
 */
#include "engine/platform/AudioEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::AudioEngine;
using eng::MusicState;

enum class Call { Pause, Resume, End };

void apply(AudioEngine* audio, Call call) {
    switch (call) {
    case Call::Pause:
        audio->pauseBackgroundMusic();
        break;
    case Call::Resume:
        audio->resumeBackgroundMusic();
        break;
    case Call::End:
        audio->end();
        break;
    }
}

class AudioEngineTest : public ::testing::Test {
protected:
    // Destroyed before as well as after, so an engine left by an earlier test cannot bring its
    // state along.
    void SetUp() override { AudioEngine::destroyInstance(); }
    void TearDown() override { AudioEngine::destroyInstance(); }
};

// The state after a sequence of calls on a fresh engine.
TEST_F(AudioEngineTest, BackgroundMusicFollowsPauseResumeAndEnd) {
    struct Case {
        const char* name;
        std::vector<Call> calls;
        MusicState expected;
    } cases[] = {
        {"fresh", {}, MusicState::Playing},
        {"pause", {Call::Pause}, MusicState::Paused},
        {"pause twice", {Call::Pause, Call::Pause}, MusicState::Paused},
        {"pause, resume", {Call::Pause, Call::Resume}, MusicState::Playing},
        {"resume while playing", {Call::Resume}, MusicState::Playing},
        {"end", {Call::End}, MusicState::Ended},
        {"end while paused", {Call::Pause, Call::End}, MusicState::Ended},
        {"resume after end", {Call::Pause, Call::End, Call::Resume}, MusicState::Ended},
        {"pause after end", {Call::End, Call::Pause}, MusicState::Ended},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ended is final: pause, end, resume still gives Ended. Without a new engine here, the
        // cases following "end" would start from that state, whatever calls they make.
        AudioEngine::destroyInstance();
        for (Call call : c.calls)
            apply(AudioEngine::getInstance(), call);
        EXPECT_EQ(AudioEngine::getInstance()->getBackgroundMusicState(), c.expected);
    }
}

// Compared with EXPECT_STREQ because the names are C strings, where EXPECT_EQ would compare the
// pointers.
TEST_F(AudioEngineTest, StatesHaveLowerCaseNames) {
    EXPECT_STREQ(eng::musicStateName(MusicState::Playing), "playing");
    EXPECT_STREQ(eng::musicStateName(MusicState::Paused), "paused");
    EXPECT_STREQ(eng::musicStateName(MusicState::Ended), "ended");
}

} // namespace
