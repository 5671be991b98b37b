// A 64-byte game message created, filled field by field and read back: CMsg,
// which takes memory as it is written, against the plain form of the same
// message that zeroes its whole 512,000-byte buffer at creation.

#include <benchmark/benchmark.h>

#include <cstring>

#include "Classes/CMsg.h"
#include "bench/BenchRatio.h"

namespace {

// The fixed-buffer message: every byte zeroed up front, no checks.
struct NaiveZeroedMessage {
    NaiveZeroedMessage(unsigned char mode, unsigned char action) {
        memset(buffer, 0, sizeof buffer);
        // The first two bytes hold the length that follows them: 5 header bytes less 2 give 3,
        // which fits in the low byte.
        buffer[1] = 3;
        buffer[2] = mode;
        buffer[3] = action;
    }
    void WritePackSize(unsigned int n) {
        // High byte first: 62 is stored as 0, 62 and 300 as 1, 44. Bits above the lowest 16 are
        // dropped.
        buffer[0] = static_cast<unsigned char>(n >> 8);
        buffer[1] = static_cast<unsigned char>(n);
    }
    void WriteInt(long long value, unsigned int width) {
        auto bits = static_cast<unsigned long long>(value);
        // Fills from the last byte back to the first, so the number is big-endian: 300 in width 2
        // becomes 1, 44. A negative value keeps its two's complement bits, cut to width.
        for (unsigned int i = width; i-- > 0; bits >>= 8)
            buffer[position + i] = static_cast<unsigned char>(bits);
        position += width;
        size += width;
        WritePackSize(position - 2);
    }
    void WriteStr(const char* data, unsigned int len) {
        memcpy(buffer + position, data, len);
        position += len;
        size += len;
        WritePackSize(position - 2);
    }
    // Does not extend the sign: -1 written in width 4 reads back as 4294967295, while width 8
    // gives the negative value again.
    long long ReadInt(unsigned int width) {
        unsigned long long bits = 0;
        for (unsigned int i = 0; i < width; ++i)
            bits = bits << 8 | buffer[position + i];
        position += width;
        return static_cast<long long>(bits);
    }
    const char* ReadStr(unsigned int len) {
        // Points into the buffer, so the text is valid only as long as the message.
        const char* text = reinterpret_cast<const char*>(buffer + position);
        position += len;
        return text;
    }

    // One cursor serves both writing and reading and starts behind the header, so it must be moved
    // back before the fields are read; size grows with writes alone.
    unsigned int position = 5;
    unsigned int size = 5;
    unsigned char buffer[512000];
};

// 5 header bytes and 59 bytes of fields: 4 of 8 bytes, 4 of 4, 2 of 2 and a
// 7-byte text.
template <typename Message> void Fill(Message& msg) {
    for (int i = 0; i < 4; ++i)
        msg.WriteInt(-1000000007LL * i, 8);
    for (int i = 0; i < 4; ++i)
        msg.WriteInt(70000 + i, 4);
    for (int i = 0; i < 2; ++i)
        msg.WriteInt(300 + i, 2);
    msg.WriteStr("abcdefg", 7);
}

template <typename Message> long long ReadBack(Message& msg) {
    long long sum = 0;
    for (int i = 0; i < 4; ++i)
        sum += msg.ReadInt(8);
    for (int i = 0; i < 4; ++i)
        sum += msg.ReadInt(4);
    for (int i = 0; i < 2; ++i)
        sum += msg.ReadInt(2);
    // The 8-byte fields give -6,000,000,042, the 4-byte ones 280,006 and the 2-byte ones 601:
    // together -5,999,719,435 when all read back as written. The 52 bytes read leave the text as
    // the next field.
    return sum;
}

void BM_CMsgSmallMessage(benchmark::State& state) {
    for (auto _ : state) {
        CMsg* msg = CMsg::CreateMsgByType(12, 3);
        Fill(*msg);
        // 64 is the length of the filled message: 5 header bytes and 59 of fields.
        msg->Jump(-64, false);
        long long sum = ReadBack(*msg);
        std::string text = msg->ReadStr(7);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(text.data());
        msg->Release();
    }
}
BENCHMARK(BM_CMsgSmallMessage);

void BM_NaiveZeroedMessage(benchmark::State& state) {
    for (auto _ : state) {
        auto* msg = new NaiveZeroedMessage(12, 3);
        // Lets the pointer escape, so the compiler cannot drop the allocation and the zeroing that
        // are to be measured.
        benchmark::DoNotOptimize(msg);
        Fill(*msg);
        msg->position = 5;
        long long sum = ReadBack(*msg);
        const char* text = msg->ReadStr(7);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(text);
        benchmark::ClobberMemory();
        delete msg;
    }
}
BENCHMARK(BM_NaiveZeroedMessage);

} // namespace

int main(int argc, char** argv) {
    // The target of 0.05 asks for at most a twentieth of the zeroed message's time.
    return mobrel_bench::RunWithRatios(argc, argv,
                                       {{"BM_CMsgSmallMessage", "BM_NaiveZeroedMessage", 0.05}});
}
