/*
 * Loads PNG files, PNG bytes or raw pixels into an Image, and encodes an Image back to PNG. A file
 * load ends in initWithImageData(), which checks the signature, then the size in the header, and
 * only then lets libpng decode. Reading and writing share one error path: onPngError() stores the
 * message in the PngSession and jumps back to the setjmp in decodePng() or encodePng(), which
 * returns false so that the caller can free the libpng structs and log the reason. The members are
 * assigned only after a load has succeeded, so a failed one leaves the previous image in place.
 */
#include "engine/render/Image.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PixelConversion.h"

namespace eng {

namespace {

// Beyond these a header is taken for a hostile or broken file: no texture the
// game draws comes near, and the pixels would not fit a device's memory.
constexpr uint32_t kMaxImageSide = 16384;
// 67,108,864 pixels, or 256 MiB as RGBA8. A 16384x16384 image keeps to the side limit but has four
// times this many pixels, so it is refused.
constexpr uint64_t kMaxImagePixels = uint64_t{64} << 20;

void logFailure(const std::string& name, const char* reason) {
    log("[image] %s: %s", name.empty() ? "(unnamed)" : name.c_str(), reason);
}

// Empty when the size is acceptable, else why it is not.
std::string sizeProblem(uint64_t width, uint64_t height) {
    if (width == 0 || height == 0) return "the image has no pixels (0 width or height)";
    // The sides are tested before the product, which therefore stays at or below 2^28 and cannot
    // overflow.
    if (width <= kMaxImageSide && height <= kMaxImageSide && width * height <= kMaxImagePixels)
        return "";
    return "the image is " + std::to_string(width) + "x" + std::to_string(height) +
           " pixels, beyond the limit of 16384 a side and 64 Mi pixels";
}

size_t channelsOf(Image::Format format) { return format == Image::Format::RGBA8 ? 4 : 3; }

// What libpng reports goes here; its error handler longjmps back to the
// setjmp in the function that drives libpng, so that function keeps every
// value it needs afterwards in this struct, not in its own locals.
struct PngSession {
    png_structp png = nullptr;
    png_infop info = nullptr;
    char reason[200] = "";
};

// Cuts a message longer than 199 characters and terminates it. A copy is needed because the text
// may lie in a libpng stack frame that the jump abandons.
void copyMessage(char (&to)[200], const char* message) {
    std::snprintf(to, sizeof to, "%s", message);
}

// libpng requires that an error handler does not return, hence the jump as its last act.
[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
    copyMessage(static_cast<PngSession*>(png_get_error_ptr(png))->reason,
                message ? message : "libpng error");
    png_longjmp(png, 1);
}

// Warnings (a wrong colour profile, stray chunks) leave the pixels good.
void ignorePngWarning(png_structp, png_const_charp) {}

// The size in the header, read before libpng allocates anything for it; the
// IHDR chunk must come first, so a file where it does not is left to libpng
// to refuse.
std::string headerSizeProblem(const uint8_t* data, size_t length) {
    // The signature takes 8 bytes, the chunk's length and type 8, and width and height 8, so 24
    // bytes are enough. The type is then at offset 12, the width at 16 and the height at 20, both
    // big-endian.
    constexpr size_t kIhdrEnd = 8 + 8 + 8;
    if (length < kIhdrEnd || std::memcmp(data + 12, "IHDR", 4) != 0) return "";
    return sizeProblem(png_get_uint_32(data + 16), png_get_uint_32(data + 20));
}

// The read position in the caller's bytes, which are not copied and must outlive the decoding.
// offset never exceeds length.
struct MemoryReader {
    const uint8_t* data;
    size_t length;
    size_t offset;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // Compares with what is left rather than adding count to offset, so no sum can overflow: at
    // offset 90 of 100 bytes, a request for 20 exceeds the remaining 10 and ends the decoding.
    if (count > reader->length - reader->offset) png_error(png, "the file is truncated");
    std::memcpy(out, reader->data + reader->offset, count);
    reader->offset += count;
}

// Every colour type becomes 8-bit RGB, with alpha when the file has any
// (an alpha channel or a tRNS chunk).
void requestRgb8(png_structp png, png_infop info) {
    int colorType = png_get_color_type(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (png_get_bit_depth(png, info) == 16) png_set_scale_16(png);
    // A palette type carries the colour bit too, so only true greyscale files are widened here.
    if (!(colorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    // Must follow the requests above: it makes the channel count and row size that decodePng()
    // asks for describe the converted rows, not those in the file.
    png_read_update_info(png, info);
}

// Owned by initWithImageData() rather than decodePng(), so that the vectors are still destroyed
// normally when a libpng error jumps out of the decoding.
struct DecodedPng {
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    uint32_t width = 0;
    uint32_t height = 0;
    bool hasAlpha = false;
};

// False with session.reason set when libpng refuses the file.
bool decodePng(PngSession& session, MemoryReader& reader, DecodedPng& out) {
    // Set before any other libpng call here, since each of them may jump. The jump target is valid
    // only while this function is running, so it cannot be moved into a helper.
    if (setjmp(png_jmpbuf(session.png))) return false;
    png_set_read_fn(session.png, &reader, readFromMemory);
    png_read_info(session.png, session.info);
    out.width = png_get_image_width(session.png, session.info);
    out.height = png_get_image_height(session.png, session.info);
    requestRgb8(session.png, session.info);
    size_t channels = png_get_channels(session.png, session.info);
    out.hasAlpha = channels == 4;
    size_t rowBytes = out.width * channels;
    // The row pointers below are spaced by rowBytes; if libpng wrote longer rows, they would run
    // into the next row and past the end of the buffer.
    if (png_get_rowbytes(session.png, session.info) != rowBytes)
        png_error(session.png, "unexpected row layout after conversion");
    out.pixels.resize(rowBytes * out.height);
    out.rows.resize(out.height);
    for (uint32_t y = 0; y < out.height; ++y)
        out.rows[y] = out.pixels.data() + y * rowBytes;
    png_read_image(session.png, out.rows.data());
    // Reads the chunks after the pixels up to the end of the PNG, so a file cut off there is
    // refused as well.
    png_read_end(session.png, nullptr);
    return true;
}

struct PngEncoding {
    std::string bytes;
};

void appendToString(png_structp png, png_bytep data, png_size_t length) {
    static_cast<PngEncoding*>(png_get_io_ptr(png))
        ->bytes.append(reinterpret_cast<char*>(data), length);
}

// Given explicitly because libpng would otherwise use its default flush, which treats the io
// pointer as a FILE.
void flushNothing(png_structp) {}

bool encodePng(PngSession& session, PngEncoding& encoding, const uint8_t* pixels, int width,
               int height, bool withAlpha) {
    if (setjmp(png_jmpbuf(session.png))) return false;
    png_set_write_fn(session.png, &encoding, appendToString, flushNothing);
    // Screenshots are saved during play: the fast level costs half the time
    // of the default for files barely larger.
    png_set_compression_level(session.png, 1);
    png_set_IHDR(session.png, session.info, static_cast<png_uint_32>(width),
                 static_cast<png_uint_32>(height), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(session.png, session.info);
    size_t rowBytes = static_cast<size_t>(width) * (withAlpha ? 4 : 3);
    for (int y = 0; y < height; ++y)
        png_write_row(session.png, pixels + y * rowBytes);
    png_write_end(session.png, session.info);
    return true;
}

} // namespace

bool Image::initWithImageFile(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(path);
    Data data = fullPath.empty() ? Data() : files->getDataFromFile(fullPath);
    if (data.isNull()) {
        // Looked up only to choose the log text; either way the load has failed.
        bool exists = !fullPath.empty() && files->isFileExist(fullPath);
        logFailure(fullPath.empty() ? path : fullPath,
                   exists ? "the file cannot be read" : "file not found");
        return false;
    }
    return initWithImageData(data.bytes(), data.size(), fullPath);
}

bool Image::initWithImageData(const uint8_t* data, size_t length, const std::string& name) {
    constexpr size_t kSignatureLength = 8;
    if (!data || length < kSignatureLength || png_sig_cmp(data, 0, kSignatureLength) != 0) {
        logFailure(name, "not a PNG file");
        return false;
    }
    if (std::string problem = headerSizeProblem(data, length); !problem.empty()) {
        logFailure(name, problem.c_str());
        return false;
    }
    PngSession session;
    session.png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &session, onPngError, ignorePngWarning);
    session.info = session.png ? png_create_info_struct(session.png) : nullptr;
    if (!session.info) {
        png_destroy_read_struct(&session.png, nullptr, nullptr);
        logFailure(name, "out of memory");
        return false;
    }
    MemoryReader reader{data, length, 0};
    DecodedPng decoded;
    bool decodedOk = decodePng(session, reader, decoded);
    // Done before the result is looked at, so that success and failure both free the structs.
    // session.reason is the session's own array and remains readable.
    png_destroy_read_struct(&session.png, &session.info, nullptr);
    if (!decodedOk) {
        logFailure(name, session.reason);
        return false;
    }
    m_pixels = std::move(decoded.pixels);
    m_width = static_cast<int>(decoded.width);
    m_height = static_cast<int>(decoded.height);
    m_format = decoded.hasAlpha ? Format::RGBA8 : Format::RGB8;
    // PNG stores colour that is not multiplied by alpha; premultiplyAlpha() is a separate step for
    // the caller.
    m_premultiplied = false;
    return true;
}

bool Image::initWithRawData(const uint8_t* pixels, size_t length, int width, int height,
                            Format format, bool premultiplied) {
    // A negative side is passed as 0, so it is reported as having no pixels instead of turning
    // into a huge unsigned number.
    std::string problem = sizeProblem(width < 0 ? 0 : width, height < 0 ? 0 : height);
    if (!problem.empty()) {
        logFailure("raw pixels", problem.c_str());
        return false;
    }
    // Computed after the size check, so it is at most 256 MiB. The length must match exactly;
    // padded rows are refused.
    size_t expected = static_cast<size_t>(width) * height * channelsOf(format);
    if (!pixels || length != expected) {
        log("[image] raw pixels: %zu bytes given for %dx%d %s (%zu expected)", pixels ? length : 0,
            width, height, format == Format::RGBA8 ? "RGBA8" : "RGB8", expected);
        return false;
    }
    m_pixels.assign(pixels, pixels + length);
    m_width = width;
    m_height = height;
    m_format = format;
    m_premultiplied = format == Format::RGBA8 && premultiplied;
    return true;
}

// The flag set at the end makes a second call do nothing; multiplying twice would darken
// translucent pixels.
void Image::premultiplyAlpha() {
    if (m_format != Format::RGBA8 || m_premultiplied) return;
    for (size_t i = 0; i + 3 < m_pixels.size(); i += 4) {
        unsigned alpha = m_pixels[i + 3];
        // Adding 127 rounds to the nearest level: colour 200 at alpha 128 gives (25600 + 127) /
        // 255 = 100. Alpha 255 leaves the colour as it is and alpha 0 makes it 0.
        for (size_t c = 0; c < 3; ++c)
            m_pixels[i + c] = static_cast<uint8_t>((m_pixels[i + c] * alpha + 127) / 255);
    }
    m_premultiplied = true;
}

bool Image::saveToFile(const std::string& path, bool withAlpha) const {
    if (m_pixels.empty()) {
        logFailure(path, "nothing to save: the image is empty");
        return false;
    }
    std::vector<uint8_t> converted;
    const uint8_t* pixels = m_pixels.data();
    // Only a differing channel count needs a conversion: alpha is dropped, or added as 255.
    // converted is declared outside this block because pixels points into it until the encoding is
    // done.
    if (withAlpha != hasAlpha()) {
        converted = convertPixels(pixels, static_cast<size_t>(m_width) * m_height, hasAlpha(),
                                  withAlpha ? Texture2D::PixelFormat::RGBA8888
                                            : Texture2D::PixelFormat::RGB888);
        pixels = converted.data();
    }
    PngSession session;
    session.png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &session, onPngError, ignorePngWarning);
    session.info = session.png ? png_create_info_struct(session.png) : nullptr;
    PngEncoding encoding;
    bool encoded =
        session.info && encodePng(session, encoding, pixels, m_width, m_height, withAlpha);
    png_destroy_write_struct(&session.png, &session.info);
    if (!encoded) {
        // The reason is still empty when libpng reported no error, as when one of its structs
        // could not be created.
        logFailure(path, session.reason[0] ? session.reason : "out of memory");
        return false;
    }
    // The whole PNG is in memory by now, so an encoding error never touches the file at path.
    if (!FileUtils::writeStringToFile(encoding.bytes, path)) {
        log("[image] %s: cannot be written (%s)", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

} // namespace eng
