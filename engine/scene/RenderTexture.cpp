/*
 * Lets nodes be drawn into a texture instead of the screen, and shows that texture through a
 * sprite. Drawing is deferred: begin, clear, drawNode and end queue renderer commands, and GL
 * state changes when the renderer runs them through onBegin and onEnd. Each begin/end pair takes a
 * Pass, which holds its commands and the GL state to put back. drawNode must come between begin
 * and end, and reading the pixels back must come after end. The size is kept in points for layout
 * and in pixels for GL.
 */
#include "engine/scene/RenderTexture.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace eng {

namespace {

// glClear ignores bits of buffers the framebuffer lacks, so this mask also suits a texture made
// without depth and stencil.
constexpr GLbitfield kAllBuffers =
    GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;

// Formats GL ES 2 can draw into as a texture attachment.
bool isRenderable(Texture2D::PixelFormat format) {
    switch (format) {
    case Texture2D::PixelFormat::RGBA8888:
    case Texture2D::PixelFormat::RGB888:
    case Texture2D::PixelFormat::RGB565:
    case Texture2D::PixelFormat::RGBA4444:
    case Texture2D::PixelFormat::RGB5A1:
        return true;
    default:
        return false;
    }
}

// Colour goes to a texture and stencil to a renderbuffer of the same size, so the smaller limit
// counts: 4096 and 2048 give 2048. If the queries write nothing, the result is 0 and init refuses
// any size.
GLint maxRenderSize() {
    GLint texture = 0;
    GLint renderbuffer = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    return std::min(texture, renderbuffer);
}

// glGetString returns null when no context is current; that counts as not having the extension.
bool hasPackedDepthStencil() {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, "GL_OES_packed_depth_stencil");
}

unsigned int currentFrame() { return Director::getInstance()->getTotalFrames(); }

// Clears with every write mask on (a clipping pass around the texture may
// have narrowed them), then puts the masks and clear values back.
void clearBuffers(const Color4F& color, float depth, int stencil, GLbitfield buffers) {
    GLfloat savedColor[4];
    GLfloat savedDepth = 1;
    GLint savedStencil = 0;
    GLboolean colorMask[4];
    GLboolean depthMask = GL_TRUE;
    GLint stencilMask = 0;
    glGetFloatv(GL_COLOR_CLEAR_VALUE, savedColor);
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &savedDepth);
    glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &savedStencil);
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);

    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    glClearColor(color.r, color.g, color.b, color.a);
    glClearDepthf(depth);
    glClearStencil(stencil);
    glClear(buffers);

    glClearColor(savedColor[0], savedColor[1], savedColor[2], savedColor[3]);
    glClearDepthf(savedDepth);
    glClearStencil(savedStencil);
    glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    glDepthMask(depthMask);
    glStencilMask(stencilMask);
}

} // namespace

// Returns null when init fails. On success the object is autoreleased, so a caller that keeps it
// outside the scene graph must retain it.
RenderTexture* RenderTexture::create(int width, int height, Texture2D::PixelFormat format,
                                     bool depthStencil) {
    RenderTexture* texture = new RenderTexture();
    if (!texture->init(width, height, format, depthStencil)) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

// Checks the arguments before making any GL object. After a later failure the members stay partly
// set, and the destructor copes with that.
bool RenderTexture::init(int width, int height, Texture2D::PixelFormat format, bool depthStencil) {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view || !view->isOpenGLReady()) {
        log("[RenderTexture] %dx%d: no GL view", width, height);
        return false;
    }
    if (width <= 0 || height <= 0) {
        log("[RenderTexture] %dx%d: the size must be above 0", width, height);
        return false;
    }
    if (!isRenderable(format)) {
        log("[RenderTexture] %dx%d: pixel format %d cannot be drawn into", width, height,
            static_cast<int>(format));
        return false;
    }
    // Points to pixels, cut to whole numbers: 101 points at a view scale of 1.5 are 151 pixels. A
    // scale below 1 can turn 1 point into 0 pixels, hence the second size check below.
    m_pixelsWide = static_cast<int>(width * view->getScaleX());
    m_pixelsHigh = static_cast<int>(height * view->getScaleY());
    GLint limit = maxRenderSize();
    if (m_pixelsWide <= 0 || m_pixelsHigh <= 0 || m_pixelsWide > limit || m_pixelsHigh > limit) {
        log("[RenderTexture] %dx%d: %dx%d pixels, the driver draws into 1 to %d", width, height,
            m_pixelsWide, m_pixelsHigh, limit);
        return false;
    }
    m_format = format;
    m_withDepthStencil = depthStencil;

    m_texture = new Texture2D();
    if (!m_texture->initEmpty(m_pixelsWide, m_pixelsHigh, format) || !makeFramebuffer()) {
        releaseFramebuffer();
        return false;
    }
    // What is drawn into the texture is blended premultiplied, like every texture.
    m_texture->setPremultipliedAlpha(true);
    // Runs after a context loss. The texture is made again at the same size and format and comes
    // back cleared; what was drawn before is gone. The lambda uses this object, so the destructor
    // has to replace it.
    m_texture->setReloader([this](Texture2D* texture) {
        // The old ids belong to the lost context (and may name new objects): forget them.
        m_framebuffer = 0;
        m_depthStencil = 0;
        return texture->initEmpty(m_pixelsWide, m_pixelsHigh, m_format) && makeFramebuffer();
    });

    // The sprite shows every texel; scaled down by the view's scale, it covers
    // the texture's size in points.
    m_sprite = Sprite::createWithTexture(
        m_texture, Rect(0, 0, static_cast<float>(m_pixelsWide), static_cast<float>(m_pixelsHigh)));
    // createWithTexture returns an autoreleased sprite and it is not added as a child, so this
    // reference is what keeps it alive.
    m_sprite->retain();
    // Rows drawn through a framebuffer start at the bottom, while image rows start at the top;
    // without the flip the picture would stand on its head.
    m_sprite->setFlippedY(true);
    m_sprite->setAnchorPoint({0, 0});
    m_sprite->setPosition(0, 0);
    // Undoes the pixel scale, including the part lost to rounding: 101 / 151 shrinks 151 texels to
    // exactly 101 points.
    m_sprite->setScale(width / static_cast<float>(m_pixelsWide),
                       height / static_cast<float>(m_pixelsHigh));

    setContentSize({static_cast<float>(width), static_cast<float>(height)});
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

RenderTexture::~RenderTexture() {
    if (m_sprite) m_sprite->release();
    releaseFramebuffer();
    if (m_texture) {
        // Whoever still holds the texture gets an empty one after a context loss.
        int wide = m_pixelsWide;
        int high = m_pixelsHigh;
        Texture2D::PixelFormat format = m_format;
        // The reloader set by init captures this object and would run on freed memory if the
        // texture outlived it. This one copies what it needs.
        m_texture->setReloader([wide, high, format](Texture2D* texture) {
            return texture->initEmpty(wide, high, format);
        });
        m_texture->release();
    }
}

// Needs m_texture to have its storage already. The previous binding is restored on success and
// failure alike, because the caller may be in the middle of drawing to another framebuffer.
bool RenderTexture::makeFramebuffer() {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           m_texture->getName(), 0);
    if (m_withDepthStencil) attachDepthStencil();
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // A new texture starts transparent black, with depth 1 and stencil 0. An incomplete
    // framebuffer cannot be cleared, so the status comes first.
    if (status == GL_FRAMEBUFFER_COMPLETE) clearBuffers({0, 0, 0, 0}, 1, 0, kAllBuffers);
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("[RenderTexture] %dx%d pixels: framebuffer incomplete (0x%x)", m_pixelsWide,
            m_pixelsHigh, status);
        return false;
    }
    return true;
}

// One packed buffer serves depth and stencil where the driver has them
// packed; a driver without that gets a stencil buffer alone, which is what
// clipping needs (2D drawing tests no depth).
void RenderTexture::attachDepthStencil() {
    // The attachments go to whichever framebuffer is bound, so makeFramebuffer must have bound its
    // own before this call.
    GLint previous = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &previous);
    glGenRenderbuffers(1, &m_depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
    if (hasPackedDepthStencil()) {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, m_pixelsWide, m_pixelsHigh);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  m_depthStencil);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, m_pixelsWide, m_pixelsHigh);
    }
    // Shared by both branches: a packed buffer is attached a second time here under the same id,
    // now as the stencil.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              m_depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, previous);
}

// Zeroing the ids makes a second call harmless: after a failed init, the destructor calls this
// again.
void RenderTexture::releaseFramebuffer() {
    if (m_framebuffer) glDeleteFramebuffers(1, &m_framebuffer);
    if (m_depthStencil) glDeleteRenderbuffers(1, &m_depthStencil);
    m_framebuffer = 0;
    m_depthStencil = 0;
}

// Opens a pass and queues its begin command, or returns null if one is open or there is no
// framebuffer. Callers must then queue nothing for the pass.
RenderTexture::Pass* RenderTexture::beginPass() {
    if (m_open) {
        log("[RenderTexture] begin while already begun: ignored");
        return nullptr;
    }
    if (!m_framebuffer) {
        log("[RenderTexture] begin: no framebuffer (it could not be made again): ignored");
        return nullptr;
    }
    unsigned int frame = currentFrame();
    Pass* pass = nullptr;
    // A pass is free once onEnd has run, or when it dates from another frame. Two begin/end pairs
    // queued in one frame thus need two passes, as the first one's commands still wait; the next
    // frame reuses them.
    for (Pass& candidate : m_passes)
        if (!candidate.pending || candidate.frame != frame) pass = &candidate;
    if (!pass) pass = &m_passes.emplace_back();
    pass->pending = true;
    pass->frame = frame;

    Renderer* renderer = Director::getInstance()->getRenderer();
    float z = getGlobalZOrder();
    renderer->pushGroup(&pass->group, z);
    // The queued commands and m_open hold this pointer, so m_passes must not move its elements
    // when it grows.
    pass->begin.init(z, [this, pass] { onBegin(pass); });
    renderer->addCommand(&pass->begin);
    m_open = pass;
    return pass;
}

void RenderTexture::begin() { beginPass(); }

// The depth 1 and stencil 0 passed on here have no effect, since their buffer bits are not set.
void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    beginWithClear({{r, g, b, a}, 1, 0, GL_COLOR_BUFFER_BIT});
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depth) {
    beginWithClear({{r, g, b, a}, depth, 0, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT});
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depth, int stencil) {
    beginWithClear({{r, g, b, a}, depth, stencil, kAllBuffers});
}

void RenderTexture::beginWithClear(const ClearValues& values) {
    Pass* pass = beginPass();
    if (!pass) return;
    // The values are captured by copy because the command runs after this call has returned. It is
    // queued behind the begin command, so the texture is already bound when it clears.
    pass->clear.init(getGlobalZOrder(), [values] {
        clearBuffers(values.color, values.depth, values.stencil, values.buffers);
    });
    Director::getInstance()->getRenderer()->addCommand(&pass->clear);
}

void RenderTexture::end() {
    if (!m_open) {
        log("[RenderTexture] end without begin: ignored");
        return;
    }
    // The pass stays pending although it is no longer open: its commands have yet to run, and
    // onEnd marks it free.
    Pass* pass = m_open;
    m_open = nullptr;
    Renderer* renderer = Director::getInstance()->getRenderer();
    pass->end.init(getGlobalZOrder(), [this, pass] { onEnd(pass); });
    // Must be added before popGroup, so that the restore belongs to the same group as the drawing
    // it closes.
    renderer->addCommand(&pass->end);
    renderer->popGroup();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::drawNode(Node* node) {
    if (!m_open) {
        log("[RenderTexture] drawNode outside begin/end: ignored");
        return;
    }
    // With an identity parent, the node's position counts from the texture's bottom left corner,
    // in points. The flag forces a new world transform, as the cached one may come from the node's
    // place in the scene.
    node->visit(Director::getInstance()->getRenderer(), Mat4(), kFlagTransformDirty);
    // Its cached transform is now the texture's: a node also on screen must
    // be placed under its own parent again by its next visit.
    node->markTransformDirty();
}

// Scissor and stencil belong to the target they were set for: a clip of the
// screen must not cut the texture, and the texture's own stencil holds none
// of the screen's levels.
void RenderTexture::onBegin(Pass* pass) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    // State is saved when the command runs, not when begin() is called, so it is that of the
    // target being interrupted. Keeping it in the pass lets passes of different textures nest.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &pass->framebuffer);
    glGetIntegerv(GL_VIEWPORT, pass->viewport);
    pass->projection = renderer->getProjection();
    pass->scissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    pass->stencil = glIsEnabled(GL_STENCIL_TEST) == GL_TRUE;

    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glViewport(0, 0, m_pixelsWide, m_pixelsHigh);
    Size size = getContentSize();
    // The projection spans the size in points while the viewport spans the pixels, so nodes drawn
    // here keep their usual coordinates at any view scale.
    renderer->setProjection(Mat4::orthographic(0, size.width, 0, size.height, -1024, 1024));
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
}

void RenderTexture::onEnd(Pass* pass) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    glBindFramebuffer(GL_FRAMEBUFFER, pass->framebuffer);
    glViewport(pass->viewport[0], pass->viewport[1], pass->viewport[2], pass->viewport[3]);
    renderer->setProjection(pass->projection);
    if (pass->scissor) glEnable(GL_SCISSOR_TEST);
    if (pass->stencil) glEnable(GL_STENCIL_TEST);
    // Comes last: from here on beginPass may hand out this pass and overwrite its saved state.
    pass->pending = false;
}

// Uses the same frame test as beginPass: a pass left over from an earlier frame does not count as
// waiting.
bool RenderTexture::hasPendingPass() const {
    unsigned int frame = currentFrame();
    for (const Pass& pass : m_passes)
        if (pass.pending && pass.frame == frame) return true;
    return false;
}

// Returns an autoreleased image despite the name, or null when there is nothing to read. Stalls
// until GL has finished drawing, so it is costly within a frame.
Image* RenderTexture::newImage() {
    if (!m_framebuffer) {
        log("[RenderTexture] newImage: no framebuffer");
        return nullptr;
    }
    if (m_open) {
        log("[RenderTexture] newImage between begin and end: nothing read");
        return nullptr;
    }
    // Passes queued this frame have not drawn yet; without running them now, the read would return
    // the texture's earlier content.
    if (hasPendingPass()) Director::getInstance()->getRenderer()->render();

    // Four bytes a pixel whatever m_format is, because glReadPixels is asked for RGBA bytes and
    // converts.
    size_t rowBytes = static_cast<size_t>(m_pixelsWide) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * m_pixelsHigh);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_pixelsWide, m_pixelsHigh, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_FRAMEBUFFER, previous);

    std::vector<uint8_t> topDown(bottomUp.size());
    // glReadPixels delivers the bottom row first and the image wants the top one first: with 3
    // rows, row 0 is copied from row 2, row 1 from itself and row 2 from row 0.
    for (int row = 0; row < m_pixelsHigh; ++row)
        std::memcpy(&topDown[row * rowBytes], &bottomUp[(m_pixelsHigh - 1 - row) * rowBytes],
                    rowBytes);
    Image* image = new Image();
    image->initWithRawData(topDown.data(), topDown.size(), m_pixelsWide, m_pixelsHigh,
                           Image::Format::RGBA8, true);
    image->autorelease();
    return image;
}

bool RenderTexture::saveToFile(const std::string& path, bool withAlpha) {
    Image* image = newImage();
    if (!image) {
        log("[RenderTexture] %s: nothing to save", path.c_str());
        return false;
    }
    return image->saveToFile(path, withAlpha);
}

void RenderTexture::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // The sprite is not in the children list, so Node's visit does not reach it. Passing the flags
    // on makes it follow when this node or an ancestor moves.
    m_sprite->visit(renderer, transform, flags);
}

// Passed on by hand for the same reason, in the order Node keeps for children: parent first on
// enter, child first on exit.
void RenderTexture::onEnter() {
    Node::onEnter();
    m_sprite->onEnter();
}

void RenderTexture::onExit() {
    m_sprite->onExit();
    Node::onExit();
}

} // namespace eng
