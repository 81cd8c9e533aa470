// The program's command line with the kinds of switches the shell declares: texts land in their
// buffers terminated and cut to size, numbers within 32 bits, bits set and cleared.
#include "FuzzSupport.h"

#include "Foundation/CommandLine.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 14) {
        return 0;
    }
    fuzz::Input input(data, size);
    uint32_t flags = input.Number<uint8_t>() & kCommandLinePlainWords;
    std::string line = input.Rest();

    char save[16];
    char single[1];
    std::memset(save, 'x', sizeof save);
    std::memset(single, 'x', sizeof single);
    int32_t seed = 0, bits = 0x0F0, seenSave = 0, seenSeed = 0;
    QVLinkedList* head = nullptr;
    AddCommandLineOption("save", save, 0, sizeof save, CommandLineOption::Text, &seenSave, head);
    AddCommandLineOption("s", single, 0, sizeof single, CommandLineOption::Text, nullptr, head);
    AddCommandLineOption("seed", &seed, 0, 0, CommandLineOption::Integer, &seenSeed, head);
    AddCommandLineOption("windowed", &bits, 0x001, 0, CommandLineOption::SetBits, nullptr, head);
    AddCommandLineOption("nosound", &bits, 0x010, 0, CommandLineOption::ClearBits, nullptr, head);
    AddCommandLineOption("mod", nullptr, 0, 64, CommandLineOption::Text, nullptr, head);
    AddCommandLineOption("other", &bits, 0, 0, 0x30, nullptr, head);

    ParseCommandLine(static_cast<CommandLineOption*>(head), line.c_str(), flags);
    // A switch without a value leaves its buffer alone; a value is cut to fit with its terminator.
    FUZZ_CHECK(std::memchr(save, 0, sizeof save) != nullptr || std::string(save, sizeof save) == std::string(16, 'x'));
    FUZZ_CHECK(single[0] == 'x' || single[0] == '\0');
    (void)seenSave;
    (void)seenSeed;
    FUZZ_CHECK((bits & ~0x0F1) == 0);

    head->DeleteAll();
    return 0;
}
