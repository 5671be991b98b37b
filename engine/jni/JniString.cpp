/*
 * Forwards to JniHelper::toUtf8(), so both entry points convert identically.
 */
#include "engine/jni/JniString.h"

#include "engine/jni/JniHelper.h"

namespace eng {

std::string jstringToUtf8(JNIEnv* env, jstring text) { return JniHelper::toUtf8(env, text); }

} // namespace eng
