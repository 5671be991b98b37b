// The message box through the engine's Java side,
// org.corvalenth.eng.EngineDialogs.showMessageBox(title, message): a device
// shows a dialog, the desktop one line on standard error. Without a JVM or
// that method nothing is shown.

#include "engine/app/MessageBox.h"

#include <jni.h>

#include "engine/jni/JniHelper.h"
#include "engine/jni/JniLocalRef.h"

namespace eng {

void messageBox(const char* message, const char* title) {
    JniMethodInfo method;
    if (!JniHelper::getStaticMethodInfo(method, "org/corvalenth/eng/EngineDialogs",
                                        "showMessageBox",
                                        "(Ljava/lang/String;Ljava/lang/String;)V"))
        return;
    JNIEnv* env = method.env;
    JniLocalRef<jclass> owner(env, method.classID);
    JniLocalRef<jstring> titleText(env, JniHelper::newJavaString(env, title ? title : ""));
    JniLocalRef<jstring> messageText(env, JniHelper::newJavaString(env, message ? message : ""));
    env->CallStaticVoidMethod(method.classID, method.methodID, titleText.get(), messageText.get());
    JniHelper::clearPendingException(env);
}

} // namespace eng
