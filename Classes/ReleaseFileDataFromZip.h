#pragma once

// Copies packaged files out of the application package (a zip archive) into
// a directory, once: files already there are never overwritten, so an
// interrupted copy resumes with the missing files on the next run.

#include <string>

// The stored setting naming the package on hosts without an APK.
constexpr const char kPackagePathSetting[] = "package_path";

// Copies every file entry of the package named by the setting "package_path"
// whose name starts with prefix to destDir followed by the name without its
// first 7 characters (the package's "assets/" folder). Raises the custom
// event "set_release_percent" as the percentage of entries seen changes.
// Entries that cannot be read or written, and names that would leave destDir
// (absolute, or with a ".." segment), are skipped with a log line. Nothing
// happens for a null prefix or a package that cannot be opened.
void releaseFileDataFromZip(const char* prefix, const char* destDir);
// The same for the package at packagePath.
void releaseFileDataFromZip(const std::string& packagePath, const char* prefix,
                            const char* destDir);
