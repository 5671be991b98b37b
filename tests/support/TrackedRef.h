#pragma once

#include <functional>
#include <utility>

#include "engine/base/Ref.h"

namespace mobrel_test {

// A reference-counted object that sets a flag when deleted and runs an
// optional action from its destructor.
class TrackedRef : public eng::Ref {
public:
    explicit TrackedRef(bool* destroyed, std::function<void()> onDestroy = {})
        : m_destroyed(destroyed), m_onDestroy(std::move(onDestroy)) {}
    ~TrackedRef() override {
        *m_destroyed = true;
        if (m_onDestroy) m_onDestroy();
    }

private:
    bool* m_destroyed;
    std::function<void()> m_onDestroy;
};

} // namespace mobrel_test
