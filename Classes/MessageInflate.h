#pragma once

#include <memory>

// Inflation of the zlib or gzip stream of a game message (the header decides
// which) into at most a given number of bytes. It stops as soon as the output
// passes the limit, so a few kilobytes of hostile stream cost at most the
// limit in memory and time, never what the stream would inflate to. Any
// thread.
class MessageInflate {
public:
    enum class Status { Inflated, TooLarge, Corrupt, OutOfMemory };

    struct Result {
        Status status = Status::Corrupt;
        // The inflated bytes when Inflated, else null.
        std::unique_ptr<unsigned char[]> bytes;
        // Bytes the stream gave before inflating ended: the inflated length,
        // or limit + 1 for TooLarge (never more).
        unsigned long produced = 0;
    };

    // Inflates the inLength bytes at in into at most limit bytes (below
    // 4 GiB). Corrupt for a damaged, truncated or empty stream or one that
    // needs a dictionary; OutOfMemory when zlib or the output cannot be
    // allocated. Nothing is logged.
    static Result Inflate(const unsigned char* in, unsigned int inLength, unsigned int limit);
};
