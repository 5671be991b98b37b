#include "Classes/network/sNetWork.h"

#include "BaseLib/Log.h"
#include "Classes/CMsg.h"
#include "Classes/Global.h"
#include "Classes/network/CNetWork.h"
#include "engine/base/Log.h"

namespace {

// A compressed message starts like a zlib stream; inflated it holds the
// fields of the message of mode 0, action 2.
constexpr int kZlibFirstByte = 0x78;
constexpr int kZlibSecondByte = 0x9C;
constexpr int kCompressedFieldsOffset = 4;
constexpr unsigned char kInflatedMode = 0;
constexpr unsigned char kInflatedAction = 2;

// "无法获取包解析格式,mode = %d , action = %d" ("no parsing layout for this
// message") in GBK, the encoding the game's log readers expect.
constexpr char kNoLayoutFormat[] =
    "\xce\xde\xb7\xa8\xbb\xf1\xc8\xa1\xb0\xfc\xbd\xe2\xce\xf6\xb8\xf1\xca\xbd"
    ",mode = %d , action = %d";

CNetWork* Connection() { return sGlobal()->GetNetWork(); }

} // namespace

bool sNetWork::connect(const char* address, unsigned short port) {
    return Connection()->SendToCreateConnection(address ? address : "", port) == 1;
}

void sNetWork::disconnect() { Connection()->Disconnect(); }

bool sNetWork::SendMsg(CMsg* msg, int code) {
    if (!msg) {
        eng::log("[qvr]sNetWork::SendMsg: no message");
        return false;
    }
    return Connection()->SendReuqest(reinterpret_cast<const char*>(msg->GetBytes()),
                                     static_cast<int>(msg->GetSize()), code) == 1;
}

CMsg* sNetWork::GetMsgInterface() { return Connection()->GetMsgInterface(); }

void sNetWork::SetNetCode(int code) { Connection()->SetCurrentReqOpcode(code); }

int sNetWork::GetNetCode() { return Connection()->GetCurrentReqOpcode(); }

// The connection silences the library when it is made: made first, it
// cannot undo a level set before the scripts' first use of it.
void sNetWork::SetNetLogLev(int level) {
    Connection();
    VQBaseLib::Log::SetLogLevel(level);
}

const char* sNetWork::GetNetProtocol(unsigned char mode, unsigned char action, bool first) {
    return Connection()->GetNetProtocol(mode, action, first);
}

void sNetWork::LoadNetConf() { Connection()->LoadNetConf(); }

int sNetWork::DecodeMsg() {
    CMsg* msg = Connection()->GetMsgInterface();
    if (!msg) return 0;
    unsigned char mode = static_cast<unsigned char>(msg->GetMode());
    unsigned char action = static_cast<unsigned char>(msg->GetAction());
    if (mode == kZlibFirstByte && action == kZlibSecondByte) {
        msg->unzip(kCompressedFieldsOffset);
        mode = kInflatedMode;
        action = kInflatedAction;
    }
    if (!GetNetProtocol(mode, action, true)) eng::log(kNoLayoutFormat, mode, action);
    return 0;
}

void sNetWork::EncodeMsg() {}
