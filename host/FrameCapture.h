#pragma once

#include <string>

// Saves the frame the engine drew last (the current GL surface) as a PNG
// file, without alpha, the way the screen shows it. "" or a one-line reason.
std::string SaveFrameAsPng(const std::string& path);
