// Loading a 4 MiB packed script (read, unscramble, inflate) against reading
// the same zlib stream and inflating it with zlib directly into a buffer of
// the known size.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "Classes/PackedData.h"
#include "bench/BenchRatio.h"
#include "engine/platform/FileUtils.h"

namespace {

constexpr size_t kScriptSize = 4u << 20;

// Script-like text: repetitive enough to compress about as well as real code.
std::string Script() {
    std::string text;
    for (unsigned line = 0; text.size() < kScriptSize; ++line)
        text += "local value_" + std::to_string(line % 977) + " = compute(" +
                std::to_string(line * 7919u % 100003u) + ", \"name\")\n";
    // The loop stops only once the text has reached the size, so the last line may overshoot;
    // cutting it gives exactly 4,194,304 bytes, the length both benchmarks check for.
    text.resize(kScriptSize);
    return text;
}

struct Files {
    Files() {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array, not a
        // pointer to a literal.
        char pattern[] = "/tmp/pack_bench.XXXXXX";
        directory = mkdtemp(pattern);
        packed = directory + "/publicscript/big.lua";
        raw = directory + "/big.zlib";
        eng::FileUtils::createDirectory(directory + "/publicscript");
        std::string script = Script();
        std::string file = encodeFileData("publicscript/big.lua", script, false);
        eng::FileUtils::writeStringToFile(file, packed);
        // The same stream, unscrambled.
        unpackedStream = file;
        // Running the scrambler over the encoded bytes again, under the same name that was given
        // to encodeFileData, restores them in place. A different name here would not match the
        // encoding.
        scramblePackedBytes("publicscript/big.lua",
                            reinterpret_cast<unsigned char*>(&unpackedStream[0]),
                            unpackedStream.size());
        // The first byte stands before the zlib stream and is dropped, since uncompress() expects
        // its input to begin with the zlib header.
        eng::FileUtils::writeStringToFile(unpackedStream.substr(1), raw);
    }
    ~Files() {
        // Files go before their directories, and the inner directory before the outer, because
        // rmdir removes only empty ones.
        unlink(packed.c_str());
        unlink(raw.c_str());
        rmdir((directory + "/publicscript").c_str());
        rmdir(directory.c_str());
    }
    std::string directory, packed, raw, unpackedStream;
};

Files& TheFiles() {
    // Built on the first call and shared by both benchmarks, so generating and compressing the
    // script happens once, ahead of the timed loops; the destructor deletes the files at normal
    // process exit.
    static Files files;
    return files;
}

void BM_LoadPackedScript(benchmark::State& state) {
    const std::string& path = TheFiles().packed;
    for (auto _ : state) {
        eng::Data data = getDataFromFile(path, true, kPackedFileSizeHint);
        benchmark::DoNotOptimize(data.bytes());
        if (data.size() != kScriptSize) state.SkipWithError("wrong size");
    }
}
BENCHMARK(BM_LoadPackedScript)->Unit(benchmark::kMillisecond);

void BM_ReadAndInflateWithZlib(benchmark::State& state) {
    const std::string& path = TheFiles().raw;
    for (auto _ : state) {
        FILE* file = fopen(path.c_str(), "rb");
        fseek(file, 0, SEEK_END);
        long size = ftell(file);
        fseek(file, 0, SEEK_SET);
        std::unique_ptr<unsigned char[]> stream(new unsigned char[size]);
        size_t got = fread(stream.get(), 1, static_cast<size_t>(size), file);
        fclose(file);
        // Allocated on each pass so that the allocation is timed, and left uninitialised by this
        // form of new, which avoids writing 4 MiB of zeros first.
        std::unique_ptr<unsigned char[]> out(new unsigned char[kScriptSize]);
        // uncompress() reads this as the buffer's capacity and overwrites it with the number of
        // bytes produced, so it is set anew on each pass and then compared with the full script
        // size.
        uLongf length = kScriptSize;
        if (uncompress(out.get(), &length, stream.get(), got) != Z_OK || length != kScriptSize)
            state.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(out.get());
    }
}
BENCHMARK(BM_ReadAndInflateWithZlib)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return mobrel_bench::RunWithRatios(argc, argv,
                                       {{"BM_LoadPackedScript", "BM_ReadAndInflateWithZlib", 1.1}});
}
