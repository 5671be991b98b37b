#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace eng {

class Animation;

// Animations by name, so that a game defines each once and plays it from
// anywhere. The cache retains its animations. Main thread. The director does
// not empty it: destroyInstance() does.
class AnimationCache {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();

    // Adds the animation under `name`, replacing any other of that name.
    // `animation` must be non-null (asserted).
    void addAnimation(Animation* animation, const std::string& name);
    // Null when there is no animation of that name.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    size_t getAnimationCount() const { return m_animations.size(); }

private:
    AnimationCache() = default;
    ~AnimationCache();

    std::map<std::string, Animation*> m_animations;
};

} // namespace eng
