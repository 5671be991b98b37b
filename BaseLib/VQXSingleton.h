#pragma once

namespace VQBaseLib {

// The one process-wide object of T, built on first use (thread-safe static initialisation)
// and destroyed at process exit.
template <typename T> class VQXSingleton {
public:
    VQXSingleton() = delete;

    // The object; the first call from any thread builds it.
    static T& Instance() {
        static T instance;
        return instance;
    }
};

} // namespace VQBaseLib
