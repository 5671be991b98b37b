/*
 * Holds the settings in plain members without a lock; the path is an owned array that the getter
 * lends out.
 */
#include "BaseLib/ConfigurationComponent.h"

#include "BaseLib/Log.h"
#include "BaseLib/VQString.h"

namespace VQBaseLib {

void ConfigurationComponent::SetCAFileFullPath(const char* path) {
    // The previous array is deleted here, so a pointer obtained earlier from GetCAFileFullPath
    // must not be used after another set.
    m_caFileFullPath.reset(VQ_API_STRNEW(path));
}

const char* ConfigurationComponent::GetCAFileFullPath() const {
    if (m_caFileFullPath) return m_caFileFullPath.get();
    VQ_TRACE(kLogDetail, "Because you use HTTPS to connect server, so you need call "
                         "sConfiguration.SetCAFileFullPath to set CA file path.");
    VQ_TRACE(kLogDetail,
             "You can copy CA file from [\"trunk/cert/OstrivanCA.pem\"] to  your project.");
    return "";
}

void ConfigurationComponent::SetForceTrust(int forceTrust) { m_forceTrust = forceTrust; }

int ConfigurationComponent::GetForceTrust() const { return m_forceTrust; }

} // namespace VQBaseLib
