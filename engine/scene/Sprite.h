#pragma once

#include <string>

#include "engine/render/RenderCommand.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/ColorNode.h"

namespace eng {

class GLProgramState;
class SpriteFrame;
class Texture2D;

// A textured quad: a texture (or a rectangle of one, possibly rotated in a
// sheet), drawn through the renderer's batched quads with the shared
// position-texture-colour program. Content size is the frame's original
// (untrimmed) size; a trimmed frame is drawn at its offset.
class Sprite : public ColorNode {
public:
    static Sprite* create();
    // Null (with one log line) when the file cannot be loaded.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null when the sprite-frame cache has no such frame.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    ~Sprite() override;

    virtual bool init();
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithFile(const std::string& file);

    // The texture is retained; null draws nothing.
    virtual void setTexture(Texture2D* texture);
    void setTexture(const std::string& file);
    Texture2D* getTexture() const { return m_texture; }
    // The rectangle of the texture shown, in points.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }

    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);
    // True when the sprite shows exactly that frame's texture and rectangle.
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // A new autoreleased frame of what the sprite shows.
    SpriteFrame* getSpriteFrame() const;

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return m_flippedX; }
    bool isFlippedY() const { return m_flippedY; }

    // Kept from then on: a new texture no longer picks the blend function.
    void setBlendFunc(BlendFunc blend);
    BlendFunc getBlendFunc() const { return m_blend; }
    // The program state the quad is drawn with (the shared standard one by
    // default; effects install their own).
    void setGLProgramState(GLProgramState* state);
    GLProgramState* getGLProgramState() const { return m_programState; }

    const TexturedQuad& getQuad() const { return m_quad; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    Sprite();
    void updateColor() override;
    // The vertex colour of the quad (updateColor sets the draw colour).
    void setQuadColor(Color4B color);
    // Sets the quad's texture coordinates for the rectangle, rotation and flips.
    void setTextureCoords(const Rect& rect);
    void updateVertices();
    void updateBlendFunc();

private:
    Texture2D* m_texture = nullptr;
    Rect m_rect;
    bool m_rectRotated = false;
    Vec2 m_unflippedOffset;
    Vec2 m_offsetPosition;
    bool m_flippedX = false;
    bool m_flippedY = false;
    BlendFunc m_blend = BlendFunc::ALPHA_PREMULTIPLIED;
    bool m_blendSet = false;
    GLProgramState* m_programState = nullptr;
    TexturedQuad m_quad;
    QuadCommand m_command;
};

} // namespace eng
