#pragma once

// Where the application package is: the zip archive the game ships in (the
// APK on a device, whose Java side knows its path; on the desktop a zip the
// host is given, since the desktop's assets are plain files). Packaged files
// that must exist as real files (images for the Java side) are extracted
// from it. The path is set once by the activity glue before the game starts
// and read from any thread.

#include <string>

namespace eng {

// Thread-safe. An empty path means the application has no package.
void setPackagePath(const std::string& path);
std::string packagePath();

} // namespace eng
