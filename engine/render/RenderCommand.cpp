/*
 * Fills in commands before they are queued. Each init() replaces all that an earlier one set, so a
 * command can be reused every frame.
 */
#include "engine/render/RenderCommand.h"

#include <utility>

namespace eng {

void QuadCommand::init(float globalZOrder, GLuint textureId, GLProgramState* programState,
                       BlendFunc blend, const TexturedQuad* quads, size_t quadCount,
                       const Mat4& modelView) {
    setGlobalZOrder(globalZOrder);
    // The id and the pointers are stored as given, with nothing retained or copied; only blend and
    // modelView are the command's own.
    m_textureId = textureId;
    m_programState = programState;
    m_blend = blend;
    m_quads = quads;
    m_quadCount = quadCount;
    m_modelView = modelView;
}

void CustomCommand::init(float globalZOrder, std::function<void()> function) {
    setGlobalZOrder(globalZOrder);
    m_function = std::move(function);
}

void GroupCommand::init(float globalZOrder, int queueId) {
    setGlobalZOrder(globalZOrder);
    m_queueId = queueId;
}

} // namespace eng
