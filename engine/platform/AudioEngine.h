#pragma once

// The audio engine of a host without sound output. It keeps the state of the
// background music, which the game's lifecycle pauses, resumes and ends, so
// that state can be observed; it loads, decodes and plays nothing, and it
// has no sound effects.

#include <atomic>

#include "engine/platform/InstanceHolder.h"

namespace eng {

enum class MusicState { Playing, Paused, Ended };

// "playing", "paused" or "ended".
const char* musicStateName(MusicState state);

// Thread-safe: each change of state is one atomic step.
class AudioEngine {
public:
    static AudioEngine* getInstance();
    // Deletes the instance; the next getInstance() starts Playing again.
    static void destroyInstance();

    // The game's background track is taken to be on from the start.
    MusicState getBackgroundMusicState() const { return m_musicState.load(); }
    // Playing becomes Paused; any other state stays.
    void pauseBackgroundMusic();
    // Paused becomes Playing; any other state stays.
    void resumeBackgroundMusic();
    // Stops the music for good: Ended, and pause and resume change nothing.
    void end();

private:
    friend class InstanceHolder<AudioEngine>;
    AudioEngine() = default;

    void changeMusicState(MusicState from, MusicState to);

    std::atomic<MusicState> m_musicState{MusicState::Playing};
};

} // namespace eng
