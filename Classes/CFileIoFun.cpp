/*
 * Backs the scripts' file helpers: reads resolve names through the engine, while the access test
 * and removal use the path directly.
 */
#include "Classes/CFileIoFun.h"

#include <cstdio>

#include "engine/platform/FileUtils.h"

const std::string& CFileIoFun::getFileData(const char* name, const char*) {
    // Static because the caller receives a reference to it.
    static std::string s_data;
    s_data = name ? eng::FileUtils::getInstance()->getStringFromFile(name) : "";
    return s_data;
}

bool CFileIoFun::isFileAccess(const char* path) {
    if (!path) return false;
    FILE* file = fopen(path, "r");
    if (!file) return false;
    fclose(file);
    return true;
}

void CFileIoFun::removeFile(const char* path) {
    if (path) remove(path);
}

eng::PlistValue CFileIoFun::loadXmlFile(const char* name) {
    return eng::readPlistArrayFile(name ? name : "");
}
