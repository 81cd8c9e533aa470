// RSA text encryption and base64 through the crypto library.
#include "Online/RsaTextEncryptor.h"

#include "Foundation/DebugLog.h"

#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/osrng.h>
#include <cryptopp/rsa.h>

#include <cstring>

// Turns plain text into base64 RSA pieces under a public key that arrives as two base64 numbers.
// The constructor decodes and checks both numbers and stores a key only when every check passes.
// Encrypt then cuts the text into the longest pieces the padding allows and joins their base64
// forms with a separator from outside this alphabet. A refused key shows as a maximum length of 0,
// which makes Encrypt return false.
const char kLarkmoorKeyAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";

namespace {
// Line length of the base64 texts the service reads.
constexpr int kBase64LineLength = 72;

// The public number of a base64 text: (characters / 4) x 3 bytes, less one for each "=" among
// the last two characters, read big-endian.
bool DecodeNumber(const std::string& text, CryptoPP::Integer& number, size_t& byteCount) {
    std::vector<uint8_t> bytes;
    if (!Base64DecodeText(text, bytes)) {
        return false;
    }
    // The decoder skips characters it does not know, so a damaged text shows only as too few
    // bytes. "AQAB" expects 3 bytes and gives 65537; "Aw==" expects 3 - 2 = 1 byte and gives 3.
    size_t expected = text.size() / 4 * 3;
    for (size_t i = text.size() >= 2 ? text.size() - 2 : 0; i < text.size(); ++i) {
        expected -= text[i] == '=' && expected > 0 ? 1 : 0;
    }
    if (expected != bytes.size()) {
        return false; // characters outside the alphabet or a broken length
    }
    number.Decode(bytes.data(), bytes.size());
    byteCount = bytes.size();
    return true;
}
} // namespace

bool IsLarkmoorKeyCharacter(char c) {
    // strchr also matches the terminating null, so that character has to be ruled out first.
    return c != '\0' && std::strchr(kLarkmoorKeyAlphabet, c) != nullptr;
}

std::string Base64EncodeBytes(const void* bytes, size_t count) {
    std::string text;
    if (bytes == nullptr || count == 0) {
        return text;
    }
    // The source pumps everything through within its constructor and owns the chained filters, so
    // the text is complete here and nothing needs deleting.
    CryptoPP::StringSource source(static_cast<const CryptoPP::byte*>(bytes), count, true,
                                  new CryptoPP::Base64Encoder(new CryptoPP::StringSink(text), true, kBase64LineLength));
    return text;
}

std::string Base64EncodeBytes(const std::vector<uint8_t>& bytes) {
    return Base64EncodeBytes(bytes.data(), bytes.size());
}

bool Base64DecodeText(const char* text, size_t length, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (text == nullptr || length == 0) {
        return false;
    }
    std::string decoded;
    CryptoPP::StringSource source(reinterpret_cast<const CryptoPP::byte*>(text), length, true,
                                  new CryptoPP::Base64Decoder(new CryptoPP::StringSink(decoded)));
    bytes.assign(decoded.begin(), decoded.end());
    // Success means at least one byte came out, not that the whole text was valid base64.
    return !bytes.empty();
}

bool Base64DecodeText(const std::string& text, std::vector<uint8_t>& bytes) {
    return Base64DecodeText(text.data(), text.size(), bytes);
}

// ---------------------------------------------------------------------------------------------

struct RsaTextEncryptor::Key {
    CryptoPP::RSAES_PKCS1v15_Encryptor encryptor;
    // Seeded once from the system's random source; padding for every piece is drawn from it.
    CryptoPP::AutoSeededRandomPool random;
};

RsaTextEncryptor::RsaTextEncryptor(const std::string& modulusBase64, const std::string& exponentBase64) {
    CryptoPP::Integer modulus;
    CryptoPP::Integer exponent;
    size_t modulusBytes = 0;
    size_t exponentBytes = 0;
    if (!DecodeNumber(modulusBase64, modulus, modulusBytes) || !DecodeNumber(exponentBase64, exponent, exponentBytes)) {
        return;
    }
    if (modulus.ByteCount() < kMinModulusBytes || modulus.ByteCount() > kMaxModulusBytes || exponent < 3 ||
        exponent >= modulus) {
        return;
    }
    try {
        auto key = std::make_unique<Key>();
        key->encryptor.AccessKey().Initialize(modulus, exponent);
        // Catches what the range test lets through, such as an even exponent of 4.
        if (!key->encryptor.GetKey().Validate(key->random, 1)) {
            return;
        }
        // Stored last, so an early return or an exception leaves the object without a key.
        m_key = std::move(key);
    } catch (const CryptoPP::Exception& error) {
        DebugError("RsaTextEncryptor: the server key was refused: %s", error.what());
    }
}

RsaTextEncryptor::~RsaTextEncryptor() = default;

// PKCS #1 v1.5 padding takes 11 bytes of the modulus length, so a 256-byte modulus allows 245.
size_t RsaTextEncryptor::GetMaxPlainTextLength() const {
    return m_key ? m_key->encryptor.FixedMaxPlaintextLength() : 0;
}

bool RsaTextEncryptor::Encrypt(std::string& text, std::string_view plainText, char separator) const {
    size_t pieceLength = GetMaxPlainTextLength();
    // A separator from the key alphabet could not be told from the base64 around it, and a piece
    // length of 0 would keep the loop below from advancing.
    if (plainText.empty() || IsLarkmoorKeyCharacter(separator) || pieceLength == 0) {
        return false;
    }
    std::string out;
    try {
        std::vector<CryptoPP::byte> cipher(m_key->encryptor.FixedCiphertextLength());
        // With 245-byte pieces, 500 bytes go out as 245, 245 and 10, joined by two separators.
        for (size_t offset = 0; offset < plainText.size(); offset += pieceLength) {
            size_t length = std::min(pieceLength, plainText.size() - offset);
            m_key->encryptor.Encrypt(m_key->random, reinterpret_cast<const CryptoPP::byte*>(plainText.data() + offset),
                                     length, cipher.data());
            if (offset != 0) {
                out.push_back(separator);
            }
            out += Base64EncodeBytes(cipher.data(), cipher.size());
        }
    } catch (const CryptoPP::Exception& error) {
        DebugError("RsaTextEncryptor: encryption failed: %s", error.what());
        return false;
    }
    // The output is replaced only now, so a failure leaves the caller's text as it was.
    text = std::move(out);
    return true;
}
