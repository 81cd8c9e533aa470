// The technology details popup: its texts, the bonus list and the unlock list.
#include "Screens/Research/TechDetailsWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/Helpers.h"
#include "Galaxy/Galaxy.h"
#include "Planets/PlanetImpDatabase.h"
#include "Rules/ComponentDef.h"
#include "Rules/InvasionTactic.h"
#include "Rules/MiningBaseModule.h"
#include "Rules/ShipTypes.h"
#include "Rules/StarbaseModule.h"
#include "Rules/Topics.h"
#include "Rules/TechTree.h"
#include "Screens/Research/ImprovementSummaryEntry.h"
#include "Screens/Research/ResearchTexts.h"
#include "Screens/Research/SummaryEntryWnd.h"
#include "Screens/Research/TechAbilityIcons.h"
#include "Screens/Research/TechCategoryColours.h"
#include "Screens/Research/TechTreeNode.h"
#include "Shell/ObjectThumbnails.h"
#include "Shell/InterfaceHelpers.h"

#include "Rendra/ResourceManager.h"

#include "Window/CustomListBox.h"
#include "Window/LayoutPackage.h"
#include "Window/TextureCache.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <strings.h>

namespace {
// Texts of this popup are looked up under this name in GameString. LoadDetailsLayout uses a
// control's own name as the key, and FillUnlockList uses the key of the row's tooltip.
const char* const kDetailsTexts = "TechDetailsWnd";
const char* const kComponentLabels = "SDesignEntryWnd";
// Goes into the format strings as a single %c between the parts of a statistics line. 149 is above
// 127, the largest value of a signed char, hence the explicit cast.
constexpr char kComponentSeparator = static_cast<char>(149);

// The key is the ability's index written out, so index 5 reads "Ability5". The index is not
// range-checked here; FillBonusList passes indices from 0 to kTechAbilityCount - 1.
std::string AbilityText(int32_t index) {
    std::string key;
    FormatString(key, "Ability%lu", static_cast<uint32_t>(index));
    return GameString("Abilities", key.c_str());
}

// Gives the key of the unit's text in the "PlanetWnd" section, or null for a unit without one.
// FillBonusList turns null into an empty unit text, so the key must be tested before it is passed
// to GameString.
const char* UnitKey(AbilityUnit unit) {
    switch (unit) {
    case AbilityUnit::Percent:
        return "Percent";
    case AbilityUnit::Sensor:
        return "SensorUnit";
    case AbilityUnit::Logistics:
        return "LogisticsUnit";
    default:
        return nullptr;
    }
}

// Picks the label by a component's "Class" value. Component class 1 reads the weapon labels and
// any other the defence labels, so (2, 1) gives "ShieldClass". GetComponentText passes -1 when the
// component has no "Class", which ends as "Unknown".
const char* ClassLabel(int32_t componentClass, int32_t value) {
    static const char* const weapons[] = {"GunClass", "BeamClass", "MissileClass"};
    static const char* const defenses[] = {"ArmorClass", "ShieldClass", "PointDefenseClass"};
    // Both tables have three entries, so this test must stay ahead of the indexing below.
    if (value < 0 || value > 2) {
        return GameString("ShipStr", "Unknown");
    }
    return GameString("ShipStr", componentClass == 1 ? weapons[value] : defenses[value]);
}
} // namespace

// The popup starts hidden and without its layout. The controls and the two list pointers exist
// only after LoadDetailsLayout, which Create, Refresh and ApplyTint call before they need them.
CTechDetailsWnd::CTechDetailsWnd(MWin* parent) : classEditFieldWin(parent) {
    Hide(1);
    SetName("TechDetailsWnd");
}

// Loads the controls once, binds the Done button, fills the fixed texts and looks up the two
// lists. Later calls return at once, so callers need not know whether another method came first.
void CTechDetailsWnd::LoadDetailsLayout() {
    if (m_layoutLoaded) {
        return;
    }
    // Set before the work starts, so a call that comes back here during loading does not load the
    // package a second time.
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\TechDetailsWnd.dxpack", nullptr);
    // The handler captures this and is kept in a member, so it lasts no longer than the window.
    // The galaxy is needed for the click sound only; the popup hides without one too.
    m_clicks.Resolve(*this, {{"Tech_Details_Done_Button", [this] {
                                  if (const classGalaxy* galaxy = GameView::Galaxy()) {
                                      galaxy->PlayAlignmentClick(2);
                                  }
                                  Hide(1);
                              }}});
    // Each of these controls is named like its text, so one name serves for both lookups. A
    // control added here needs a text under the same name.
    for (const char* name :
         {"Tech_Details_Done_Button", "Tech_Details_Bonus_Title", "Tech_Details_Unlock_Title", "Tech_Details_Title"}) {
        SetFieldText(GetObjId(name), GameString(kDetailsTexts, name));
    }
    // The cast gives null when the control is missing or is not a list box. The fill methods and
    // ApplyTint test for that, and the rest of the popup works without the list.
    m_unlockList = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Tech_Details_Unlock_List")));
    m_bonusList = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Tech_Details_Bonus_List_Back")));
    SizeToBack(*this, "Tech_Details_Back", BackFit::AtBack);
}

// Returns 0 without doing anything when the window exists already. The layout is loaded first, so
// the base class creates a window that has its controls.
int32_t CTechDetailsWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    LoadDetailsLayout();
    return classEditFieldWin::Create();
}

// The order matters. ApplyTint may empty both lists and set the race colour, so Refresh has to
// come after it to fill the lists again and set the category's colour.
void CTechDetailsWnd::Show() {
    if (IsCreated() == 0) {
        Create();
    }
    ApplyTint();
    classEditFieldWin::Show();
    Refresh();
}

std::string CTechDetailsWnd::GetDescriptionText() const {
    return m_description;
}

// Rewrites the whole popup for the technology given by SetTechnology. Without a technology nothing
// changes; without a player civilization only the tint and the name are updated, because cost,
// texts and unlocks depend on that civilization.
void CTechDetailsWnd::Refresh() {
    if (m_tech == nullptr) {
        return;
    }
    LoadDetailsLayout();
    SetTint(GetTechCategoryColour(m_tech->GetCategory()));
    SetFieldText(GetObjId("Tech_Details_Name_Title"), m_tech->displayName.c_str());
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    if (civ == nullptr) {
        return;
    }
    std::string text;
    FormatString(text, GameString(kDetailsTexts, "Cost"), civ->GetResearchCost(m_tech));
    SetFieldText(GetObjId("Tech_Details_Cost_Title"), text.c_str());

    const uint32_t raceIcon = GetObjId("Tech_Details_Race_Icon");
    // A slot of -1 means that the technology belongs to no particular race. The slot's
    // civilization may also be absent, which is treated the same way.
    const classCivilization* owner = m_tech->uniqueOwnerSlot != -1 ? GameView::Civ(m_tech->uniqueOwnerSlot) : nullptr;
    // The window is reused from one technology to the next, so picture and tooltip are cleared
    // explicitly; otherwise the race of the technology shown before would remain. An owner whose
    // logo path fails the check gets neither of them.
    if (owner == nullptr || !IsSafeDataPath(owner->logo)) {
        SetPictureFrame(raceIcon, nullptr);
        SetFieldToolTip(raceIcon, "");
    } else {
        SetPictureFrame(raceIcon, owner->logo.c_str());
        FormatString(text, GameString(kDetailsTexts, "Unique"), owner->displayName);
        SetFieldToolTip(raceIcon, text.c_str());
    }

    // Rebuilt from nothing on each refresh, in the order trade note, description, details.
    // GetDescriptionText returns this same text.
    m_description.clear();
    if (m_tech->canBeTraded == 0) {
        m_description = std::string(GameString(kDetailsTexts, "CannotTrade")) + "\n\n";
    }
    // The details are shown only to a player who has the technology. They are written with
    // placeholders for that player's names, which are filled in on a copy, so the technology's own
    // text keeps them for the next refresh.
    if (civ->HasTech(m_tech->id)) {
        std::string details = m_tech->details;
        ReplaceAllInString(details, "[YOUREMPIRENAME]", civ->displayName.c_str());
        ReplaceAllInString(details, "[YOURLEADERNAME]", civ->raceLeader.c_str());
        ReplaceAllInString(details, "[YOURSHORTCIVNAME]", civ->shortEmpireName.c_str());
        ReplaceAllInString(details, "[YOURHOMEWORLD]", civ->homeworld.c_str());
        ReplaceAllInString(details, "[LEADERHISHER]", civ->GetLeaderPossessive());
        m_description += m_tech->description + "\n\n" + details + "\n";
    } else {
        m_description += m_tech->description + "\n\n";
    }
    SetFieldFormattedText(GetObjId("Tech_Details_Discription_List"), m_description.c_str());
    const char* category = m_tech->GetCategory();
    // The category becomes part of a file name and is checked first. "Weapons" gives
    // "gfx\\Thumbnails\\tech_Weapons.png".
    if (IsValidFileName(category)) {
        FormatString(text, "gfx\\Thumbnails\\tech_%s.png", category);
        SetPictureFrame(GetObjId("Tech_Details_Tech_Icon"), text.c_str());
    }
    // Both lists come last. They read the technology themselves and start by emptying their list,
    // so they can also be called on their own.
    FillBonusList();
    FillUnlockList();
}

// Adds a row for each ability whose value is not 0 and which has a presentation. The old rows go
// first, so a repeated call does not double them.
void CTechDetailsWnd::FillBonusList() {
    if (m_bonusList == nullptr || m_tech == nullptr) {
        return;
    }
    m_bonusList->RemoveAllEntries();
    for (int32_t i = 0; i < kTechAbilityCount; ++i) {
        const int32_t v = m_tech->abilities[static_cast<size_t>(i)];
        const AbilityPresentation* look = GetAbilityPresentation(i);
        if (v == 0 || look == nullptr) {
            continue;
        }
        auto* row = new CSummaryTotalsEntryWnd(m_bonusList, &m_bonusLayoutCache);
        std::string title, image;
        // There are three kinds of row. Environment abilities show their text alone, with an icon
        // from the overlays folder; the last ability shows its text alone with the generic
        // picture; the others show text and signed value. The environment test comes first and
        // decides if both would apply.
        if (IsEnvironmentAbility(i)) {
            title = AbilityText(i);
            image = std::string("./gfx/Overlays/") + look->icon;
        } else if (i == kTechAbilityCount - 1) {
            title = AbilityText(i);
            image = ".\\Gfx\\Improvements\\ImpStat_Generic.png";
        } else {
            std::string value;
            const char* unitKey = UnitKey(look->unit);
            const char* unit = unitKey != nullptr ? GameString("PlanetWnd", unitKey) : "";
            // The plus in the format keeps the sign of a gain. A percentage has its unit directly
            // behind the number and other units follow after a space: with the unit text "%", 10
            // becomes "+10%" and -5 becomes "-5%".
            FormatString(value, look->unit == AbilityUnit::Percent ? "%+ld%s" : "%+ld %s", v, unit);
            FormatString(title, "%s %s", AbilityText(i), value);
            image = std::string(".\\Gfx\\Improvements\\") + look->icon;
        }
        row->SetTotal(title.c_str(), image.c_str());
        m_bonusList->AppendEntry(row, 1, 0);
    }
    // Done once after the loop, when the number of rows is final.
    m_bonusList->UpdateScrollRange();
}

// Adds the rows kind by kind, and each kind names its technology differently. Starbase modules,
// ship designs and follow-up technologies compare ids, improvements an id or the internal name,
// components the source's internal name, mining modules the internal name, and invasion tactics
// the display name. Changing one of these fields on a technology therefore affects only some of
// the loops.
void CTechDetailsWnd::FillUnlockList() {
    if (m_unlockList == nullptr || m_tech == nullptr) {
        return;
    }
    m_unlockList->RemoveAllEntries();
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr) {
        return;
    }
    const uint32_t tint = GetTechCategoryColour(m_tech->GetCategory());
    // Makes a row in the category's colour with its tooltip and appends it at once; the caller
    // fills in the contents afterwards through the returned pointer. It captures local variables
    // by reference, so it must not be kept beyond this method.
    auto newRow = [&](const char* tipKey, const std::string& name) {
        auto* row = new CSummaryEntryWnd(m_unlockList, &m_unlockLayoutCache);
        row->SetTint(tint);
        std::string tip;
        FormatString(tip, GameString(kDetailsTexts, tipKey), name);
        row->SetEntryToolTip(tip.c_str());
        m_unlockList->AppendEntry(row, 1, 0);
        return row;
    };
    for (QVLinkedList* node = galaxy->starbaseModules; node != nullptr; node = node->GetNext()) {
        const auto* module = static_cast<const classStarbaseModule*>(node);
        // Compares requirement 0 of the module only.
        if (module->GetTechRequirement(0) != m_tech->id) {
            continue;
        }
        CSummaryEntryWnd* row = newRow("UnlocksStarbaseModule", module->szName);
        const char* icon = StarbaseModuleIconPath(module->nModuleType);
        // A module type may have no icon, and null is not passed on to the file search. If the
        // search finds nothing, the unresolved path is handed to the row instead.
        const char* found = icon != nullptr ? ResourceManagerFindFile(icon) : nullptr;
        row->ShowDescription(module->szName.c_str(), found != nullptr ? found : icon);
        row->ShowItem(module->szDescription.c_str());
    }
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    CTechTree* tree = civ != nullptr ? civ->GetTechTree() : nullptr;
    // The starbase rows above need no civilization, so they stay and the scroll range is still
    // updated for them. Below this point civ is not null, since the tree came from it.
    if (tree == nullptr) {
        m_unlockList->UpdateScrollRange();
        return;
    }
    for (QVLinkedList* node = galaxy->shipTypes; node != nullptr; node = node->GetNext()) {
        auto* design = static_cast<classShipTypes*>(node);
        const auto& required = design->requiredTechs;
        // A design must pass every test: it belongs to the current player, is not superseded, can
        // be built by the civilization, is not impossible and names this technology among its
        // requirements. Merely requiring the technology is not enough.
        if (design->GetOwnerIndex() != g_currentPlayer || IsShipDesignSuperseded(design) ||
            !civ->CanBuildShipType(design) || design->IsImpossible() != 0 ||
            std::find(required.begin(), required.end(), m_tech->id) == required.end()) {
            continue;
        }
        CSummaryEntryWnd* row = newRow("UnlocksShipDesign", design->GetDisplayName());
        // Drawn into the texture cache when first asked for.
        const std::string thumbnail =
            EnsureObjectThumbnail(design, civ->GetShipStylePrefix(), civ->GetShipStyleID(), g_currentPlayer);
        row->ShowShip(design->GetDisplayName(), thumbnail.c_str());
        // The values go in the order 1, 2, 0, for attack and defence alike, not 0, 1, 2. Keep that
        // order in step with the parameters of SetShipValues.
        row->SetShipValues(static_cast<int32_t>(design->GetAttack(1)), static_cast<int32_t>(design->GetAttack(2)),
                           static_cast<int32_t>(design->GetAttack(0)), static_cast<int32_t>(design->GetDefense(1)),
                           static_cast<int32_t>(design->GetDefense(2)), static_cast<int32_t>(design->GetDefense(0)),
                           design->currentStats.hitPoints);
    }
    // Finding the capital moves it to another planet when the old one was lost.
    classPlanet* capital = civ != nullptr ? GameActions::Civ(civ->GetSlot())->GetCapitalPlanet(0) : nullptr;
    // Set by CreateIterator and given back with Release after the loop. The loop runs only if the
    // database exists, the call succeeds and the pointer was really set.
    CPlanetImpDBIterator* iterator = nullptr;
    if (CPlanetImpDatabase* database = galaxy->GetImprovementDatabase();
        database != nullptr && database->CreateIterator(&iterator) && iterator != nullptr) {
        for (CPlanetImpDBRecord* record = iterator->First(); record != nullptr; record = iterator->Next()) {
            std::string byName;
            // A record can name its technology by id or by internal name, and either match is
            // enough. The name is read only when the id differs.
            if (record->GetInt("TechRequirementID") != m_tech->id &&
                !(record->TryGetString("S_TechRequirement", byName) && byName == m_tech->internalName)) {
                continue;
            }
            const std::string name = record->GetString("S_Name");
            CSummaryEntryWnd* row = newRow("UnlocksImprovement", name);
            const std::string icon = record->GetString("S_IconName");
            // The icon name comes from the record, so it is checked before it is joined to the
            // folder. An icon that fails leaves the path empty, and the row then gets null for its
            // picture.
            const std::string picture = IsSafeDataPath(icon) ? ".\\gfx\\Improvements\\icons\\" + icon : std::string();
            row->ShowImprovement(name.c_str(), picture.empty() ? nullptr : picture.c_str());
            // What it would give on the player's capital.
            FillImprovementSummaryEntry(row, nullptr, record, nullptr, capital, false, nullptr);
        }
        // Inside the condition, where the iterator is known to exist, and after the last record
        // has been used.
        iterator->Release();
    }
    std::string styleText;
    // The style as the thumbnails name it: ship style 3 gives "S3".
    FormatString(styleText, "S%ld", civ->GetShipStyleID());
    // Components are looked up by the internal name of the source technology where there is one,
    // and by the entry's own name otherwise.
    const char* sourceName =
        m_tech->source != nullptr ? m_tech->source->internalName.c_str() : m_tech->internalName.c_str();
    // A pair of iterators around the matching components. For a technology without components both
    // are equal and the loop does not run.
    const auto [first, last] = GetComponentsForTech(sourceName);
    for (auto it = first; it != last; ++it) {
        const CComponentDef* component = it->second;
        // Components of the ship class get no row here.
        if (component == nullptr || component->GetClass() == kComponentShip) {
            continue;
        }
        const std::string name = component->GetString("DisplayName", "");
        CSummaryEntryWnd* row = newRow("UnlocksShipComponent", name);
        std::string thumbnail;
        // Hulls are modelled by the style's prefix ("ZZ_Hull_Small.x"), other parts by the style's number.
        const char* prefix = civ->GetShipStylePrefix();
        const char* style = component->GetClass() == 6 && prefix != nullptr ? prefix : styleText.c_str();
        LoadComponentThumbnail(component, style, civ->GetShipStyleID(), thumbnail);
        row->ShowDescription(name.c_str(), thumbnail.empty() ? nullptr : thumbnail.c_str());
        row->ShowItem(GetComponentText(component).c_str());
    }
    // Goes through the ids from 0 to techCount - 1. An id without an entry in the player's tree,
    // or one the civilization is not allowed, is skipped. This technology may stand anywhere among
    // the prerequisites, not just first.
    for (int32_t id = 0; id < galaxy->techCount; ++id) {
        const CTechTreeEntry* next = tree->FindEntryByID(id, false);
        if (next == nullptr || !civ->IsTechIDAllowed(id) ||
            std::find(next->prerequisites.begin(), next->prerequisites.end(), m_tech->id) ==
                next->prerequisites.end()) {
            continue;
        }
        CSummaryEntryWnd* row = newRow("UnlocksFutureTech", next->displayName);
        std::string picture;
        if (IsValidFileName(next->GetCategory())) {
            FormatString(picture, "gfx/Thumbnails/tech_%s.png", next->GetCategory());
        }
        row->ShowDescription(next->displayName.c_str(), picture.empty() ? nullptr : picture.c_str());
        row->ShowItem(next->description.c_str());
    }
    // The stored count is capped at kMaxInvasionTactics, so the index stays below that limit
    // whatever the galaxy says.
    const int32_t tacticCount = std::min<int32_t>(galaxy->invasionTacticCount, kMaxInvasionTactics);
    for (int32_t i = 0; i < tacticCount; ++i) {
        const classInvasionTactic* tactic = galaxy->invasionTactics[static_cast<size_t>(i)];
        // Tactics name their technology by display name, compared without regard to case. Renaming
        // a technology for display breaks this link unless the tactic is changed too.
        if (tactic == nullptr || strcasecmp(tactic->techRequirement.c_str(), m_tech->displayName.c_str()) != 0) {
            continue;
        }
        CSummaryEntryWnd* row = newRow("UnlocksInvasionTactic", tactic->displayName);
        std::string picture;
        if (IsValidFileName(tactic->image.c_str())) {
            FormatString(picture, "Gfx\\TacticImages\\%s.png", tactic->image);
        }
        row->ShowDescription(tactic->displayName.c_str(), picture.empty() ? nullptr : picture.c_str());
        row->ShowItem(tactic->description.c_str());
    }
    for (QVLinkedList* node = galaxy->miningModules; node != nullptr; node = node->GetNext()) {
        const auto* module = static_cast<const CAsteroidFieldMiningBaseModule*>(node);
        // An empty requirement means that the module depends on no technology, so it is ruled out
        // before the names are compared.
        if (module->GetTechRequirement().empty() || module->GetTechRequirement() != m_tech->internalName) {
            continue;
        }
        CSummaryEntryWnd* row = newRow("UnlocksAsteroidMiningBase", module->GetDisplayName());
        row->ShowDescription(module->GetDisplayName().c_str(), "Gfx/Overlays/AsteroidField_32.png");
        row->ShowItem(module->GetDescription().c_str());
    }
    // The early return for a missing tree has its own call, so every path that may have added rows
    // ends with an update.
    m_unlockList->UpdateScrollRange();
}

bool CTechDetailsWnd::LoadComponentThumbnail(const CComponentDef* component, const char* styleText,
                                             int32_t /*styleNumber*/, std::string& path) {
    // Cleared first, so a caller that ignores the result can test the path for being empty, as
    // FillUnlockList does.
    path.clear();
    if (component == nullptr) {
        return false;
    }
    const std::string thumbnail = component->GetThumbnailName();
    // The name is checked before any file or texture name is built from it.
    if (!IsValidFileName(thumbnail.c_str())) {
        return false;
    }
    // The player's style first, then the generic ones, then the base style, each drawn when no
    // picture file exists. The base style is drawn too (not only loaded): the install ships no
    // component pictures, and most parts have models in the base style only.
    for (const char* style : {styleText, "S99", "S100", "S0"}) {
        const std::string name = EnsureComponentThumbnail(component, style);
        // Only the presence of the texture matters here, so the reference from the lookup is
        // released at once and the name is returned. The cache is asked before the files because a
        // drawn thumbnail may exist there without a file.
        if (gfx::Texture* cached = FindCachedTexture(name.c_str())) {
            cached->Release();
            path = name;
            return true;
        }
        // A picture file of that name (the name alone is not enough: without a resource manager
        // every name is "found").
        if (ResourceManagerFileExists(name.c_str()) != 0) {
            const char* found = ResourceManagerFindFile(name.c_str());
            path = found != nullptr ? found : name;
            return true;
        }
    }
    return false;
}

// Chooses the line by the "ComponentClass" property. Classes 0 to 6 and 10 to 12 show the cost,
// most of them followed by the value that matters for their kind. Others, and components without
// the property (-1), show their description.
std::string CTechDetailsWnd::GetComponentText(const CComponentDef* component) {
    std::string text;
    if (component == nullptr) {
        DebugMessage("WARNING: ComponentEntryWnd::GetDescriptionText: Component is NULL");
        return text;
    }
    auto label = [](const char* key) { return GameString(kComponentLabels, key); };
    const int32_t cost = component->GetInt("Cost", 0);
    const int32_t componentClass = component->GetInt("ComponentClass", -1);
    switch (componentClass) {
    case 0:
        FormatString(text, "%s: %d", label("Cost"), cost);
        break;
    case 1:
    // Weapons (1) and defences (2) share one format and differ in the class labels and the last
    // value. A component of class 2 with "Class" 1, cost 40 and "Absorption" 12 reads: shield
    // label, cost 40, defence 12.
    case 2:
        FormatString(text, "%s: %s %c %s: %d %c %s: %d", label("Class"),
                     ClassLabel(componentClass, component->GetInt("Class", -1)), kComponentSeparator, label("Cost"),
                     cost, kComponentSeparator, label(componentClass == 1 ? "Damage" : "Defense"),
                     component->GetInt(componentClass == 1 ? "Damage" : "Absorption", 0));
        break;
    case 3:
        FormatString(text, "%s: %d %c %s: %d", label("Cost"), cost, kComponentSeparator, label("Speed"),
                     component->GetInt("Speed", 0));
        break;
    case 4: {
        // Here the cost is the one for the player's civilization; the plain "Cost" value stands in
        // when there is no civilization.
        const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
        FormatString(text, "%s: %d %c %s: %d", label("Cost"),
                     civ != nullptr ? component->GetCostForCivilization(civ) : cost, kComponentSeparator,
                     label("Sensors"), component->GetSensorRange());
        break;
    }
    case 5:
        // The range is divided by 15 to give parsecs with one decimal: 45 shows as 3.0 and 50 as
        // 3.3. The cast to double keeps the fraction.
        FormatString(text, "%s: %d %c %s: %2.1f%s", label("Cost"), cost, kComponentSeparator, label("Range"),
                     static_cast<double>(component->GetRange()) / 15.0, GameString("ShipStr", "ParsecAbbreviation"));
        break;
    case 6:
        FormatString(text, "%s: %d %c %s: %d", label("Cost"), cost, kComponentSeparator, label("HitPoints"),
                     component->GetInt("HP", 0));
        break;
    case 10: {
        // The two tables run in parallel: the value under keys[i] is shown with labels[i]. An
        // entry added, moved or removed in one needs the same change in the other.
        const char* const keys[] = {
            "AtlasAttackStrength",      "AtlasAttackInZOCStrength",  "AtlasFleetAttackFirstRoundStrength",
            "AtlasDefenseStrength",     "AtlasDefenseInZOCStrength", "AtlasFleetAttackStrength",
            "AtlasFleetDefenseStrength"};
        const char* const labels[] = {"AtlasAttack",      "AtlasAttackInZOC",  "AtlasFleetAttackFirstRound",
                                      "AtlasDefense",     "AtlasDefenseInZOC", "AtlasFleetAttack",
                                      "AtlasFleetDefense"};
        bool any = false;
        for (size_t i = 0; i < std::size(keys); ++i) {
            const int32_t value = component->GetInt(keys[i], 0);
            if (value <= 0) {
                continue;
            }
            std::string part;
            // The first bonus found also writes the cost, and later ones only add themselves. With
            // cost 50, attack 10 and defence 5 the line holds cost 50, attack 10% and defence 5%.
            // Values of 0 or less are left out.
            if (!any) {
                FormatString(part, "%s: %d %c %s: %d%%", label("Cost"), cost, kComponentSeparator, label(labels[i]),
                             value);
            } else {
                FormatString(part, " %c %s: %d%%", kComponentSeparator, label(labels[i]), value);
            }
            text += part;
            any = true;
        }
        // Without any positive bonus the loop has written nothing, not even the cost, so it is
        // written here.
        if (!any) {
            DebugMessage("WARNING: Atlas component '%s' does not have any valid bonuses",
                         component->GetName() != nullptr ? component->GetName() : "");
            FormatString(text, "%s: %d", label("Cost"), cost);
        }
        break;
    }
    case 11:
        FormatString(text, "%s: %d %c %s: %d", label("Cost"), cost, kComponentSeparator, label("FleetSpeed"),
                     component->GetInt("DriverStrength", 0));
        break;
    case 12:
        FormatString(text, "%s: %d %c %s: %d", label("Cost"), cost, kComponentSeparator, label("HitPoints"),
                     component->GetInt("FortitudeStrength", 0));
        break;
    default:
        // The description is passed as an argument, not as the format, so a percent sign in it is
        // printed as it stands.
        FormatString(text, "%s", component->GetString("Description", ""));
        break;
    }
    return text;
}

// Works only while a tint is pending. The layout is loaded first because the list pointers come
// from it. The rows are dropped, not recoloured, and the lists stay empty until Refresh fills
// them, as Show does.
void CTechDetailsWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    LoadDetailsLayout();
    if (const classCivilization* civ = GameView::Civ(GameView::PlayerSlot())) {
        // Sets the top byte, the alpha of the packed colour, to full: 0x00336699 becomes
        // 0xFF336699.
        SetTint(civ->raceColor | 0xFF000000u);
    }
    if (m_unlockList != nullptr) {
        m_unlockList->RemoveAllEntries();
    }
    if (m_bonusList != nullptr) {
        m_bonusList->RemoveAllEntries();
    }
    classEditFieldWin::ApplyTint();
}

// Takes the mouse events from MouseMove to ButtonClicked and returns 0 for codes outside that
// range. A click goes through the click table and returns 1 whether or not a handler was bound to
// it; other kinds return 1 only if StopsAtScreen says so.
int32_t CTechDetailsWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    if (kind < wevent::MouseMove || kind > wevent::ButtonClicked) {
        return 0;
    }
    if (kind == wevent::ButtonClicked) {
        m_clicks.Dispatch(code);
    }
    return kind == wevent::ButtonClicked || StopsAtScreen(kind) ? 1 : 0;
}
