#pragma once

#include "BaseLib/Configuration.h"

#include <memory>

namespace VQBaseLib {

// The configuration as the library keeps it: no CA path and force trust 0 until set.
class ConfigurationComponent : public Configuration {
public:
    ConfigurationComponent() = default;
    ConfigurationComponent(const ConfigurationComponent&) = delete;
    ConfigurationComponent& operator=(const ConfigurationComponent&) = delete;

    void SetCAFileFullPath(const char* path) override;
    const char* GetCAFileFullPath() const override;
    void SetForceTrust(int forceTrust) override;
    int GetForceTrust() const override;

private:
    std::unique_ptr<char[]> m_caFileFullPath;
    int m_forceTrust = 0;
};

} // namespace VQBaseLib
