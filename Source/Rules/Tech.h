// Technologies: one researchable advance of the rules with its texts, base cost, up to ten
// prerequisites, the 38 ability values it grants, its alignment and its trade flags. The galaxy
// keeps them in its technology list (index = id). Also the ability tag table the rule files name
// abilities by, the list of prerequisite names held while the files are read, and two small
// list records of technology references.
#pragma once

#include "Core/Limits.h"
#include "Foundation/QVLinkedList.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class MemBuffer;
class classGalaxy;

constexpr int32_t kTechAbilityCount = kAbilityCount;
constexpr int32_t kMaxTechPrerequisites = 10;

class classTech {
public:
    classTech() = default;
    virtual ~classTech() = default;
    classTech(const classTech&) = default;
    classTech& operator=(const classTech&) = default;

    // Sets the ability named by the tag (an entry of the ability tag table, any letter case) to
    // the text read as an integer; an unknown tag is logged. Always true.
    virtual bool SetAbilityByTag(const char* tag, const char* text);
    // Appends the saved image (a chunk) to the buffer; answers its length after the length word.
    virtual uint32_t Save(MemBuffer& buffer) const;
    // Reads an image given without its length word, by the saved-game version; false when the
    // image is cut short (what it lacks keeps its default).
    virtual bool Load(const uint8_t* data, uint32_t length, uint32_t* consumed, int32_t version);

    // Clears everything but the internal name before the technology is read again.
    void ResetForRedefinition();

    void SetCategory(const char* text);
    void SetDescription(const char* text);
    void SetDetails(const char* text);
    void SetGroup(const char* text);
    void SetModel(const char* text);
    void SetInternalName(const char* text);
    void SetDisplayName(const char* text);
    void SetRecordKind(const char* text);
    void SetAlignment(int32_t value) { alignment = value; }
    void SetWillingnessToTrade(int32_t value) { willingnessToTrade = value; }

    // Stores the id in the first free slot; a full list logs and stores nothing.
    void AddPrerequisite(int32_t prerequisite);
    int32_t PrerequisiteCount() const;
    // Whether a slot holds the id; recursive: or a prerequisite requires it (each technology is
    // looked at once, so a loop of prerequisites cannot hold the search up).
    bool RequiresTech(int32_t techId, bool recursive) const;
    // Turns the prerequisite name indexes into technology ids (once).
    void ResolveRequirements(classGalaxy* galaxy);

    // The research cost for the current player, given the number of technologies its own
    // research completed; -1 when the current player's civilization does not exist.
    int32_t GetResearchCost(int32_t ownResearchCount) const;
    // The same cost for any payer, without the current player's check: what a game with no human
    // civilization prices each civilization's research by.
    int32_t GetResearchCostForCount(int32_t ownResearchCount) const;
    // "- <display name>" lines of every technology that lists this one as a prerequisite.
    void BuildRequiredByText(std::string& text) const;
    // Whether some ship component definition names this technology (by internal name) among its
    // requirements.
    bool UnlocksItems() const;
    // The "Category" value of the definition ("Beam", "Logistics"...) and the name of the element
    // that defined the technology ("Weapons", "Biology"...); empty until set, never null.
    const char* GetCategoryValue() const { return category.c_str(); }
    const char* GetCategory() const { return recordKind.c_str(); }

    std::string internalName;
    std::string displayName;
    std::string model;
    std::string description;
    std::string category;
    std::string recordKind;
    std::string details;
    std::string group;
    int32_t id = -1;
    std::array<int32_t, kMaxTechPrerequisites> prerequisites = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t cost = 0;
    int32_t aiValue = 3;
    std::array<int32_t, kTechAbilityCount> abilities{};
    int32_t alignment = 3;
    int32_t excluded = 0;
    int32_t researchable = 1;
    int32_t canBeTraded = 1;
    int32_t canBeStolen = 1;
    int32_t canUseCreativeAbility = 1;
    int32_t requirementsResolved = 0;
    int32_t willingnessToTrade = 50;

protected:
    // The image's fields up to the ability table, and their reading by version.
    void SaveCommon(class ImageWriter& out) const;
    bool LoadCommon(class ImageReader& in, int32_t version);
    // The alignment and exclusion words after the common fields.
    bool LoadFlags(class ImageReader& in, int32_t version);
    // Whether RequiresTech reaches the id, skipping technologies already visited.
    bool RequiresTechFrom(int32_t techId, std::vector<uint8_t>& visited) const;
};

// The research cost formula: the base cost scaled by the research already done, the galaxy size,
// the number of civilizations and the technology rate.
int32_t ComputeResearchCost(int32_t baseCost, const std::string& recordKind, int32_t ownResearchCount,
                            int32_t sectorsAcross, int32_t civCount, int32_t techRate);

// --- ability tags: the rule files name the 38 civilization abilities by these tags.
// Adds a tag for the index; an index above 37 or a null tag adds nothing.
void RegisterAbilityTag(int32_t index, const char* tag);
// Registers every tag of the rules (index 30 has none).
void RegisterDefaultAbilityTags();
// The index of a tag (any letter case), -1 when unknown.
int32_t FindAbilityTag(const char* tag);
void ClearAbilityTags();

// --- prerequisite names: each "Requires" read is kept here and its index stored in the slot
// until the prerequisites are resolved; the file it came from is kept for error messages.
int32_t AddPrerequisiteName(const std::string& name);
// The name at the index, or null outside the list.
const char* GetPrerequisiteName(int32_t index);
const char* GetPrerequisiteSource(int32_t index);
void FreePrerequisiteNames();

// A technology id with a text, as a list node.
class classTechIDList : public QVLinkedList {
public:
    int32_t techId = -1;
    std::string text;
};

// A technology reference not yet resolved: the owner's id and the technology's id (-1 when the
// reference is by name) or name (at most 39 characters).
class classUnknownTech : public QVLinkedList {
public:
    classUnknownTech() = default;
    classUnknownTech(int32_t owner, int32_t tech, const char* name);
    int32_t ownerId = -1;
    int32_t techId = -1;
    char techName[40]{};
};
