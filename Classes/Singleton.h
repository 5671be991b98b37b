#pragma once

// One process-wide instance of T, made on first use and kept until the
// process ends. Main thread only.
template <typename T> class Singleton {
public:
    Singleton() = delete;
    static T& Instance() {
        static T instance;
        return instance;
    }
};
