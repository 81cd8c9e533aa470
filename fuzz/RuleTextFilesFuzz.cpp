// The rule files read by path rather than through the record layer, one per input (its last byte
// picks which): the ability bonus options with their translation, a mod's description, and the
// rules digest's ignore list with the digest it steers. Each reader stays inside the file and
// leaves the tables it fills within their limits.
#include "FuzzSupport.h"

#include "Rules/AbilityOptions.h"
#include "Rules/ModDescription.h"
#include "Rules/RulesDigest.h"

#include "Foundation/XmlParse.h"

#include <pugixml.hpp>

#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const uint32_t reader = input.Number<uint8_t>() % 4;
    const std::string text = input.Rest();
    switch (reader) {
    case 0: {
        static const std::string path = fuzz::ScratchPath("AbilityBonuses.xml");
        fuzz::WriteScratchFile(path, text.data(), text.size());
        AbilityOptionSets sets;
        std::string checksum;
        ReadAbilityBonuses(sets, path, &checksum, true);
        for (const auto& set : sets) {
            FUZZ_CHECK(set != nullptr);
        }
        break;
    }
    case 1: {
        // The same bytes as the table's file and as its translation.
        static const std::string path = fuzz::ScratchPath("AbilityTable.xml");
        fuzz::WriteScratchFile(path, text.data(), text.size());
        std::string checksum;
        LoadAbilityOptionTable(path, path, false, &checksum);
        for (int32_t ability = -1; ability <= kAbilityOptionSlots; ++ability) {
            for (int32_t level = -1; level < 12; ++level) {
                (void)IsAbilityLevelOffered(ability, level);
                (void)GetAbilityLevelCost(ability, level);
            }
        }
        ResetAbilityOptions();
        break;
    }
    case 2: {
        static const std::string path = fuzz::ScratchPath("ModDescription.xml");
        fuzz::WriteScratchFile(path, text.data(), text.size());
        std::string description;
        std::string name;
        ReadModDescription(&description, std::filesystem::path(path).parent_path().string(), &name);
        break;
    }
    default: {
        pugi::xml_document document;
        if (!document.load_buffer(text.data(), text.size(), XmlParseOption::RuleFiles)) {
            break;
        }
        DigestIgnoreList ignore;
        for (pugi::xml_node checksum : document.document_element().children("DataChecksum")) {
            ReadChecksumIgnoreList(checksum, ignore);
        }
        ReadChecksumIgnoreList(document.child("DataChecksum"), ignore);
        std::string digest;
        HashDocumentText(document, digest, ignore);
        break;
    }
    }
    return 0;
}
