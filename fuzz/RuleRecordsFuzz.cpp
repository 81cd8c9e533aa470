// Rule files as the rules loader reads them into definitions: the input is an XML rule file whose
// last byte picks the family; every record element is read into a property bucket and then into a
// fresh definition of the family (technologies are read as whole documents). Each definition
// saves, and its image loads again whole: a definition read from any rule file is one a saved game
// can hold.
#include "FuzzSupport.h"

#include "Core/FileVersions.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Foundation/PropertyBucket.h"
#include "Foundation/XmlParse.h"
#include "Galaxy/Galaxy.h"
#include "Rules/AnomalyType.h"
#include "Rules/DVIssue.h"
#include "Rules/InvasionTactic.h"
#include "Rules/PoliticalParty.h"
#include "Rules/RandomEvent.h"
#include "Rules/ResourceType.h"
#include "Rules/StarType.h"
#include "Rules/StarbaseModule.h"
#include "Rules/Tech.h"
#include "Rules/TechParser.h"

#include <functional>

namespace {

// Saves the definition and loads its image (after the length word) into a fresh one, which must
// read it whole.
template <class T> void SavesAndLoads(const T& definition, T& fresh) {
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    definition.Save(buffer);
    FUZZ_CHECK(buffer.GetStatus() == 0);
    FUZZ_CHECK(buffer.GetPosition() >= 4);
    const uint32_t size = buffer.GetPosition() - 4;
    uint32_t consumed = 0;
    fresh.Load(buffer.GetDataPointer() + 4, size, &consumed, GetSaveVersion());
    FUZZ_CHECK(consumed == size);
}

template <class T> void Record(const std::function<void(T&)>& read) {
    T definition;
    read(definition);
    T fresh;
    SavesAndLoads(definition, fresh);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 18) {
        return 0;
    }
    fuzz::Input input(data, size);
    const uint32_t family = input.Number<uint8_t>() % 9;
    const std::string text = input.Rest();
    static classGalaxy* galaxy = [] {
        auto* made = new classGalaxy();
        SetGalaxy(made);
        RegisterDefaultAbilityTags();
        return made;
    }();

    pugi::xml_document document;
    if (!LoadXmlText(document, text.data(), text.size(), XmlParseOption::RuleFiles)) {
        return 0;
    }
    if (family == 8) {
        ReadTechnologyDocument(galaxy, document);
        for (classTech* tech : galaxy->techs) {
            classTech fresh;
            SavesAndLoads(*tech, fresh);
        }
        galaxy->KillGalaxy();
        ClearTechSources();
        FreePrerequisiteNames();
        return 0;
    }
    int records = 0;
    for (pugi::xml_node node : document.document_element().children()) {
        if (node.type() != pugi::node_element || ++records > 64) {
            continue;
        }
        CPropertyBucketParser parser;
        ReadPropertyBucket(node, parser);
        const CPropertyBucket& record = parser.GetBucket();
        switch (family) {
        case 0:
            Record<AnomalyType>([&](AnomalyType& d) { d.Read(record); });
            break;
        case 1:
            Record<classDVIssue>([&](classDVIssue& d) { d.ReadRecord(record); });
            break;
        case 2:
            Record<classInvasionTactic>([&](classInvasionTactic& d) { d.ReadRecord(record); });
            break;
        case 3:
            Record<classPoliticalPartyType>([&](classPoliticalPartyType& d) { d.ReadRecord(record); });
            break;
        case 4:
            Record<classRandomEvent>([&](classRandomEvent& d) { d.ReadRecord(record); });
            break;
        case 5:
            Record<classResourceType>([&](classResourceType& d) { d.ReadDefinition(record); });
            break;
        case 6:
            Record<classStarType>([&](classStarType& d) { d.ReadRecord(record); });
            break;
        default:
            Record<classStarbaseModule>([&](classStarbaseModule& d) { d.ReadFromBucket(record); });
            break;
        }
    }
    // Starbase modules leave the references they name for the loader to resolve.
    ClearPendingStarbaseReferences();
    return 0;
}
