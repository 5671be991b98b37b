/*
 * Lets scripts build and read game messages. The Write functions append fields, the Read functions
 * take them out again, and Jump moves the position, with the size following it while writing. A
 * message whose compression flag is set has to be inflated with unzip before its packed fields are
 * read.
 */
#include "Classes/CMsg.h"
#include "Classes/lua/MobrelBindings.h"

namespace {

// WriteStr is overloaded, and a template argument must name one function, so the cast picks the
// std::string form.
constexpr auto kWriteText =
    static_cast<void (CMsg::*)(const std::string&, unsigned int)>(&CMsg::WriteStr);

// The script form: len bytes of the text, the ones past its end read as 0
// (the native form would read past the Lua string).
CMsg* CreateFromText(const std::string& data, unsigned int len) {
    // Tested before the copy, so an oversized len never reaches resize; a len equal to kBufferSize
    // still goes through.
    if (len > CMsg::kBufferSize) return CMsg::CreateMsg(nullptr, len); // refused and logged
    std::string bytes = data;
    // Cuts as well as pads: "abc" with len 5 becomes a, b, c, 0, 0, and "abcdef" with len 4
    // becomes "abcd".
    bytes.resize(len, '\0');
    // The pointer is valid until this function returns, since bytes is local.
    return CMsg::CreateMsg(bytes.data(), len);
}

} // namespace

const eng::BindingClass& CMsgBinding() {
    static const eng::BindingClass binding =
        mobrelClass<CMsg>("CMsg")
            .base("eng.Ref")
            .doc("One game message: a length field, mode, action, a compression flag and the "
                 "fields.")
            .function<&CreateFromText>("CreateMsg", "a message holding the first len bytes of data")
            .function<&CMsg::CreateMsgByType>("CreateMsgByType",
                                              "an empty message of mode and action")
            .function<&CMsg::GetAction>("GetAction", "byte 3")
            .function<&CMsg::GetData>("GetData",
                                      "the bytes from offset 0 up to the first zero byte")
            .function<&CMsg::GetMode>("GetMode", "byte 2")
            .function<&CMsg::GetSize>("GetSize", "the size in bytes")
            .function<&CMsg::Jump>("Jump", "move the position by delta; write: the size follows")
            .function<&CMsg::ReadInt>("ReadInt", "read a big-endian integer of width bytes")
            .function<&CMsg::ReadStr>("ReadStr", "read a len-byte text field")
            .function<&CMsg::Release>("Release", "destroy a message the script built")
            .function<&CMsg::WriteInt>("WriteInt",
                                       "append value as a big-endian integer of width bytes")
            .function<&CMsg::WritePackSize>("WritePackSize", "store n as the length field")
            .function<kWriteText>("WriteStr", "append text as a field of exactly len bytes")
            .function<&CMsg::needunzip>("needunzip", "true when the compression flag is set")
            .function<&CMsg::unzip>("unzip", "inflate the bytes from offset to the end in place")
            .build();
    return binding;
}
