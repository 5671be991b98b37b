/*
 * Keeps one retained reference per name in a map behind a lazily created instance. Replacing or
 * removing an entry, or destroying the cache, releases that reference.
 */
#include "engine/actions/AnimationCache.h"

#include "engine/actions/Animation.h"
#include "engine/base/Assert.h"

namespace eng {

namespace {
AnimationCache* g_animationCache = nullptr;
}

AnimationCache* AnimationCache::getInstance() {
    if (!g_animationCache) g_animationCache = new AnimationCache();
    return g_animationCache;
}

void AnimationCache::destroyInstance() {
    delete g_animationCache;
    // Cleared so that the next getInstance() builds a new, empty cache.
    g_animationCache = nullptr;
}

AnimationCache::~AnimationCache() {
    for (auto& entry : m_animations)
        entry.second->release();
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    ENG_ASSERT(animation, "AnimationCache: a null animation");
    // Retained before the old entry is released, so adding the same animation again under its name
    // cannot free it in between.
    animation->retain();
    auto [it, added] = m_animations.emplace(name, animation);
    if (!added) {
        it->second->release();
        it->second = animation;
    }
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = m_animations.find(name);
    // The caller gets no reference of its own and must retain the animation to keep it past its
    // removal.
    return it != m_animations.end() ? it->second : nullptr;
}

void AnimationCache::removeAnimation(const std::string& name) {
    auto it = m_animations.find(name);
    if (it == m_animations.end()) return;
    it->second->release();
    m_animations.erase(it);
}

} // namespace eng
