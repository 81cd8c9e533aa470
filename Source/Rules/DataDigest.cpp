// The data digest over the SHA-256 compression function of the crypto library.
#include "Rules/DataDigest.h"

#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/sha.h>

#include <array>
#include <cstring>

namespace {
constexpr size_t kBlockBytes = 64;

// The casts come before the shifts because a byte would otherwise promote to signed int, and 0x80
// shifted by 24 would reach its sign bit.
uint32_t BigEndianWord(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Transform takes words as numbers, not raw bytes, hence the conversion. It updates the state in
// place, so blocks must be fed in order.
void CompressBlock(CryptoPP::word32* state, const uint8_t* block) {
    CryptoPP::word32 words[16];
    for (int i = 0; i < 16; ++i) {
        words[i] = BigEndianWord(block + 4 * i);
    }
    CryptoPP::SHA256::Transform(state, words);
}
} // namespace

std::vector<uint8_t> ComputeDataDigest(const void* bytes, size_t count) {
    if (bytes == nullptr || count == 0) {
        return {};
    }
    CryptoPP::word32 state[8];
    CryptoPP::SHA256::InitState(state);

    const auto* data = static_cast<const uint8_t*>(bytes);
    // Rounds down to full blocks: 150 bytes give whole = 128 and leave a rest of 22.
    size_t whole = count - count % kBlockBytes;
    for (size_t offset = 0; offset < whole; offset += kBlockBytes) {
        CompressBlock(state, data + offset);
    }

    // The tail, the 0x80 marker and the bit length fill one or two last blocks.
    std::array<uint8_t, 2 * kBlockBytes> tail{};
    size_t rest = count - whole;
    std::memcpy(tail.data(), data + whole, rest);
    tail[rest] = 0x80;
    // The marker takes 1 byte and the length 8, so a rest of 55 still fits one block (64) while 56
    // needs two (65).
    size_t tailBlocks = rest + 1 + 8 <= kBlockBytes ? 1 : 2;
    uint64_t bits = static_cast<uint64_t>(count) * 8;
    size_t end = tailBlocks * kBlockBytes;
    // Fills backwards from the last byte, lowest byte first: 150 bytes are 1200 bits, 0x04B0, so
    // 0xB0 lands last and 0x04 just before it.
    for (int i = 0; i < 8; ++i) {
        tail[end - 1 - i] = static_cast<uint8_t>(bits >> (8 * i));
    }
    for (size_t block = 0; block < tailBlocks; ++block) {
        CompressBlock(state, tail.data() + block * kBlockBytes);
    }

    std::vector<uint8_t> digest(32);
    for (int i = 0; i < 8; ++i) {
        digest[4 * i] = static_cast<uint8_t>(state[i] >> 24);
        digest[4 * i + 1] = static_cast<uint8_t>(state[i] >> 16);
        digest[4 * i + 2] = static_cast<uint8_t>(state[i] >> 8);
        digest[4 * i + 3] = static_cast<uint8_t>(state[i]);
    }
    return digest;
}

std::string DataDigestText(const void* bytes, size_t count) {
    std::vector<uint8_t> digest = ComputeDataDigest(bytes, count);
    if (digest.empty()) {
        return {};
    }
    std::string text;
    // The source owns the encoder and the encoder owns the sink, so nothing is deleted here.
    // Passing true pumps everything within the constructor, which completes the text before the
    // return. 32 bytes encode to 44 characters, under the 72 limit, so the only line feed is the
    // final one.
    CryptoPP::StringSource source(digest.data(), digest.size(), true,
                                  new CryptoPP::Base64Encoder(new CryptoPP::StringSink(text), true, 72));
    return text;
}

void ComputeDataDigest(std::string& outText, const void* bytes, size_t count) {
    outText = DataDigestText(bytes, count);
}
