#pragma once

namespace VQBaseLib {

// The library's process-wide settings: the CA certificate file that verifies TLS servers, and a
// force-trust value that is kept but never relaxes the certificate check.
class Configuration {
public:
    // The one ConfigurationComponent of the process, built on first use.
    static Configuration* Instance();

    // Stores a copy of path (no path for null).
    virtual void SetCAFileFullPath(const char* path) = 0;
    // The stored path; "" when none is set, which is also logged at level 5.
    virtual const char* GetCAFileFullPath() const = 0;
    virtual void SetForceTrust(int forceTrust) = 0;
    virtual int GetForceTrust() const = 0;
    virtual ~Configuration() = default;
};

} // namespace VQBaseLib
