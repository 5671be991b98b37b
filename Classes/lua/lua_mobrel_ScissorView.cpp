#include "Classes/guiEX/ScissorView.h"
#include "Classes/lua/MobrelBindings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace {

using S = ScissorView;

constexpr auto kCreate = static_cast<S* (*)()>(&S::create);
constexpr auto kCreateSized = static_cast<S* (*)(eng::Size)>(&S::create);

// A script draws a view by hand (into a render texture between its begin and
// end, or a view kept off the scene): queued for the frame being drawn, where
// its parent puts it.
void visitNow(S* view) {
    eng::Director* director = eng::Director::getInstance();
    eng::Node* parent = view->getParent();
    view->visit(director->getRenderer(), parent ? parent->getNodeToWorldTransform() : eng::Mat4(),
                eng::Node::kFlagTransformDirty);
}

} // namespace

const eng::BindingClass& ScissorViewBinding() {
    static const eng::BindingClass binding =
        mobrelPrefixedClass<ScissorView>("ScissorView")
            .base("eng.Layer")
            .doc("A layer that clips what it and its children draw to its rectangle on the "
                 "screen; nested views clip to the intersection.")
            .constructor("a view of size 0 x 0")
            .function<kCreate, kCreateSized>("create", "[{width, height}]")
            .function<&S::initWithViewSize>("initWithViewSize", "{width, height}")
            .function<&S::setViewSize>("setViewSize", "{width, height}; also the content size")
            .objectFunction<&visitNow>("visit", "draw the view and its children now, clipped")
            .function<&S::getViewRect>("getViewRect", "{x, y, width, height} in world points")
            .build();
    return binding;
}
