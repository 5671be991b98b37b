#include "Classes/MessageInflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <new>

namespace {

// 15 window bits, plus 32 to accept either a zlib or a gzip header.
constexpr int kAutoDetectWindowBits = 15 + 32;

} // namespace

MessageInflate::Result MessageInflate::Inflate(const unsigned char* in, unsigned int inLength,
                                               unsigned int limit) {
    Result result;
    // One byte of room past the limit tells a stream that fits exactly from
    // one that goes on; zlib counts the room in 32 bits.
    const unsigned long room = static_cast<unsigned long>(std::min(limit, UINT_MAX - 1)) + 1;
    std::unique_ptr<unsigned char[]> out(new (std::nothrow) unsigned char[room]);
    z_stream stream{};
    if (!out || inflateInit2(&stream, kAutoDetectWindowBits) != Z_OK) {
        result.status = Status::OutOfMemory;
        return result;
    }
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = inLength;
    stream.next_out = out.get();
    stream.avail_out = static_cast<uInt>(room);
    // With no room left inflate returns at once: the limit bounds the work.
    int status = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    result.produced = room - stream.avail_out;
    if (result.produced > limit) {
        result.status = Status::TooLarge;
    } else if (status == Z_STREAM_END) {
        result.status = Status::Inflated;
        result.bytes = std::move(out);
    } else {
        result.status = status == Z_MEM_ERROR ? Status::OutOfMemory : Status::Corrupt;
    }
    return result;
}
