/*
 * Polls the layer's world position on a timer and calls a script function when it lands in another
 * slot. Registration stores the boundaries between two sentinels and looks up the function; loop
 * then compares the slot from checkindex with m_currentSlot. Registration on a parent and onEnter
 * set that slot beforehand, so the starting position does not count as a crossing. Boundaries must
 * ascend, since checkindex stops at the first one above the position.
 */
#include "Classes/guiEX/CheckMoveLayer.h"

#include "Classes/CallFunManager.h"
#include "Classes/CallLuaFun.h"
#include "engine/core/Scheduler.h"

namespace {

const char kLoopKey[] = "CheckMoveLayer.loop";

// Truncated toward zero; positions beyond the integers' range (a node sent
// far away) stop at its ends instead of overflowing.
int32_t truncated(float coordinate) {
    constexpr float kLimit = 2147483520.0f; // the largest float below 2^31
    // Written as a negation so that NaN, which fails every comparison, ends here too and never
    // reaches the cast.
    if (!(coordinate > -kLimit)) return -static_cast<int32_t>(kLimit);
    if (coordinate > kLimit) return static_cast<int32_t>(kLimit);
    return static_cast<int32_t>(coordinate);
}

} // namespace

CheckMoveLayer* CheckMoveLayer::create() {
    auto* layer = new CheckMoveLayer();
    layer->autorelease();
    return layer;
}

CheckMoveLayer::CheckMoveLayer() {
    schedule([this](float seconds) { loop(seconds); }, kCheckInterval,
             eng::Scheduler::kRepeatForever, 0, kLoopKey);
}

void CheckMoveLayer::RegistXRect(const std::vector<int32_t>& boundaries, int functionIndex) {
    m_axisX = true;
    RegistRect(boundaries, functionIndex);
}

void CheckMoveLayer::RegistYRect(const std::vector<int32_t>& boundaries, int functionIndex) {
    m_axisX = false;
    RegistRect(boundaries, functionIndex);
}

void CheckMoveLayer::RegistRect(const std::vector<int32_t>& boundaries, int functionIndex) {
    reset();
    m_boundaries.reserve(boundaries.size() + 2);
    m_boundaries.push_back(kLowestBoundary);
    m_boundaries.insert(m_boundaries.end(), boundaries.begin(), boundaries.end());
    m_boundaries.push_back(kHighestBoundary);
    m_handler = CallFunManager::getFunction(functionIndex);
    if (getParent()) m_currentSlot = checkindex(originInWorld());
}

void CheckMoveLayer::reset() {
    m_boundaries.clear();
    m_currentSlot = -1;
    m_handler = 0;
}

int CheckMoveLayer::checkindex(eng::Vec2 point) const {
    if (m_boundaries.size() < 2) return -1;
    int32_t value = truncated(m_axisX ? point.x : point.y);
    int atOrBelow = 0;
    // With 100 and 200 registered, 150 passes the low sentinel and 100, then stops at 200 with
    // atOrBelow at 2, which gives slot 1. A value under the low sentinel stops at once and gives
    // -1.
    for (int32_t boundary : m_boundaries) {
        if (boundary > value) return atOrBelow - 1;
        ++atOrBelow;
    }
    return -1;
}

eng::Vec2 CheckMoveLayer::originInWorld() const { return convertToWorldSpace({0, 0}); }

void CheckMoveLayer::onEnter() {
    m_currentSlot = checkindex(originInWorld());
    eng::Layer::onEnter();
}

void CheckMoveLayer::loop(float) {
    if (!getParent()) return;
    eng::Vec2 position = originInWorld();
    int slot = checkindex(position);
    if (slot == m_currentSlot || m_handler <= 0) return;
    // Stored before the call, so that a handler that registers new boundaries keeps the slot
    // computed for them.
    m_currentSlot = slot;
    // The function may take the layer off the screen.
    retain();
    CallLuaHandler(m_handler, {truncated(position.x), truncated(position.y)});
    release();
}
