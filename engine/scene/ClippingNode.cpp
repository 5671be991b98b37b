#include "engine/scene/ClippingNode.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

namespace eng {

namespace {

constexpr int kMaxStencilLevels = 8;

// The level a new clipping pass takes, read from the GL state the enclosing
// pass left: its test compares every bit up to its own, so the count of
// low one-bits in the value mask is the number of levels in force. A render
// texture switches the stencil test off, which starts its content at level 0.
int levelInForce(bool stencilEnabled, GLint valueMask) {
    if (!stencilEnabled) return 0;
    int level = 0;
    while (level < kMaxStencilLevels && (valueMask & (1 << level)))
        ++level;
    return level;
}

int stencilLevelsAvailable() {
    GLint bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    return std::min(static_cast<int>(bits), kMaxStencilLevels);
}

} // namespace

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* node = new ClippingNode();
    node->setStencil(stencil);
    node->autorelease();
    return node;
}

ClippingNode::~ClippingNode() {
    if (m_stencil) m_stencil->release();
    if (m_alphaTestState) m_alphaTestState->release();
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == m_stencil) return;
    if (stencil) stencil->retain();
    if (m_stencil) {
        if (isRunning()) {
            m_stencil->onExitTransitionDidStart();
            m_stencil->onExit();
        }
        m_stencil->release();
    }
    m_stencil = stencil;
    if (m_stencil && isRunning()) {
        m_stencil->onEnter();
        m_stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::setAlphaThreshold(float threshold) {
    m_alphaThreshold = threshold;
    if (m_alphaTestState) m_alphaTestState->setUniformFloat("u_alphaValue", threshold);
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (m_stencil) m_stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (m_stencil) m_stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (m_stencil) m_stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (m_stencil) m_stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (m_stencil) m_stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) return;
    if (!m_stencil) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    float z = getGlobalZOrder();
    renderer->pushGroup(&m_group, z);
    m_beforeStencil.init(z, [this] { onBeforeStencil(); });
    renderer->addCommand(&m_beforeStencil);
    visitStencil(renderer, parentTransform, parentFlags);
    m_afterStencil.init(z, [this] { onAfterStencil(); });
    renderer->addCommand(&m_afterStencil);
    Node::visit(renderer, parentTransform, parentFlags);
    m_afterChildren.init(z, [this] { onAfterChildren(); });
    renderer->addCommand(&m_afterChildren);
    renderer->popGroup();
}

// The stencil hangs below the clipping node without being its child: it is
// given the node's world transform here, marked dirty because the node's own
// visit (which would tell it) comes after.
void ClippingNode::visitStencil(Renderer* renderer, const Mat4& parentTransform,
                                uint32_t parentFlags) {
    bool alphaTest = m_alphaThreshold < 1;
    if (alphaTest && !m_alphaTestState) {
        GLProgram* program =
            GLProgramCache::getInstance()->getGLProgram(GLProgram::kPositionTextureColorAlphaTest);
        if (program) {
            m_alphaTestState = GLProgramState::create(program); // its reference is ours
            m_alphaTestState->setUniformFloat("u_alphaValue", m_alphaThreshold);
        }
    }
    if (alphaTest && m_alphaTestState) useAlphaTest(m_stencil);
    m_stencil->visit(renderer, parentTransform * getNodeToParentTransform(),
                     parentFlags | kFlagTransformDirty);
    restoreProgramStates();
}

void ClippingNode::useAlphaTest(Node* node) {
    if (Sprite* sprite = dynamic_cast<Sprite*>(node)) {
        GLProgramState* own = sprite->getGLProgramState();
        if (own) own->retain();
        m_swappedStates.emplace_back(sprite, own);
        sprite->setGLProgramState(m_alphaTestState);
    }
    for (Node* child : node->getChildren())
        useAlphaTest(child);
}

// The queued quads keep the state they were queued with, so the sprites can
// have theirs back at once.
void ClippingNode::restoreProgramStates() {
    for (auto& [sprite, own] : m_swappedStates) {
        sprite->setGLProgramState(own);
        if (own) own->release();
    }
    m_swappedStates.clear();
}

void ClippingNode::onBeforeStencil() {
    StencilState& s = m_saved;
    s.enabled = glIsEnabled(GL_STENCIL_TEST) == GL_TRUE;
    glGetIntegerv(GL_STENCIL_FUNC, &s.func);
    glGetIntegerv(GL_STENCIL_REF, &s.ref);
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &s.valueMask);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &s.writeMask);
    glGetIntegerv(GL_STENCIL_FAIL, &s.fail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &s.depthFail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &s.depthPass);
    glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &s.clearValue);
    glGetBooleanv(GL_COLOR_WRITEMASK, s.colorMask);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthMask);

    // The stencil never shows in colour, whether it clips or not.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);

    int level = levelInForce(s.enabled, s.valueMask);
    if (level >= stencilLevelsAvailable()) {
        m_bit = 0;
        if (!m_loggedTooDeep)
            log("[clip] ClippingNode: no stencil bit left at level %d; children drawn unclipped",
                level + 1);
        m_loggedTooDeep = true;
        return;
    }
    m_bit = 1u << level;
    glEnable(GL_STENCIL_TEST);
    glStencilMask(m_bit);
    // Inverted, the bit starts set everywhere and the stencil clears it.
    glClearStencil(m_inverted ? 0xff : 0);
    glClear(GL_STENCIL_BUFFER_BIT);
    // Every stencil fragment fails the test, so it writes the bit and nothing else.
    glStencilFunc(GL_NEVER, m_inverted ? 0 : m_bit, m_bit);
    glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
}

void ClippingNode::onAfterStencil() {
    const StencilState& s = m_saved;
    glColorMask(s.colorMask[0], s.colorMask[1], s.colorMask[2], s.colorMask[3]);
    glDepthMask(s.depthMask);
    if (!m_bit) return;
    // Children pass where this level's bit and those of the levels around it are set.
    GLuint levels = (m_bit << 1) - 1;
    glStencilFunc(GL_EQUAL, levels, levels);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void ClippingNode::onAfterChildren() {
    if (!m_bit) return;
    const StencilState& s = m_saved;
    glStencilFunc(s.func, s.ref, s.valueMask);
    glStencilOp(s.fail, s.depthFail, s.depthPass);
    glStencilMask(s.writeMask);
    glClearStencil(s.clearValue);
    if (!s.enabled) glDisable(GL_STENCIL_TEST);
}

} // namespace eng
