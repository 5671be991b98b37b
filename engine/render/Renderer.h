#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/RenderTypes.h"

namespace eng {

class GLProgramState;
class GroupCommand;
class QuadCommand;
class RenderCommand;

// The frame's command queue. Nodes add commands while the scene is visited;
// render() sorts each queue by global z (stable), draws batched quads,
// runs custom commands and groups in order, and empties the queues. Quads
// between two custom commands or groups are batched by material; a quad
// may be drawn before quads queued ahead of it when they do not overlap.
// Main thread, with the GL context current.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Adds to the queue on top of the group stack.
    void addCommand(RenderCommand* command);
    // Makes a new queue current: initialises `group` for it, adds `group` to
    // the current queue and pushes the new queue. Returns the queue id.
    int pushGroup(GroupCommand* group, float globalZOrder);
    void popGroup();

    // Projection the batched quads are drawn with (world space to clip
    // space). The director sets it every frame; a render target sets its own
    // in a custom command and restores the previous one.
    void setProjection(const Mat4& projection) { m_projection = projection; }
    const Mat4& getProjection() const { return m_projection; }

    // Draws everything queued this frame, then clears the queues.
    void render();
    // Drops everything queued without drawing.
    void clear();
    // Draws the quads batched so far; custom commands need not call it, the
    // renderer does before running one.
    void flush();

    // Figures of the last render(): draw calls and quads drawn.
    size_t getDrawCalls() const { return m_lastDrawCalls; }
    size_t getDrawnQuads() const { return m_lastDrawnQuads; }
    // Custom commands run by the last render(). Each draws (or sets GL state)
    // on its own, outside the batches getDrawCalls counts: a clipping node's
    // stencil pass, a blade's strip.
    size_t getCustomCommands() const { return m_lastCustomCommands; }

    // A 1x1 opaque white texture, made on first use in the current context:
    // quads of a plain colour (vertex colours times white) batch with
    // textured ones.
    GLuint getWhiteTexture();

    // After the GL context was lost: buffers and the white texture are made
    // again on the next draw.
    void recreateGLResources();

private:
    // An axis-aligned box in world space around some quads. A quad off the
    // z = 0 plane covers everything: under a projection of depth it may land
    // anywhere on screen.
    struct Bounds {
        float minX, minY, maxX, maxY;
        static Bounds none();
        void add(const TexturedQuad& quad);
        void add(const Bounds& other);
        // Shared interior only: boxes that touch along an edge share no
        // pixel, the rasteriser gives a pixel on that edge to one quad.
        bool overlaps(const Bounds& other) const;
    };

    // Quads that share one texture, program state and blend function: one
    // draw (split at the last GLushort index). A run gathers quads that came
    // later as long as nothing drawn after it covers them, so interleaved
    // materials that do not overlap (labels on panels in a list) still make
    // few draws, with the same pixels as drawing them in order.
    struct Run {
        GLuint texture;
        GLProgramState* programState;
        BlendFunc blend;
        size_t quadCount;
        Bounds bounds;
        // Where the run starts in the uploaded quads; set by the flush.
        size_t firstQuad;
    };
    // One command's quads in m_batch and the run they joined.
    struct Piece {
        size_t run;
        size_t firstQuad;
        size_t quadCount;
    };

    void renderQueue(int queueId);
    void batch(const QuadCommand& command);
    // The run the quads join: the newest one of their material that no
    // later run overlaps, or a new one.
    size_t runFor(GLuint texture, GLProgramState* programState, BlendFunc blend,
                  const Bounds& bounds);
    // The quads of this flush in run order, each run contiguous.
    const TexturedQuad* arrangeByRun();
    void clearBatch();
    void ensureBuffers(size_t quadCount);
    void drawRun(const Run& run);

    // Queues of earlier frames keep their storage; the first m_queuesInUse
    // belong to this frame.
    std::vector<std::vector<RenderCommand*>> m_queues;
    size_t m_queuesInUse = 1;
    std::vector<int> m_groupStack;
    Mat4 m_projection;

    // The quads collected since the last flush, in world space and in the
    // order they came: the first m_batchQuads of m_batch (which only grows,
    // so no frame pays for initialising it), uploaded at once and drawn run
    // by run. When a piece joined an earlier run, the quads are copied into
    // m_arranged in run order first.
    std::vector<TexturedQuad> m_batch;
    size_t m_batchQuads = 0;
    std::vector<Run> m_runs;
    std::vector<Piece> m_pieces;
    bool m_reordered = false;
    std::vector<TexturedQuad> m_arranged;
    std::vector<size_t> m_runCursors;
    // The window of 16384 quads the vertex attributes point at in this flush.
    static constexpr size_t kNoWindow = ~size_t(0);
    size_t m_attribWindow = kNoWindow;
    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
    size_t m_bufferQuads = 0;
    GLuint m_whiteTexture = 0;

    size_t m_drawCalls = 0;
    size_t m_drawnQuads = 0;
    size_t m_lastDrawCalls = 0;
    size_t m_lastDrawnQuads = 0;
    size_t m_customCommands = 0;
    size_t m_lastCustomCommands = 0;
};

} // namespace eng
