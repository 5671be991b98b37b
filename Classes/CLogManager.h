#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// An append-only text log for native diagnostics, reached through sLogMan().
// Lines go to "Harrowmere/corvalenth.txt" under the base directory, which is
// the engine's writable directory as it stands at each call (so the log
// follows a changed writable directory); the folder "Harrowmere" is created
// when a line finds it missing. A line that cannot be written is lost
// silently. Not guarded: lines from several threads may interleave.
class CLogManager {
public:
    // A line holds at most this many bytes; longer messages are cut (before a
    // whole UTF-8 character) so that the line keeps its time stamp and newline.
    static constexpr size_t kMaxLineLength = 2047;

    // Appends the printf-formatted message as one line: "<message> - <asctime
    // text>" with time stamps on (the asctime text ends with a newline), else
    // "<message>\n". A null format writes nothing.
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Accepted and ignored: nothing is written.
    void LogError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Accepted and ignored: nothing is written.
    void LogWarning(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Shows the printf-formatted message (at most kMaxLineLength bytes, cut
    // before a whole UTF-8 character) in the engine's message box with the
    // title "MB". A null format shows nothing.
    void LogMessagesBox(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Turns the local-time stamp of every line on (the default) or off.
    void SetTimeStamps(bool on);
    // The file the next line goes to: the writable directory, "Harrowmere/",
    // then the file name.
    std::string LogFilePath() const;

private:
    std::string LogFolder() const;
    std::string BuildLine(std::string_view message) const;

    bool m_timeStamps = true;
    std::string m_fileName = "corvalenth.txt";
};

// The logger, created on first call.
CLogManager* sLogMan();
