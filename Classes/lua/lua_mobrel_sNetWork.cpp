#include "Classes/CMsg.h"
#include "Classes/lua/MobrelBindings.h"
#include "Classes/network/sNetWork.h"
#include "engine/script/LuaBindingKit.h"

using eng::BindingShape;

namespace {
// The script may leave out the port (0) or both: no address reconnects.
bool reconnect() { return sNetWork::connect(nullptr, 0); }
bool connectWithoutPort(const char* address) { return sNetWork::connect(address, 0); }
} // namespace

const eng::BindingClass& sNetWorkBinding() {
    static const eng::BindingClass binding{
        "sNetWork",
        "sNetWork",
        "",
        "lua_mobrel_",
        &typeid(sNetWork),
        nullptr,
        {eng::functionWithDefaults<&reconnect, &connectWithoutPort, &sNetWork::connect>(
             "connect", BindingShape::Class, 0,
             "start connecting (no address: the last one again); outcome: event 1000 or 1004"),
         eng::function<&sNetWork::disconnect>("disconnect", BindingShape::Class,
                                              "stop the connection, dropping what is undelivered"),
         eng::function<&sNetWork::SendMsg>(
             "SendMsg", BindingShape::Class,
             "queue a message for sending (code 0 keeps the request code); false when refused"),
         eng::function<&sNetWork::GetMsgInterface>(
             "GetMsgInterface", BindingShape::Class,
             "the message being delivered; nil outside PressNetWorkMsg"),
         eng::function<&sNetWork::SetNetCode>("SetNetCode", BindingShape::Class,
                                              "set the current request code"),
         eng::function<&sNetWork::GetNetCode>("GetNetCode", BindingShape::Class,
                                              "the current request code"),
         eng::function<&sNetWork::SetNetLogLev>("SetNetLogLev", BindingShape::Class,
                                                "the network library's log level, 0-5"),
         eng::function<&sNetWork::GetNetProtocol>(
             "GetNetProtocol", BindingShape::Class,
             "the layout of mode and action (first or second), nil without one"),
         eng::function<&sNetWork::LoadNetConf>("LoadNetConf", BindingShape::Class,
                                               "reload network/Protocol.xml"),
         eng::function<&sNetWork::DecodeMsg>(
             "DecodeMsg", BindingShape::Class,
             "inflate the delivered message if compressed; log when it has no layout"),
         eng::function<&sNetWork::EncodeMsg>("EncodeMsg", BindingShape::Class, "no effect")},
        "The game-server connection: connect, send messages, read the one delivered.",
        false,
        ""};
    return binding;
}
