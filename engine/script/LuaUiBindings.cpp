#include "engine/script/LuaUiBindings.h"

#include <string>

#include "engine/render/SpriteFrame.h"
#include "engine/script/LuaBindingKit.h"
#include "engine/script/LuaEngineClasses.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

namespace eng {

namespace {

// The short forms scripts call without insets: the middle third stretches.
Scale9Sprite* scale9FromFile(const std::string& file) { return Scale9Sprite::create(file); }
Scale9Sprite* scale9FromFrame(SpriteFrame* frame) {
    return Scale9Sprite::createWithSpriteFrame(frame);
}
Scale9Sprite* scale9FromFrameName(const std::string& name) {
    return Scale9Sprite::createWithSpriteFrameName(name);
}

const BindingClass& scale9SpriteClass() {
    using S = Scale9Sprite;
    static const BindingClass binding =
        engineClass<Scale9Sprite>("Scale9Sprite", "eng.ColorNode")
            .doc("A texture region in nine parts: corners keep their size, edges and centre "
                 "stretch to the preferred size. Cap insets are the centre as {x, y, width, "
                 "height} from the region's top left; {0, 0, 0, 0} means the middle third.")
            .function<&scale9FromFile,
                      static_cast<Scale9Sprite* (*)(const std::string&, const Rect&)>(&S::create),
                      static_cast<Scale9Sprite* (*)(const std::string&, const Rect&, const Rect&)>(
                          &S::create)>(
                "create", "file [, [rect of the file,] capInsets]; nil when the file cannot be "
                          "loaded")
            .function<&scale9FromFrame, &S::createWithSpriteFrame>("createWithSpriteFrame",
                                                                   "frame [, capInsets]")
            .function<&scale9FromFrameName, &S::createWithSpriteFrameName>(
                "createWithSpriteFrameName",
                "a frame name of the sprite-frame cache [, capInsets]; nil if unknown")
            .function<&S::setPreferredSize>("setPreferredSize",
                                            "{width, height}: the content size it fills")
            .function<&S::getPreferredSize>("getPreferredSize", "")
            .function<&S::setCapInsets>("setCapInsets", "{x, y, width, height}")
            .function<&S::getCapInsets>("getCapInsets", "as set")
            .function<&S::getOriginalSize>("getOriginalSize", "the region's untrimmed size")
            .build();
    return binding;
}

// The forms without the optional last argument.
ScrollView* scrollViewOfSize(Size viewSize) { return ScrollView::create(viewSize); }
void moveContentTo(ScrollView* self, Vec2 offset) { self->setContentOffset(offset); }

const BindingClass& scrollViewClass() {
    using S = ScrollView;
    static const BindingClass binding =
        engineClass<ScrollView>("ScrollView", "eng.Layer")
            .doc("A view of viewSize points onto a larger content node (the container) that "
                 "touches drag, flick and pinch. Directions: 0 horizontal, 1 vertical, 2 both, "
                 "-1 none.")
            .function<&scrollViewOfSize, &S::create>("create", "{width, height} [, container]")
            .objectFunction<&moveContentTo, &S::setContentOffset>(
                "setContentOffset", "{x, y} [, animated]: the container's position in the view")
            .function<&S::getContentOffset>("getContentOffset", "{x, y}")
            .function<&S::setContentOffsetInDuration>("setContentOffsetInDuration",
                                                      "{x, y}, seconds")
            .function<&S::minContainerOffset>("minContainerOffset",
                                              "the offset that shows the content's far end")
            .function<&S::maxContainerOffset>("maxContainerOffset", "{0, 0}")
            .function<&S::setViewSize>("setViewSize", "{width, height}")
            .function<&S::getViewSize>("getViewSize", "{width, height}")
            .function<&S::getContainer>("getContainer", "the content node")
            .function<&S::setContainer>("setContainer", "a node: the new content")
            .function<&S::setDirection>("setDirection", "0, 1, 2 or -1")
            .function<&S::getDirection>("getDirection", "0, 1, 2 or -1")
            .function<&S::setZoomScale>("setZoomScale", "kept within the min and max scale")
            .function<&S::getZoomScale>("getZoomScale", "")
            .function<&S::setMinScale>("setMinScale", "")
            .function<&S::setMaxScale>("setMaxScale", "")
            .function<&S::setTouchEnabled>("setTouchEnabled", "false: touches are not taken")
            .function<&S::isTouchEnabled>("isTouchEnabled", "")
            .function<&S::setDragScrollEnabled>("setDragScrollEnabled",
                                                "false: drags leave the content where it is")
            .function<&S::isDragScrollEnabled>("isDragScrollEnabled", "")
            .function<&S::setClippingToBounds>("setClippingToBounds",
                                               "true: the content shows only inside the view")
            .function<&S::isClippingToBounds>("isClippingToBounds", "")
            .function<&S::isDragging>("isDragging", "true while a touch drags the content")
            .build();
    return binding;
}

const BindingClass& tableViewCellClass() {
    using C = TableViewCell;
    static const BindingClass binding =
        engineClass<TableViewCell>("TableViewCell", "eng.Node")
            .doc("A node that a table view lays out as one row; it knows its index.")
            .function<&C::create>("create", "an empty cell")
            .function<&C::getIdx>("getIdx", "the index shown, from 0")
            .function<&C::setIdx>("setIdx", "")
            .function<&C::reset>("reset", "back to showing no index")
            .build();
    return binding;
}

const BindingClass& tableViewClass() {
    using T = TableView;
    static const BindingClass binding =
        engineClass<TableView>("TableView", "eng.ScrollView")
            .doc("A scroll view showing a list of cells from its owner's data source; only the "
                 "cells in view exist. Fill orders: 0 top-down, 1 bottom-up.")
            .function<&T::reloadData>("reloadData", "asks the data source for everything again")
            .function<&T::updateCellAtIndex>("updateCellAtIndex", "index: re-made when in view")
            .function<&T::insertCellAtIndex>("insertCellAtIndex",
                                             "index, after the data source gained it")
            .function<&T::removeCellAtIndex>("removeCellAtIndex",
                                             "index, after the data source lost it")
            .function<&T::cellAtIndex>("cellAtIndex", "index: the cell shown, or nil")
            .function<&T::dequeueCell>("dequeueCell", "a free cell to reuse, or nil")
            .function<&T::setVerticalFillOrder>("setVerticalFillOrder", "0 or 1")
            .function<&T::getVerticalFillOrder>("getVerticalFillOrder", "0 or 1")
            .build();
    return binding;
}

} // namespace

const std::vector<const BindingClass*>& uiBindingClasses() {
    static const std::vector<const BindingClass*> classes = {
        &scale9SpriteClass(), &scrollViewClass(), &tableViewCellClass(), &tableViewClass()};
    return classes;
}

} // namespace eng
