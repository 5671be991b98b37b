/*
 * Inflates zlib or gzip data from memory, and reads gzip files whole, into buffers whose final
 * size is not known beforehand. The two status-returning functions allocate a first buffer from
 * the caller's hint, set up a z_stream and share one loop, InflateGrowing, which enlarges the
 * buffer through a callback matching its allocation: realloc for malloc'ed results, new and copy
 * for owned arrays. The logging forms are layers over the malloc'ed one. Gzip files take a
 * separate path, ReadWholeGZip, with its own growth rule. No state is kept between calls.
 */
#include "Classes/MyZipUtils.h"

#include <zlib.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/base/Log.h"

namespace {

// 15 window bits, plus 32 to accept either a zlib or a gzip header.
constexpr int kAutoDetectWindowBits = 15 + 32;
// Both the first read and the first capacity. Reads then ask for 1 MiB, 2 MiB and so on, so the
// capacity goes 512 KiB, 1.5 MiB, 3.5 MiB.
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

// A failure leaves *buffer and *size as they were, since a failed realloc keeps the old block: the
// caller still has to free it. Sizes above UINT_MAX / 2 are refused because doubling them would
// wrap; 2147483648 would become 0.
bool DoubleBuffer(unsigned char** buffer, unsigned int* size) {
    if (*size > UINT_MAX / 2) return false;
    auto* grown = static_cast<unsigned char*>(realloc(*buffer, *size * 2u));
    if (!grown) return false;
    *buffer = grown;
    *size *= 2u;
    return true;
}

// The buffer of a result owned as an array, with room for one spare byte
// behind it; growing copies the bytes produced.
bool DoubleArray(std::unique_ptr<unsigned char[]>* array, unsigned int* size) {
    // Keeps the doubled size plus the spare byte within 32 bits: the largest size let through,
    // 2147483646, allocates 4294967293 bytes.
    if (*size > UINT_MAX / 2 - 1) return false;
    std::unique_ptr<unsigned char[]> grown(new (std::nothrow) unsigned char[*size * 2u + 1u]);
    if (!grown) return false;
    // The loop grows only a full buffer, so all *size bytes are output. The spare byte is not
    // copied; ccInflateMemoryToArray writes it at the end.
    memcpy(grown.get(), array->get(), *size);
    *array = std::move(grown);
    *size *= 2u;
    return true;
}

// grow(buffer, size) doubles the buffer, keeping its bytes; false when it cannot.
template <typename Buffer, typename Grow>
int InflateGrowing(z_stream& stream, Buffer* buffer, unsigned int* size, Grow grow) {
    for (;;) {
        int status = inflate(&stream, Z_NO_FLUSH);
        // Input behind the end of the stream is ignored.
        if (status == Z_STREAM_END) return Z_OK;
        if (status == Z_NEED_DICT) return Z_DATA_ERROR;
        // Z_BUF_ERROR only means that no progress was possible, for want of output room or of
        // input; the test of avail_out below tells which.
        if (status != Z_OK && status != Z_BUF_ERROR) return status;
        // Room left without a stream end: the input ended before the stream.
        if (stream.avail_out > 0) return Z_DATA_ERROR;
        // The buffer is full here, so its old size is the number of bytes produced. A full
        // 1024-byte buffer grows to 2048, and inflating goes on at offset 1024 with 1024 bytes
        // free.
        unsigned int produced = *size;
        if (!grow(buffer, size)) {
            eng::log("MyZipUtils: reallocation failed while inflating");
            return Z_MEM_ERROR;
        }
        // Growing may have moved the buffer, so next_out has to be derived from the new address.
        stream.next_out = &(*buffer)[0] + produced;
        stream.avail_out = *size - produced;
    }
}

// Takes over the buffer and frees it (null is fine), and returns the -1 that its callers pass on.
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
        // Here chunk equals capacity - length, since each earlier read was full; the read cannot
        // pass the end of the buffer.
        int read = gzread(file, buffer + length, chunk);
        if (read < 0) return FailGZipRead(buffer, "cannot read", path);
        length += static_cast<unsigned int>(read);
        if (static_cast<unsigned int>(read) < chunk) break;
        // Keeps capacity + 2 * chunk at or below INT_MAX, so neither sum wraps and the length fits
        // the int returned.
        if (chunk > (INT_MAX - capacity) / 2)
            return FailGZipRead(buffer, "out of memory reading", path);
        chunk *= 2u;
        capacity += chunk;
        auto* grown = static_cast<unsigned char*>(realloc(buffer, capacity));
        if (!grown) return FailGZipRead(buffer, "out of memory reading", path);
        buffer = grown;
    }
    *out = buffer;
    // An empty file gives 0 with a buffer that is not null and still has to be freed.
    return static_cast<int>(length);
}

} // namespace

int MyZipUtils::ccInflateMemoryWithHint(const unsigned char* in, unsigned int inLength,
                                        unsigned char** out, unsigned int* outLength,
                                        unsigned int hint) {
    // A size of 0 could never grow by doubling, and malloc(0) may return null.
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
        // Updates buffer and size as it grows, so after a failure buffer is still the current
        // block to free.
        status = InflateGrowing(stream, &buffer, &size, DoubleBuffer);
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

int MyZipUtils::ccInflateMemoryToArray(const unsigned char* in, unsigned int inLength,
                                       std::unique_ptr<unsigned char[]>* out,
                                       unsigned int* outLength, unsigned int hint) {
    unsigned int size = hint > 0 ? hint : 1;
    // The sum is taken in size_t, so with a 64-bit size_t a hint of UINT_MAX does not wrap to 0.
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[size + size_t{1}]);
    if (!buffer) return Z_MEM_ERROR;
    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = inLength;
    stream.next_out = buffer.get();
    stream.avail_out = size;
    int status = inflateInit2(&stream, kAutoDetectWindowBits);
    if (status == Z_OK) {
        status = InflateGrowing(stream, &buffer, &size, DoubleArray);
        inflateEnd(&stream);
    }
    if (status != Z_OK) return status;
    *outLength = size - stream.avail_out;
    // In bounds even when the output fills all size bytes, because each allocation has one byte
    // more.
    buffer[*outLength] = 0;
    *out = std::move(buffer);
    return Z_OK;
}

// A return of 0 alone does not mean failure: a valid stream with empty content also gives 0, but
// with *out not null.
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

// *out is cleared first, so each failing path leaves it null. The file is closed whether or not
// reading succeeded.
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
