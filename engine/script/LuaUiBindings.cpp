/*
 * Describes the scroll, table, nine-part sprite and menu classes to Lua. A function per class
 * builds its BindingClass on the first call, chaining script names, the native functions behind
 * them and help texts, and returns that same object from then on. Small free functions stand in
 * where scripts leave out an optional argument, where index types differ, or where a script
 * function must become an owned handle. uiBindingClasses gathers the descriptions into one list,
 * while installTableViewScriptConstants sets the table's handler kinds in a separate step.
 */
#include "engine/script/LuaUiBindings.h"

#include <lua.hpp>
#include <string>

#include "engine/render/SpriteFrame.h"
#include "engine/scene/LabelTTF.h"
#include "engine/script/LuaBindingKit.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaEngineClasses.h"
#include "engine/script/LuaScriptHandle.h"
#include "engine/script/LuaStack.h"
#include "engine/script/LuaTableViewSource.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemLabel.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

namespace eng {

namespace {

// The short forms scripts call without insets: the middle third stretches.
Scale9Sprite* scale9FromFile(const std::string& file) { return Scale9Sprite::create(file); }
// A function pointer carries no default arguments, so binding createWithSpriteFrame alone would
// demand the insets as well. This wrapper makes the call with one argument and lets the native
// default apply.
Scale9Sprite* scale9FromFrame(SpriteFrame* frame) {
    return Scale9Sprite::createWithSpriteFrame(frame);
}
Scale9Sprite* scale9FromFrameName(const std::string& name) {
    return Scale9Sprite::createWithSpriteFrameName(name);
}

// The casts pick single overloads of create, whose address would otherwise be ambiguous. A lone
// rectangle after the file means the cap insets; with two rectangles the first is the part of the
// file and the insets come last.
const BindingClass& scale9SpriteClass() {
    using S = Scale9Sprite;
    // A function static is built once and keeps its address until exit, which the class lists
    // below rely on: they store pointers to it. The same holds for the other class functions.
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
// Takes the object as its first parameter, the shape objectFunction expects of a free function.
// Leaving out the second argument keeps the native default for animated.
void moveContentTo(ScrollView* self, Vec2 offset) { self->setContentOffset(offset); }

// Here function binds creators and member functions, while objectFunction is used where a free
// function plays the part of a method. setContentOffset needs the latter because its short form is
// moveContentTo.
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

// Cells made here are what a script's CELL_AT_INDEX function has to return:
// LuaTableViewSource::tableCellAtIndex reads the answer as a TableViewCell and falls back to a
// free or new cell for anything else.
const BindingClass& tableViewCellClass() {
    using C = TableViewCell;
    // Indices start at 0 while Lua sequences start at 1, so a script filling the cell with index 0
    // from its own list reads item 1.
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

// The names scripts give the handler kinds (on eng.TableView).
constexpr EngineConstant kTableHandlerKinds[] = {
    {"NUMBER_OF_CELLS", LuaTableViewSource::kNumberOfCells},
    {"CELL_SIZE", LuaTableViewSource::kCellSize},
    {"CELL_AT_INDEX", LuaTableViewSource::kCellAtIndex},
    {"CELL_TOUCHED", LuaTableViewSource::kCellTouched},
    {"CELL_HIGHLIGHT", LuaTableViewSource::kCellHighlight},
    {"CELL_UNHIGHLIGHT", LuaTableViewSource::kCellUnhighlight},
    {"CELL_WILL_RECYCLE", LuaTableViewSource::kCellWillRecycle},
    {"SCROLL", LuaTableViewSource::kScroll},
};

// A table whose data source and delegate are script functions, empty until
// they are registered and reloadData is called.
TableView* scriptTableOfSize(Size viewSize) { return TableView::create(nullptr, viewSize); }
// The null is the data source. LuaTableViewSource::attachTo supplies one when the first kind is
// registered, so a script has to register its functions before reloadData can show cells.
TableView* scriptTableWithContainer(Size viewSize, Node* container) {
    return TableView::create(nullptr, viewSize, container);
}

// A table is a node too: the one-argument form is the node's enter/exit handler.
void registerNodeHandler(TableView* table, LuaFunction function) {
    // Passes the bare handler on without adopting it. A LuaScriptHandle made here would release
    // the function as soon as this call returned, leaving the node with a dead handler.
    table->registerScriptHandler(function.handler);
}
// The function arrives already stored, so each path has to give it an owner. registerHandler
// adopts it even when the kind is unknown, and the else branch adopts it when the table's user
// object is something else; without that it would stay stored for good.
void registerTableHandler(TableView* table, LuaFunction function, int kind) {
    if (LuaTableViewSource* source = LuaTableViewSource::attachTo(table))
        source->registerHandler(function.handler, kind);
    else
        LuaScriptHandle::adopt(function.handler); // released at once
}
void unregisterNodeHandler(TableView* table) { table->unregisterScriptHandler(); }
void unregisterTableHandler(TableView* table, int kind) {
    // Looks the source up with of, not attachTo, since removing a function must not create a
    // source and occupy the user object. A source whose last function has gone stays attached and
    // answers like an empty list.
    if (LuaTableViewSource* source = LuaTableViewSource::of(table)) source->unregisterHandler(kind);
}

// The two forms of registerScriptHandler differ in the number of arguments: fn with a kind goes to
// the table's source, fn alone to the node. The kind names in the help text have to match those in
// kTableHandlerKinds, which are set on the class separately.
const BindingClass& tableViewClass() {
    using T = TableView;
    // Inserting and removing expect the script's data to change first. With 5 cells, a script adds
    // its item so that the NUMBER_OF_CELLS function returns 6, and only then calls
    // insertCellAtIndex.
    static const BindingClass binding =
        engineClass<TableView>("TableView", "eng.ScrollView")
            .doc("A scroll view showing a list of cells from its owner's data source; only the "
                 "cells in view exist. Fill orders: 0 top-down, 1 bottom-up.")
            .function<&scriptTableOfSize, &scriptTableWithContainer>(
                "create", "{width, height} [, container]: a table served by script handlers "
                          "(none yet: register them, then reloadData)")
            .objectFunction<&registerTableHandler, &registerNodeHandler>(
                "registerScriptHandler",
                "fn, kind: the table's data source and delegate become script functions, one "
                "per kind (replacing that kind's). Kinds on eng.TableView, indices from 0: "
                "NUMBER_OF_CELLS fn(table) returns the count; CELL_SIZE fn(table, idx) returns "
                "width, height; CELL_AT_INDEX fn(table, idx) returns a TableViewCell "
                "(table:dequeueCell() or eng.TableViewCell:create()); CELL_TOUCHED fn(table, "
                "cell, x, y), the point in the cell; CELL_HIGHLIGHT, CELL_UNHIGHLIGHT, "
                "CELL_WILL_RECYCLE fn(table, cell); SCROLL fn(table). A bad answer is logged "
                "and taken as 0 cells, 0 x 0 or an empty cell. Without kind: the node's "
                "enter/exit handler")
            .objectFunction<&unregisterTableHandler, &unregisterNodeHandler>(
                "unregisterScriptHandler",
                "kind: that kind's function goes; without kind: the node's handler")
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

// --- menus -----------------------------------------------------------------

// fn(tag, item) when the item is activated; the function goes with the item.
void registerScriptTapHandler(MenuItem* item, LuaFunction function) {
    // The closure below holds this handle by value, so the script function lives as long as a copy
    // of the closure does. Registering again replaces the closure, and the old function is
    // released with its last copy.
    std::shared_ptr<LuaScriptHandle> handle = LuaScriptHandle::adopt(function.handler);
    // Only the handle is captured. The item comes in as sender and the stack is looked up at each
    // tap, so the closure keeps no pointer that could go stale.
    item->setScriptTapHandler([handle](MenuItem* sender) {
        LuaStack* stack = LuaEngine::getInstance()->getLuaStack();
        stack->pushInt(sender->getTag());
        LuaValue<MenuItem*>::push(stack->getLuaState(), sender);
        // The 2 counts the tag and the item, pushed in the order in which the function receives
        // them. Pushing another argument means raising this number too.
        handle->run(2);
    });
}
// Clearing the closure drops the handle it captured, and with it the item's hold on the script
// function.
void unregisterScriptTapHandler(MenuItem* item) { item->setScriptTapHandler(nullptr); }

// The cast picks the create without arguments. Scripts add the tap handler afterwards with
// registerScriptTapHandler, which the label, sprite, image and toggle items take over from this
// class through their base.
const BindingClass& menuItemClass() {
    using M = MenuItem;
    static const BindingClass binding =
        engineClass<MenuItem>("MenuItem", "eng.ColorNode")
            .doc("One choice of a menu: selected while a finger is on it, activated when the "
                 "finger is lifted on it.")
            .function<static_cast<MenuItem* (*)()>(&M::create)>("create", "an item without content")
            .objectFunction<&registerScriptTapHandler>("registerScriptTapHandler",
                                                       "fn(tag, item) when the item is activated")
            .objectFunction<&unregisterScriptTapHandler>("unregisterScriptTapHandler", "")
            .function<&M::activate>("activate", "run the tap handler of an enabled item")
            .function<&M::selected>("selected", "show the item as under the finger")
            .function<&M::unselected>("unselected", "show it as not")
            .function<&M::isSelected>("isSelected", "")
            .function<&M::setEnabled>("setEnabled", "a disabled item ignores touches")
            .function<&M::isEnabled>("isEnabled", "")
            .function<&M::rect>("rect", "{x, y, width, height} in the menu, where touches hit")
            .build();
    return binding;
}

// Fixes create to the label alone, as scripts use it; the tap handler is a separate call on the
// finished item.
MenuItemLabel* labelItem(LabelTTF* label) { return MenuItemLabel::create(label); }

// Lists only what concerns the label. Enabling, selecting, activating and the tap handler come
// from the base named here, eng.MenuItem.
const BindingClass& menuItemLabelClass() {
    using M = MenuItemLabel;
    static const BindingClass binding =
        engineClass<MenuItemLabel>("MenuItemLabel", "eng.MenuItem")
            .doc("A menu item showing a label; larger while selected, in the disabled colour "
                 "while disabled.")
            .function<&labelItem>("create", "label; nil without one")
            .function<&M::getLabel>("getLabel", "")
            .function<&M::setString>("setString", "the label's text")
            .function<&M::setDisabledColor>("setDisabledColor", "{r, g, b}")
            .function<&M::getDisabledColor>("getDisabledColor", "{r, g, b}")
            .build();
    return binding;
}

// Each number of arguments needs a function of its own, because a bound function has a fixed
// signature. This one leaves the disabled node to the default of the native create.
MenuItemSprite* spriteItem(Node* normal, Node* selected) {
    return MenuItemSprite::create(normal, selected);
}
MenuItemSprite* spriteItemWithDisabled(Node* normal, Node* selected, Node* disabled) {
    return MenuItemSprite::create(normal, selected, disabled);
}

// The setters and getters for the three state nodes serve image items as well, since
// eng.MenuItemSprite is the base of MenuItemImage.
const BindingClass& menuItemSpriteClass() {
    using M = MenuItemSprite;
    static const BindingClass binding =
        engineClass<MenuItemSprite>("MenuItemSprite", "eng.MenuItem")
            .doc("A menu item showing a node for each state: normal, selected, disabled.")
            .function<&spriteItem, &spriteItemWithDisabled>(
                "create", "normal, selected [, disabled] (nodes, selected may be nil); nil "
                          "without a normal node")
            .function<&M::setNormalImage>("setNormalImage", "node")
            .function<&M::setSelectedImage>("setSelectedImage", "node or nil")
            .function<&M::setDisabledImage>("setDisabledImage", "node or nil")
            .function<&M::getNormalImage>("getNormalImage", "")
            .function<&M::getSelectedImage>("getSelectedImage", "")
            .function<&M::getDisabledImage>("getDisabledImage", "")
            .build();
    return binding;
}

// Takes file names where spriteItem takes nodes; the disabled image is again left to the native
// default.
MenuItemImage* imageItem(const std::string& normal, const std::string& selected) {
    return MenuItemImage::create(normal, selected);
}
// The disabled file comes last, so the two-file form is a prefix of this one and a script can add
// the third file without reordering the others.
MenuItemImage* imageItemWithDisabled(const std::string& normal, const std::string& selected,
                                     const std::string& disabled) {
    return MenuItemImage::create(normal, selected, disabled);
}

// Only create is new here. The state nodes come from eng.MenuItemSprite, and the tap handler and
// enabling from eng.MenuItem above it.
const BindingClass& menuItemImageClass() {
    static const BindingClass binding =
        engineClass<MenuItemImage>("MenuItemImage", "eng.MenuItemSprite")
            .doc("A menu item showing image files for its states.")
            .function<&imageItem, &imageItemWithDisabled>(
                "create", "normal, selected [, disabled] files (\"\" for none); nil when a named "
                          "file cannot be loaded")
            .build();
    return binding;
}

// The script's list of items arrives as a vector by value, so the wrapper owns it for the length
// of the call.
MenuItemToggle* toggleOf(std::vector<MenuItem*> items) { return MenuItemToggle::create(items); }
// 0-based, -1 while the toggle has no sub-items.
int toggleSelectedIndex(MenuItemToggle* toggle) {
    // The native index is unsigned and marks an empty toggle with kNoSelection. That marker is
    // tested before the cast to int, so scripts see -1 for it, while an index such as 2 comes back
    // as 2.
    size_t index = toggle->getSelectedIndex();
    return index == MenuItemToggle::kNoSelection ? -1 : static_cast<int>(index);
}
void setToggleSelectedIndex(MenuItemToggle* toggle, int index) {
    // Negative values stop here, since -1 cast to size_t would become the largest value of that
    // type. Handing back the -1 read from an empty toggle therefore does nothing.
    if (index >= 0) toggle->setSelectedIndex(static_cast<size_t>(index));
}

// Reading and setting the index go through the two free functions above, which translate between
// the signed numbers of scripts and the native size_t. The rest binds directly.
const BindingClass& menuItemToggleClass() {
    using M = MenuItemToggle;
    // The toggle moves on before the tap handler runs, so a handler that reads getSelectedIndex
    // gets the new state: after a tap that moves it from 0 to 1, it reads 1.
    static const BindingClass binding =
        engineClass<MenuItemToggle>("MenuItemToggle", "eng.MenuItem")
            .doc("A menu item showing one of its sub-items, moving to the next each time it is "
                 "activated (before its tap handler runs).")
            .function<&toggleOf>("create", "{items}")
            .function<&M::addSubItem>("addSubItem", "item")
            .objectFunction<&toggleSelectedIndex>("getSelectedIndex",
                                                  "from 0; -1 without sub-items")
            .objectFunction<&setToggleSelectedIndex>("setSelectedIndex",
                                                     "from 0; past the last is ignored")
            .function<&M::getSelectedItem>("getSelectedItem", "the sub-item shown")
            .build();
    return binding;
}

// The form of create that takes a list; the empty menu is bound straight to the native overload
// through a cast.
Menu* menuOf(std::vector<MenuItem*> items) { return Menu::create(items); }

// The casts select the forms of create and of the two align functions that take no arguments.
// Alignment with a chosen padding has script names of its own, so those functions need neither a
// cast nor a wrapper.
const BindingClass& menuClass() {
    using M = Menu;
    static const BindingClass binding =
        engineClass<Menu>("Menu", "eng.Layer")
            .doc("A layer of menu items at the centre of the design area, taking touches "
                 "before the layers ordered by drawing.")
            .function<static_cast<Menu* (*)()>(&M::create), &menuOf>("create", "[{items}]")
            .function<&M::setEnabled>("setEnabled", "a disabled menu ignores touches")
            .function<&M::isEnabled>("isEnabled", "")
            .function<static_cast<void (M::*)()>(&M::alignItemsVertically)>(
                "alignItemsVertically", "top to bottom around the origin, 5 points apart")
            .function<&M::alignItemsVerticallyWithPadding>("alignItemsVerticallyWithPadding",
                                                           "padding")
            .function<static_cast<void (M::*)()>(&M::alignItemsHorizontally)>(
                "alignItemsHorizontally", "left to right around the origin, 5 points apart")
            .function<&M::alignItemsHorizontallyWithPadding>("alignItemsHorizontallyWithPadding",
                                                             "padding")
            .function<&M::getSelectedItem>("getSelectedItem", "the item under the finger, or nil")
            .build();
    return binding;
}

// Bases stand before the classes derived from them: MenuItem before the label, sprite and toggle
// items, and MenuItemSprite before MenuItemImage. Code that walks the list in order thus meets a
// base first; keep this when adding a class.
const std::vector<const BindingClass*>& menuBindingClasses() {
    // Filling the list calls each class function, which builds the descriptions that do not exist
    // yet.
    static const std::vector<const BindingClass*> classes = {
        &menuItemClass(),      &menuItemLabelClass(),  &menuItemSpriteClass(),
        &menuItemImageClass(), &menuItemToggleClass(), &menuClass()};
    return classes;
}

} // namespace

// The class name has to be the one tableViewClass uses. A script then reads
// eng.TableView.CELL_SIZE, which is 1, and passes it as the kind that registerTableHandler
// receives; SCROLL is 7, the last valid kind.
void installTableViewScriptConstants(lua_State* state) {
    setEngineClassConstants(state, "TableView", kTableHandlerKinds);
}

const std::vector<const BindingClass*>& uiBindingClasses() {
    // The lambda assembles the vector before it becomes const: four classes named here and six
    // from menuBindingClasses, ten in all. It runs on the first call only, and later calls return
    // the same list.
    static const std::vector<const BindingClass*> classes = [] {
        // ScrollView precedes TableView, which names it as its base.
        std::vector<const BindingClass*> all = {&scale9SpriteClass(), &scrollViewClass(),
                                                &tableViewCellClass(), &tableViewClass()};
        const std::vector<const BindingClass*>& menus = menuBindingClasses();
        // Appending at the end keeps the menu classes in their own order, with bases first.
        all.insert(all.end(), menus.begin(), menus.end());
        return all;
    }();
    return classes;
}

} // namespace eng
