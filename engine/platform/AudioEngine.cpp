/*
 * Keeps the music state in one atomic value that pause and resume change only from the state they
 * expect, while end() overwrites whatever is there.
 */
#include "engine/platform/AudioEngine.h"

namespace eng {

namespace {
InstanceHolder<AudioEngine> g_instance;
}

const char* musicStateName(MusicState state) {
    switch (state) {
    case MusicState::Playing:
        return "playing";
    case MusicState::Paused:
        return "paused";
    case MusicState::Ended:
        return "ended";
    }
    return "unknown";
}

AudioEngine* AudioEngine::getInstance() { return g_instance.get(); }

void AudioEngine::destroyInstance() { g_instance.destroy(); }

void AudioEngine::pauseBackgroundMusic() {
    changeMusicState(MusicState::Playing, MusicState::Paused);
}

void AudioEngine::resumeBackgroundMusic() {
    changeMusicState(MusicState::Paused, MusicState::Playing);
}

void AudioEngine::end() { m_musicState.store(MusicState::Ended); }

// Compares and sets in one step: if end() comes first, a late pause finds Ended instead of Playing
// and leaves it.
void AudioEngine::changeMusicState(MusicState from, MusicState to) {
    m_musicState.compare_exchange_strong(from, to);
}

} // namespace eng
