/*
 * Gives the count of live sockets its storage, starting at zero.
 */
#include "BaseLib/VQXSockImp.h"

namespace VQBaseLib {

int VQXSockImp::m_refCount = 0;

} // namespace VQBaseLib
