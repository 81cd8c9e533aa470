// Text templates from data: lines "@NAME=text" give a token its texts, every other line is a
// template expanded with or without a context. Expansion always ends, and never grows a text
// past the length limit.
#include "FuzzSupport.h"

#include "Foundation/TextTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 14) {
        return 0;
    }
    fuzz::Input input(data, size);
    uint32_t seed = input.Number<uint32_t>();
    uint8_t options = input.Number<uint8_t>();
    char delimiter = static_cast<char>(input.Number<uint8_t>());
    TextTemplate engine;
    engine.SetSeed(seed);
    if (options & 0x80) {
        // Another character for one of the delimiters, as a caller may choose.
        engine.SetDelimiter(options % 6, delimiter);
    }
    int32_t context = (options & 1) ? engine.NewContext() : 0;

    std::vector<std::string> templates;
    for (const std::string& line : fuzz::Lines(input.Rest())) {
        size_t equals = line.find('=');
        if (line.size() > 1 && line[0] == '@' && equals != std::string::npos) {
            engine.AddText(line.substr(1, equals - 1), line.substr(equals + 1));
        } else {
            templates.push_back(line);
        }
    }
    for (const std::string& line : templates) {
        std::string text = line;
        engine.Expand(text, context);
        FUZZ_CHECK(text.size() <= TextTemplate::kMaxExpandedLength + line.size());
    }
    if (context != 0) {
        engine.ForgetContext(context);
    }
    return 0;
}
