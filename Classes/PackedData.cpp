/*
 * Turns packed files back into their content and packs content into that format. Reading checks
 * the marker, unscrambles the bytes in place with a key taken from the file name, and inflates
 * what follows the marker; the three reading functions share Unpack and differ in where the bytes
 * come from and who owns the result. Packing goes the other way: deflate, put the marker in front,
 * scramble, restore the marker. Both directions count key positions from the marker byte, so they
 * have to stay in step.
 */
#include "Classes/PackedData.h"

#include <zlib.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Classes/MyZipUtils.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

// Names below this length get key 0, which leaves the bytes unscrambled.
constexpr size_t kShortestKeyedName = 5;
// 15 window bits, plus 16 for a gzip header and trailer instead of zlib's.
constexpr int kGZipWindowBits = 15 + 16;

bool IsPacked(const unsigned char* bytes, size_t length) {
    return length > 0 && bytes[0] == kPackMarker;
}

// Only the character before the last dot counts: "main.lua" gives 'n', and so does any other name
// with 'n' there. Without a dot, or with the last one at the very start, the default seed is used;
// the test dot != name keeps dot[-1] inside the string.
unsigned char SeedOf(const char* name, size_t length) {
    const char* dot = static_cast<const char*>(memrchr(name, '.', length));
    return dot && dot != name ? static_cast<unsigned char>(dot[-1]) : kPackDefaultSeed;
}

// Nothing but the bytes after the marker is inflated: a lone marker is an
// empty content, not a broken stream.
std::unique_ptr<unsigned char[]> Inflate(const unsigned char* packed, size_t length,
                                         unsigned int hint, unsigned int* outLength) {
    *outLength = 0;
    if (length <= 1) return std::unique_ptr<unsigned char[]>(new unsigned char[1]{0});
    // zlib counts input in 32 bits; without this the cast below would cut the length.
    if (length - 1 > UINT_MAX) return nullptr;
    std::unique_ptr<unsigned char[]> result;
    // On failure *outLength keeps the 0 set above, as the call writes it only on success.
    if (MyZipUtils::ccInflateMemoryToArray(packed + 1, static_cast<unsigned int>(length - 1),
                                           &result, outLength, hint) != Z_OK)
        return nullptr;
    return result;
}

// Unscrambles the packed bytes in place and inflates them; null, with a log
// line naming the file, when the stream does not inflate.
std::unique_ptr<unsigned char[]> Unpack(const char* name, unsigned char* bytes, size_t length,
                                        unsigned int hint, unsigned int* outLength) {
    // This also changes the marker byte, which Inflate skips. The caller's buffer stays
    // unscrambled afterwards, even when inflating fails, so unpacking the same buffer again would
    // scramble it back.
    scramblePackedBytes(name, bytes, length);
    std::unique_ptr<unsigned char[]> content = Inflate(bytes, length, hint, outLength);
    if (!content) eng::log("cannot unpack %s (%zu packed bytes)", name ? name : "", length);
    return content;
}

std::string Deflate(const std::string& content, bool gzip) {
    z_stream stream{};
    // Leaves headroom for deflateBound, which exceeds the content size, to fit the 32-bit
    // avail_out.
    if (content.size() > UINT_MAX / 2) return "";
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? kGZipWindowBits : 15, 9,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return "";
    // With deflateBound bytes of room a single deflate call with Z_FINISH can complete the stream;
    // a status other than Z_STREAM_END is a failure.
    std::string out(deflateBound(&stream, content.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return status == Z_STREAM_END ? out : "";
}

} // namespace

// Each key byte is made from the one before it, modulo 256. For "main.lua" the seed 0x6E gives
// (0x6E ^ 0x5A) + 0x3B = 0x6F, then 0x70, 0x65 and 0x7A, so the key is 0x7A65706F.
uint32_t getEncodeDictionary(const char* name) {
    size_t length = name ? strlen(name) : 0;
    if (length < kShortestKeyedName) return 0;
    unsigned char seed = SeedOf(name, length);
    uint32_t key = 0;
    for (int i = 0; i < 4; ++i) {
        seed = static_cast<unsigned char>((seed ^ kPackKeyC1) + kPackKeyC2);
        key |= uint32_t{seed} << (8 * i);
    }
    return key;
}

void scramblePackedBytes(const char* name, unsigned char* bytes, size_t length) {
    uint32_t key = getEncodeDictionary(name);
    if (key == 0) return;
    // Lowest byte first, matching the shifts in getEncodeDictionary, so the result does not depend
    // on the machine's byte order.
    const unsigned char k[4] = {
        static_cast<unsigned char>(key), static_cast<unsigned char>(key >> 8),
        static_cast<unsigned char>(key >> 16), static_cast<unsigned char>(key >> 24)};
    for (size_t j = 0; j < length; ++j)
        bytes[j] ^= k[j & 3];
}

eng::Data getDataFromFile(const std::string& name, bool unpack, unsigned int sizeHint) {
    eng::Data data = eng::FileUtils::getInstance()->getDataFromFile(name);
    if (!unpack || !IsPacked(data.bytes(), data.size())) return data;
    unsigned int length = 0;
    std::unique_ptr<unsigned char[]> content =
        Unpack(name.c_str(), data.bytes(), data.size(), sizeHint, &length);
    if (!content) return {};
    return eng::Data(std::move(content), length);
}

// The caller owns the returned array and releases it with delete[]. Null data gives an empty
// string with outLen 0. With freeInput set, data must come from new[]; it is released on success
// and failure alike, after its bytes have been used.
char* decodeFileData(const char* name, char* data, unsigned long len, unsigned long& outLen,
                     bool freeInput) {
    auto* bytes = reinterpret_cast<unsigned char*>(data);
    std::unique_ptr<unsigned char[]> content;
    if (data && IsPacked(bytes, len)) {
        unsigned int length = 0;
        content = Unpack(name, bytes, len, MyZipUtils::kDefaultHint, &length);
        if (!content) content.reset(new unsigned char[1]{0});
        outLen = length;
    } else {
        outLen = data ? len : 0;
        content.reset(new unsigned char[outLen + 1]);
        if (outLen) memcpy(content.get(), data, outLen);
        content[outLen] = 0;
    }
    if (freeInput) delete[] data;
    return reinterpret_cast<char*>(content.release());
}

bool unpackFileData(const char* name, std::string& bytes) {
    auto* data = reinterpret_cast<unsigned char*>(&bytes[0]);
    if (!IsPacked(data, bytes.size())) return true;
    // Unpack rewrites its input, so it works on a copy: the caller's bytes have to survive a
    // failure.
    std::string packed = bytes;
    unsigned int length = 0;
    std::unique_ptr<unsigned char[]> content =
        Unpack(name, reinterpret_cast<unsigned char*>(&packed[0]), packed.size(),
               kPackedFileSizeHint, &length);
    if (!content) return false;
    bytes.assign(reinterpret_cast<const char*>(content.get()), length);
    return true;
}

std::string encodeFileData(const char* name, const std::string& content, bool gzip) {
    std::string stream = Deflate(content, gzip);
    // Even empty content deflates to a stream with a header, so an empty string here can only mean
    // failure.
    if (stream.empty()) return "";
    std::string packed = static_cast<char>(kPackMarker) + stream;
    // The marker takes part so that the first stream byte meets K[1], as it will when unpacking;
    // the next line then restores the marker.
    scramblePackedBytes(name, reinterpret_cast<unsigned char*>(&packed[0]), packed.size());
    packed[0] = static_cast<char>(kPackMarker);
    return packed;
}
