// Replies of the online ranking service as the client reads them: the reply parsed, its failure
// code, the server key split, a character read with its images decoded into a scratch folder,
// and the tournament score rows gathered. A name the service sends becomes a file name that
// stays inside the folder it is written to.
#include "FuzzSupport.h"

#include "Online/LarkmoorReplies.h"

#include <filesystem>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 18) {
        return 0;
    }
    fuzz::Input input(data, size);
    const std::string text = input.Rest();
    LarkmoorReply reply;
    if (!ParseLarkmoorReply(text, reply)) {
        return 0;
    }
    ParseReplyCode(reply.dataText);
    std::string modulus;
    std::string exponent;
    if (SplitServerKey(reply.dataText, modulus, exponent)) {
        FUZZ_CHECK(!modulus.empty() && !exponent.empty());
    }
    const std::string name = MakeServiceFileName(reply.dataText);
    FUZZ_CHECK(name.find('/') == std::string::npos && name.find('\\') == std::string::npos);
    FUZZ_CHECK(name != "." && name != "..");

    static const std::string folder = [] {
        std::string path = fuzz::ScratchPath("images");
        std::filesystem::create_directories(path);
        return path;
    }();
    LarkmoorCharacter character;
    ReadCharacter(reply.data, {7, "Captain"}, "pilot", folder, character);
    std::vector<LarkmoorTournamentScore> rows;
    CTournamentScoreDataXMLWalker walker(rows);
    reply.data.traverse(walker);
    // Whatever the reply named, its images stay in the folder.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::filesystem::remove(entry.path(), error);
    }
    return 0;
}
