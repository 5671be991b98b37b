#pragma once

#include <cstddef>
#include <functional>

#include "engine/base/Geometry.h"
#include "engine/render/RenderTypes.h"

namespace eng {

class GLProgramState;

// One piece of work for the renderer, queued while the scene is visited and
// run when the frame is rendered. A command is owned by whoever queues it
// (usually a node, which reuses it every frame) and must live until the
// renderer has rendered or cleared the frame.
class RenderCommand {
public:
    enum class Type { Quads, Custom, Group };

    virtual ~RenderCommand() = default;
    Type getType() const { return m_type; }
    // Commands run by ascending global z; equal z keeps the order of arrival.
    float getGlobalZOrder() const { return m_globalZOrder; }

protected:
    RenderCommand(Type type) : m_type(type) {}
    void setGlobalZOrder(float z) { m_globalZOrder = z; }

private:
    Type m_type;
    float m_globalZOrder = 0;
};

// Textured quads in node space with the node's model-view matrix. The
// renderer transforms them to world space on the CPU and batches consecutive
// commands with the same texture, program state and blend function into one
// draw call.
class QuadCommand : public RenderCommand {
public:
    QuadCommand() : RenderCommand(Type::Quads) {}
    // quads must stay unchanged until the frame is rendered.
    void init(float globalZOrder, GLuint textureId, GLProgramState* programState, BlendFunc blend,
              const TexturedQuad* quads, size_t quadCount, const Mat4& modelView);

    GLuint getTextureId() const { return m_textureId; }
    GLProgramState* getProgramState() const { return m_programState; }
    BlendFunc getBlendFunc() const { return m_blend; }
    const TexturedQuad* getQuads() const { return m_quads; }
    size_t getQuadCount() const { return m_quadCount; }
    const Mat4& getModelView() const { return m_modelView; }

private:
    GLuint m_textureId = 0;
    GLProgramState* m_programState = nullptr;
    BlendFunc m_blend;
    const TexturedQuad* m_quads = nullptr;
    size_t m_quadCount = 0;
    Mat4 m_modelView;
};

// Runs a function in queue order, after every command queued before it has
// been drawn. The function may issue GL calls of its own; it must leave the
// state it changed through the GL state cache (or invalidate the cache).
class CustomCommand : public RenderCommand {
public:
    CustomCommand() : RenderCommand(Type::Custom) {}
    void init(float globalZOrder, std::function<void()> function);
    void run() const {
        if (m_function) m_function();
    }

private:
    std::function<void()> m_function;
};

// Stands for a queue of its own: the commands queued between
// Renderer::pushGroup() and popGroup() run together where the group was
// queued, sorted among themselves. Render targets and clipping use groups so
// that their setup, content and teardown stay together.
class GroupCommand : public RenderCommand {
public:
    GroupCommand() : RenderCommand(Type::Group) {}
    void init(float globalZOrder, int queueId);
    int getQueueId() const { return m_queueId; }

private:
    int m_queueId = 0;
};

} // namespace eng
