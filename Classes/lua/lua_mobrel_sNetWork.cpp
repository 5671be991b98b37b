/*
 * Makes the connection functions of sNetWork callable from the scripts, each under its native
 * name. Where "connect" is called without a port or without an address, two small adapters fill in
 * the missing values and pass the call to the same sNetWork::connect, so all forms share one path.
 */
#include "Classes/CMsg.h"
#include "Classes/lua/MobrelBindings.h"
#include "Classes/network/sNetWork.h"

namespace {
// The script may leave out the port (0) or both: no address reconnects.
bool reconnect() { return sNetWork::connect(nullptr, 0); }
// The port of an earlier connect is not kept: with a new address the connection also stores port
// 0. An empty or null address stores neither and reconnects to the last pair.
bool connectWithoutPort(const char* address) { return sNetWork::connect(address, 0); }
} // namespace

// The description is built on the first call and kept in a function-local static, so the returned
// reference stays valid for later callers.
const eng::BindingClass& sNetWorkBinding() {
    static const eng::BindingClass binding =
        mobrelClass<sNetWork>("sNetWork")
            .doc("The game-server connection: connect, send messages, read the one delivered.")
            .functionWithDefaults<&reconnect, &connectWithoutPort, &sNetWork::connect>(
                "connect", 0,
                "start connecting (no address: the last one again); outcome: event 1000 or 1004")
            .function<&sNetWork::disconnect>("disconnect",
                                             "stop the connection, dropping what is undelivered")
            .function<&sNetWork::SendMsg>(
                "SendMsg",
                "queue a message for sending (code 0 keeps the request code); false when refused")
            .function<&sNetWork::GetMsgInterface>(
                "GetMsgInterface", "the message being delivered; nil outside PressNetWorkMsg")
            .function<&sNetWork::SetNetCode>("SetNetCode", "set the current request code")
            .function<&sNetWork::GetNetCode>("GetNetCode", "the current request code")
            .function<&sNetWork::SetNetLogLev>("SetNetLogLev",
                                               "the network library's log level, 0-5")
            .function<&sNetWork::GetNetProtocol>(
                "GetNetProtocol",
                "the layout of mode and action (first or second), nil without one")
            .function<&sNetWork::LoadNetConf>("LoadNetConf", "reload network/Protocol.xml")
            .function<&sNetWork::DecodeMsg>(
                "DecodeMsg",
                "inflate the delivered message if compressed; log when it has no layout")
            .function<&sNetWork::EncodeMsg>("EncodeMsg", "no effect")
            .build();
    return binding;
}
