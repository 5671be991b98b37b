#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

class Image;
class Texture2D;

// Small images packed into shared RGBA8888 pages, so that the sprites showing
// them draw with one texture and batch into one draw call (labels put their
// text here). Every region keeps a transparent gutter of one pixel on each
// side, so linear filtering at its edges never pulls in a neighbour's pixels.
// A released region's space is reused, and a page whose last region goes is
// freed: texture memory follows the regions alive, not the ones ever placed.
// After a lost GL context each page comes back with every live region drawn
// again (see Redraw). Main thread only, with the GL context current.
class TextureAtlas {
public:
    // Draws a region's image again, at the size it was placed with; false
    // when it cannot (the region then comes back transparent, logged).
    using Redraw = std::function<bool(Image&)>;

    // A placed image: its page and its pixels there, (0, 0) the page's
    // top-left corner as in texture rectangles. The id tells regions apart
    // for release().
    struct Region {
        Texture2D* page = nullptr;
        Rect rect;
        uint64_t id = 0;
    };

    // Pages of pageSide x pageSide pixels taking images up to maxSide pixels
    // a side (at most pageSide - 2, the gutter's share). `premultiplied` is
    // the pages' alpha kind; images of the other kind are not taken.
    TextureAtlas(int pageSide, int maxSide, bool premultiplied);
    // Frees the pages (sprites still holding one keep it, without content
    // after a lost context).
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // The atlas labels share: 512-pixel pages, texts up to 510 pixels a
    // side (a title of one line is wide, not high), premultiplied like the
    // text rasteriser's images. Never destroyed
    // (its pages die with their last label).
    static TextureAtlas* forLabels();

    // Uploads an RGBA8 image into a page with room, or a new page. Nothing
    // for an empty image, one larger than maxSide, one of the other alpha
    // kind, or when GL refuses the page or the upload.
    std::optional<Region> place(const Image& image, Redraw redraw);
    // Gives the region's space back; a page left empty is freed. A region
    // released already is ignored.
    void release(const Region& region);

    size_t getPageCount() const { return m_pages.size(); }
    int getPageSide() const { return m_pageSide; }
    int getMaxSide() const { return m_maxSide; }

private:
    class Page;

    Page* newPage();
    void dropPage(size_t index);

    int m_pageSide;
    int m_maxSide;
    bool m_premultiplied;
    uint64_t m_lastId = 0;
    std::vector<std::unique_ptr<Page>> m_pages;
};

} // namespace eng
