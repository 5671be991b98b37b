#pragma once

#include <string>

namespace mobrel_test {

enum class StreamFormat { Zlib, GZip };

// content as a zlib or gzip stream; a zlib one may use a preset dictionary.
std::string Deflate(const std::string& content, StreamFormat format,
                    const std::string& dictionary = {});

} // namespace mobrel_test
