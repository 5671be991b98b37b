#include "bench/HeadlessDirector.h"

#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"

namespace mobrel_bench {

bool StartHeadlessDirector(int side) {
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

} // namespace mobrel_bench
