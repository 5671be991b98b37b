#include "Classes/TextEncoding.h"

#include <climits>
#include <cstring>
#include <iconv.h>

namespace {

// Each source byte yields at most three UTF-8 bytes (glibc's gbk turns the
// single byte 0x80 into the euro sign), and conversions to GB2312/GBK never
// grow the text; one more byte holds the terminating zero.
const size_t kMaxGrowth = 3;

bool ConvertAll(iconv_t converter, const char* in, size_t inLen, char*& out, size_t& outLeft) {
    char* inPos = const_cast<char*>(in);
    if (iconv(converter, &inPos, &inLen, &out, &outLeft) == static_cast<size_t>(-1)) return false;
    // Flushes a stateful target's closing sequence.
    return iconv(converter, nullptr, nullptr, &out, &outLeft) != static_cast<size_t>(-1);
}

std::string ConvertText(const char* from, const char* to, const char* text) {
    if (!text) return "";
    size_t length = strlen(text);
    if (length > (UINT_MAX - 1) / kMaxGrowth) return "";
    std::string out(kMaxGrowth * length + 1, '\0');
    if (code_convert(from, to, text, static_cast<unsigned>(length), &out[0],
                     static_cast<unsigned>(out.size())) != 0)
        return "";
    out.resize(strlen(out.c_str()));
    return out;
}

// The number of bytes a UTF-8 lead byte (0xC0 and above) starts.
int SequenceLength(unsigned char lead) {
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return 4;
}

} // namespace

int code_convert(const char* from, const char* to, const char* in, unsigned inLen, char* out,
                 unsigned outLen) {
    if (!out || outLen == 0) return -1;
    memset(out, 0, outLen);
    if (!from || !to || !in) return -1;
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) return -1;
    char* outPos = out;
    size_t outLeft = outLen - 1;
    bool converted = ConvertAll(converter, in, inLen, outPos, outLeft);
    iconv_close(converter);
    if (converted) return 0;
    memset(out, 0, static_cast<size_t>(outPos - out));
    return -1;
}

std::string u2a(const char* text) { return ConvertText("utf-8", "gb2312", text); }

std::string a2u(const char* text) { return ConvertText("gb2312", "utf-8", text); }

std::string u2g(const char* text) { return ConvertText("utf-8", "gbk", text); }

std::string g2u(const char* text) { return ConvertText("gbk", "utf-8", text); }

int utf8_strlen2(const char* text) {
    if (!text) return 0;
    int width = 0;
    const unsigned char* pos = reinterpret_cast<const unsigned char*>(text);
    while (*pos) {
        unsigned char lead = *pos++;
        if (lead < 0x80) {
            width += 1;
        } else if (lead >= 0xC0) {
            width += 2;
            for (int rest = SequenceLength(lead) - 1; rest > 0 && *pos; --rest)
                ++pos;
        }
    }
    return width;
}

void Trim(std::string& s) {
    const char kBlanks[] = " \t";
    size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string::npos) {
        s.clear();
        return;
    }
    s = s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}
