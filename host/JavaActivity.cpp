/*
 * Drives a Java activity object through JNI. open() loads the class, looks up the methods, makes
 * the object and keeps a global reference; the other calls use the saved method IDs, so they need
 * an open() that succeeded, and the thread whose environment it was given. Exceptions are dealt
 * with after a call because JNI permits very few calls while one is pending.
 */
#include "host/JavaActivity.h"

#include "engine/jni/JniHelper.h"
#include "engine/jni/JniLocalRef.h"

namespace {
const char kActivityClass[] = "org/corvalenth/lib/DesktopActivity";
} // namespace

JavaActivity::~JavaActivity() {
    // Needs the JVM still running, so this object has to go before the JVM does.
    if (m_activity) m_env->DeleteGlobalRef(m_activity);
}

std::string JavaActivity::open(JNIEnv* env, const std::string& writableDirectory) {
    m_env = env;
    // FindClass initialises the class, whose initialiser loads the library.
    eng::JniLocalRef<jclass> type(env, env->FindClass(kActivityClass));
    if (!type.get())
        return "cannot load the Java activity: " + eng::JniHelper::takePendingException(env);
    jmethodID constructor = nullptr;
    // Pairs each ID with its JNI signature so one loop can look them all up: "(F)V" takes a float
    // and returns nothing, "()Z" returns a boolean.
    const struct {
        jmethodID* id;
        const char* name;
        const char* signature;
    } kMethods[] = {{&constructor, "<init>", "(Ljava/lang/String;)V"},
                    {&m_onCreate, "onCreate", "()Z"},
                    {&m_onDrawFrame, "onDrawFrame", "(F)V"},
                    {&m_onPause, "onPause", "()V"},
                    {&m_onResume, "onResume", "()V"},
                    {&m_onDestroy, "onDestroy", "()V"}};
    for (const auto& method : kMethods) {
        *method.id = env->GetMethodID(type.get(), method.name, method.signature);
        if (!*method.id)
            return "the Java activity has no method " + std::string(method.name) +
                   method.signature + ": " + eng::JniHelper::takePendingException(env);
    }
    eng::JniLocalRef<jstring> directory(
        env, eng::JniHelper::newJavaString(env, writableDirectory.c_str()));
    eng::JniLocalRef<jobject> activity(env,
                                       env->NewObject(type.get(), constructor, directory.get()));
    if (!activity.get())
        return "cannot make the Java activity: " + eng::JniHelper::takePendingException(env);
    // The global reference keeps the object from being collected between calls, until the
    // destructor deletes it.
    m_activity = env->NewGlobalRef(activity.get());
    return "";
}

bool JavaActivity::create() {
    bool launched = m_env->CallBooleanMethod(m_activity, m_onCreate) == JNI_TRUE;
    // The exception check stands first so that it runs even when onCreate returned false; after a
    // throw the returned value means nothing, and the result is false.
    return !eng::JniHelper::clearPendingException(m_env) && launched;
}

void JavaActivity::drawFrame(float dt) {
    m_env->CallVoidMethod(m_activity, m_onDrawFrame, static_cast<jfloat>(dt));
    eng::JniHelper::clearPendingException(m_env);
}

void JavaActivity::pause() { callVoid(m_onPause); }

void JavaActivity::resume() { callVoid(m_onResume); }

void JavaActivity::destroy() { callVoid(m_onDestroy); }

void JavaActivity::callVoid(jmethodID method) {
    m_env->CallVoidMethod(m_activity, method);
    eng::JniHelper::clearPendingException(m_env);
}
