#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/RenderCommand.h"
#include "engine/scene/Layer.h"

namespace eng {
class Texture2D;
}

// The trail of a sword swipe behind the player's finger. Scripts push touch
// positions; the blade keeps a bounded path of them (index 0 the newest,
// gaps filled in steps of at most 10 pixels) and turns it into a textured
// triangle strip that is widest at the newest point and tapers to the
// oldest. Points drain away on a timer, and the blade can remove itself once
// its path is empty.
//
// The strip is drawn with the engine's position-texture-colour program, the
// node's colour and opacity blended over the texture. A path of fewer than
// three points draws nothing (two points make no triangle).
//
// Points and stroke are pixels; the engine draws one point as one pixel, so
// pushed positions are taken as they are.
class Blade : public eng::Layer {
public:
    // The texture from the texture cache; null when it does not load.
    static Blade* create(const char* textureFile, float stroke, int maxPoints);
    // Null for a null texture. A stroke below 1 becomes 1, a capacity below
    // 3 becomes 3.
    static Blade* create(eng::Texture2D* texture, float stroke, int maxPoints);
    ~Blade() override;

    // Adds a touch position at the newest end (filling a gap of 10 pixels or
    // more with evenly spaced points), drops the oldest beyond the capacity
    // and rebuilds the strip.
    void push(eng::Vec2 point);
    // Drops up to `count` of the oldest points; the strip is rebuilt while
    // three or more remain and otherwise kept as it was.
    void pop(int count);
    // One drain step of dt seconds: one point, or dt / interval points after
    // a frame longer than two intervals; removes the blade from its parent
    // when auto cleanup is on and the path is empty.
    void popLastOne(float dt);
    void clear();
    // Remove the blade once drained; starts draining at 1/60 s per point if
    // no drain interval is set.
    void autoCleanup();

    virtual eng::Texture2D* getTexture() const { return m_texture; }
    // Retained; null draws nothing.
    virtual void setTexture(eng::Texture2D* texture);
    virtual float getStroke() const { return m_stroke; }
    virtual void setStroke(float stroke) { m_stroke = stroke; }
    virtual float getDrainInterval() const { return m_drainInterval; }
    // Seconds between drain steps; 0 or less stops draining.
    virtual void setDrainInterval(float interval);

    const std::vector<eng::Vec2>& getPath() const { return m_path; }
    int getMaxPoints() const { return m_maxPoints; }
    bool isAutoCleanup() const { return m_autoCleanup; }
    // The strip of the last rebuild: 2 * (capacity - 1) entries, of which the
    // first 2 * (points - 1) belong to the path they were built from.
    const std::vector<eng::Vec2>& getVertices() const { return m_vertices; }
    const std::vector<eng::Vec2>& getTexCoords() const { return m_texCoords; }

    void draw(eng::Renderer* renderer, const eng::Mat4& transform, uint32_t flags) override;

protected:
    Blade(eng::Texture2D* texture, float stroke, int maxPoints);

private:
    void insertFill(eng::Vec2 from, eng::Vec2 to, double steps);
    void populateVertices();
    void drawStrip(eng::Renderer* renderer);

    eng::Texture2D* m_texture = nullptr;
    int m_maxPoints;
    std::vector<eng::Vec2> m_path;
    std::vector<eng::Vec2> m_vertices;
    std::vector<eng::Vec2> m_texCoords;
    bool m_autoCleanup = false;
    float m_stroke = 1;
    float m_drainInterval = 0;
    // The vertices the queued strip draws; fixed when it is queued.
    int m_drawnVertices = 0;
    eng::Mat4 m_drawTransform;
    eng::CustomCommand m_command;
};
