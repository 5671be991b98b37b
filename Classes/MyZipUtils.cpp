#include "Classes/MyZipUtils.h"

#include <zlib.h>

#include <climits>
#include <cstdlib>

#include "engine/base/Log.h"

namespace {

// 15 window bits, plus 32 to accept either a zlib or a gzip header.
constexpr int kAutoDetectWindowBits = 15 + 32;
constexpr unsigned int kFirstGZipChunk = 524288;

const char* InflateFailureText(int status) {
    switch (status) {
    case Z_MEM_ERROR:
        return "out of memory";
    case Z_VERSION_ERROR:
        return "incompatible zlib version";
    case Z_DATA_ERROR:
        return "incorrect compressed data";
    default:
        return "unspecified error";
    }
}

bool DoubleBuffer(unsigned char** buffer, unsigned int* size) {
    if (*size > UINT_MAX / 2) return false;
    auto* grown = static_cast<unsigned char*>(realloc(*buffer, *size * 2u));
    if (!grown) return false;
    *buffer = grown;
    *size *= 2u;
    return true;
}

int InflateGrowing(z_stream& stream, unsigned char** buffer, unsigned int* size) {
    for (;;) {
        int status = inflate(&stream, Z_NO_FLUSH);
        if (status == Z_STREAM_END) return Z_OK;
        if (status == Z_NEED_DICT) return Z_DATA_ERROR;
        if (status != Z_OK && status != Z_BUF_ERROR) return status;
        // Room left without a stream end: the input ended before the stream.
        if (stream.avail_out > 0) return Z_DATA_ERROR;
        unsigned int produced = *size;
        if (!DoubleBuffer(buffer, size)) {
            eng::log("MyZipUtils: reallocation failed while inflating");
            return Z_MEM_ERROR;
        }
        stream.next_out = *buffer + produced;
        stream.avail_out = *size - produced;
    }
}

int FailGZipRead(unsigned char* buffer, const char* what, const char* path) {
    free(buffer);
    eng::log("MyZipUtils: %s gzip file %s", what, path);
    return -1;
}

// Each read asks for a chunk twice the previous one; a short read is the end.
int ReadWholeGZip(gzFile file, const char* path, unsigned char** out) {
    unsigned int chunk = kFirstGZipChunk;
    unsigned int capacity = chunk;
    unsigned int length = 0;
    auto* buffer = static_cast<unsigned char*>(malloc(capacity));
    if (!buffer) return FailGZipRead(nullptr, "out of memory reading", path);
    for (;;) {
        int read = gzread(file, buffer + length, chunk);
        if (read < 0) return FailGZipRead(buffer, "cannot read", path);
        length += static_cast<unsigned int>(read);
        if (static_cast<unsigned int>(read) < chunk) break;
        if (chunk > (INT_MAX - capacity) / 2)
            return FailGZipRead(buffer, "out of memory reading", path);
        chunk *= 2u;
        capacity += chunk;
        auto* grown = static_cast<unsigned char*>(realloc(buffer, capacity));
        if (!grown) return FailGZipRead(buffer, "out of memory reading", path);
        buffer = grown;
    }
    *out = buffer;
    return static_cast<int>(length);
}

} // namespace

int MyZipUtils::ccInflateMemoryWithHint(const unsigned char* in, unsigned int inLength,
                                        unsigned char** out, unsigned int* outLength,
                                        unsigned int hint) {
    unsigned int size = hint > 0 ? hint : 1;
    auto* buffer = static_cast<unsigned char*>(malloc(size));
    if (!buffer) return Z_MEM_ERROR;
    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = inLength;
    stream.next_out = buffer;
    stream.avail_out = size;
    int status = inflateInit2(&stream, kAutoDetectWindowBits);
    if (status == Z_OK) {
        status = InflateGrowing(stream, &buffer, &size);
        inflateEnd(&stream);
    }
    if (status != Z_OK) {
        free(buffer);
        return status;
    }
    *out = buffer;
    *outLength = size - stream.avail_out;
    return Z_OK;
}

unsigned int MyZipUtils::ccInflateMemoryWithHint(const unsigned char* in, unsigned int inLength,
                                                 unsigned char** out, unsigned int hint) {
    unsigned int length = 0;
    int status = ccInflateMemoryWithHint(in, inLength, out, &length, hint);
    if (status == Z_OK) return length;
    eng::log("MyZipUtils: inflate failed: %s", InflateFailureText(status));
    *out = nullptr;
    return 0;
}

unsigned int MyZipUtils::ccInflateMemory(const unsigned char* in, unsigned int inLength,
                                         unsigned char** out) {
    return ccInflateMemoryWithHint(in, inLength, out, kDefaultHint);
}

int MyZipUtils::ccInflateGZipFile(const char* path, unsigned char** out) {
    *out = nullptr;
    gzFile file = path ? gzopen(path, "rb") : nullptr;
    if (!file) {
        eng::log("MyZipUtils: cannot open gzip file %s", path ? path : "(null)");
        return -1;
    }
    int length = ReadWholeGZip(file, path, out);
    if (gzclose(file) != Z_OK) eng::log("MyZipUtils: cannot close gzip file %s", path);
    return length;
}
