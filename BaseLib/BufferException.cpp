/*
 * Gives the exception one fixed literal as its text, so asking for it allocates nothing.
 */
#include "BaseLib/BufferException.h"

namespace VQBaseLib {

const char* BufferException::what() const noexcept {
    return "ByteBuffer: read past the end of the content";
}

} // namespace VQBaseLib
