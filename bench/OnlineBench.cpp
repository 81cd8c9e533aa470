// The online client's own work per request: encrypting a game report's envelope with the
// service's key, and reading a character reply with its images.
#include "Online/LarkmoorClient.h"
#include "Online/LarkmoorReplies.h"
#include "Online/RsaTextEncryptor.h"

#include <benchmark/benchmark.h>
#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/osrng.h>
#include <cryptopp/rsa.h>

#include <filesystem>
#include <string>

namespace {
// Writes the number as big-endian bytes, with no leading zeros, and encodes them without line
// breaks. The value 17 becomes the byte 0x11 and then "EQ==". The source owns the encoder and the
// encoder owns the sink, so neither is deleted here; the true argument pumps everything through in
// the constructor, so text is complete once it returns.
std::string Base64Of(const CryptoPP::Integer& number) {
    std::vector<CryptoPP::byte> bytes(number.MinEncodedSize());
    number.Encode(bytes.data(), bytes.size());
    std::string text;
    CryptoPP::StringSource source(bytes.data(), bytes.size(), true,
                                  new CryptoPP::Base64Encoder(new CryptoPP::StringSink(text), false));
    return text;
}

// A report-sized request: about 4 KB of XML.
std::string ReportEnvelope() {
    std::string report = "<Larkmoor>\n\t<Game Name=\"Vekran2\">\n";
    for (int i = 0; i < 120; ++i) {
        report += "\t\t<Field" + std::to_string(i) + ">value " + std::to_string(i * 7919) + "</Field" +
                  std::to_string(i) + ">\n";
    }
    report += "\t</Game>\n</Larkmoor>\n";
    return LarkmoorClient::BuildRequest("PostGame", "<token>T1</token>" + report);
}

// The key pair is generated afresh at the size given by the benchmark argument, before timing
// starts. Only the modulus and public exponent reach the encryptor.
void EncryptReport(benchmark::State& state) {
    CryptoPP::AutoSeededRandomPool random;
    CryptoPP::InvertibleRSAFunction key;
    key.GenerateRandomWithKeySize(random, static_cast<unsigned>(state.range(0)));
    RsaTextEncryptor encryptor(Base64Of(key.GetModulus()), Base64Of(key.GetPublicExponent()));
    std::string envelope = ReportEnvelope();
    std::string text;
    for (auto _ : state) {
        encryptor.Encrypt(text, envelope, '|');
        benchmark::DoNotOptimize(text);
    }
    // Throughput counts the plain envelope, not the longer encrypted text.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * envelope.size()));
}
BENCHMARK(EncryptReport)->Arg(1024)->Arg(2048)->Unit(benchmark::kMicrosecond);

void ReadCharacterReply(benchmark::State& state) {
    // 48 KB is 49,152 bytes, a multiple of three, so it encodes to 65,536 characters without
    // padding. The temporary string lives until the call returns, which keeps the pointer valid.
    std::string image = Base64EncodeBytes(std::string(48 * 1024, 'p').data(), 48 * 1024);
    std::string reply = "<RpcResponse><ResponseCode>1</ResponseCode><Data><char><score>1200</score><rank>4</rank>"
                        "<games>17</games><morality>60</morality><avgdiff>5</avgdiff><logo>" +
                        image + "</logo><medals>";
    // With the logo, the reply carries nine copies of the image, roughly 590,000 characters in
    // all.
    for (int i = 0; i < 8; ++i) {
        reply += "<Medal name=\"Medal " + std::to_string(i) + "\">" + image + "</Medal>";
    }
    reply += "</medals></char></Data></RpcResponse>";
    std::string folder = (std::filesystem::temp_directory_path() / "halvane-online-bench").string();
    std::filesystem::create_directories(folder);
    for (auto _ : state) {
        // Both results are declared inside the loop so that no pass starts with data from the one
        // before. The folder, by contrast, is shared by all passes.
        LarkmoorReply parsed;
        ParseLarkmoorReply(reply, parsed);
        LarkmoorCharacter character;
        benchmark::DoNotOptimize(ReadCharacter(parsed.data, {11, "Captain Ana"}, "ana", folder, character));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.size()));
    std::filesystem::remove_all(folder);
}
BENCHMARK(ReadCharacterReply)->Unit(benchmark::kMicrosecond);
} // namespace
