// CMsg driven by outside bytes: the front of the input is a received message,
// the back a list of operations on it (reads, jumps, writes, inflation), as a
// script or a hostile server could combine them.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/CMsg.h"
#include "Classes/MessageInflate.h"
#include "Classes/MyZipUtils.h"
#include "engine/base/Log.h"

namespace {

enum OpKind : uint8_t {
    kReadInt,
    kReadStr,
    kJump,
    kWriteInt,
    kWriteStr,
    kUnzip,
    kLookAtHeader,
    kWritePackSize,
    kInflateWithHint,
    kInflateWithLimit,
    kOpKindCount
};

struct Op {
    uint8_t kind;
    int32_t arg;
    bool flag;
};

// Reads from the end of the input, so the message stays at its front.
std::vector<Op> TakeOps(FuzzedDataProvider& in) {
    std::vector<Op> ops(in.ConsumeIntegralInRange<uint8_t>(0, 32));
    for (Op& op : ops) {
        op.kind = in.ConsumeIntegralInRange<uint8_t>(0, kOpKindCount - 1);
        op.arg = in.ConsumeIntegral<int32_t>();
        op.flag = in.ConsumeBool();
    }
    return ops;
}

void Inflate(const CMsg& msg, unsigned int hint) {
    unsigned char* out = nullptr;
    MyZipUtils::ccInflateMemoryWithHint(msg.GetBytes(), msg.GetSize(), &out, hint);
    free(out);
}

// The message's own inflate: never more than one byte past the limit.
void InflateWithLimit(const CMsg& msg, unsigned int limit) {
    MessageInflate::Result result = MessageInflate::Inflate(msg.GetBytes(), msg.GetSize(), limit);
    if (result.produced > static_cast<unsigned long>(limit) + 1) abort();
    if (result.status == MessageInflate::Status::Inflated && result.produced > limit) abort();
}

void LookAtHeader(const CMsg& msg) {
    msg.GetData();
    msg.needunzip();
    msg.GetMode();
    msg.GetAction();
}

void Run(CMsg& msg, const Op& op) {
    const auto length = static_cast<unsigned int>(op.arg) % (CMsg::kBufferSize + 16);
    switch (op.kind) {
    case kReadInt:
        msg.ReadInt(static_cast<unsigned int>(op.arg) % 10);
        break;
    case kReadStr:
        msg.ReadStr(op.flag ? length : static_cast<unsigned int>(op.arg));
        break;
    case kJump:
        msg.Jump(op.arg, op.flag);
        break;
    case kWriteInt:
        msg.WriteInt(op.arg, static_cast<unsigned int>(op.arg) % 10);
        break;
    case kWriteStr:
        msg.WriteStr(op.flag ? std::string("fuzz") : std::string(), length % 4096);
        break;
    case kUnzip:
        msg.unzip(op.flag ? op.arg % 8 : op.arg);
        break;
    case kLookAtHeader:
        LookAtHeader(msg);
        break;
    case kWritePackSize:
        msg.WritePackSize(static_cast<unsigned int>(op.arg));
        break;
    case kInflateWithHint:
        Inflate(msg, length % 1024);
        break;
    case kInflateWithLimit:
        InflateWithLimit(msg, length % 65536);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const std::vector<Op> ops = TakeOps(in);
    const std::string wire = in.ConsumeRemainingBytesAsString();
    CMsg* msg = CMsg::CreateMsg(wire.data(), static_cast<unsigned int>(wire.size()));
    if (!msg) return 0;
    for (const Op& op : ops) {
        Run(*msg, op);
        if (msg->GetSize() > CMsg::kBufferSize) abort();
    }
    msg->Release();
    return 0;
}
