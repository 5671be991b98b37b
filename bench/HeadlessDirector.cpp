/*
 * Sets up a director with a headless view and warms up the screens a benchmark will show; the view
 * must be started before the screens are run.
 */
#include "bench/HeadlessDirector.h"

#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace mobrel_bench {

bool StartHeadlessDirector(int side) {
    // The static's initializer runs on the first call only, so a failure is remembered too and not
    // retried.
    static bool ready = [side] {
        eng::GLView* view = eng::GLView::create("bench", side, side);
        if (!view) return false;
        view->setDesignResolutionSize(static_cast<float>(side), static_cast<float>(side),
                                      eng::ResolutionPolicy::ExactFit);
        eng::Director::getInstance()->setOpenGLView(view);
        view->release();
        return true;
    }();
    return ready;
}

void RunHiddenScreens(const std::vector<eng::Node*>& screens, int warmUpFrames) {
    eng::Scene* scene = eng::Scene::create();
    for (eng::Node* screen : screens) {
        // All are hidden before the first frame, so 3 screens with 10 warm-up frames take 30
        // frames, each with one screen visible.
        screen->setVisible(false);
        scene->addChild(screen);
    }
    eng::Director::getInstance()->runWithScene(scene);
    for (eng::Node* screen : screens) {
        screen->setVisible(true);
        for (int i = 0; i < warmUpFrames; ++i)
            eng::Director::getInstance()->mainLoop(1.0f / 60);
        screen->setVisible(false);
    }
}

} // namespace mobrel_bench
