#pragma once

#include <GLES2/gl2.h>

#include <deque>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace eng {

class Image;
class Renderer;
class Sprite;

// An offscreen target: a framebuffer with a colour texture and, unless asked
// not to, one depth-24/stencil-8 renderbuffer (so clipping nodes work inside
// it). Nodes drawn between begin() and end() land in the texture instead of
// the screen:
//
//   texture->beginWithClear(0, 0, 0, 0);
//   texture->drawNode(node);   // or node->visit(renderer, transform, flags)
//   texture->end();
//
// begin() and end() only queue commands (one group, so setup, content and
// teardown stay together in the frame's order); the drawing happens when the
// renderer renders. Inside, one point is the view's scale in pixels as on
// screen, and (0, 0) is the texture's bottom-left corner.
//
// As a node, it shows its texture through getSprite(), centred on its
// position like a sprite. Its content is lost with the GL context: after a
// new one the framebuffer is made again, empty (transparent black).
class RenderTexture : public Node {
public:
    // width x height points. Null, with one log line, for a size of 0 or
    // less, a size beyond the driver's maximum, a pixel format the driver
    // cannot draw into, or when there is no GL view.
    static RenderTexture* create(int width, int height,
                                 Texture2D::PixelFormat format = Texture2D::PixelFormat::RGBA8888,
                                 bool depthStencil = true);
    ~RenderTexture() override;

    // Starts drawing into the texture, keeping what it holds.
    void begin();
    // Starts drawing after clearing the colour (values 0..1, clamped by GL),
    // and the depth and stencil buffers when their values are given.
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(float r, float g, float b, float a, float depth);
    void beginWithClear(float r, float g, float b, float a, float depth, int stencil);
    // Ends drawing into the texture: the framebuffer, viewport and projection
    // of before begin() are back. An end() without a begin() is one log line.
    void end();
    // beginWithClear() then end().
    void clear(float r, float g, float b, float a);

    // Queues `node` as drawn into the texture between begin() and end(), with
    // its own transform relative to the texture's bottom-left corner. A node
    // queues one set of commands per frame: one drawn here is not drawn
    // elsewhere in the same frame.
    void drawNode(Node* node);

    // The pixels, RGBA with premultiplied alpha, top row first (GL keeps the
    // texture's rows bottom-up). If a begin()/end() of this texture is still
    // queued, the renderer renders the queue first, so call it after the
    // frame, or at least not while the scene is visited or rendered. Null
    // (a log line) between begin() and end(), or when the texture has no
    // framebuffer. Autoreleased.
    Image* newImage();
    // newImage() written as PNG (RGBA when withAlpha, otherwise RGB). False,
    // with a log line, when it cannot be read or written.
    bool saveToFile(const std::string& path, bool withAlpha = true);

    // The sprite that shows the texture the right way up (flipped on y). It
    // shows the texture's pixels, scaled by the inverse of the view's scale.
    Sprite* getSprite() const { return m_sprite; }
    Texture2D* getTexture() const { return m_texture; }
    int getPixelsWide() const { return m_pixelsWide; }
    int getPixelsHigh() const { return m_pixelsHigh; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void onEnter() override;
    void onExit() override;

private:
    // One begin()/end() pair queued in a frame. A texture may be drawn into
    // more than once in a frame (cleared, then drawn), so passes are kept
    // apart until their end has run.
    struct Pass {
        GroupCommand group;
        CustomCommand begin;
        CustomCommand clear;
        CustomCommand end;
        bool pending = false;
        unsigned int frame = 0;
        // The state begin replaced, put back by end.
        GLint framebuffer = 0;
        GLint viewport[4] = {};
        Mat4 projection;
        bool scissor = false;
        bool stencil = false;
    };
    struct ClearValues {
        Color4F color;
        float depth = 1;
        int stencil = 0;
        GLbitfield buffers = 0;
    };

    RenderTexture() = default;
    bool init(int width, int height, Texture2D::PixelFormat format, bool depthStencil);
    bool makeFramebuffer();
    void attachDepthStencil();
    void releaseFramebuffer();
    Pass* beginPass();
    void beginWithClear(const ClearValues& values);
    void onBegin(Pass* pass);
    void onEnd(Pass* pass);
    bool hasPendingPass() const;

    Texture2D* m_texture = nullptr;
    Sprite* m_sprite = nullptr;
    GLuint m_framebuffer = 0;
    GLuint m_depthStencil = 0;
    bool m_withDepthStencil = true;
    Texture2D::PixelFormat m_format = Texture2D::PixelFormat::RGBA8888;
    int m_pixelsWide = 0;
    int m_pixelsHigh = 0;
    std::deque<Pass> m_passes;
    Pass* m_open = nullptr;
};

} // namespace eng
