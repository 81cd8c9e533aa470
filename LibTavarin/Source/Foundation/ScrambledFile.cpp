// Reading scrambled scenario files.
#include "Foundation/ScrambledFile.h"

#include "Platform/Os/FileIo.h"
#include "Platform/Os/Paths.h"

#include <cstdint>
#include <vector>

namespace {
// Recognises a scrambled file by its first three bytes and writes its plain content elsewhere.
// DescrambleFile checks the header, skips it, lets CopyComplemented turn the rest and commits the
// output only when that copy succeeded. Each failure comes back as false.
constexpr uint8_t kHeader[3] = {0x00, 0x0B, 0x0F};
} // namespace

bool IsScrambledFile(std::string_view path) {
    FILE* file = os::OpenFile(path, "rb");
    if (file == nullptr) {
        return false;
    }
    uint8_t header[3];
    // The read count is tested first, so a file shorter than three bytes fails before unread
    // header bytes are compared.
    bool scrambled = std::fread(header, 1, sizeof(header), file) == sizeof(header) && header[0] == kHeader[0] &&
                     header[1] == kHeader[1] && header[2] == kHeader[2];
    std::fclose(file);
    return scrambled;
}

bool CopyComplemented(FILE* source, FILE* target) {
    if (source == nullptr || target == nullptr) {
        return false;
    }
    std::vector<uint8_t> chunk(64 * 1024);
    size_t got;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), source)) > 0) {
        for (size_t i = 0; i < got; ++i) {
            // Complementing twice gives the byte back, 0x41 to 0xBE to 0x41, so the same loop
            // scrambles and descrambles.
            chunk[i] = static_cast<uint8_t>(~chunk[i]);
        }
        if (std::fwrite(chunk.data(), 1, got, target) != got) {
            return false;
        }
    }
    // A read of 0 bytes ends the loop both at the end of the file and on an error; ferror tells
    // them apart.
    return std::ferror(source) == 0;
}

bool DescrambleFile(std::string_view source, std::string_view target) {
    if (!IsScrambledFile(source)) {
        return false;
    }
    FILE* input = os::OpenFile(source, "rb");
    if (input == nullptr) {
        return false;
    }
    // The plain copy goes to a temporary file beside the target, which takes the target's
    // place only when the copy is complete.
    os::AtomicFileWriter output(target);
    bool ok = output.IsOpen() && std::fseek(input, static_cast<long>(sizeof(kHeader)), SEEK_SET) == 0 &&
              CopyComplemented(input, output.File());
    std::fclose(input);
    return ok && output.Commit();
}

std::string GetScrambleTempPath() {
    return os::CreateUniqueFile(os::TempFolder(), "oBfTmP-", ".tmp");
}
