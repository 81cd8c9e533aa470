// Encryption of request texts with the ranking service's RSA public key, and the base64 text
// form the service reads: the standard alphabet with "=" padding, a line feed after every 72
// characters when more follow and one at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The 65 characters a base64 text of the service can hold (the 64 digits and "="); the server
// key reply is split at the first character outside them, and no separator may be one of them.
extern const char kLarkmoorKeyAlphabet[];
bool IsLarkmoorKeyCharacter(char c);

std::string Base64EncodeBytes(const void* bytes, size_t count);
std::string Base64EncodeBytes(const std::vector<uint8_t>& bytes);
// The bytes of a base64 text (characters outside the alphabet, line feeds among them, are
// skipped); false with no bytes for an empty or missing text, or one that holds no bytes.
bool Base64DecodeText(const char* text, size_t length, std::vector<uint8_t>& bytes);
bool Base64DecodeText(const std::string& text, std::vector<uint8_t>& bytes);

// One encryptor serves one thread at a time (its random pool is its own).
class RsaTextEncryptor {
public:
    // Key sizes taken from a server: enough room for the padding, and no modulus so large that
    // encrypting a request would stall the exchange.
    static constexpr size_t kMinModulusBytes = 64;
    static constexpr size_t kMaxModulusBytes = 1024;

    // The public key from the base64 texts of the modulus and the exponent (big-endian numbers).
    RsaTextEncryptor(const std::string& modulusBase64, const std::string& exponentBase64);
    ~RsaTextEncryptor();
    RsaTextEncryptor(const RsaTextEncryptor&) = delete;
    RsaTextEncryptor& operator=(const RsaTextEncryptor&) = delete;

    // Whether the key can encrypt: a modulus of kMinModulusBytes to kMaxModulusBytes that passes
    // the key check, and an exponent between 3 and the modulus.
    bool IsValid() const { return m_key != nullptr; }
    // The modulus length in bytes minus the 11 bytes of padding; 0 for an unusable key.
    size_t GetMaxPlainTextLength() const;
    // Cuts the plain text into pieces of at most GetMaxPlainTextLength bytes, encrypts each with
    // RSAES-PKCS1-v1_5 (padding from the system's random source) and joins their base64 texts
    // with the separator. Refuses (false, text untouched) an empty plain text, a separator of the
    // key alphabet or an unusable key.
    bool Encrypt(std::string& text, std::string_view plainText, char separator) const;

private:
    struct Key;
    std::unique_ptr<Key> m_key;
};
