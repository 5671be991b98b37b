// The cost of one signed login URL as the account client builds it (values
// percent-encoded into the query form behind the address, the signing input's
// MD5 as the key) against OpenSSL's MD5 of the same signing input alone: the
// ratio is what encoding and formatting add to the digest.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

#include "Classes/AccountQuery.h"
#include "bench/BenchRatio.h"

namespace {

const char kForm[] = "?a=%s&hashcode=%s&appid=%s&user=%s&pwd=%s&time=%d&key=%s";
const std::string kField = std::string("http://127.0.0.1:8080/account") + kForm;
const std::string kUser = "player \xe4\xb8\xad\xe6\x96\x87+1";
const std::string kPwd = "5f4dcc3b5aa765d61d8327deb882cf99";
const std::string kTime = "1700000000";
const std::string kKey = "0123456789abcdefghijABCDEFGHIJ01";

void BM_SignedLoginUrl(benchmark::State& state) {
    for (auto _ : state) {
        std::string sign = Md5Hex(kUser + kPwd + kTime + kKey);
        std::vector<std::string> values = {"login", "hashcode-0001", "1234567", kUser,
                                           kPwd,    kTime,           sign};
        benchmark::DoNotOptimize(FillAddressedForm(kField, kForm, values));
    }
}

void BM_OpenSslMd5OfSigningInput(benchmark::State& state) {
    EVP_MD* md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    for (auto _ : state) {
        std::string input = kUser + kPwd + kTime + kKey;
        EVP_DigestInit_ex(context, md5, nullptr);
        EVP_DigestUpdate(context, input.data(), input.size());
        EVP_DigestFinal_ex(context, digest, &length);
        benchmark::DoNotOptimize(digest);
    }
    EVP_MD_CTX_free(context);
    EVP_MD_free(md5);
}

BENCHMARK(BM_SignedLoginUrl);
BENCHMARK(BM_OpenSslMd5OfSigningInput);

} // namespace

int main(int argc, char** argv) {
    return mobrel_bench::RunWithRatios(argc, argv,
                                       {{"BM_SignedLoginUrl", "BM_OpenSslMd5OfSigningInput", 5.0}});
}
