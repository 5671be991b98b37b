/*
 * Reads the current GL surface back into memory, turns it upright and writes it out as a PNG, with
 * any failure told as text.
 */
#include "host/FrameCapture.h"

#include <GLES2/gl2.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"

std::string SaveFrameAsPng(const std::string& path) {
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    if (!view || !view->isOpenGLReady()) return "no GL view to take a screenshot of";
    int width = static_cast<int>(view->getFrameSize().width);
    int height = static_cast<int>(view->getFrameSize().height);
    size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * height);
    // Rows come without padding, so each starts exactly rowBytes after the one before, as the flip
    // below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL rows run bottom to top, image rows top to bottom.
    std::vector<uint8_t> topDown(bottomUp.size());
    // With a height of 640, image row 0 is GL row 639 and image row 639 is GL row 0.
    for (int row = 0; row < height; ++row)
        memcpy(&topDown[row * rowBytes], &bottomUp[(height - 1 - row) * rowBytes], rowBytes);
    eng::Image* image = new eng::Image();
    bool saved = image->initWithRawData(topDown.data(), topDown.size(), width, height,
                                        eng::Image::Format::RGBA8, false) &&
                 image->saveToFile(path, false);
    // Releases the reference taken by new, whether or not the save worked.
    image->release();
    return saved ? "" : "cannot write the screenshot '" + path + "'";
}
