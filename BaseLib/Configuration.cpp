/*
 * Builds the settings object as a function-local static, which C++ initializes once even when
 * threads race.
 */
#include "BaseLib/Configuration.h"

#include "BaseLib/ConfigurationComponent.h"

namespace VQBaseLib {

Configuration* Configuration::Instance() {
    static ConfigurationComponent instance;
    return &instance;
}

} // namespace VQBaseLib
