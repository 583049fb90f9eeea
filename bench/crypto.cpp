// Throughput of our MD5 and DES-ECB against OpenSSL over the same 64 MB, as ratios.
#include "net/Md5Context.h"
#include "net/TDES.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <openssl/des.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Must stay a multiple of 8 and of TCrypto::ChunkSize, because the DES loops step in those units
// and have no branch for a short last piece.
constexpr size_t DataSize = 64u << 20;

// Filled on the first call and shared after that. Each benchmark calls it before its timed loop,
// so the filling stays out of the figures.
const std::vector<uint8_t>& Data() {
    static const std::vector<uint8_t> data = [] {
        std::vector<uint8_t> d(DataSize);
        uint32_t x = 12345;
        // A linear congruential step, wrapping at 32 bits. Bits 16 to 23 are taken, as the low
        // bits of such a generator repeat quickly: the first x is 3554416254, which gives the byte
        // 220.
        for (auto& b : d) b = uint8_t((x = x * 1103515245 + 12345) >> 16);
        return d;
    }();
    return data;
}

void Md5Ours(benchmark::State& state) {
    const auto& data = Data();
    for (auto _ : state) benchmark::DoNotOptimize(tavo::Md5Context::Digest(data));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(DataSize));
}

void Md5OpenSsl(benchmark::State& state) {
    const auto& data = Data();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    for (auto _ : state) {
        EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(DataSize));
}

// Through the component as the program drives it: byte arrays of one chunk, the key
// schedule set up once and kept.
void DesEcbOurs(benchmark::State& state) {
    const auto& data = Data();
    std::vector<uint8_t> out(DataSize);
    tavo::TDES des;
    des.SetKey("8bytekey");
    des.CipherMode = tavo::TCipherMode::ECBMode;
    des.InputType = tavo::TSourceType::SourceByteArray;
    for (auto _ : state) {
        for (size_t pos = 0; pos < DataSize; pos += tavo::TCrypto::ChunkSize) {
            des.InputArray = std::span(data).subspan(pos, tavo::TCrypto::ChunkSize);
            des.OutputArray = std::span(out).subspan(pos, tavo::TCrypto::ChunkSize);
            des.InputLength = tavo::TCrypto::ChunkSize;
            // The argument is false for the first chunk of a pass and true for the later ones.
            // Both spans and the length are set again before each call, so that input and output
            // advance together.
            des.Encipher(pos > 0);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(DataSize));
}

void DesEcbOpenSsl(benchmark::State& state) {
    const auto& data = Data();
    std::vector<uint8_t> out(DataSize);
    DES_cblock key = {'8', 'b', 'y', 't', 'e', 'k', 'e', 'y'};
    DES_key_schedule schedule;
    // The unchecked call takes the key as it is. The checked one insists on odd parity in each
    // byte and would refuse 't' (0x74, four bits set).
    DES_set_key_unchecked(&key, &schedule);
    for (auto _ : state) {
        for (size_t pos = 0; pos < DataSize; pos += 8)
            DES_ecb_encrypt(
                reinterpret_cast<const_DES_cblock*>(const_cast<uint8_t*>(data.data() + pos)),
                reinterpret_cast<DES_cblock*>(out.data() + pos), &schedule, DES_ENCRYPT);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(DataSize));
}

BENCHMARK(Md5Ours)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Md5OpenSsl)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(DesEcbOurs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DesEcbOpenSsl)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    // RatioReporter finds the times by function name, so these strings must match the names given
    // to BENCHMARK; a name it can't find prints no ratio.
    return tavo::bench::RunWithRatios(
        argc, argv,
        {{"MD5, ours / OpenSSL", "Md5Ours", "Md5OpenSsl", "target at most 1.5"},
         {"DES-ECB, ours / OpenSSL", "DesEcbOurs", "DesEcbOpenSsl", "target at most 3"}});
}
#pragma GCC diagnostic pop
