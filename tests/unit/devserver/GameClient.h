#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>

#include "tests/support/WireBytes.h"
#include "tests/unit/devserver/DevServerProcess.h"

namespace devserver_test {

// A raw TCP client of the game server on 127.0.0.1.
class GameClient {
public:
    explicit GameClient(int port) {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~GameClient() { close(m_fd); }
    GameClient(const GameClient&) = delete;
    GameClient& operator=(const GameClient&) = delete;

    bool connected() const { return m_connected; }

    bool send(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t sent = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (sent <= 0) return false;
            done += static_cast<size_t>(sent);
        }
        return true;
    }

    // Exactly size bytes; nullopt on end of stream or time-out.
    std::optional<std::string> read(size_t size) {
        std::string bytes;
        while (bytes.size() < size) {
            std::optional<std::string> some = readSome(size - bytes.size());
            if (!some || some->empty()) return std::nullopt;
            bytes += *some;
        }
        return bytes;
    }

    // Whatever arrives first (up to limit bytes); "" at end of stream,
    // nullopt on time-out.
    std::optional<std::string> readSome(size_t limit = 65536) {
        pollfd ready{m_fd, POLLIN, 0};
        auto patience = std::chrono::duration_cast<std::chrono::milliseconds>(kPatience);
        if (poll(&ready, 1, static_cast<int>(patience.count())) <= 0) return std::nullopt;
        std::string bytes(limit, '\0');
        ssize_t got = recv(m_fd, bytes.data(), limit, 0);
        if (got < 0) return std::string();
        bytes.resize(static_cast<size_t>(got));
        return bytes;
    }

    // One whole frame, length field included.
    std::optional<std::string> readFrame() {
        std::optional<std::string> length = read(2);
        if (!length) return std::nullopt;
        std::optional<std::string> rest = read(mobrel_test::readBe(*length, 0, 2));
        if (!rest) return std::nullopt;
        return *length + *rest;
    }

    // Everything until the server ends the stream; nullopt on time-out.
    std::optional<std::string> readToEnd() {
        std::string bytes;
        for (;;) {
            std::optional<std::string> some = readSome();
            if (!some) return std::nullopt;
            if (some->empty()) return bytes;
            bytes += *some;
        }
    }

    // Ends the sending side only (a half-close): the server still writes.
    void shutdownWrite() { shutdown(m_fd, SHUT_WR); }

    // True when the server closes the stream before sending anything more.
    bool closedByServer() {
        std::optional<std::string> some = readSome();
        return some && some->empty();
    }

    // Logs in as name; returns the login reply.
    std::optional<std::string> login(const std::string& name) {
        if (!send(mobrel_test::frame(1, 1, mobrel_test::padded(name, 32) + mobrel_test::be32(1))))
            return std::nullopt;
        return readFrame();
    }

private:
    int m_fd = -1;
    bool m_connected = false;
};

} // namespace devserver_test
