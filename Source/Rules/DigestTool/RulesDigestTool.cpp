// Made at build time: the digests the ranked games' rule set and the tournament files of a content
// folder give, written as the source that fixes them in the program (only when they changed).
//
//     halvane_rules_digest <content folder> <source to write>
//
// The rules are read as a ranked game reads them, by the model's own loader, so the digests are the
// ones the game computes. This program itself expects no digests: its own are empty.
#include "Galaxy/Galaxy.h"
#include "Rules/RulesDigest.h"
#include "Rules/RulesLoader.h"
#include "Rules/Tech.h"
#include "TestSupport/ModelTestSupport.h"
#include "TestSupport/RecordingModelHooks.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

const char* const kShippedRulesDigest = "";
const char* const kShippedTournamentDigest = "";

namespace {
namespace fs = std::filesystem;

struct Digests {
    std::string rules;
    std::string tournament;
};

Digests DigestContent(const fs::path& content, const fs::path& scratch) {
    RecordingModelHooks hooks(scratch.string());
    // Nothing beside the content folder or in a mod folder takes part.
    hooks.baseGamePath = (scratch / "nobase").string();
    hooks.modFolder = (scratch / "mod").string();
    BeginModelTest(hooks.AsServices());
    RegisterDefaultAbilityTags();
    Digests digests;
    {
        classGalaxy galaxy;
        SetGalaxy(&galaxy);
        const fs::path previous = fs::current_path();
        fs::current_path(content);
        galaxy.LoadGameData(kDataRankedOnline);
        digests.rules = galaxy.dataChecksumA;
        CheckTournamentData(&galaxy, false);
        digests.tournament = galaxy.dataChecksumB;
        fs::current_path(previous);
        galaxy.KillGalaxy();
        SetGalaxy(nullptr);
    }
    EndModelTest();
    return digests;
}

// A text as a string literal's contents (a digest text may hold line feeds).
std::string Literal(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            if (c == '"' || c == '\\') {
                out += '\\';
            }
            out += c;
        }
    }
    return out;
}

std::string SourceText(const Digests& digests) {
    std::ostringstream text;
    text << "// Made at build time by halvane_rules_digest from the content's ranked rule set.\n"
         << "#include \"Rules/RulesDigest.h\"\n\n"
         << "const char* const kShippedRulesDigest = \"" << Literal(digests.rules) << "\";\n"
         << "const char* const kShippedTournamentDigest = \"" << Literal(digests.tournament) << "\";\n";
    return text.str();
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <content folder> <source to write>\n", argv[0]);
        return 2;
    }
    const fs::path content = fs::absolute(argv[1]);
    const fs::path output = fs::absolute(argv[2]);
    if (!fs::is_directory(content / "LarkmoorData")) {
        std::fprintf(stderr, "%s: no ranked rule set in %s\n", argv[0], content.c_str());
        return 1;
    }
    const fs::path scratch = fs::temp_directory_path() / ("halvane_rules_digest_" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    const Digests digests = DigestContent(content, scratch);
    fs::remove_all(scratch);
    if (digests.rules.empty() || digests.tournament.empty()) {
        std::fprintf(stderr, "%s: the rule set gave no digest\n", argv[0]);
        return 1;
    }
    const std::string text = SourceText(digests);
    std::ifstream before(output);
    std::stringstream old;
    old << before.rdbuf();
    if (old.str() != text) {
        fs::create_directories(output.parent_path());
        std::ofstream(output) << text;
    }
    return 0;
}
