// The chart's unlock icons: the per-technology tables of what each technology unlocks, and the
// badges and icon row drawn inside each level of an entry.
#include "Civs/GameView.h"
#include "Screens/Research/TechTreeViewWindow.h"

#include "Civs/Civilization.h"
#include "Foundation/FormatString.h"
#include "Foundation/Helpers.h"
#include "Galaxy/Galaxy.h"
#include "Planets/PlanetImpDatabase.h"
#include "Rules/ComponentDef.h"
#include "Rules/StarbaseModule.h"
#include "Rules/TechTree.h"
#include "Screens/Research/TechAbilityIcons.h"
#include "Screens/Research/TechTreeNode.h"

#include "Rendra/ResourceManager.h"
#include "Rendra/Scene.h"

#include "Shell/ObjectThumbnails.h"
#include "Window/TextureCache.h"

#include <algorithm>

namespace {
// Works out what the technologies unlock and draws it inside the levels of a chart entry.
// BuildUnlockTables loads the civilizations' logos, then appends components, planet improvements,
// and starbase modules with abilities to m_unlocks under the technology's ID; the order of
// appending is the order of the icons in a row. PlanIconRow reads those lists to decide how many
// icons fit a level and where the row starts, and DrawEntryContent turns the plan into quads and
// hotspots. Sizes and positions stay in unscaled entry units until a quad or hotspot is made, when
// they are multiplied by the zoom factor s.
constexpr int32_t kTechAbilityTotal = 38;
// The icon row's parts in entry units, whatever size their pictures load at.
constexpr float kBracketWidth = 14.0f, kRowHeight = 20.0f;
constexpr float kIconSide = 20.0f;

// The longer side is brought to 20 units: a 64 by 32 picture gets 20 / 64 = 0.3125 and is drawn 20
// by 10. A missing or zero-sized picture gets 1, which avoids dividing by zero.
float ScaleToIcon(const gfx::Texture* texture) {
    if (texture == nullptr) {
        return 1.0f;
    }
    const uint32_t side = std::max(texture->Width(), texture->Height());
    return side > 0 ? kIconSide / static_cast<float>(side) : 1.0f;
}

// The width of an icon row of m icons and its brackets, in entry units.
int32_t IconRowWidth(int32_t m, int32_t brackets) {
    // A bracket takes 14, an icon 25, and each pair of icons 4 more: three icons with two brackets
    // take 28 + 75 + 4 = 107.
    return 14 * brackets + 25 * m + 4 * (m / 2);
}

// Index 37 is treated apart in the tooltips: like the environment abilities it is named without a
// percentage.
bool IsLastAbility(int32_t index) {
    return index == kTechAbilityTotal - 1;
}
} // namespace

// The lookup adds nothing to the map and answers a shared empty list for an unknown ID. The
// reference must not be kept across a rebuild of the tables.
const std::vector<TechUnlockIcon>& CTechTreeViewWindow::UnlocksOf(int32_t techId) const {
    static const std::vector<TechUnlockIcon> none;
    auto it = m_unlocks.find(techId);
    return it != m_unlocks.end() ? it->second : none;
}

void CTechTreeViewWindow::SetUnlocks(int32_t techId, std::vector<TechUnlockIcon> icons) {
    m_unlocks[techId] = std::move(icons);
    // Setting one list by hand is enough for PlanIconRow to start planning rows, even if
    // BuildUnlockTables has not run.
    m_unlocksBuilt = true;
}

// The logo names stay; BuildUnlockTables writes them again for the slots that have a civilization.
void CTechTreeViewWindow::FreeUnlockTables() {
    m_unlocks.clear();
    m_unlocksBuilt = false;
    for (auto& logo : m_logoTextures) {
        logo = {};
    }
    m_logoScales.fill(0.0f);
}

void CTechTreeViewWindow::BuildUnlockTables() {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr) {
        return;
    }
    // The ability names copied into the icons further down are filled by LoadTextures.
    if (!m_texturesLoaded) {
        LoadTextures();
    }
    for (int32_t slot = 0; slot < static_cast<int32_t>(m_logoTextures.size()); ++slot) {
        const classCivilization* civ = GameView::Civ(slot);
        // The slot is emptied before anything can skip it, so a slot without a civilization or a
        // usable logo keeps no picture from an earlier build.
        m_logoTextures[static_cast<size_t>(slot)] = {};
        m_logoScales[static_cast<size_t>(slot)] = 0.0f;
        if (civ == nullptr) {
            continue;
        }
        // The name is stored before the path is examined: a civilization whose logo is refused or
        // cannot be loaded still has its name for the badge's hotspot.
        m_logoNames[static_cast<size_t>(slot)] = civ->displayName;
        // Either kind of slash separates the folder, which keeps its trailing slash:
        // "Logos/Race.png" becomes "Logos/" and "Race.png". Without a slash the whole text is the
        // file name.
        const size_t split = civ->logo.find_last_of("/\\");
        const std::string folder = split == std::string::npos ? std::string() : civ->logo.substr(0, split + 1);
        const std::string file = split == std::string::npos ? civ->logo : civ->logo.substr(split + 1);
        // The logo's path comes from the race data: it must stay in its folder.
        const size_t dot = file.rfind('.');
        if (file.empty() || folder.find("..") != std::string::npos || (!folder.empty() && folder[0] == '/') ||
            !IsValidFileName(file.substr(0, dot).c_str())) {
            continue;
        }
        gfx::Ref<gfx::Texture> logo = LoadViewTexture(folder.c_str(), file.c_str());
        if (logo) {
            m_logoScales[static_cast<size_t>(slot)] = ScaleToIcon(logo.Get());
            m_logoTextures[static_cast<size_t>(slot)] = logo;
        }
    }
    m_unlocks.clear();
    // Marked as built before the player is looked up: without a civilization or tree the table is
    // simply empty, and PlanIconRow plans no rows from it.
    m_unlocksBuilt = true;
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    CTechTree* tree = civ != nullptr ? civ->GetTechTree() : nullptr;
    if (civ == nullptr || tree == nullptr) {
        return;
    }
    const int32_t count = galaxy->techCount;
    // Style ID 3 gives "S3", the prefix under which structures are pictured.
    const std::string style = [&] {
        std::string text;
        FormatString(text, "S%ld", civ->GetShipStyleID());
        return text;
    }();
    for (int32_t id = 0; id < count; ++id) {
        const CTechTreeEntry* tech = tree->FindEntryByID(id, true);
        if (tech == nullptr || tech->source == nullptr) {
            continue;
        }
        // This creates a list even for a technology that unlocks nothing; the sweep at the end
        // removes those that stay empty.
        std::vector<TechUnlockIcon>& icons = m_unlocks[id];
        const auto [first, last] = GetComponentsForTech(tech->source->internalName.c_str());
        for (auto it = first; it != last; ++it) {
            const CComponentDef* component = it->second;
            // Whole ships are left out; the row shows the parts a technology gives.
            if (component == nullptr || component->GetClass() == kComponentShip) {
                continue;
            }
            TechUnlockIcon icon;
            icon.kind = TechUnlockIcon::Kind::Component;
            icon.name = component->GetString("DisplayName", "");
            // Hulls and structures are drawn in the player's ship style; other parts in the common
            // style, else the fall-back styles. A thumbnail without a picture file is drawn into the
            // texture cache; one that cannot be had leaves its place empty.
            const bool styled = component->GetClass() == 6 || component->GetClass() == 9;
            const std::string thumbnail = component->GetThumbnailName();
            if (IsValidFileName(thumbnail.c_str())) {
                // Hulls are modelled by the style's prefix ("ZZ_Hull_Small.x"), structures by its number.
                const char* prefix = civ->GetShipStylePrefix();
                const std::string own = component->GetClass() == 6 && prefix != nullptr ? prefix : style;
                // A hull or structure tries one style alone, while another part goes through the
                // common style and then the fall-backs until a picture is found.
                std::vector<std::string> styles{styled ? own : std::string("S0")};
                if (!styled) {
                    styles.insert(styles.end(), {"S99", "S100", "S0"});
                }
                for (const std::string& prefix : styles) {
                    const std::string name = EnsureComponentThumbnail(component, prefix.c_str());
                    // The texture cache is asked first, under the name EnsureComponentThumbnail
                    // answered; the picture file is tried when the cache has nothing.
                    icon.texture = gfx::Ref<gfx::Texture>::Adopt(FindCachedTexture(name.c_str()));
                    if (!icon.texture) {
                        std::string file;
                        FormatString(file, "%s_%s.png", prefix, thumbnail);
                        icon.texture = LoadViewTexture("./Gfx/Thumbnails/", file.c_str());
                    }
                    if (icon.texture) {
                        icon.picture = name;
                        break;
                    }
                }
            }
            icon.scale = ScaleToIcon(icon.texture.Get());
            // The icon is added even without a picture, so its name can still be read from the
            // hotspot at its place.
            icons.push_back(std::move(icon));
        }
    }
    CPlanetImpDBIterator* iterator = nullptr;
    if (CPlanetImpDatabase* database = galaxy->GetImprovementDatabase();
        database != nullptr && database->CreateIterator(&iterator) && iterator != nullptr) {
        for (CPlanetImpDBRecord* record = iterator->First(); record != nullptr; record = iterator->Next()) {
            // A record belongs to the technology of its ID and, else, to the one of its name; tied to
            // one technology both ways it is counted once.
            int32_t byId = record->GetInt("TechRequirementID");
            // An ID counts if it lies from 1 to count - 1 and the player's tree has an entry for
            // it; otherwise the record is left to its name.
            if (byId <= 0 || byId >= count || tree->FindEntryByID(byId, true) == nullptr) {
                byId = -1;
            }
            int32_t byNameId = -1;
            std::string byName;
            if (record->TryGetString("S_TechRequirement", byName)) {
                const CTechTreeEntry* named = tree->FindEntryByName(byName.c_str(), true);
                // The entry found must carry exactly the record's text as its internal name and
                // have an ID above 0, or the name is taken as no match.
                byNameId = named != nullptr && named->internalName == byName && named->id > 0 ? named->id : -1;
            }
            // A record with ID 12 and the name of technology 12 yields 12 and -1, so one icon;
            // with the name of technology 15 it yields 12 and 15, and both technologies get the
            // icon.
            for (int32_t owner : {byId, byNameId == byId ? -1 : byNameId}) {
                if (owner <= 0) {
                    continue;
                }
                TechUnlockIcon icon;
                icon.kind = TechUnlockIcon::Kind::Improvement;
                icon.name = record->GetString("S_Name");
                const std::string file = record->GetString("S_IconName");
                const size_t dot = file.rfind('.');
                if (!file.empty() && IsValidFileName(file.substr(0, dot).c_str())) {
                    icon.texture = LoadViewTexture(".\\gfx\\Improvements\\icons\\", file.c_str());
                    icon.picture = file;
                }
                icon.scale = ScaleToIcon(icon.texture.Get());
                m_unlocks[owner].push_back(std::move(icon));
            }
        }
        // The iterator is released once the walk is over, inside the branch that knows it was
        // created.
        iterator->Release();
    }
    // Starbase modules and abilities follow components and improvements in each row.
    for (int32_t id = 1; id < count; ++id) {
        // The module list is walked again for each technology, so modules land in the row in list
        // order. A module is matched by its first requirement alone.
        for (QVLinkedList* node = galaxy->starbaseModules; node != nullptr; node = node->GetNext()) {
            const auto* module = static_cast<const classStarbaseModule*>(node);
            if (module->GetTechRequirement(0) == id) {
                TechUnlockIcon icon;
                icon.kind = TechUnlockIcon::Kind::StarbaseModule;
                icon.name = module->szName;
                icon.value = module->nModuleType;
                m_unlocks[id].push_back(std::move(icon));
            }
        }
        const CTechTreeEntry* tech = tree->FindEntryByID(id, true);
        for (int32_t ability = 0; tech != nullptr && ability < kTechAbilityTotal; ++ability) {
            // Any amount other than 0 counts, a negative one too; the signed amount is kept for
            // the tooltip.
            if (tech->abilities[static_cast<size_t>(ability)] != 0) {
                TechUnlockIcon icon;
                icon.kind = TechUnlockIcon::Kind::Ability;
                icon.name = m_abilityNames[static_cast<size_t>(ability)];
                icon.value = ability;
                icon.amount = tech->abilities[static_cast<size_t>(ability)];
                m_unlocks[id].push_back(std::move(icon));
            }
        }
    }
    // Technology 0 shows the parts it unlocks; it never receives improvements, modules or
    // abilities (their walks start at 1).
    for (auto it = m_unlocks.begin(); it != m_unlocks.end();) {
        // erase answers the following element, so the iterator moves on exactly once in either
        // case. UnlocksOf gives the same empty list for an erased ID as for one never added.
        it = it->second.empty() ? m_unlocks.erase(it) : std::next(it);
    }
}

CTechTreeViewWindow::IconRow CTechTreeViewWindow::PlanIconRow(CTechTreeNode* node, int32_t level,
                                                              int32_t levelWidth) const {
    IconRow row;
    const CTechTreeEntry* tech = node != nullptr ? node->GetTech(level) : nullptr;
    if (tech == nullptr || !m_unlocksBuilt) {
        return row;
    }
    const int32_t n = node->GetTechCount();
    // At the first and last level one of these two lookups goes outside the list and gives null,
    // which counts as a neighbour without unlocks.
    const CTechTreeEntry* prev = node->GetTech(level - 1);
    const CTechTreeEntry* next = node->GetTech(level + 1);
    int32_t m = static_cast<int32_t>(UnlocksOf(tech->id).size());
    const int32_t mp = prev != nullptr ? static_cast<int32_t>(UnlocksOf(prev->id).size()) : 0;
    const int32_t mn = next != nullptr ? static_cast<int32_t>(UnlocksOf(next->id).size()) : 0;
    if (m == 0) {
        return row;
    }
    // Neighbouring levels that both have unlocks share one continuous strip; a bracket closes the
    // strip where the entry ends or the neighbour has nothing to show.
    row.leftBracket = level == 0 || mp == 0;
    row.rightBracket = level == n - 1 || mn == 0;
    const int32_t c = (row.leftBracket ? 1 : 0) + (row.rightBracket ? 1 : 0);
    int32_t w = IconRowWidth(m, c);
    // The first round drops two icons, one of them to make room for the ellipsis, and later rounds
    // drop one. With five icons, two brackets and a level 100 wide: 161 is too wide, three icons
    // with the ellipsis take 107 + 29 = 136, two take 111, one takes 82 and fits. With no icon
    // left the loop ends whatever the width, leaving the ellipsis alone.
    while (w > levelWidth && m > 0) {
        if (!row.ellipsis) {
            row.ellipsis = true;
            --m;
        }
        m = std::max(m - 1, 0);
        w = IconRowWidth(m, c) + 25 + (m > 0 ? 4 : 0);
    }
    row.shown = m;
    row.width = w;
    if (n == 1) {
        row.x0 = (levelWidth - w) / 2 + 3;
    } else if (level == 0) {
        // The first level's row is set against its right side, ending 23 units past the level, and
        // the last level's row starts at its left edge, so the rows meet their neighbours. A level
        // 70 wide with a row of 53 starts it at 40.
        row.x0 = levelWidth + 23 - w;
    } else if (level == n - 1) {
        row.x0 = 0;
    } else {
        row.x0 = (levelWidth - w) / 2 + 3;
    }
    const std::vector<TechUnlockIcon>& icons = UnlocksOf(tech->id);
    // The icons left out are listed one to a line, for the tooltip of the ellipsis.
    for (size_t i = static_cast<size_t>(m); row.ellipsis && i < icons.size(); ++i) {
        const TechUnlockIcon& icon = icons[i];
        std::string line;
        if (icon.kind == TechUnlockIcon::Kind::Ability && !IsEnvironmentAbility(icon.value) &&
            !IsLastAbility(icon.value)) {
            FormatString(line, "+ %s (%+ld%%)\n", icon.name, icon.amount);
        } else {
            FormatString(line, "+ %s\n", icon.name);
        }
        row.overflow += line;
    }
    return row;
}

// levelX and levelY are the level's corner in screen pixels, already zoomed, while levelWidth is
// in entry units. The method is also called in passes without a device, where AddQuad keeps
// nothing but the hotspots and counts are still made.
void CTechTreeViewWindow::DrawEntryContent(DrawContext& dc, CTechTreeNode* node, int32_t level, int32_t levelWidth,
                                           float levelX, float levelY, uint32_t colour, const WindowRect& entry,
                                           float s) {
    const CTechTreeEntry* tech = node->GetTech(level);
    if (tech == nullptr) {
        return;
    }
    const int32_t n = node->GetTechCount();
    // The entry's colour at half opacity: the alpha byte is replaced by 0x80.
    const uint32_t badgeColour = (colour & 0x00FFFFFFu) | 0x80000000u;
    const float lw = static_cast<float>(levelWidth);
    const float H = static_cast<float>(m_entryH);
    // Badge positions are in the level's coordinates; the hotspot rectangles in the entry's.
    const float levelOffset = (levelX - static_cast<float>(entry.left)) / s;
    const int32_t alignment = node->GetTechAlignment(level);
    const int32_t badge = alignment >= 0 && alignment <= 2 ? alignment : -1;
    // Badges belong to the whole entry but are drawn with its last level. Subtracting the widths
    // of the levels before it leads back to the entry's side: in a group the level starts at 20 +
    // level * lw, so the badge lands at m_entryW - 64, and in a single entry at m_entryW - 52.
    if (level == n - 1 && badge != -1) {
        const float bx =
            static_cast<float>(m_entryW) - 52.0f - lw * static_cast<float>(level) - (level > 0 ? 32.0f : 0.0f);
        if (gfx::Texture* texture = m_ethicsTextures[static_cast<size_t>(badge)].Get()) {
            AddQuad(texture, levelX + bx * s, levelY + 20.0f * s, static_cast<float>(texture->Width()) * 1.25f * s,
                    static_cast<float>(texture->Height()) * 1.25f * s, 0.0f, 1.0f, badgeColour);
        }
        AddHotspot(MakeHotspotRect(levelOffset + bx, 20.0f, s, n, entry), m_ethicsNames[static_cast<size_t>(badge)]);
        ++m_counts.icons;
    }
    const int32_t race = node->GetTechRace(level);
    if (race >= 0 && race < static_cast<int32_t>(m_logoTextures.size()) && level == n - 1) {
        // The same correction puts the logo 32 units from the entry's left edge for a single entry
        // and a group alike.
        const float lx = 32.0f - lw * static_cast<float>(level) - (level > 0 ? 20.0f : 0.0f);
        if (gfx::Texture* logo = m_logoTextures[static_cast<size_t>(race)].Get()) {
            const float scale = m_logoScales[static_cast<size_t>(race)];
            AddQuad(logo, levelX + lx * s, levelY + 20.0f * s, static_cast<float>(logo->Width()) * scale * s,
                    static_cast<float>(logo->Height()) * scale * s, 0.0f, 1.0f, badgeColour);
        }
        AddHotspot(MakeHotspotRect(levelOffset + lx, 20.0f, s, n, entry), m_logoNames[static_cast<size_t>(race)]);
        ++m_counts.icons;
    }
    const IconRow row = PlanIconRow(node, level, levelWidth);
    // An ellipsis without icons still needs its strip, so both must be absent to leave early.
    if (row.shown == 0 && !row.ellipsis) {
        return;
    }
    const CTechTreeEntry* prev = node->GetTech(level - 1);
    const CTechTreeEntry* next = node->GetTech(level + 1);
    const int32_t mp = prev != nullptr ? static_cast<int32_t>(UnlocksOf(prev->id).size()) : 0;
    const int32_t mn = next != nullptr ? static_cast<int32_t>(UnlocksOf(next->id).size()) : 0;
    const int32_t c = (row.leftBracket ? 1 : 0) + (row.rightBracket ? 1 : 0);
    const int32_t L = row.leftBracket ? 1 : 0;
    const float frameY = H - 23.0f;
    const float x0 = static_cast<float>(row.x0);
    float sw = static_cast<float>(row.width - 14 * c);
    // Towards a neighbour with unlocks the strip is stretched over the margin x0. A middle level
    // 70 wide with one icon has a row of 25 and x0 = 25; with unlocks on both sides the strip runs
    // from 0 to 25 + 25 + 25 = 75 and meets the next level's.
    if (mp > 0) {
        sw += x0;
    }
    if (level > 0 && mn > 0) {
        sw += x0;
    }
    const float xs = mp > 0 ? 0.0f : x0;
    if (row.leftBracket) {
        AddQuad(m_frameTextures[kLeftBracket].Get(), levelX + x0 * s, levelY + frameY * s, kBracketWidth * s,
                kRowHeight * s, 0.0f, 1.0f, colour);
    }
    AddQuad(m_frameTextures[kStrip].Get(), levelX + (xs + 14.0f * static_cast<float>(L)) * s, levelY + frameY * s,
            sw * s, kRowHeight * s, 0.0f, 1.0f, colour);
    if (row.rightBracket) {
        float rx = 14.0f * static_cast<float>(L) + x0 + sw;
        // Here the strip started at 0 and its width already includes x0, which would otherwise be
        // counted twice in the bracket's place.
        if (L == 0 && mn == 0) {
            rx -= x0;
        }
        AddQuad(m_frameTextures[kRightBracket].Get(), levelX + rx * s, levelY + frameY * s, kBracketWidth * s,
                kRowHeight * s, 0.0f, 1.0f, colour);
    }
    const std::vector<TechUnlockIcon>& icons = UnlocksOf(tech->id);
    float ix = x0 + 4.0f + (row.leftBracket ? 14.0f : 0.0f);
    const float iy = H - 17.0f;
    // The step of 29 is an icon's 25 and a gap of 4. The bound on the list's size guards the
    // access below beside the planned count.
    for (int32_t i = 0; i < row.shown && i < static_cast<int32_t>(icons.size()); ++i, ix += 29.0f) {
        const TechUnlockIcon& icon = icons[static_cast<size_t>(i)];
        gfx::Texture* texture = nullptr;
        float scale = icon.scale;
        std::string tip = icon.name;
        switch (icon.kind) {
        case TechUnlockIcon::Kind::Component:
        case TechUnlockIcon::Kind::Improvement:
            texture = icon.texture.Get();
            break;
        case TechUnlockIcon::Kind::StarbaseModule:
            // Modules and abilities carry an index into textures shared by the chart, hence the
            // range checks and fixed scales; a value outside the range leaves the picture out but
            // keeps the tooltip.
            if (icon.value >= 0 && icon.value < static_cast<int32_t>(m_starbaseTextures.size())) {
                texture = m_starbaseTextures[static_cast<size_t>(icon.value)].Get();
            }
            scale = 1.25f;
            break;
        case TechUnlockIcon::Kind::Ability:
            if (icon.value >= 0 && icon.value < static_cast<int32_t>(m_abilityTextures.size())) {
                texture = m_abilityTextures[static_cast<size_t>(icon.value)].Get();
            }
            scale = 1.0f / 1.8f;
            if (!IsEnvironmentAbility(icon.value) && !IsLastAbility(icon.value)) {
                FormatString(tip, "%s (%+ld%%)", icon.name, icon.amount);
            }
            break;
        }
        if (texture != nullptr) {
            AddQuad(texture, levelX + ix * s, levelY + iy * s, static_cast<float>(texture->Width()) * scale * s,
                    static_cast<float>(texture->Height()) * scale * s, 0.0f, 1.0f, 0xFFFFFFFFu);
        }
        AddHotspot(MakeHotspotRect(levelOffset + ix, iy, s, n, entry), tip);
        ++m_counts.icons;
    }
    if (row.ellipsis) {
        // The loop has left ix one step past the last icon, which is where the ellipsis belongs.
        AddQuad(m_frameTextures[kEllipsis].Get(), levelX + ix * s, levelY + iy * s, kRowHeight * s, kRowHeight * s,
                0.0f, 1.0f, 0xFFFFFFFFu);
        AddHotspot(MakeHotspotRect(levelOffset + ix, iy, s, n, entry), row.overflow);
        ++m_counts.icons;
    }
    (void)dc;
}
