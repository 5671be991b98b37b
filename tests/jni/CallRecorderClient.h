#pragma once

#include <jni.h>

#include <string>

namespace mobrel_test {

// The C++ side of org.corvalenth.testing.CallRecorder, the memory of the
// recording doubles, through plain JNI on the calling thread. A method is
// named as the recorder writes it: "Class.methodDescriptor".
class CallRecorderClient {
public:
    explicit CallRecorderClient(JNIEnv* env);
    ~CallRecorderClient();
    CallRecorderClient(const CallRecorderClient&) = delete;
    CallRecorderClient& operator=(const CallRecorderClient&) = delete;

    // Forgets calls, programmed results and failures.
    void reset();
    // The calls since the last take, one line each, joined by '\n'.
    std::string takeCalls();
    std::string lastThread();
    int liveThreadCount();

    // The text is given as UTF-16 so that the test does not depend on the
    // UTF-8 conversion under test.
    void willReturn(const std::string& method, const std::u16string& text);
    void willReturnBoolean(const std::string& method, bool value);
    void willReturnInt(const std::string& method, int value);
    void willReturnDouble(const std::string& method, double value);
    void willThrow(const std::string& method);

private:
    // Arguments after signature are JNI values of the Java method.
    void callVoid(const char* name, const char* signature, ...);
    std::string callText(const char* name);
    void expectNoException();
    jmethodID method(const char* name, const char* signature);
    jstring ascii(const std::string& text);

    JNIEnv* m_env;
    jclass m_recorder;
};

} // namespace mobrel_test
