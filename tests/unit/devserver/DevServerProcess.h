#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/ProgramProcess.h"

namespace devserver_test {

constexpr std::chrono::seconds kPatience = mobrel_test::kProcessPatience;

// The real mobrel-devserver, started with arguments (see ProgramProcess).
class DevServerProcess : public mobrel_test::ProgramProcess {
public:
    explicit DevServerProcess(std::vector<std::string> args = {})
        : ProgramProcess(MOBREL_DEVSERVER, std::move(args)) {}

    // The port from the start-up line, 0 if the line does not appear in time.
    int port() const {
        const std::string prefix = "mobrel-devserver: game server on 127.0.0.1:";
        std::string line = waitForFile(outPath());
        if (line.rfind(prefix, 0) != 0) return 0;
        return std::stoi(line.substr(prefix.size()));
    }

    // The account server's port from its start-up line, 0 if the line does
    // not appear in time.
    int accountPort() const {
        const std::string prefix = "mobrel-devserver: account server on 127.0.0.1:";
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            std::string text = mobrel_test::readFile(outPath());
            size_t line = text.find(prefix);
            if (line != std::string::npos && text.find('\n', line) != std::string::npos)
                return std::stoi(text.substr(line + prefix.size()));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return 0;
    }

    // The file's contents once it exists and ends in a newline; "" on timeout.
    static std::string waitForFile(const std::string& path) {
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            if (access(path.c_str(), F_OK) == 0) {
                std::string text = mobrel_test::readFile(path);
                if (!text.empty() && text.back() == '\n') return text;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }
};

} // namespace devserver_test
