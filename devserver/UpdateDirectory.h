#pragma once

// The update server's files: a directory published under "Resources/" of
// the HTTP server, so that a game's update flow can be tried on a
// developer's machine. GET and HEAD of a regular file inside the directory
// answer its bytes (200), or one range of them for "Range: bytes=N-" or
// "bytes=N-M" (206 with Content-Range; 416 past the end). A path with a
// ".." segment, or one whose symbolic links lead outside the directory, a
// directory and a missing file all answer 404.

#include <cstdint>
#include <string>

#include "devserver/HttpServer.h"

namespace devserver {

class UpdateDirectory {
public:
    explicit UpdateDirectory(std::string directory) : m_directory(std::move(directory)) {}

    // Checks that the directory exists. False with a one-line reason.
    bool open(std::string& error);
    // The answer for path (below "Resources/", decoded) and its Range header.
    HttpServer::Response answer(const std::string& path, const std::string& range) const;

private:
    // The file's real path, or "" when it is no regular file inside.
    std::string confined(const std::string& path) const;

    std::string m_directory;
    // m_directory with its links resolved.
    std::string m_root;
};

} // namespace devserver
