/*
 * Serves one client on its own thread; m_listener is declared before m_thread, so it listens
 * before the thread starts.
 */
#include "tests/support/LoopbackServer.h"

#include <unistd.h>

namespace mobrel_test {

LoopbackServer::LoopbackServer(std::function<void(int client)> serve)
    : m_thread([this, serve = std::move(serve)] {
          int client = m_listener.acceptOne();
          serve(client);
          close(client);
      }) {}

LoopbackServer::~LoopbackServer() { m_thread.join(); }

} // namespace mobrel_test
