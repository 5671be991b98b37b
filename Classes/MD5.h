#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// One MD5 digest computation (RFC 1321): feed bytes with update, close with
// finalize, read the digest as text. Objects are independent of each other.
class MD5 {
public:
    // An empty computation, ready for update.
    MD5();
    // The finished digest of all bytes of text.
    explicit MD5(const std::string& text);

    // Starts over: forgets all input and any finished digest.
    void init();
    // Appends length bytes of input; ignored once the digest is finished.
    void update(const unsigned char* input, std::size_t length);
    void update(const char* input, std::size_t length);
    // Pads the input and finishes the digest; later calls change nothing.
    MD5& finalize();

    // The digest as 32 lower-case hexadecimal digits, or "" before finalize.
    std::string hexdigest() const;
    // The same text as hexdigest.
    std::string md5() const;

private:
    static constexpr std::size_t kBlockSize = 64;

    void transform(const unsigned char* block);
    void addBitCount(std::size_t length);

    bool finalized;
    unsigned char buffer[kBlockSize];
    std::uint32_t count[2];
    std::uint32_t state[4];
    unsigned char digest[16];
};
