#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace eng {
class GLProgramState;
class Sprite;
class Texture2D;
} // namespace eng

// Shows a picture only where a mask picture is opaque (alpha above one half),
// or, inverted, only where it is not. The picture is drawn by a program of
// its own that samples the mask texture beside the picture's, so a masked
// sprite costs one textured quad and no stencil pass. Outside the mask's
// rectangle the mask counts as transparent; so does a missing mask texture.
class MaskSprite : public eng::Node {
public:
    // Scripts make one with new and initialise it themselves.
    MaskSprite() = default;
    static constexpr float kAlphaThreshold = 0.5f;
    // The program's name in the program cache.
    static const char* const kProgramName;

    // Null (with the assertion) for a null sprite.
    static MaskSprite* create(eng::Sprite* mask, eng::Sprite* picture, bool inverted,
                              eng::Vec2 offset);
    // Null when either image cannot be loaded.
    static MaskSprite* create(const std::string& maskFile, const std::string& pictureFile,
                              bool inverted, eng::Vec2 offset);
    ~MaskSprite() override;

    // The mask texture goes on a sprite of its own (the stencil) placed at
    // offset; the picture becomes this node's child.
    bool initWithMaskSprite(eng::Sprite* mask, eng::Sprite* picture, bool inverted,
                            eng::Vec2 offset);
    // Puts the picture and the stencil at the centre of the mask texture.
    void needsLayout();

    virtual eng::Texture2D* getMaskTexture() const { return m_maskTexture; }
    virtual void setMaskTexture(eng::Texture2D* texture);
    virtual eng::Sprite* getSprite() const { return m_sprite; }
    // The picture shown; the one it replaces leaves this node.
    virtual void setSprite(eng::Sprite* sprite);
    virtual unsigned int getTextureLocation() const { return m_textureLocation; }
    virtual void setTextureLocation(unsigned int location) { m_textureLocation = location; }
    virtual unsigned int getMaskLocation() const { return m_maskLocation; }
    virtual void setMaskLocation(unsigned int location) { m_maskLocation = location; }

    eng::Sprite* getStencil() const { return m_stencil; }
    bool isInverted() const { return m_inverted; }

    // Brings the mask's place and texture up to date for this frame.
    void draw(eng::Renderer* renderer, const eng::Mat4& transform, uint32_t flags) override;

private:
    bool ensureProgramState();
    void usePictureProgram();
    void restorePictureProgram();
    // World space to the stencil's rectangle, (0, 0) to (1, 1).
    eng::Mat4 worldToStencil(const eng::Mat4& transform) const;

    eng::Texture2D* m_maskTexture = nullptr;
    eng::Sprite* m_sprite = nullptr;
    eng::Sprite* m_stencil = nullptr;
    unsigned int m_textureLocation = 0;
    unsigned int m_maskLocation = 0;
    bool m_inverted = false;
    eng::GLProgramState* m_programState = nullptr;
    // The picture's own program state, given back when it leaves.
    eng::GLProgramState* m_pictureState = nullptr;
};
