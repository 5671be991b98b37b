// Our MD5 against OpenSSL's, each producing the 32-digit text the account
// requests use, on a short input (one signing string) and on 1 MiB. OpenSSL
// runs through EVP with the algorithm fetched once, as a caller that cares
// about speed would use it.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <string>

#include "Classes/MD5.h"
#include "bench/BenchRatio.h"

namespace {

// Fills the buffer from the index alone, so both implementations hash identical bytes on every
// run. The values are taken modulo 256: 7, 138, then 269 - 256 = 13. Since 131 is odd, all 256
// byte values occur before the pattern repeats.
std::string Input(std::size_t length) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>(i * 131 + 7);
    return bytes;
}

std::string HexOf(const unsigned char* bytes, unsigned int length) {
    static const char kDigits[] = "0123456789abcdef";
    // Sized up front and then overwritten, two digits per byte with the high half first: 0x3f
    // becomes "3f", and a 16-byte digest gives 32 characters.
    std::string text(2 * length, '0');
    for (unsigned int i = 0; i < length; ++i) {
        text[2 * i] = kDigits[bytes[i] >> 4];
        text[2 * i + 1] = kDigits[bytes[i] & 0x0f];
    }
    return text;
}

void Ours(benchmark::State& state, std::size_t length) {
    const std::string input = Input(length);
    for (auto _ : state) {
        // A new object for each pass keeps its set-up inside the measured time, as
        // EVP_DigestInit_ex is on the OpenSSL side.
        MD5 md5;
        md5.update(input.data(), input.size());
        benchmark::DoNotOptimize(md5.finalize().hexdigest());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * length));
}

void OpenSsl(benchmark::State& state, std::size_t length) {
    const std::string input = Input(length);
    // The fetched algorithm and the context live outside the timed loop; EVP_DigestInit_ex
    // restarts the same context on each pass, so both may be freed only after the last one.
    EVP_MD* md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    for (auto _ : state) {
        EVP_DigestInit_ex(context, md5, nullptr);
        EVP_DigestUpdate(context, input.data(), input.size());
        EVP_DigestFinal_ex(context, digest, &digestLength);
        // The hex conversion is timed too, because hexdigest() on the other side also ends in
        // text.
        benchmark::DoNotOptimize(HexOf(digest, digestLength));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * length));
    EVP_MD_CTX_free(context);
    EVP_MD_free(md5);
}

void BM_Md5_64B(benchmark::State& state) { Ours(state, 64); }
void BM_OpenSslMd5_64B(benchmark::State& state) { OpenSsl(state, 64); }
void BM_Md5_1MiB(benchmark::State& state) { Ours(state, 1 << 20); }
void BM_OpenSslMd5_1MiB(benchmark::State& state) { OpenSsl(state, 1 << 20); }
BENCHMARK(BM_Md5_64B);
BENCHMARK(BM_OpenSslMd5_64B);
BENCHMARK(BM_Md5_1MiB);
BENCHMARK(BM_OpenSslMd5_1MiB);

} // namespace

int main(int argc, char** argv) {
    return mobrel_bench::RunWithRatios(
        argc, argv,
        {{"BM_Md5_64B", "BM_OpenSslMd5_64B", 1.5}, {"BM_Md5_1MiB", "BM_OpenSslMd5_1MiB", 1.5}});
}
