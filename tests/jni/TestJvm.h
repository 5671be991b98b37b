#pragma once

#include <jni.h>

#include <string>

namespace mobrel_test {

// The JVM of a JNI test program, started on the first call with classPath
// (':'-separated jars), the directory of the loaded libmobrel as its library
// path and -Xcheck:jni, after which org.corvalenth.testing.NativeLibrary
// loads libmobrel through Java. Returns the main thread's environment, or
// null (with a test failure) when the JVM or the library did not start. Later
// calls return the same environment whatever their class path.
JNIEnv* TestJvmEnv(const std::string& classPath);

} // namespace mobrel_test
