// The data digest: 32 bytes made with the SHA-256 compression function, and its text form.
// Report seals and the data checksums of rule, race, map and mod files all use it, so the
// initial state, padding and output rule below must never change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The digest of the bytes: empty for no bytes, else 32 bytes. The bytes are padded as SHA-256
// pads them (0x80, zeros, the bit length as a 64-bit big-endian number), each 64-byte block is
// fed to the compression function from the standard SHA-256 initial state, and the final state
// words are written big-endian.
std::vector<uint8_t> ComputeDataDigest(const void* bytes, size_t count);

// The digest as text: standard base64 with "=" padding, a line feed after every 72 characters
// when more follow and one at the end; empty for no bytes.
std::string DataDigestText(const void* bytes, size_t count);

// The same text into the out text (replacing it).
void ComputeDataDigest(std::string& outText, const void* bytes, size_t count);
