#pragma once

#include <jni.h>

namespace eng {

// Deletes a JNI local reference when it goes out of scope, so a call that
// creates references leaves the thread's local reference table as it found
// it, whichever way it returns. A null reference is fine.
template <typename T> class JniLocalRef {
public:
    JniLocalRef(JNIEnv* env, T ref) : m_env(env), m_ref(ref) {}
    ~JniLocalRef() {
        if (m_ref) m_env->DeleteLocalRef(m_ref);
    }
    JniLocalRef(const JniLocalRef&) = delete;
    JniLocalRef& operator=(const JniLocalRef&) = delete;

    T get() const { return m_ref; }

private:
    JNIEnv* m_env;
    T m_ref;
};

} // namespace eng
