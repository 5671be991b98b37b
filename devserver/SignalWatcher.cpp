/*
 * Carries signals into the event loop through a non-blocking pipe: the handler writes the signal
 * number as one byte, the loop sees the read end become readable, and drain passes each byte to
 * the callback. The write end is a global shared with the handler, so it must be set before the
 * handlers are installed and closed only after they are removed.
 */
#include "devserver/SignalWatcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace devserver {

namespace {

int g_writeFd = -1;

void onSignalArrived(int number) {
    // The handler can interrupt code that is about to read errno, so write must leave no trace in
    // it.
    int savedErrno = errno;
    unsigned char byte = static_cast<unsigned char>(number);
    // A full pipe already holds a wake-up; losing this byte loses nothing.
    ssize_t ignored = write(g_writeFd, &byte, 1);
    (void)ignored;
    errno = savedErrno;
}

} // namespace

SignalWatcher::SignalWatcher(EventLoop& loop, std::vector<int> signals,
                             std::function<void(int)> onSignal)
    : m_loop(loop), m_signals(std::move(signals)), m_onSignal(std::move(onSignal)) {
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
        m_failure = errno;
        return;
    }
    m_readFd = fds[0];
    g_writeFd = fds[1];
    struct sigaction action {};
    action.sa_handler = onSignalArrived;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : m_signals)
        sigaction(number, &action, nullptr);
    m_loop.watch(m_readFd, POLLIN, [this](short) { drain(); });
}

SignalWatcher::~SignalWatcher() {
    if (m_readFd < 0) return;
    // The handlers go first; a signal arriving after the close would otherwise write to a closed
    // or reused descriptor.
    for (int number : m_signals)
        signal(number, SIG_DFL);
    m_loop.unwatch(m_readFd);
    close(m_readFd);
    close(g_writeFd);
    g_writeFd = -1;
}

void SignalWatcher::drain() {
    unsigned char numbers[64];
    ssize_t got;
    // Reads until the pipe is empty, where the non-blocking read returns -1 and ends the loop.
    while ((got = read(m_readFd, numbers, sizeof numbers)) > 0)
        for (ssize_t i = 0; i < got; ++i)
            m_onSignal(numbers[i]);
}

} // namespace devserver
