#pragma once

#include <memory>

// In-memory decompression of zlib and gzip streams (the header decides which)
// and whole-file reading of gzip files. Results are malloc'ed buffers that the
// caller frees with free(), except the owned array of ccInflateMemoryToArray.
// Failures are written to the engine log. Any thread.
class MyZipUtils {
public:
    // The first output buffer of ccInflateMemory: large enough that game
    // messages and packed files rarely need it to grow.
    static constexpr unsigned int kDefaultHint = 5242880;

    // Inflates the inLength bytes at in into a new buffer of hint bytes (at
    // least 1), doubled whenever it fills. Returns Z_OK (0) with *out and
    // *outLength set; otherwise a zlib error status with *out untouched:
    // Z_DATA_ERROR for corrupt, truncated or empty input or a stream that needs
    // a dictionary, Z_MEM_ERROR when the buffer cannot be (re)allocated or
    // would pass 4 GiB. Logs only a failed reallocation.
    static int ccInflateMemoryWithHint(const unsigned char* in, unsigned int inLength,
                                       unsigned char** out, unsigned int* outLength,
                                       unsigned int hint);
    // The same, returning the inflated length. On failure logs what went wrong,
    // sets *out to null and returns 0.
    static unsigned int ccInflateMemoryWithHint(const unsigned char* in, unsigned int inLength,
                                                unsigned char** out, unsigned int hint);
    // The same into a new[] array with one byte more than the result, set to
    // zero (a text terminator); *out is untouched on failure.
    static int ccInflateMemoryToArray(const unsigned char* in, unsigned int inLength,
                                      std::unique_ptr<unsigned char[]>* out,
                                      unsigned int* outLength, unsigned int hint);
    // The four-argument form with kDefaultHint.
    static unsigned int ccInflateMemory(const unsigned char* in, unsigned int inLength,
                                        unsigned char** out);

    // Reads the whole gzip file at path (a plain file reads as it is) into a
    // new buffer. Returns its length, or -1 with a log line and *out null when
    // the file cannot be opened or read, memory runs out or the content would
    // pass 2 GiB. A failed close is logged; the length is still returned.
    static int ccInflateGZipFile(const char* path, unsigned char** out);
};
