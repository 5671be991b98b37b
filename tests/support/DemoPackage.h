#pragma once

#include <dirent.h>

#include <string>

namespace mobrel_test {

// How many "set_release_percent" events extracting the demo's package raises:
// the package holds the files of its image directory, and each entry's start
// is reported as a percentage when it differs from the last one, which
// begins at 0, so the first entry raises none.
inline int ReleasePercentEventsOfDemoPackage(const std::string& imagesDirectory) {
    int files = 0;
    if (DIR* dir = opendir(imagesDirectory.c_str())) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') ++files;
        closedir(dir);
    }
    return files > 0 ? files - 1 : 0;
}

} // namespace mobrel_test
