// RSA text encryption and the base64 text form: pieces, separators, lines and refused keys.
#include "Online/RsaTextEncryptor.h"
#include "TestRankingService.h"

#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/osrng.h>
#include <cryptopp/rsa.h>
#include <gtest/gtest.h>

namespace {
// A key pair made for the test, with the public parts as the service sends them.
struct TestKey {
    // The modulus and exponent are kept as base64 text because that is the form the encryptor
    // takes; the private part stays in the key for DecryptPieces.
    explicit TestKey(unsigned bits) {
        key.GenerateRandomWithKeySize(random, bits);
        modulus = TestRankingService::Base64OfNumber(key.GetModulus());
        exponent = TestRankingService::Base64OfNumber(key.GetPublicExponent());
    }
    // The plain texts of the pieces of an encrypted text.
    std::vector<std::string> DecryptPieces(const std::string& text, char separator) {
        // Undoes the encryptor's work independently of it, using the library directly: cut at the
        // separators, decode the base64, decrypt. For AB|CD the first piece is cut at 2 and the
        // next starts at 3; finding no further separator, it takes the rest and ends the loop.
        CryptoPP::RSAES_PKCS1v15_Decryptor decryptor(key);
        std::vector<std::string> pieces;
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find(separator, start);
            std::string piece = text.substr(start, end == std::string::npos ? end : end - start);
            std::string cipher;
            // With the second argument true the source pumps the whole piece through while it is
            // being constructed, so cipher is filled on the next line. The decoder skips the line
            // feeds, and each filter deletes the one attached to it.
            CryptoPP::StringSource source(piece, true, new CryptoPP::Base64Decoder(new CryptoPP::StringSink(cipher)));
            std::string plain(decryptor.MaxPlaintextLength(cipher.size()), '\0');
            auto result = decryptor.Decrypt(random, reinterpret_cast<const CryptoPP::byte*>(cipher.data()),
                                            cipher.size(), reinterpret_cast<CryptoPP::byte*>(plain.data()));
            // The buffer has the largest possible length and is cut to the real one. Wrong padding
            // yields a marker that cannot match the expected text.
            pieces.push_back(result.isValidCoding ? plain.substr(0, result.messageLength) : "<bad>");
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
        return pieces;
    }

    CryptoPP::AutoSeededRandomPool random;
    CryptoPP::InvertibleRSAFunction key;
    std::string modulus;
    std::string exponent;
};
} // namespace

// Three bytes become four characters, so 54 bytes fill one line of 72 and 128 bytes give 172
// characters, split into 72, 72 and 28.
TEST(Base64Text, LinesOf72WithALineFeedAtTheEnd) {
    struct Case {
        size_t bytes;
        std::vector<size_t> lines;
    };
    const Case cases[] = {
        {1, {4}},
        {54, {72}},    // exactly one full line
        {55, {72, 4}}, // one byte more starts a second line
        {128, {72, 72, 28}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(c.bytes);
        for (size_t i = 0; i < bytes.size(); ++i) {
            // The factor is odd, so the values do not repeat within 256 bytes and a lost or
            // swapped byte shows in the comparison.
            bytes[i] = static_cast<uint8_t>(i * 37 + 11);
        }
        std::string text = Base64EncodeBytes(bytes);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n') << c.bytes;
        std::vector<size_t> lines;
        size_t start = 0;
        for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
            lines.push_back(end - start);
            start = end + 1;
        }
        EXPECT_EQ(lines, c.lines) << c.bytes;
        std::vector<uint8_t> back;
        EXPECT_TRUE(Base64DecodeText(text, back));
        EXPECT_EQ(back, bytes);
    }
    // Starts with one byte so that the refused decoding can be seen to empty it.
    std::vector<uint8_t> none{1};
    EXPECT_EQ(Base64EncodeBytes(nullptr, 0), "");
    EXPECT_FALSE(Base64DecodeText("", none));
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(Base64DecodeText(nullptr, 4, none));
}

// A 1024-bit modulus has 128 bytes, and the padding takes at least 11 of them, leaving 117 for
// each piece.
TEST(RsaTextEncryptor, PiecesOfTheLargestPlainTextJoinedBySeparators) {
    TestKey key(1024);
    RsaTextEncryptor encryptor(key.modulus, key.exponent);
    ASSERT_TRUE(encryptor.IsValid());
    size_t max = encryptor.GetMaxPlainTextLength();
    EXPECT_EQ(max, 128u - 11u);

    struct Case {
        size_t length;
        size_t pieces;
    };
    // With 117 as the largest piece the lengths are 1, 117, 118, 351 and 356. The exact multiple
    // 351 must give three pieces, with no empty fourth one.
    for (Case c : {Case{1, 1}, Case{max, 1}, Case{max + 1, 2}, Case{3 * max, 3}, Case{3 * max + 5, 4}}) {
        std::string plain(c.length, '\0');
        for (size_t i = 0; i < plain.size(); ++i) {
            plain[i] = static_cast<char>('a' + i % 26);
        }
        // Old content must be replaced, not added to; otherwise the first piece would not decrypt.
        std::string text = "kept";
        ASSERT_TRUE(encryptor.Encrypt(text, plain, '|')) << c.length;
        std::vector<std::string> pieces = key.DecryptPieces(text, '|');
        ASSERT_EQ(pieces.size(), c.pieces) << c.length;
        std::string joined;
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (i + 1 < pieces.size()) {
                EXPECT_EQ(pieces[i].size(), max) << c.length;
            }
            joined += pieces[i];
        }
        EXPECT_EQ(joined, plain);
        // Each piece is a base64 text of its own: 128 bytes are 172 characters in lines of 72, 72
        // and 28, each with its line feed.
        EXPECT_EQ(text.size(), c.pieces * (172 + 3) + (c.pieces - 1));
    }
}

// A separator from the base64 alphabet could not be told apart from the encrypted text, so it is
// refused.
TEST(RsaTextEncryptor, RefusesEmptyTextsAlphabetSeparatorsAndUnusableKeys) {
    TestKey key(1024);
    RsaTextEncryptor encryptor(key.modulus, key.exponent);
    std::string text = "kept";
    EXPECT_FALSE(encryptor.Encrypt(text, "", '|'));
    for (char separator : {'=', 'A', 'z', '0', '+', '/'}) {
        EXPECT_FALSE(encryptor.Encrypt(text, "request", separator)) << separator;
    }
    // Refused calls leave the output untouched. This has to be checked before the successful call
    // below overwrites it.
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(encryptor.Encrypt(text, "request", ','));

    TestKey small(256); // too small a modulus to carry a request safely
    // Each pair spoils one thing. In the last, characters follow the padding that ends the
    // modulus.
    const std::pair<std::string, std::string> unusable[] = {
        {"", key.exponent},
        {key.modulus, ""},
        {"!!!!", key.exponent},
        {small.modulus, small.exponent},
        {key.modulus, "AQ=="},      // exponent 1
        {key.modulus, key.modulus}, // exponent not below the modulus
        {key.modulus + "AAAA", key.exponent},
    };
    for (const auto& [modulus, exponent] : unusable) {
        RsaTextEncryptor bad(modulus, exponent);
        EXPECT_FALSE(bad.IsValid()) << modulus.size();
        EXPECT_EQ(bad.GetMaxPlainTextLength(), 0u);
        // The text and separator are acceptable ones, so the refusal comes from the key alone.
        EXPECT_FALSE(bad.Encrypt(text, "request", '|'));
    }
}

// 128 bytes are 42 groups of three and two left over, hence 43 * 4 = 172 characters ending in one
// equals sign. The key text has no line feeds, unlike the encoder's output.
TEST(RsaTextEncryptor, A128ByteModulusIn172CharactersWithPadding) {
    TestKey key(1024);
    ASSERT_EQ(key.modulus.size(), 172u);
    ASSERT_EQ(key.modulus.back(), '=');
    RsaTextEncryptor encryptor(key.modulus, key.exponent);
    EXPECT_EQ(encryptor.GetMaxPlainTextLength(), 117u);
}
