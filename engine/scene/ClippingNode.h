#pragma once

#include <GLES2/gl2.h>

#include <utility>
#include <vector>

#include "engine/render/RenderCommand.h"
#include "engine/scene/Node.h"

namespace eng {

class GLProgramState;
class Sprite;

// Draws its children only where its stencil node draws (or, inverted, only
// where it does not). The stencil is drawn into one bit of the stencil
// buffer, never into colour; clipping nodes inside clipping nodes each take
// the next bit, so the children of the innermost one show in the
// intersection of every level. The bits are those of the target drawn to: 8
// on the screen and in a render texture with its depth-stencil buffer, so at
// most 8 levels; deeper ones (and any inside a target without stencil) log
// one line and draw their children unclipped by their own stencil.
//
// With an alpha threshold below 1, only the stencil's sprite pixels whose
// alpha is above the threshold count; at 1 (the default) the whole drawn
// geometry counts. With no stencil node the children are drawn as by a
// plain node.
//
// The stencil is drawn with the clipping node's transform, as if it were a
// child; it gets onEnter/onExit (and cleanup) with the clipping node.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    // The stencil is retained (may be null).
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    Node* getStencil() const { return m_stencil; }
    void setStencil(Node* stencil);
    float getAlphaThreshold() const { return m_alphaThreshold; }
    void setAlphaThreshold(float threshold);
    bool isInverted() const { return m_inverted; }
    void setInverted(bool inverted) { m_inverted = inverted; }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

private:
    // The stencil state a clipping pass replaced, put back when it ends.
    struct StencilState {
        bool enabled = false;
        GLint func = GL_ALWAYS;
        GLint ref = 0;
        GLint valueMask = ~0;
        GLint writeMask = ~0;
        GLint fail = GL_KEEP;
        GLint depthFail = GL_KEEP;
        GLint depthPass = GL_KEEP;
        GLint clearValue = 0;
        GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
        GLboolean depthMask = GL_TRUE;
    };

    ClippingNode() = default;
    void visitStencil(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    // Sprites of the stencil tree get the alpha-test state while the stencil
    // is queued; their own states are kept here meanwhile.
    void useAlphaTest(Node* node);
    void restoreProgramStates();

    void onBeforeStencil();
    void onAfterStencil();
    void onAfterChildren();

    Node* m_stencil = nullptr;
    float m_alphaThreshold = 1;
    bool m_inverted = false;
    GLProgramState* m_alphaTestState = nullptr;
    std::vector<std::pair<Sprite*, GLProgramState*>> m_swappedStates;

    GroupCommand m_group;
    CustomCommand m_beforeStencil;
    CustomCommand m_afterStencil;
    CustomCommand m_afterChildren;
    StencilState m_saved;
    GLuint m_bit = 0; // the stencil bit of the pass running; 0 when it clips nothing
    bool m_loggedTooDeep = false;
};

} // namespace eng
