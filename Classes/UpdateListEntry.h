#pragma once

// One entry of a file list handed to CUpdate::DownloadFilelist: either a
// plain name ("img/ui/a.png") or a verified one that carries the file's
// expected SHA-256 (64 hexadecimal digits) and size in bytes before it,
// separated by single spaces: "<sha256> <size> <name>", the form a server
// publishes in its list file. One line break at the end is ignored.

#include <cstdint>
#include <string>

struct UpdateListEntry {
    std::string name;
    bool verified = false;
    uint64_t size = 0;
    // Lower-case hexadecimal.
    std::string sha256;

    // False for an entry that starts like a verified one but is malformed
    // (a bad size, no name); a plain name is always read.
    static bool Parse(const std::string& entry, UpdateListEntry& out);
};
