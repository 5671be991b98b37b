/*
 * Counts references and deletes the object when the last is released; autorelease() leaves one
 * release() to the pool.
 */
#include "engine/base/Ref.h"

#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"

namespace eng {

namespace {
Ref::ScriptObjectReleaser g_scriptObjectReleaser = nullptr;
}

void Ref::setScriptObjectReleaser(ScriptObjectReleaser releaser) {
    g_scriptObjectReleaser = releaser;
}

// The derived parts are already destroyed here, so the releaser must not use the object as its
// derived type.
Ref::~Ref() {
    if (m_scriptTracked && g_scriptObjectReleaser) g_scriptObjectReleaser(this);
}

void Ref::retain() {
    ENG_ASSERT(m_referenceCount > 0, "retain of a released object");
    ++m_referenceCount;
}

void Ref::release() {
    ENG_ASSERT(m_referenceCount > 0, "release of a released object");
    if (--m_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

} // namespace eng
