#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "engine/base/Log.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/RenderCommand.h"

namespace eng {

namespace {

// Four vertices per quad and GLushort indices: 16384 quads end at index 65535.
constexpr size_t kMaxQuadsPerDraw = 16384;
// Runs a command looks back over for one of its material: enough for the
// few materials a screen interleaves, while a frame of many materials pays a
// bounded price per command.
constexpr size_t kRunsLookedBack = 16;
// A driver may keep reporting an error (a lost context); stop reading there.
constexpr int kMaxErrorsRead = 16;

const Mat4 kIdentity;

bool byGlobalZ(const RenderCommand* a, const RenderCommand* b) {
    return a->getGlobalZOrder() < b->getGlobalZOrder();
}

void sortByGlobalZ(std::vector<RenderCommand*>& queue) {
    // Most queues arrive in order (all at z 0): checking costs less than sorting.
    if (std::is_sorted(queue.begin(), queue.end(), byGlobalZ)) return;
    std::stable_sort(queue.begin(), queue.end(), byGlobalZ);
}

// A 2D node's model-view has no projective part: w stays 1.
inline void toWorld(const TexturedVertex& in, const float* m, TexturedVertex& out) {
    out.x = m[0] * in.x + m[4] * in.y + m[8] * in.z + m[12];
    out.y = m[1] * in.x + m[5] * in.y + m[9] * in.z + m[13];
    out.z = m[2] * in.x + m[6] * in.y + m[10] * in.z + m[14];
    out.color = in.color;
    out.u = in.u;
    out.v = in.v;
}

// With a buffer bound, the "pointer" is a byte offset into it; made from an
// integer, since arithmetic on a null pointer is undefined.
const void* bufferOffset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

void pointAttributesAt(size_t firstByte) {
    constexpr GLsizei stride = sizeof(TexturedVertex);
    glVertexAttribPointer(kVertexAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          bufferOffset(firstByte + offsetof(TexturedVertex, x)));
    glVertexAttribPointer(kVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          bufferOffset(firstByte + offsetof(TexturedVertex, color)));
    glVertexAttribPointer(kVertexAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          bufferOffset(firstByte + offsetof(TexturedVertex, u)));
}

// Custom commands run foreign GL code; what they leave behind is named once
// per frame instead of surfacing in some later, unrelated check.
void logPendingGLErrors() {
    GLenum error = glGetError();
    if (error == GL_NO_ERROR) return;
    log("[GL] error 0x%04x left pending during the frame", error);
    for (int read = 1; read < kMaxErrorsRead; ++read)
        if (glGetError() == GL_NO_ERROR) break;
}

} // namespace

Renderer::Renderer() : m_queues(1), m_groupStack{0} {}

Renderer::~Renderer() {
    // Through the cache, so that it does not name a buffer id GL may reuse.
    if (m_vertexBuffer != 0) {
        gl::bindArrayBuffer(0);
        glDeleteBuffers(1, &m_vertexBuffer);
    }
    if (m_indexBuffer != 0) {
        gl::bindElementBuffer(0);
        glDeleteBuffers(1, &m_indexBuffer);
    }
    if (m_whiteTexture != 0) gl::deleteTexture(m_whiteTexture);
}

void Renderer::addCommand(RenderCommand* command) {
    if (command) m_queues[m_groupStack.back()].push_back(command);
}

int Renderer::pushGroup(GroupCommand* group, float globalZOrder) {
    int queueId = static_cast<int>(m_queuesInUse++);
    if (m_queues.size() < m_queuesInUse) m_queues.emplace_back();
    group->init(globalZOrder, queueId);
    addCommand(group);
    m_groupStack.push_back(queueId);
    return queueId;
}

void Renderer::popGroup() {
    if (m_groupStack.size() > 1) m_groupStack.pop_back();
}

void Renderer::render() {
    m_drawCalls = 0;
    m_drawnQuads = 0;
    m_customCommands = 0;
    renderQueue(0);
    flush();
    m_lastDrawCalls = m_drawCalls;
    m_lastDrawnQuads = m_drawnQuads;
    m_lastCustomCommands = m_customCommands;
    clear();
    logPendingGLErrors();
}

void Renderer::clear() {
    // The queues keep their storage for the next frame.
    for (size_t queue = 0; queue < m_queuesInUse; ++queue)
        m_queues[queue].clear();
    m_queuesInUse = 1;
    m_groupStack.resize(1);
    clearBatch();
}

void Renderer::renderQueue(int queueId) {
    sortByGlobalZ(m_queues[queueId]);
    // By index: a custom command may queue more, which moves the queues.
    for (size_t index = 0; index < m_queues[queueId].size(); ++index) {
        RenderCommand* command = m_queues[queueId][index];
        switch (command->getType()) {
        case RenderCommand::Type::Quads:
            batch(static_cast<const QuadCommand&>(*command));
            break;
        case RenderCommand::Type::Custom:
            flush();
            ++m_customCommands;
            static_cast<const CustomCommand*>(command)->run();
            break;
        case RenderCommand::Type::Group: {
            flush();
            // A group's queue is always newer than the queue holding it; any
            // other id (a group not made by pushGroup) would loop or overrun.
            int groupQueue = static_cast<const GroupCommand*>(command)->getQueueId();
            if (groupQueue > queueId && groupQueue < static_cast<int>(m_queuesInUse))
                renderQueue(groupQueue);
            break;
        }
        }
    }
}

Renderer::Bounds Renderer::Bounds::none() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    return {inf, inf, -inf, -inf};
}

void Renderer::Bounds::add(const TexturedQuad& quad) {
    for (const TexturedVertex* corner : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
        if (corner->z != 0) {
            constexpr float inf = std::numeric_limits<float>::infinity();
            *this = {-inf, -inf, inf, inf};
            return;
        }
        minX = std::min(minX, corner->x);
        minY = std::min(minY, corner->y);
        maxX = std::max(maxX, corner->x);
        maxY = std::max(maxY, corner->y);
    }
}

void Renderer::Bounds::add(const Bounds& other) {
    minX = std::min(minX, other.minX);
    minY = std::min(minY, other.minY);
    maxX = std::max(maxX, other.maxX);
    maxY = std::max(maxY, other.maxY);
}

bool Renderer::Bounds::overlaps(const Bounds& other) const {
    return minX < other.maxX && other.minX < maxX && minY < other.maxY && other.minY < maxY;
}

void Renderer::batch(const QuadCommand& command) {
    size_t count = command.getQuadCount();
    GLProgramState* programState = command.getProgramState();
    // Without a program there is nothing to draw the quads with.
    if (count == 0 || !programState || !command.getQuads()) return;

    size_t first = m_batchQuads;
    if (first + count > m_batch.size()) m_batch.resize(std::max(first + count, m_batch.size() * 2));
    const float* modelView = command.getModelView().m;
    const TexturedQuad* in = command.getQuads();
    TexturedQuad* out = m_batch.data() + first;
    Bounds bounds = Bounds::none();
    for (size_t quad = 0; quad < count; ++quad) {
        toWorld(in[quad].tl, modelView, out[quad].tl);
        toWorld(in[quad].bl, modelView, out[quad].bl);
        toWorld(in[quad].tr, modelView, out[quad].tr);
        toWorld(in[quad].br, modelView, out[quad].br);
        bounds.add(out[quad]);
    }
    m_batchQuads = first + count;

    size_t run = runFor(command.getTextureId(), programState, command.getBlendFunc(), bounds);
    m_runs[run].quadCount += count;
    m_runs[run].bounds.add(bounds);
    m_reordered = m_reordered || run + 1 != m_runs.size();
    m_pieces.push_back({run, first, count});
}

size_t Renderer::runFor(GLuint texture, GLProgramState* programState, BlendFunc blend,
                        const Bounds& bounds) {
    size_t lookedBack = std::min(kRunsLookedBack, m_runs.size());
    for (size_t back = 0; back < lookedBack; ++back) {
        size_t index = m_runs.size() - 1 - back;
        const Run& run = m_runs[index];
        if (run.texture == texture && run.programState == programState && run.blend == blend)
            return index;
        // Drawn before this run, the quads would end up beneath it.
        if (run.bounds.overlaps(bounds)) break;
    }
    m_runs.push_back({texture, programState, blend, 0, Bounds::none(), 0});
    return m_runs.size() - 1;
}

const TexturedQuad* Renderer::arrangeByRun() {
    size_t next = 0;
    for (Run& run : m_runs) {
        run.firstQuad = next;
        next += run.quadCount;
    }
    // Every piece joined the newest run: arrival order is run order.
    if (!m_reordered) return m_batch.data();
    if (m_arranged.size() < m_batchQuads) m_arranged.resize(m_batchQuads);
    m_runCursors.resize(m_runs.size());
    for (size_t run = 0; run < m_runs.size(); ++run)
        m_runCursors[run] = m_runs[run].firstQuad;
    for (const Piece& piece : m_pieces) {
        std::copy_n(m_batch.begin() + static_cast<std::ptrdiff_t>(piece.firstQuad), piece.quadCount,
                    m_arranged.begin() + static_cast<std::ptrdiff_t>(m_runCursors[piece.run]));
        m_runCursors[piece.run] += piece.quadCount;
    }
    return m_arranged.data();
}

void Renderer::flush() {
    if (m_batchQuads == 0) return;
    const TexturedQuad* quads = arrangeByRun();
    ensureBuffers(m_batchQuads);
    gl::bindArrayBuffer(m_vertexBuffer);
    // A new store every flush: the driver need not wait for the draws still
    // reading the previous one. One upload serves every run.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_batchQuads * sizeof(TexturedQuad)),
                 quads, GL_DYNAMIC_DRAW);
    // Custom commands since the last flush may have pointed the attributes
    // elsewhere.
    m_attribWindow = kNoWindow;
    for (const Run& run : m_runs)
        drawRun(run);
    m_drawnQuads += m_batchQuads;
    clearBatch();
}

void Renderer::clearBatch() {
    m_batchQuads = 0;
    m_runs.clear();
    m_pieces.clear();
    m_reordered = false;
}

void Renderer::drawRun(const Run& run) {
    run.programState->apply(m_projection, kIdentity);
    gl::bindTexture2D(run.texture);
    gl::blendFunc(run.blend.src, run.blend.dst);
    // Bound again after apply(), whose uniform callbacks may bind buffers of
    // their own (the cache makes this free otherwise).
    gl::bindArrayBuffer(m_vertexBuffer);
    gl::bindElementBuffer(m_indexBuffer);
    gl::enableVertexAttribs(gl::kAttribFlagPosColorTex);
    // The attributes point at a window of 16384 quads that the indices
    // reach; a run is drawn piece by piece, one piece per window it touches,
    // and the attributes move only when the window does.
    size_t end = run.firstQuad + run.quadCount;
    for (size_t first = run.firstQuad; first < end;) {
        size_t window = first / kMaxQuadsPerDraw;
        size_t windowStart = window * kMaxQuadsPerDraw;
        size_t last = std::min(end, windowStart + kMaxQuadsPerDraw);
        if (window != m_attribWindow) {
            pointAttributesAt(windowStart * sizeof(TexturedQuad));
            m_attribWindow = window;
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((last - first) * 6), GL_UNSIGNED_SHORT,
                       bufferOffset((first - windowStart) * 6 * sizeof(GLushort)));
        ++m_drawCalls;
        first = last;
    }
}

void Renderer::ensureBuffers(size_t quadCount) {
    if (m_vertexBuffer == 0) glGenBuffers(1, &m_vertexBuffer);
    size_t indexedQuads = std::min(quadCount, kMaxQuadsPerDraw);
    if (m_indexBuffer != 0 && indexedQuads <= m_bufferQuads) return;
    if (m_indexBuffer == 0) glGenBuffers(1, &m_indexBuffer);
    // Grown by doubling, so that a scene filling up rebuilds it a few times only.
    m_bufferQuads = std::min(kMaxQuadsPerDraw, std::max(indexedQuads, m_bufferQuads * 2));
    std::vector<GLushort> indices(m_bufferQuads * 6);
    for (size_t quad = 0; quad < m_bufferQuads; ++quad) {
        // tl, bl, tr and tr, bl, br (the corner order of TexturedQuad).
        auto first = static_cast<GLushort>(quad * 4);
        GLushort* triangles = &indices[quad * 6];
        triangles[0] = first;
        triangles[1] = first + 1;
        triangles[2] = first + 2;
        triangles[3] = first + 2;
        triangles[4] = first + 1;
        triangles[5] = first + 3;
    }
    gl::bindElementBuffer(m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
}

GLuint Renderer::getWhiteTexture() {
    if (m_whiteTexture != 0) return m_whiteTexture;
    const GLubyte white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_whiteTexture);
    gl::bindTexture2D(m_whiteTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    return m_whiteTexture;
}

void Renderer::recreateGLResources() {
    // The ids died with the old context; GL may already have handed the same
    // numbers to new objects, so they are forgotten, not deleted.
    m_vertexBuffer = 0;
    m_indexBuffer = 0;
    m_bufferQuads = 0;
    m_whiteTexture = 0;
}

} // namespace eng
