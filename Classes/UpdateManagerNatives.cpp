// The native method of org.corvalenth.lib.UpdateManager, the Java side's
// extraction of the packaged images. It runs on the thread Java calls it
// from, which is usually a thread of the Java side's own (the extraction is
// written for any thread, see CCrossPlatform::ReleaseApk).

#include <jni.h>

#include <string>

#include "Classes/CCrossPlatform.h"
#include "engine/jni/JniString.h"

extern "C" {

JNIEXPORT void JNICALL Java_org_corvalenth_lib_UpdateManager_ReleaseApk(JNIEnv* env, jclass,
                                                                        jstring destDir) {
    std::string directory = eng::jstringToUtf8(env, destDir);
    CCrossPlatform::ReleaseApk(directory.c_str());
}

} // extern "C"
