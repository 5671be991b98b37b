/*
 * Creates an autoreleased root node whose size is read from the director once, in the constructor.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace eng {

Scene* Scene::create() {
    auto* scene = new Scene();
    scene->autorelease();
    return scene;
}

Scene::Scene() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
}

} // namespace eng
