// The native method of org.corvalenth.lib.UpdateManager, the Java side's
// extraction of the packaged images. It runs on the thread Java calls it
// from, which is usually a thread of the Java side's own (the extraction is
// written for any thread, see CCrossPlatform::ReleaseApk).

#include <jni.h>

#include <string>

#include "Classes/CCrossPlatform.h"
#include "engine/jni/JniHelper.h"

extern "C" {

JNIEXPORT void JNICALL Java_org_corvalenth_lib_UpdateManager_ReleaseApk(JNIEnv* env, jclass,
                                                                        jstring destDir) {
    // Copied out as UTF-8 (null as ""), so nothing of the Java string is held.
    std::string directory = eng::JniHelper::toUtf8(env, destDir);
    CCrossPlatform::ReleaseApk(directory.c_str());
}

} // extern "C"
