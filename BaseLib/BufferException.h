#pragma once

#include <exception>

namespace VQBaseLib {

// Thrown by value when a ByteBuffer read would run past the content; carries no data.
class BufferException : public std::exception {
public:
    const char* what() const noexcept override;
};

} // namespace VQBaseLib
