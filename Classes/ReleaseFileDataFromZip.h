#pragma once

// Copies packaged files out of the application package (a zip archive) into
// a directory, once: files already there are never overwritten, so an
// interrupted copy resumes with the missing files on the next run.

#include <string>

// Copies every file entry of the application package (eng::packagePath())
// whose name starts with prefix to destDir followed by the name without its
// first 7 characters (the package's "assets/" folder), so destDir ends with
// '/'. Runs on the caller's thread, any thread. As the percentage of entries
// seen changes it raises the custom event "set_release_percent" on the main
// thread (queued for the scheduler's next update, since the event's listeners
// are the main thread's). Entries that cannot be read or written, and names
// that would leave destDir (absolute, or with a ".." segment), are skipped
// with a log line. Nothing happens for a null prefix or destDir; a package
// that cannot be opened gives one log line.
void releaseFileDataFromZip(const char* prefix, const char* destDir);
// The same for the package at packagePath.
void releaseFileDataFromZip(const std::string& packagePath, const char* prefix,
                            const char* destDir);
