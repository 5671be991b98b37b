#include "Classes/CMsg.h"
#include "Classes/lua/MobrelBindings.h"
#include "engine/script/LuaBindingKit.h"

using eng::BindingShape;

namespace {

constexpr auto kWriteText =
    static_cast<void (CMsg::*)(const std::string&, unsigned int)>(&CMsg::WriteStr);

// The script form: len bytes of the text, the ones past its end read as 0
// (the native form would read past the Lua string).
CMsg* CreateFromText(const std::string& data, unsigned int len) {
    if (len > CMsg::kBufferSize) return CMsg::CreateMsg(nullptr, len); // refused and logged
    std::string bytes = data;
    bytes.resize(len, '\0');
    return CMsg::CreateMsg(bytes.data(), len);
}

} // namespace

const eng::BindingClass& CMsgBinding() {
    static const eng::BindingClass binding{
        "CMsg",
        "CMsg",
        "eng.Ref",
        "lua_mobrel_",
        &typeid(CMsg),
        nullptr,
        {eng::function<&CreateFromText>("CreateMsg", BindingShape::Class,
                                        "a message holding the first len bytes of data"),
         eng::function<&CMsg::CreateMsgByType>("CreateMsgByType", BindingShape::Class,
                                               "an empty message of mode and action"),
         eng::function<&CMsg::GetAction>("GetAction", BindingShape::Object, "byte 3"),
         eng::function<&CMsg::GetData>("GetData", BindingShape::Object,
                                       "the bytes from offset 0 up to the first zero byte"),
         eng::function<&CMsg::GetMode>("GetMode", BindingShape::Object, "byte 2"),
         eng::function<&CMsg::GetSize>("GetSize", BindingShape::Object, "the size in bytes"),
         eng::function<&CMsg::Jump>("Jump", BindingShape::Object,
                                    "move the position by delta; write: the size follows"),
         eng::function<&CMsg::ReadInt>("ReadInt", BindingShape::Object,
                                       "read a big-endian integer of width bytes"),
         eng::function<&CMsg::ReadStr>("ReadStr", BindingShape::Object,
                                       "read a len-byte text field"),
         eng::function<&CMsg::Release>("Release", BindingShape::Object,
                                       "destroy a message the script built"),
         eng::function<&CMsg::WriteInt>("WriteInt", BindingShape::Object,
                                        "append value as a big-endian integer of width bytes"),
         eng::function<&CMsg::WritePackSize>("WritePackSize", BindingShape::Object,
                                             "store n as the length field"),
         eng::function<kWriteText>("WriteStr", BindingShape::Object,
                                   "append text as a field of exactly len bytes"),
         eng::function<&CMsg::needunzip>("needunzip", BindingShape::Object,
                                         "true when the compression flag is set"),
         eng::function<&CMsg::unzip>("unzip", BindingShape::Object,
                                     "inflate the bytes from offset to the end in place")},
        "One game message: a length field, mode, action, a compression flag and the fields.",
        false,
        ""};
    return binding;
}
