#pragma once

// Java strings as the native core's text: the one conversion every JNI entry
// point uses for its String arguments, so that they all agree on UTF-8
// (characters outside the Basic Multilingual Plane included) and on null.

#include <jni.h>

#include <string>

namespace eng {

// The text of a Java string as UTF-8, copied out so that nothing of the
// Java string is held after the call; "" for null. Unpaired surrogates
// become U+FFFD.
std::string jstringToUtf8(JNIEnv* env, jstring text);

} // namespace eng
