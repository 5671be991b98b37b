#include "Classes/guiEX/Blade.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace {

constexpr float kFillStep = 10;
constexpr float kDefaultDrainInterval = 1.0f / 60;
const char kDrainKey[] = "Blade.drain";

// The unit vector of the direction from `from` to `to` turned a quarter
// counter-clockwise: turning (length, +-w) about `from` by the direction's
// angle lands on `to` +- w times it. No trigonometry per point; a segment of
// no length counts as pointing along x (angle 0). In double, which far-apart
// float positions do not overflow.
eng::Vec2 leftNormal(eng::Vec2 from, eng::Vec2 to) {
    double dx = static_cast<double>(to.x) - from.x;
    double dy = static_cast<double>(to.y) - from.y;
    double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0) return {0, 1};
    return {static_cast<float>(-dy / length), static_cast<float>(dx / length)};
}

} // namespace

Blade* Blade::create(const char* textureFile, float stroke, int maxPoints) {
    if (!textureFile) return nullptr;
    eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(textureFile); // logs
    return create(texture, stroke, maxPoints);
}

Blade* Blade::create(eng::Texture2D* texture, float stroke, int maxPoints) {
    if (!texture) return nullptr;
    auto* blade = new Blade(texture, stroke, maxPoints);
    blade->autorelease();
    return blade;
}

Blade::Blade(eng::Texture2D* texture, float stroke, int maxPoints)
    : m_maxPoints(std::max(maxPoints, 3)), m_vertices(2 * (m_maxPoints - 1)),
      m_texCoords(2 * (m_maxPoints - 1)) {
    setColor({255, 255, 255});
    setOpacity(255);
    setTexture(texture);
    setStroke(std::max(stroke, 1.0f));
}

Blade::~Blade() {
    if (m_texture) m_texture->release();
}

void Blade::setTexture(eng::Texture2D* texture) {
    if (texture == m_texture) return;
    if (texture) texture->retain();
    if (m_texture) m_texture->release();
    m_texture = texture;
}

void Blade::push(eng::Vec2 point) {
    // A position that is no number would make the fill count meaningless.
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return;
    if (m_path.empty()) {
        m_path.insert(m_path.begin(), point);
        return;
    }
    eng::Vec2 newest = m_path.front();
    // In double: the squares of far-apart float positions overflow a float.
    double dx = static_cast<double>(point.x) - newest.x;
    double dy = static_cast<double>(point.y) - newest.y;
    double distance = std::hypot(dx, dy);
    if (distance < kFillStep) {
        m_path.insert(m_path.begin(), point);
    } else {
        insertFill(newest, point, std::floor(distance / kFillStep + 1));
    }
    if (m_path.size() > static_cast<size_t>(m_maxPoints)) m_path.resize(m_maxPoints);
    populateVertices();
}

// The points from + (to - from) * i / steps for i = 1 ... steps, the last
// one newest. Only the newest capacity of them could stay, so a swipe across
// any distance inserts at most that many.
void Blade::insertFill(eng::Vec2 from, eng::Vec2 to, double steps) {
    const int kept = static_cast<int>(std::min(steps, static_cast<double>(m_maxPoints)));
    const double stepX = (static_cast<double>(to.x) - from.x) / steps;
    const double stepY = (static_cast<double>(to.y) - from.y) / steps;
    std::vector<eng::Vec2> fill;
    fill.reserve(kept);
    for (int k = kept - 1; k >= 0; --k) {
        double i = steps - k;
        fill.push_back(
            {static_cast<float>(from.x + stepX * i), static_cast<float>(from.y + stepY * i)});
    }
    m_path.insert(m_path.begin(), fill.rbegin(), fill.rend());
}

// A point at the newest end, then a pair across each inner point at a
// half-width falling linearly from the stroke, then a point at the oldest
// end: 2 * count - 2 vertices.
void Blade::populateVertices() {
    const int count = static_cast<int>(m_path.size());
    m_vertices[0] = m_path[0];
    m_texCoords[0] = {0, 0.5f};
    const float taper = m_stroke / count;
    eng::Vec2 previous = m_path[0];
    for (int i = 1; i < count - 1; ++i) {
        eng::Vec2 current = m_path[i];
        float halfWidth = m_stroke - i * taper;
        eng::Vec2 across = leftNormal(previous, current) * halfWidth;
        m_vertices[2 * i - 1] = current + across;
        m_vertices[2 * i] = current - across;
        m_texCoords[2 * i - 1] = {0.5f, 1.0f};
        m_texCoords[2 * i] = {0.5f, 0.0f};
        previous = current;
    }
    m_texCoords[1] = {0.25f, 1.0f};
    m_texCoords[2] = {0.25f, 0.0f};
    m_vertices[2 * (count - 1) - 1] = m_path[count - 1];
    m_texCoords[2 * (count - 1) - 1] = {0.75f, 0.5f};
}

void Blade::pop(int count) {
    if (m_path.empty() || count <= 0) return;
    m_path.resize(m_path.size() - std::min(m_path.size(), static_cast<size_t>(count)));
    if (m_path.size() >= 3) populateVertices();
}

void Blade::popLastOne(float dt) {
    double count = 1;
    if (m_drainInterval > 0 && dt > 2 * m_drainInterval)
        count = std::floor(static_cast<double>(dt) / m_drainInterval);
    // More than the path holds drains it all (and keeps the count an int).
    pop(static_cast<int>(std::min(count, static_cast<double>(m_maxPoints))));
    if (m_autoCleanup && m_path.empty() && getParent()) {
        // Removing may release the last reference while this timer runs:
        // the pool keeps the blade until the frame ends.
        retain();
        autorelease();
        removeFromParentAndCleanup(true);
    }
}

void Blade::clear() { m_path.clear(); }

void Blade::autoCleanup() {
    m_autoCleanup = true;
    if (m_drainInterval <= 0) setDrainInterval(kDefaultDrainInterval);
}

void Blade::setDrainInterval(float interval) {
    m_drainInterval = interval;
    if (interval > 0)
        schedule([this](float dt) { popLastOne(dt); }, interval, kDrainKey);
    else
        unschedule(kDrainKey);
}

void Blade::draw(eng::Renderer* renderer, const eng::Mat4& transform, uint32_t) {
    if (!m_texture || m_path.size() < 3) return;
    m_drawnVertices = 2 * static_cast<int>(m_path.size()) - 2;
    m_drawTransform = transform;
    m_command.init(getGlobalZOrder(), [this, renderer] { drawStrip(renderer); });
    renderer->addCommand(&m_command);
}

void Blade::drawStrip(eng::Renderer* renderer) {
    eng::GLProgramState* state =
        eng::GLProgramState::getOrCreateWithGLProgramName(eng::GLProgram::kPositionTextureColor);
    if (!state) return;
    state->apply(renderer->getProjection(), m_drawTransform);
    const bool premultiplied = m_texture->hasPremultipliedAlpha();
    eng::BlendFunc blend = premultiplied ? eng::BlendFunc::ALPHA_PREMULTIPLIED
                                         : eng::BlendFunc::ALPHA_NON_PREMULTIPLIED;
    eng::gl::blendFunc(blend.src, blend.dst);
    eng::gl::bindTexture2D(m_texture->getName());
    // Client-side arrays: no buffer may be bound while they are read. One
    // colour for the whole strip, as a constant attribute.
    eng::gl::bindArrayBuffer(0);
    eng::gl::enableVertexAttribs(eng::gl::kAttribFlagPosition | eng::gl::kAttribFlagTexCoord);
    glVertexAttribPointer(eng::kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, m_vertices.data());
    glVertexAttribPointer(eng::kVertexAttribTexCoord, 2, GL_FLOAT, GL_FALSE, 0, m_texCoords.data());
    eng::Color3B color = getDisplayedColor();
    float alpha = getDisplayedOpacity() / 255.0f;
    float scale = premultiplied ? alpha : 1.0f;
    glVertexAttrib4f(eng::kVertexAttribColor, color.r / 255.0f * scale, color.g / 255.0f * scale,
                     color.b / 255.0f * scale, alpha);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, m_drawnVertices);
}
