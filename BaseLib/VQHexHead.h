#pragma once

#include <string>

namespace VQBaseLib {

// The first few (at most 4) of len bytes at data in lower-case hex: enough to tell traffic
// apart in a detail log line, too little to leak the tokens it carries. "" for len <= 0.
std::string VQ_API_HEX_HEAD(const char* data, int len);

} // namespace VQBaseLib
