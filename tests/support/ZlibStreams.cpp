/*
 * Compresses a whole string with a single deflate call and reports zlib errors as failures of the
 * running test.
 */
#include "tests/support/ZlibStreams.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace mobrel_test {

std::string Deflate(const std::string& content, StreamFormat format,
                    const std::string& dictionary) {
    z_stream stream{};
    // 15 selects the largest window, 32 KB; adding 16 makes zlib write a gzip wrapper instead of
    // its own.
    int windowBits = format == StreamFormat::GZip ? 15 + 16 : 15;
    EXPECT_EQ(
        deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY),
        Z_OK);
    if (!dictionary.empty()) {
        deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(dictionary.data()),
                             static_cast<uInt>(dictionary.size()));
    }
    // The bound depends on the settings made above, and leaves room for Z_FINISH to end the stream
    // in one call.
    std::string packed(deflateBound(&stream, content.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(&packed[0]);
    stream.avail_out = static_cast<uInt>(packed.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

} // namespace mobrel_test
