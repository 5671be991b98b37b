#include "engine/render/TextureAtlas.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace eng {

namespace {

constexpr int kGutter = 1;
constexpr size_t kBytesPerPixel = 4;
// Shelves are made in steps of this many pixels, so that texts of nearly the
// same height share one and a freed shelf suits the next texts.
constexpr int kShelfStep = 4;

// The free stretches of a line of pixels, sorted and merged: the rows of a
// page among its shelves, the columns of a shelf among its regions.
class FreeSpans {
public:
    explicit FreeSpans(int length) : m_spans{{0, length}} {}

    bool fits(int length) const {
        return std::any_of(m_spans.begin(), m_spans.end(),
                           [length](const Span& span) { return span.length >= length; });
    }

    // The start of `length` pixels taken from the first stretch that fits.
    std::optional<int> take(int length) {
        for (auto span = m_spans.begin(); span != m_spans.end(); ++span) {
            if (span->length < length) continue;
            int start = span->start;
            span->start += length;
            span->length -= length;
            if (span->length == 0) m_spans.erase(span);
            return start;
        }
        return std::nullopt;
    }

    void give(int start, int length) {
        auto at = std::lower_bound(m_spans.begin(), m_spans.end(), start,
                                   [](const Span& span, int value) { return span.start < value; });
        at = m_spans.insert(at, Span{start, length});
        auto next = at + 1;
        if (next != m_spans.end() && at->start + at->length == next->start) {
            at->length += next->length;
            m_spans.erase(next);
        }
        if (at != m_spans.begin()) {
            auto before = at - 1;
            if (before->start + before->length == at->start) {
                before->length += at->length;
                m_spans.erase(at);
            }
        }
    }

private:
    struct Span {
        int start;
        int length;
    };
    std::vector<Span> m_spans;
};

// Pixels of a page taken by one region, its gutter included.
struct Cell {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A row of regions of at most `height` pixels.
struct Shelf {
    int y;
    int height;
    FreeSpans columns;
    int regions = 0;
};

void drainGLErrors() {
    while (glGetError() != GL_NO_ERROR) {
    }
}

bool takesImage(const Image& image, const Cell& cell) {
    return image.hasAlpha() && image.getWidth() == cell.width - 2 * kGutter &&
           image.getHeight() == cell.height - 2 * kGutter;
}

} // namespace

// One texture with its shelves and the regions on them.
//
// A lost context is mended by drawing each live region again (its Redraw)
// rather than from a CPU copy of the page: a copy would double the memory
// of every label for an event that happens only when the app goes to the
// background, while a label's text and style are a few bytes.
class TextureAtlas::Page {
public:
    Page(Texture2D* texture, int side) : m_texture(texture), m_side(side), m_rows(side) {
        m_texture->setReloader([this](Texture2D*) { return reload(); });
    }

    // A sprite may still hold the texture; its reloader must not outlive us.
    ~Page() {
        m_texture->setReloader(nullptr);
        m_texture->release();
    }

    Texture2D* texture() const { return m_texture; }
    bool empty() const { return m_regions.empty(); }

    std::optional<Cell> reserve(int width, int height) {
        int shelfHeight = std::min(m_side, (height + kShelfStep - 1) / kShelfStep * kShelfStep);
        Shelf* lowest = lowestShelfWithRoom(width, height);
        if (lowest && lowest->height == shelfHeight) return cellOn(*lowest, width, height);
        if (std::optional<int> y = m_rows.take(shelfHeight)) {
            m_shelves.push_back(Shelf{*y, shelfHeight, FreeSpans(m_side)});
            return cellOn(m_shelves.back(), width, height);
        }
        if (lowest) return cellOn(*lowest, width, height);
        return std::nullopt;
    }

    void unreserve(const Cell& cell) {
        auto shelf = std::find_if(m_shelves.begin(), m_shelves.end(),
                                  [&cell](const Shelf& s) { return s.y == cell.y; });
        if (shelf == m_shelves.end()) return;
        shelf->columns.give(cell.x, cell.width);
        if (--shelf->regions > 0) return;
        m_rows.give(shelf->y, shelf->height);
        m_shelves.erase(shelf);
    }

    // Uploads the image into its reserved cell and keeps the region.
    bool add(uint64_t id, const Cell& cell, const Image& image, Redraw redraw) {
        if (!upload(cell, &image)) return false;
        m_regions.emplace(id, Placed{cell, std::move(redraw)});
        return true;
    }

    // False for a region not (or no longer) on this page.
    bool remove(uint64_t id) {
        auto placed = m_regions.find(id);
        if (placed == m_regions.end()) return false;
        unreserve(placed->second.cell);
        m_regions.erase(placed);
        return true;
    }

private:
    struct Placed {
        Cell cell;
        Redraw redraw;
    };

    // The shelf of the least height that takes the region, for the least
    // waste.
    Shelf* lowestShelfWithRoom(int width, int height) {
        Shelf* lowest = nullptr;
        for (Shelf& shelf : m_shelves)
            if (shelf.height >= height && shelf.columns.fits(width) &&
                (!lowest || shelf.height < lowest->height))
                lowest = &shelf;
        return lowest;
    }

    static Cell cellOn(Shelf& shelf, int width, int height) {
        int x = *shelf.columns.take(width);
        ++shelf.regions;
        return Cell{x, shelf.y, width, height};
    }

    // Writes the whole cell: the image (null: nothing) inside a transparent
    // border, so the gutter is clear whatever the page held there before.
    bool upload(const Cell& cell, const Image* image) {
        std::vector<uint8_t> pixels(static_cast<size_t>(cell.width) * cell.height * kBytesPerPixel);
        if (image) {
            size_t rowBytes = static_cast<size_t>(image->getWidth()) * kBytesPerPixel;
            for (int row = 0; row < image->getHeight(); ++row)
                std::memcpy(&pixels[((row + kGutter) * static_cast<size_t>(cell.width) + kGutter) *
                                    kBytesPerPixel],
                            image->getData() + row * rowBytes, rowBytes);
        }
        drainGLErrors();
        gl::bindTexture2D(m_texture->getName());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, cell.x, cell.y, cell.width, cell.height, GL_RGBA,
                        GL_UNSIGNED_BYTE, pixels.data());
        GLenum error = glGetError();
        if (error == GL_NO_ERROR) return true;
        log("[atlas] the driver refused a %dx%d region (GL error 0x%04x)", cell.width, cell.height,
            error);
        return false;
    }

    bool reload() {
        if (!m_texture->initEmpty(m_side, m_side)) return false;
        for (const auto& [id, placed] : m_regions) {
            Image image;
            bool drawn = placed.redraw && placed.redraw(image) && takesImage(image, placed.cell);
            if (!drawn)
                log("[atlas] a %dx%d region could not be drawn again after the GL context was "
                    "lost",
                    placed.cell.width - 2 * kGutter, placed.cell.height - 2 * kGutter);
            upload(placed.cell, drawn ? &image : nullptr);
        }
        return true;
    }

    Texture2D* m_texture;
    int m_side;
    FreeSpans m_rows;
    std::vector<Shelf> m_shelves;
    std::map<uint64_t, Placed> m_regions;
};

TextureAtlas::TextureAtlas(int pageSide, int maxSide, bool premultiplied)
    : m_pageSide(pageSide), m_maxSide(std::min(maxSide, pageSide - 2 * kGutter)),
      m_premultiplied(premultiplied) {}

TextureAtlas::~TextureAtlas() = default;

TextureAtlas* TextureAtlas::forLabels() {
    // Never destroyed: at exit the GL context, and the list of live
    // textures, may be gone before a static's destructor would run.
    static TextureAtlas* const atlas = new TextureAtlas(512, 510, true);
    return atlas;
}

std::optional<TextureAtlas::Region> TextureAtlas::place(const Image& image, Redraw redraw) {
    int width = image.getWidth();
    int height = image.getHeight();
    if (image.getDataLength() == 0 || !image.hasAlpha() ||
        image.isPremultiplied() != m_premultiplied || width > m_maxSide || height > m_maxSide)
        return std::nullopt;
    int cellWidth = width + 2 * kGutter;
    int cellHeight = height + 2 * kGutter;
    std::optional<Cell> cell;
    size_t index = 0;
    while (index < m_pages.size() && !(cell = m_pages[index]->reserve(cellWidth, cellHeight)))
        ++index;
    if (!cell) {
        if (!newPage()) return std::nullopt;
        cell = m_pages.back()->reserve(cellWidth, cellHeight); // fits: maxSide leaves the gutter
    }
    Page& page = *m_pages[index];
    uint64_t id = ++m_lastId;
    if (!page.add(id, *cell, image, std::move(redraw))) {
        page.unreserve(*cell);
        if (page.empty()) dropPage(index);
        return std::nullopt;
    }
    Rect rect(static_cast<float>(cell->x + kGutter), static_cast<float>(cell->y + kGutter),
              static_cast<float>(width), static_cast<float>(height));
    return Region{page.texture(), rect, id};
}

void TextureAtlas::release(const Region& region) {
    for (size_t index = 0; index < m_pages.size(); ++index) {
        if (m_pages[index]->texture() != region.page) continue;
        if (m_pages[index]->remove(region.id) && m_pages[index]->empty()) dropPage(index);
        return;
    }
}

TextureAtlas::Page* TextureAtlas::newPage() {
    Texture2D* texture = new Texture2D();
    if (!texture->initEmpty(m_pageSide, m_pageSide)) { // logged
        texture->release();
        return nullptr;
    }
    texture->setPremultipliedAlpha(m_premultiplied);
    m_pages.push_back(std::make_unique<Page>(texture, m_pageSide));
    return m_pages.back().get();
}

void TextureAtlas::dropPage(size_t index) { m_pages.erase(m_pages.begin() + index); }

} // namespace eng
