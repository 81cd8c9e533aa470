// The component list entries and the slots grid's cells of the ship design family.
#include "Screens/Research/ComponentEntryWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipTypes.h"
#include "Screens/Research/TechTreeNode.h"
#include "Shell/InterfaceHelpers.h"

#include "Graphics/GraphicsUtilities.h"
#include "Graphics/OffscreenScene.h"
#include "Rendra/ResourceManager.h"
#include "Platform/Gfx/RefCounted.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Os/Paths.h"
#include "Window/LayoutPackage.h"
#include "Window/TextureCache.h"
#include "Window/WindowEvents.h"

#include <iterator>
#include <optional>
#include <string>

namespace {
// Labels read through EntryLabel come from this one string section. The class words, the parsec
// abbreviation, the hull size and the time unit come from other sections through GameString.
const char* const kEntryLabels = "SDesignEntryWnd";
// The value does not fit a signed char, so the cast makes the conversion explicit. It is a single
// character: format strings print it with %c, and kFiguresOnLine has to build its own terminated
// array around it.
constexpr char kEntrySeparator = static_cast<char>(149);

const char* EntryLabel(const char* key) {
    return GameString(kEntryLabels, key);
}

// What stands between an entry's labelled figures: the separator on the entry's line, a line break
// in its details.
constexpr char kFiguresOnLine[] = {' ', kEntrySeparator, ' ', '\0'};
constexpr char kFiguresInDetails[] = "\n";

// Three labelled figures ("Size: 4", "Cost: 20", "Speed: 3") with the text between them.
std::string ThreeEntryFigures(const char* between, const char* first, int32_t a, const char* second, int32_t b,
                              const char* third, int32_t c) {
    std::string text;
    // The text between the figures is an argument and not part of the format, so one format serves
    // both the line and the details.
    FormatString(text, "%s: %d%s%s: %d%s%s: %d", EntryLabel(first), a, between, EntryLabel(second), b, between,
                 EntryLabel(third), c);
    return text;
}

// The value picks one of three names: 1 gives BeamClass for a weapon and ShieldClass for a
// defense. Callers pass -1 when the component has no Class, and that, like 3 or more, gives the
// Unknown text. The range check must stay before the lookup, as both tables hold exactly three
// names. A component class other than weapon reads the defense table.
const char* WeaponOrDefenseClass(int32_t componentClass, int32_t value) {
    static const char* const weapons[] = {"GunClass", "BeamClass", "MissileClass"};
    static const char* const defenses[] = {"ArmorClass", "ShieldClass", "PointDefenseClass"};
    if (value < 0 || value > 2) {
        return GameString("ShipStr", "Unknown");
    }
    return GameString("ShipStr", componentClass == kComponentWeapon ? weapons[value] : defenses[value]);
}

// These keys and the labels below are parallel arrays walked with one index, and the loop is
// bounded by this array alone. A key added here needs its label at the same position there. The
// order is also the order in which the strengths appear on the line.
const char* const kAtlasKeys[] = {
    "AtlasAttackStrength",      "AtlasAttackInZOCStrength",  "AtlasFleetAttackFirstRoundStrength",
    "AtlasDefenseStrength",     "AtlasDefenseInZOCStrength", "AtlasFleetAttackStrength",
    "AtlasFleetDefenseStrength"};
const char* const kAtlasLabels[] = {"AtlasAttack",      "AtlasAttackInZOC",  "AtlasFleetAttackFirstRound",
                                    "AtlasDefense",     "AtlasDefenseInZOC", "AtlasFleetAttack",
                                    "AtlasFleetDefense"};

// The atlas line: size and cost with the first strength above 0, then every further one; only size
// and cost (with a logged warning) when none is.
std::string AtlasLine(const CComponentDef& component, int32_t size) {
    const int32_t cost = component.GetInt("Cost", 0);
    std::string text;
    bool any = false;
    for (size_t i = 0; i < std::size(kAtlasKeys); ++i) {
        const int32_t value = component.GetInt(kAtlasKeys[i], 0);
        // A missing key reads as 0, so an absent strength and one of zero or less are both left
        // out.
        if (value <= 0) {
            continue;
        }
        if (!any) {
            // The first strength found writes the whole beginning of the line and later ones are
            // only appended. With size 10, cost 50, a defense strength of 25 and a fleet attack
            // strength of 10, this branch writes size, cost and "25%" with their labels, and the
            // other branch then adds the separator and "10%".
            FormatString(text, "%s: %d %c %s: %d %c %s: %d%%", EntryLabel("Size"), size, kEntrySeparator,
                         EntryLabel("Cost"), cost, kEntrySeparator, EntryLabel(kAtlasLabels[i]), value);
        } else {
            text += FormatText(" %c %s: %d%%", kEntrySeparator, EntryLabel(kAtlasLabels[i]), value);
        }
        any = true;
    }
    if (!any) {
        DebugMessage("WARNING: Atlas component '%s' does not have any valid bonuses",
                     component.GetName() != nullptr ? component.GetName() : "");
        FormatString(text, "%s: %d %c %s: %d", EntryLabel("Size"), size, kEntrySeparator, EntryLabel("Cost"), cost);
    }
    return text;
}

// A sensor's cost for the current player's civilization, or its Cost without one.
int32_t SensorCost(const CComponentDef& component) {
    // In the entry texts only a sensor's cost depends on the civilization; the other classes print
    // the plain Cost value. The civilization is looked up on each call, so the result follows the
    // current player slot.
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    return civ != nullptr ? component.GetCostForCivilization(civ) : component.GetInt("Cost", 0);
}

// What an entry's line (or, with line breaks between, its details) shows of a component of the
// class at the size shown: its labelled figures, a ship's description or an atlas line; nothing
// for the classes whose line and details differ.
std::optional<std::string> ComponentFigures(const CComponentDef& c, int32_t componentClass, int32_t size,
                                            const char* between) {
    std::string text;
    const int32_t cost = c.GetInt("Cost", 0);
    switch (componentClass) {
    case kComponentWeapon:
    case kComponentDefense: {
        const bool weapon = componentClass == kComponentWeapon;
        // Weapons and defenses share the format but not the keys: a weapon's last figure is its
        // Damage, while a defense's figure is labelled Defense and read from Absorption.
        FormatString(text, "%s: %s%s%s: %d%s%s: %d%s%s: %d", EntryLabel("Class"),
                     WeaponOrDefenseClass(componentClass, c.GetInt("Class", -1)), between, EntryLabel("Size"), size,
                     between, EntryLabel("Cost"), cost, between, EntryLabel(weapon ? "Damage" : "Defense"),
                     c.GetInt(weapon ? "Damage" : "Absorption", 0));
        return text;
    }
    case kComponentDrive:
        return ThreeEntryFigures(between, "Size", size, "Cost", cost, "Speed", c.GetInt("Speed", 0));
    case kComponentSensor:
        return ThreeEntryFigures(between, "Size", size, "Cost", SensorCost(c), "Sensors", c.GetSensorRange());
    case kComponentLifeSupport:
        // The range is divided by 15 to give parsecs with one decimal, so a range of 100 shows as
        // 6.7. The division is done in double, which keeps the fraction and matches what %2.1f
        // expects.
        FormatString(text, "%s: %d%s%s: %d%s%s: %2.1f%s", EntryLabel("Size"), size, between, EntryLabel("Cost"), cost,
                     between, EntryLabel("Range"), static_cast<double>(c.GetRange()) / 15.0,
                     GameString("ShipStr", "ParsecAbbreviation"));
        return text;
    case kComponentHull:
        // For a hull the shown size is its capacity, so SetShownSize changes the figure labelled
        // Capacity here.
        return ThreeEntryFigures(between, "Capacity", size, "Cost", cost, "HitPoints", c.GetInt("HP", 0));
    case kComponentShip:
        // This returns a value even when the description is empty, so the callers show the empty
        // text and do not go on to their own fallback.
        return c.GetString("Description", "");
    case kComponentAtlas:
        // The atlas line takes no text between its figures, so an atlas entry's details are the
        // same single line as its statistics text.
        return AtlasLine(c, size);
    case kComponentDriver:
        return ThreeEntryFigures(between, "Size", size, "Cost", cost, "FleetSpeed", c.GetInt("DriverStrength", 0));
    case kComponentFortitude:
        // A fortitude's details keep the line's separators.
        return ThreeEntryFigures(kFiguresOnLine, "Size", size, "Cost", cost, "HitPoints",
                                 c.GetInt("FortitudeStrength", 0));
    default:
        // No value tells GetDescriptionText and GetDetailsText to compose the text themselves.
        // Structures, modules, templates and entries without a class end up here, though
        // GetDescriptionText deals with modules and templates before it asks.
        return std::nullopt;
    }
}
} // namespace

std::string GetComponentModelFileName(const CComponentDef& component, const std::string& styleName) {
    const std::string model = component.GetModel();
    // Without this check a component with no model would get a name made of the style, an
    // underscore and an extension, which callers could not tell from a real one.
    if (model.empty()) {
        return {};
    }
    const int32_t componentClass = component.GetClass();
    const char* extension =
        componentClass == kComponentShip || componentClass == kComponentShipTemplate ? ".shipcfg" : ".x";
    return styleName + "_" + model + extension;
}

// The entry is filled in a fixed order: the layout first, because the texts and the picture go
// into its fields, then the size and names, then the thumbnail path, and last the display. With a
// null component only the layout and the style are set, and the texts stay empty until a call such
// as SetNothing fills them.
CComponentEntryWnd::CComponentEntryWnd(CCustomListBox* list, CComponentDef* component, const char* styleName,
                                       int32_t styleIndex)
    : CCustomListBoxEntry(list), m_component(component) {
    // This flag picks the layout and, later, the field names that exist in it. It stays as set
    // here even when SetNothing drops the component, because the loaded layout does not change
    // either.
    m_structure = component != nullptr && component->GetInt("ComponentClass", -1) == kComponentStructure;
    const char* layout = m_structure ? "screens\\SDesignGridEntryWnd.dxpack" : "screens\\SDesignEntryWnd.dxpack";
    SetName("ComponentEntryWnd");
    LoadPackage(*this, layout, m_structure ? "SDesign_Grid_Entry_Back" : "SDesign_Part_Entry_Back");
    m_styleName = styleName != nullptr ? styleName : "";
    m_styleIndex = styleIndex;
    if (component == nullptr) {
        return;
    }
    m_shownSize = component->GetInt("Size", 0);
    m_displayName = component->GetString("DisplayName", EntryLabel("NoName"));
    m_cost = component->GetInt("Cost", 0);
    m_shownName = m_displayName;
    // GetDescriptionText reads m_component and m_shownSize, so both must be set before this call.
    m_statistics = GetDescriptionText();
    // The picture name falls back from Thumbnail to Model and then to NoImage.
    const std::string base = component->GetString("Thumbnail", component->GetString("Model", "NoImage"));
    const int32_t componentClass = GetComponentClass();
    std::string name;
    if (componentClass == kComponentShip) {
        // Ships and templates carry the player number in the name, so the pictures of two players
        // do not share a name in the texture cache. With style A, base B and player 2, a ship
        // gives "A_BR2", a template "A_T_BR2" and any other component "A_B".
        FormatString(name, "%s_%sR%lu", m_styleName, base, static_cast<uint32_t>(g_currentPlayer));
    } else if (componentClass == kComponentShipTemplate) {
        FormatString(name, "%s_T_%sR%lu", m_styleName, base, static_cast<uint32_t>(g_currentPlayer));
    } else {
        FormatString(name, "%s_%s", m_styleName, base);
    }
    const std::string relative = FormatText("./Gfx/Thumbnails/%s.png", name);
    const char* registered = ResourceManagerFindFile(relative.c_str());
    // The registered path is taken only if its file is really there. Otherwise the relative path
    // stays, and it still matters without a file: it is the name under which a drawn thumbnail is
    // kept in the texture cache.
    m_thumbnailPath = registered != nullptr && os::FileExists(registered) ? registered : relative;
    m_modelFileName = GetComponentModelFileName(*component, m_styleName);
    ShowTexts();
    ShowThumbnailPicture();
    // Left stale on purpose after the picture is shown: the next RefreshThumbnail then looks again
    // without force, by which time SetDesign may have supplied a design with its own thumbnail
    // path.
    m_thumbnailStale = 1;
}

// The path is tried both through the resource manager and directly on disk, and either one is
// enough.
bool CComponentEntryWnd::ThumbnailFileExists() const {
    const char* found = ResourceManagerFindFile(m_thumbnailPath.c_str());
    return (found != nullptr && os::FileExists(found)) || os::FileExists(m_thumbnailPath);
}

// The cache is asked before the disk because a thumbnail drawn from its model exists only there.
// Each way out sets m_thumbnailWanted, so the flag always matches what the frame shows after this
// call.
void CComponentEntryWnd::ShowThumbnailPicture() {
    const uint32_t picture = GetObjId(m_structure ? "SDesign_Grid_Entry_Picture" : "SDesign_Part_Picture");
    const gfx::Ref<gfx::Texture> cached = gfx::Ref<gfx::Texture>::Adopt(FindCachedTexture(m_thumbnailPath.c_str()));
    if (cached) {
        SetPictureFrameTexture(picture, m_thumbnailPath.c_str(), cached.Get(), 1, 0);
        m_thumbnailWanted = 0;
        return;
    }
    // Most thumbnails have no picture file: they are drawn from the model (DrawMissingThumbnail)
    // before the row shows, so a file that is not there is never looked up.
    if (ThumbnailFileExists()) {
        SetPictureFrame(picture, m_thumbnailPath.c_str());
        m_thumbnailWanted = 0;
        return;
    }
    // Clearing the frame keeps an earlier picture from staying visible until DrawMissingThumbnail
    // supplies the new one.
    SetPictureFrame(picture, "");
    m_thumbnailWanted = 1;
}

CComponentEntryWnd::~CComponentEntryWnd() = default;

// An entry without a component reports -1, the same as a component without a ComponentClass, so
// the class checks elsewhere need no null test of their own.
int32_t CComponentEntryWnd::GetComponentClass() const {
    return m_component != nullptr ? m_component->GetInt("ComponentClass", -1) : -1;
}

// The design is kept as a plain pointer and not owned, so it must stay alive as long as the entry
// may refresh or draw its thumbnail. Only ships and templates take their name from it. Passing
// null drops the pointer but leaves the texts as they were.
void CComponentEntryWnd::SetDesign(classShipTypes* design) {
    m_design = design;
    if (design == nullptr || m_component == nullptr) {
        return;
    }
    const int32_t componentClass = GetComponentClass();
    if (componentClass == kComponentShip) {
        m_displayName = design->GetDisplayName();
        // The description is appended further down, so the old text must go first or it would
        // appear twice. A template replaces it with the hull size in brackets instead, which then
        // stands before the description.
        m_statistics.clear();
    } else if (componentClass == kComponentShipTemplate) {
        m_displayName = design->GetDisplayName();
        const std::string hull =
            GameString("Common", FormatText("HullSize%lu", static_cast<uint32_t>(design->GetHullSizeClass())).c_str());
        m_statistics = FormatText("(%s) ", hull);
    } else {
        return;
    }
    // This drops a turns or count suffix set earlier; it has to be set again after the design.
    m_shownName = m_displayName;
    m_statistics += GetDescriptionText();
    ShowTexts();
}

void CComponentEntryWnd::ShowTexts() {
    // A structure is a grid cell that shows only a picture, so its name goes into the tooltip, and
    // the statistics text and the name mode have no effect on it.
    if (m_structure) {
        SetFieldToolTip(GetObjId("SDesign_Grid_Entry_Picture"), m_displayName.c_str());
        return;
    }
    SetFieldText(GetObjId("SDesign_Part_Name_Title"), (m_nameMode == 1 ? m_shownName : m_displayName).c_str());
    SetFieldText(GetObjId("SDesign_Part_Stat_Title"), m_statistics.c_str());
}

void CComponentEntryWnd::SetNameMode(int32_t mode) {
    m_nameMode = mode;
    ShowTexts();
}

// The suffix is always added to the display name and never to the previous shown name, so calling
// this with 3 and then 2 leaves only the 2. The turns and count suffixes replace each other in the
// same way. The result is visible only in name mode 1.
void CComponentEntryWnd::SetTurnsSuffix(int32_t turns) {
    m_shownName = m_displayName + FormatText(" (%ld %s)", turns, GameString("Units", "TimeUnit"));
    ShowTexts();
}

void CComponentEntryWnd::SetCountSuffix(int32_t count) {
    if (GetComponentClass() == kComponentShipTemplate) {
        return;
    }
    m_shownName = m_displayName + FormatText(" (%ld)", count);
    ShowTexts();
}

// Turning this off only clears the flag: the component, texts and picture path replaced when it
// was turned on do not come back.
void CComponentEntryWnd::SetNothing(int32_t on) {
    m_nothing = on;
    if (on == 0) {
        return;
    }
    // With the component gone the class becomes -1, GetDetailsText returns an empty text and
    // DrawMissingThumbnail refuses to draw.
    m_component = nullptr;
    m_displayName = EntryLabel("Nothing");
    m_shownName = m_displayName;
    m_statistics = EntryLabel("NothingDescription");
    m_styleIndex = 0;
    m_thumbnailPath = FormatText("./gfx/Thumbnails/%s.png", "NoImage");
    m_modelFileName.clear();
    ShowTexts();
    SetPictureFrame(GetObjId(m_structure ? "SDesign_Grid_Entry_Picture" : "SDesign_Part_Picture"),
                    m_thumbnailPath.c_str());
}

// The statistics text is composed again from the component, so an entry without one ends up with
// an empty text.
void CComponentEntryWnd::SetShownSize(int32_t size) {
    m_shownSize = size;
    m_statistics = GetDescriptionText();
    ShowTexts();
}

void CComponentEntryWnd::RefreshThumbnail(int32_t force) {
    if (m_thumbnailStale == 0 && force == 0) {
        return;
    }
    const uint32_t picture = GetObjId(m_structure ? "SDesign_Grid_Entry_Picture" : "SDesign_Part_Picture");
    if (m_component == nullptr) {
        SetPictureFrame(picture, "");
        return;
    }
    m_thumbnailStale = 0;
    m_thumbnailWanted = 0;
    // This lookup uses the path from before the design is asked, and a hit ends the call even with
    // force. To have a cached picture replaced, DeleteThumbnail must release it first.
    const gfx::Ref<gfx::Texture> cached = gfx::Ref<gfx::Texture>::Adopt(FindCachedTexture(m_thumbnailPath.c_str()));
    if (cached) {
        SetPictureFrameTexture(picture, m_thumbnailPath.c_str(), cached.Get(), 1, 0);
        return;
    }
    // A ship or template entry shows its design's thumbnail in the player's style.
    if (m_design != nullptr &&
        (GetComponentClass() == kComponentShip || GetComponentClass() == kComponentShipTemplate)) {
        if (const classCivilization* civ = GameView::Civ(GameView::PlayerSlot())) {
            // The design's path replaces m_thumbnailPath itself, so the lookup below and a later
            // DrawMissingThumbnail both work under the new name.
            m_design->GetThumbnailPath(civ->GetShipStylePrefix(), civ->Race().raceID, m_thumbnailPath);
        } else {
            m_design->GetThumbnailPath(m_styleName.c_str(), m_styleIndex, m_thumbnailPath);
        }
    }
    if (force != 0) {
        SetPictureFrame(picture, "");
    }
    ShowThumbnailPicture();
}

bool CComponentEntryWnd::DrawMissingThumbnail(gfx::Device* device) {
    if (m_component == nullptr || m_nothing != 0 || device == nullptr) {
        return false;
    }
    // Cleared before the drawing is tried, so a model that cannot be drawn is not attempted again
    // until ShowThumbnailPicture marks the thumbnail as wanted once more.
    m_thumbnailWanted = 0;
    // The model in the player's colours, into the texture cache under the thumbnail's name (never a
    // file of the install tree).
    const uint32_t colour0 = CivilizationColour(g_currentPlayer).ToArgb();
    // The second colour is the same opaque light grey for every player; only the first follows the
    // civilization.
    const uint32_t colour1 = 0xFFD0D0D0u;
    gfx::Texture* texture = nullptr;
    const int32_t componentClass = GetComponentClass();
    bool drawn = false;
    if (componentClass == kComponentShip || componentClass == kComponentShipTemplate) {
        // A ship or template is drawn from its design's configuration and not from the component's
        // model, so without SetDesign nothing is drawn.
        drawn =
            m_design != nullptr && !m_design->model.empty() &&
            RenderShipConfigThumbnail(device, m_design->model.c_str(), m_styleName.c_str(), colour0, colour1, false,
                                      &texture, componentClass == kComponentShipTemplate, nullptr, nullptr, nullptr);
    } else {
        const std::string model = m_component->GetModel();
        drawn = !model.empty() && RenderShipModelThumbnail(device, model.c_str(), m_styleName.c_str(), colour0, colour1,
                                                           false, &texture, nullptr, nullptr, nullptr, false);
    }
    // Success needs both a true result and a texture. A texture that comes with a false result is
    // released here, so it does not leak.
    if (!drawn || texture == nullptr) {
        if (texture != nullptr) {
            texture->Release();
        }
        return false;
    }
    AddCachedTexture(m_thumbnailPath.c_str(), texture);
    SetPictureFrameTexture(GetObjId(m_structure ? "SDesign_Grid_Entry_Picture" : "SDesign_Part_Picture"),
                           m_thumbnailPath.c_str(), texture, 1, 0);
    // The reference from the renderer is given up last, after the cache and the frame have both
    // been handed the texture.
    texture->Release();
    return true;
}

// This removes the picture file, if the path exists on disk, and takes the cached texture out of
// the frame. With release 0 the texture stays in the cache, so the next RefreshThumbnail can find
// it again under the same path.
void CComponentEntryWnd::DeleteThumbnail(int32_t release) {
    if (!m_thumbnailPath.empty() && os::FileExists(m_thumbnailPath)) {
        os::DeleteFile(m_thumbnailPath);
    }
    if (IsTextureCached(m_thumbnailPath.c_str())) {
        // The frame is emptied before the cache lets the texture go, so it is not left showing a
        // released one.
        SetPictureFrame(GetObjId(m_structure ? "SDesign_Grid_Entry_Picture" : "SDesign_Part_Picture"), "");
        if (release != 0) {
            ReleaseCachedTexture(m_thumbnailPath.c_str());
        }
    }
    m_thumbnailStale = 1;
}

// Modules and templates are settled first, then ComponentFigures is asked, and a class it does not
// know falls back to the plain description. The constructor, SetDesign and SetShownSize store the
// result in m_statistics.
std::string CComponentEntryWnd::GetDescriptionText() const {
    std::string text;
    if (m_component == nullptr) {
        DebugMessage("WARNING: ComponentEntryWnd::GetDescriptionText: Component is NULL");
        return text;
    }
    const CComponentDef& c = *m_component;
    switch (GetComponentClass()) {
    case kComponentOther: // a module: its size and cost
        FormatString(text, "%s: %d %c %s: %d", EntryLabel("Size"), m_shownSize, kEntrySeparator, EntryLabel("Cost"),
                     c.GetInt("Cost", 0));
        return text;
    case kComponentShipTemplate:
        return c.GetString("Description", "");
    default:
        break;
    }
    if (std::optional<std::string> figures = ComponentFigures(c, GetComponentClass(), m_shownSize, kFiguresOnLine)) {
        return *figures;
    }
    FormatString(text, "%s", c.GetString("Description", ""));
    return text;
}

// Modules, structures and templates have no labelled figures here and get their size on one line
// and the description below it, so a module of size 5 starts with "Size: 5". The other classes use
// the same figures as the statistics text, most of them broken into lines.
std::string CComponentEntryWnd::GetDetailsText() const {
    std::string text;
    if (m_component == nullptr) {
        return text;
    }
    const CComponentDef& c = *m_component;
    if (std::optional<std::string> figures = ComponentFigures(c, GetComponentClass(), m_shownSize, kFiguresInDetails)) {
        return *figures;
    }
    FormatString(text, "%s: %d\n%s", EntryLabel("Size"), m_shownSize, c.GetString("Description", ""));
    return text;
}

int32_t CComponentEntryWnd::OnEvent(MWin* /*sender*/, uint32_t /*code*/, EventParam /*p1*/, EventParam /*p2*/) {
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Slots grid cells

CShipDesignSlotWnd::CShipDesignSlotWnd(CCustomListBox* grid) : CCustomListBoxEntry(grid) {
    SetName("ShipDesignSlotWnd");
    // The package must be loaded before SetPicture or SetTooltip is called, since both look up the
    // picture field by its name in it.
    LoadPackage(*this, "screens\\ShipDesignSlotWnd.dxpack", "SDesign_Slots_Entry_Back");
    SetTint(GetInterfaceColor());
}

void CShipDesignSlotWnd::SetPicture(const char* path) {
    // A null path becomes an empty string, which can be passed on as a name without a further
    // check.
    m_picture = path != nullptr ? path : "";
    // A thumbnail drawn from its model is in the texture cache under the picture's name.
    SetPictureFrameTexture(GetObjId("SDesign_ListGrid_Picture"), m_picture.c_str(), nullptr, 1, 0);
}

void CShipDesignSlotWnd::SetTooltip(const char* text) {
    m_tooltip = text != nullptr ? text : "";
    SetFieldToolTip(GetObjId("SDesign_ListGrid_Picture"), m_tooltip.c_str());
}
