#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

// Watches its own position on the screen (typically inside a scrolling
// container) and calls a script function whenever the position crosses one
// of a list of boundaries on one axis.
class CheckMoveLayer : public eng::Layer {
public:
    // Scripts make one with new and initialise it themselves.
    CheckMoveLayer();
    // Around the given boundaries, so that every position has a slot.
    static constexpr int32_t kLowestBoundary = -16777215;
    static constexpr int32_t kHighestBoundary = 16777215;
    static constexpr float kCheckInterval = 0.01f;

    static CheckMoveLayer* create();

    // Watches x (y) against the boundaries; the function (a CallFunManager
    // index) gets the integer position at each crossing.
    void RegistXRect(const std::vector<int32_t>& boundaries, int functionIndex);
    void RegistYRect(const std::vector<int32_t>& boundaries, int functionIndex);
    void RegistRect(const std::vector<int32_t>& boundaries, int functionIndex);
    // The slot of the point on the watched axis: 0 below the first given
    // boundary, k between given boundaries k and k + 1; -1 at the top
    // sentinel or beyond, or with nothing registered.
    int checkindex(eng::Vec2 point) const;
    void reset();
    void loop(float seconds);

    int getCurrentSlot() const { return m_currentSlot; }
    bool isWatchingX() const { return m_axisX; }

    void onEnter() override;

private:
    eng::Vec2 originInWorld() const;

    std::vector<int32_t> m_boundaries;
    int m_currentSlot = -1;
    int m_handler = 0;
    bool m_axisX = true;
};
