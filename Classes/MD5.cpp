/*
 * Computes the MD5 digest of a byte stream and gives it as 32 lower-case hex digits. update()
 * accepts pieces of any size, keeps an unfilled block in the buffer and sends full 64-byte blocks
 * to transform(), which folds them into the state. finalize() feeds padding and the message length
 * through the same path, then writes the digest. The order is init(), updates, finalize():
 * afterwards update() ignores input until init() runs again, and before it hexdigest() gives an
 * empty string.
 */
#include "Classes/MD5.h"

#include <algorithm>
#include <cstring>

namespace {

// The bit count fills the last 8 bytes of the final 64-byte block, so padding stops at byte 56.
constexpr std::size_t kLengthOffset = 56;

// Built with shifts, so neither the host's byte order nor the pointer's alignment matters: bytes
// 01 02 03 04 give 0x04030201.
inline std::uint32_t LoadLittleEndian(const unsigned char* bytes) {
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

inline void StoreLittleEndian(unsigned char* bytes, std::uint32_t word) {
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(word >> (8 * i));
}

// n must lie between 1 and 31, as a shift by 32 is undefined; the steps below use 4 to 23.
inline std::uint32_t RotateLeft(std::uint32_t x, int n) { return x << n | x >> (32 - n); }

// The four auxiliary functions, in forms with one operation fewer than the
// textbook ones and the same results.
inline std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return z ^ (x & (y ^ z));
}
inline std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return y ^ (z & (x ^ y));
}
inline std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; }
inline std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (x | ~z); }

template <std::uint32_t (*Mix)(std::uint32_t, std::uint32_t, std::uint32_t)>
inline void Step(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                 std::uint32_t x, int shift, std::uint32_t constant) {
    a = b + RotateLeft(a + Mix(b, c, d) + x + constant, shift);
}

} // namespace

MD5::MD5() { init(); }

MD5::MD5(const std::string& text) {
    init();
    update(text.data(), text.size());
    finalize();
}

void MD5::init() {
    // Must be cleared for an object to be used again, since update() returns at once while it is
    // set.
    finalized = false;
    std::memset(buffer, 0, sizeof buffer);
    count[0] = count[1] = 0;
    state[0] = 0x67452301;
    state[1] = 0xefcdab89;
    state[2] = 0x98badcfe;
    state[3] = 0x10325476;
    std::memset(digest, 0, sizeof digest);
}

void MD5::update(const char* input, std::size_t length) {
    update(reinterpret_cast<const unsigned char*>(input), length);
}

void MD5::update(const unsigned char* input, std::size_t length) {
    if (finalized || length == 0) return;
    // count is in bits, so the shift gives bytes: after 70 bytes it is 560, 560 >> 3 is 70, and 6
    // are in the buffer. The low word is enough because 2^32 bits is a whole number of blocks.
    std::size_t buffered = (count[0] >> 3) % kBlockSize;
    // Comes after the old count is read and before length is reduced below.
    addBitCount(length);
    if (buffered > 0) {
        // With 60 bytes buffered and 10 arriving, 4 complete the block and the other 6 are
        // buffered at the end.
        std::size_t taken = std::min(kBlockSize - buffered, length);
        std::memcpy(buffer + buffered, input, taken);
        input += taken;
        length -= taken;
        // The input is used up and the block is still short; going on would reach transform() with
        // an incomplete block.
        if (buffered + taken < kBlockSize) return;
        transform(buffer);
    }
    for (; length >= kBlockSize; input += kBlockSize, length -= kBlockSize)
        transform(input);
    std::memcpy(buffer, input, length);
}

void MD5::addBitCount(std::size_t length) {
    // Added in 64 bits so that the carry reaches the high word: 0xfffffff8 plus one byte makes the
    // low word 0 and raises the high word by 1.
    std::uint64_t bits = (std::uint64_t(count[1]) << 32 | count[0]) + std::uint64_t(length) * 8;
    count[0] = static_cast<std::uint32_t>(bits);
    count[1] = static_cast<std::uint32_t>(bits >> 32);
}

MD5& MD5::finalize() {
    if (finalized) return *this;
    // One 0x80 byte, then zeros. A whole block is enough, as the longest padding, with 56 bytes
    // buffered, is 64.
    static const unsigned char kPadding[kBlockSize] = {0x80};
    unsigned char bitCount[8];
    // Saved before the padding, because update() counts the padding bytes too.
    StoreLittleEndian(bitCount, count[0]);
    StoreLittleEndian(bitCount + 4, count[1]);
    std::size_t buffered = (count[0] >> 3) % kBlockSize;
    // With 3 bytes buffered the padding is 53, which reaches 56. With 60 there is no room left for
    // the length, so 60 bytes run on to offset 56 of the next block.
    std::size_t padLength =
        buffered < kLengthOffset ? kLengthOffset - buffered : kBlockSize + kLengthOffset - buffered;
    update(kPadding, padLength);
    // These 8 bytes complete the block, so the last transform() runs here and the state is final.
    update(bitCount, sizeof bitCount);
    for (int i = 0; i < 4; ++i)
        StoreLittleEndian(digest + 4 * i, state[i]);
    // The input may be a password: keep no trace of it beyond the digest.
    std::memset(buffer, 0, sizeof buffer);
    // Set only after both updates above, which would otherwise be ignored.
    finalized = true;
    return *this;
}

std::string MD5::hexdigest() const {
    if (!finalized) return std::string();
    static const char kDigits[] = "0123456789abcdef";
    std::string text(2 * sizeof digest, '0');
    for (std::size_t i = 0; i < sizeof digest; ++i) {
        // The high half of the byte comes first: 0xaf becomes "af".
        text[2 * i] = kDigits[digest[i] >> 4];
        text[2 * i + 1] = kDigits[digest[i] & 0x0f];
    }
    return text;
}

std::string MD5::md5() const { return hexdigest(); }

void MD5::transform(const unsigned char* block) {
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = LoadLittleEndian(block + 4 * i);
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

    // The variables' roles rotate from call to call instead of their values being moved. This
    // round takes the words in order.
    Step<F>(a, b, c, d, x[0], 7, 0xd76aa478);
    Step<F>(d, a, b, c, x[1], 12, 0xe8c7b756);
    Step<F>(c, d, a, b, x[2], 17, 0x242070db);
    Step<F>(b, c, d, a, x[3], 22, 0xc1bdceee);
    Step<F>(a, b, c, d, x[4], 7, 0xf57c0faf);
    Step<F>(d, a, b, c, x[5], 12, 0x4787c62a);
    Step<F>(c, d, a, b, x[6], 17, 0xa8304613);
    Step<F>(b, c, d, a, x[7], 22, 0xfd469501);
    Step<F>(a, b, c, d, x[8], 7, 0x698098d8);
    Step<F>(d, a, b, c, x[9], 12, 0x8b44f7af);
    Step<F>(c, d, a, b, x[10], 17, 0xffff5bb1);
    Step<F>(b, c, d, a, x[11], 22, 0x895cd7be);
    Step<F>(a, b, c, d, x[12], 7, 0x6b901122);
    Step<F>(d, a, b, c, x[13], 12, 0xfd987193);
    Step<F>(c, d, a, b, x[14], 17, 0xa679438e);
    Step<F>(b, c, d, a, x[15], 22, 0x49b40821);

    // Word indexes start at 1 and advance by 5 modulo 16: 1, 6, 11, 0.
    Step<G>(a, b, c, d, x[1], 5, 0xf61e2562);
    Step<G>(d, a, b, c, x[6], 9, 0xc040b340);
    Step<G>(c, d, a, b, x[11], 14, 0x265e5a51);
    Step<G>(b, c, d, a, x[0], 20, 0xe9b6c7aa);
    Step<G>(a, b, c, d, x[5], 5, 0xd62f105d);
    Step<G>(d, a, b, c, x[10], 9, 0x02441453);
    Step<G>(c, d, a, b, x[15], 14, 0xd8a1e681);
    Step<G>(b, c, d, a, x[4], 20, 0xe7d3fbc8);
    Step<G>(a, b, c, d, x[9], 5, 0x21e1cde6);
    Step<G>(d, a, b, c, x[14], 9, 0xc33707d6);
    Step<G>(c, d, a, b, x[3], 14, 0xf4d50d87);
    Step<G>(b, c, d, a, x[8], 20, 0x455a14ed);
    Step<G>(a, b, c, d, x[13], 5, 0xa9e3e905);
    Step<G>(d, a, b, c, x[2], 9, 0xfcefa3f8);
    Step<G>(c, d, a, b, x[7], 14, 0x676f02d9);
    Step<G>(b, c, d, a, x[12], 20, 0x8d2a4c8a);

    // Indexes start at 5 and advance by 3 modulo 16.
    Step<H>(a, b, c, d, x[5], 4, 0xfffa3942);
    Step<H>(d, a, b, c, x[8], 11, 0x8771f681);
    Step<H>(c, d, a, b, x[11], 16, 0x6d9d6122);
    Step<H>(b, c, d, a, x[14], 23, 0xfde5380c);
    Step<H>(a, b, c, d, x[1], 4, 0xa4beea44);
    Step<H>(d, a, b, c, x[4], 11, 0x4bdecfa9);
    Step<H>(c, d, a, b, x[7], 16, 0xf6bb4b60);
    Step<H>(b, c, d, a, x[10], 23, 0xbebfbc70);
    Step<H>(a, b, c, d, x[13], 4, 0x289b7ec6);
    Step<H>(d, a, b, c, x[0], 11, 0xeaa127fa);
    Step<H>(c, d, a, b, x[3], 16, 0xd4ef3085);
    Step<H>(b, c, d, a, x[6], 23, 0x04881d05);
    Step<H>(a, b, c, d, x[9], 4, 0xd9d4d039);
    Step<H>(d, a, b, c, x[12], 11, 0xe6db99e5);
    Step<H>(c, d, a, b, x[15], 16, 0x1fa27cf8);
    Step<H>(b, c, d, a, x[2], 23, 0xc4ac5665);

    // Indexes start at 0 and advance by 7 modulo 16.
    Step<I>(a, b, c, d, x[0], 6, 0xf4292244);
    Step<I>(d, a, b, c, x[7], 10, 0x432aff97);
    Step<I>(c, d, a, b, x[14], 15, 0xab9423a7);
    Step<I>(b, c, d, a, x[5], 21, 0xfc93a039);
    Step<I>(a, b, c, d, x[12], 6, 0x655b59c3);
    Step<I>(d, a, b, c, x[3], 10, 0x8f0ccc92);
    Step<I>(c, d, a, b, x[10], 15, 0xffeff47d);
    Step<I>(b, c, d, a, x[1], 21, 0x85845dd1);
    Step<I>(a, b, c, d, x[8], 6, 0x6fa87e4f);
    Step<I>(d, a, b, c, x[15], 10, 0xfe2ce6e0);
    Step<I>(c, d, a, b, x[6], 15, 0xa3014314);
    Step<I>(b, c, d, a, x[13], 21, 0x4e0811a1);
    Step<I>(a, b, c, d, x[4], 6, 0xf7537e82);
    Step<I>(d, a, b, c, x[11], 10, 0xbd3af235);
    Step<I>(c, d, a, b, x[2], 15, 0x2ad7d2bb);
    Step<I>(b, c, d, a, x[9], 21, 0xeb86d391);

    // Adding to the old state, modulo 2^32, chains each block to those before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}
