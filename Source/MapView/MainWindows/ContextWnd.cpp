// The plain side panel: its layout, the object's graphic in the model view and its texts.
#include "MapView/MainWindows/ContextWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Resource.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Galaxy/XRObject.h"
#include "MapView/3DWindow.h"
#include "MapView/ModelViewWindow.h"
#include "Rendra/Scene.h"
#include "Rules/AnomalyType.h"
#include "Rules/ResourceType.h"
#include "Rules/TechTree.h"
#include "Shell/ContextPages.h"
#include "Shell/MessageCatalogue.h"

#include "Window/MWinEditFields.h"
#include "Window/WindowEvents.h"
#include "Window/LayoutPackage.h"

namespace {
// Shows one map object in a side panel with its graphic, name and description. SetObject keeps the
// object's kind, number and game number instead of a pointer, sets the graphic and calls Refresh.
// GetObject looks the object up again on each call, and CurrentObject empties the panel when that
// fails; Refresh and OnEvent go through it, so neither works on a remembered pointer. Refresh
// gathers the texts in m_title and m_body before writing them to the controls.
// RegisterPlainContextPage gives the page system the functions that make the panel and hand it an
// object.
constexpr const char* kContextTexts = "ContextWnd";
constexpr uint32_t kContextModelViewType = 12348;
constexpr int32_t kPlainContextMode = 4;
// The name title's own event that opens the rename prompt.
constexpr uint32_t kContextNameTitleEvent = wevent::StaticClicked;

// Two characters, a backslash and an n, become a line break.
std::string WithContextLineBreaks(std::string text) {
    // Two characters shrink to one, so searching on from at + 1 starts right after the new line
    // break and skips nothing.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) {
        text.replace(at, 2, "\n");
    }
    return text;
}

const char* ContextText(const char* key) {
    return GameString(kContextTexts, key);
}

// A key formatted with a number, then its text.
std::string NumberedContextText(const char* keyFormat, uint32_t number) {
    // The number becomes part of the key: "AnomalyHeader%lu" with 3 looks up "AnomalyHeader3".
    const std::string key = FormatText(keyFormat, number);
    return GameString(kContextTexts, key.c_str());
}

classEditFieldWin* MakePlainContextPage(MWin* host) {
    return new CContextWnd(host);
}

// Anomalies explored away and resources and crystals taken by a starbase stay in the galaxy's
// tables but leave the sector map's buckets.
bool IsFiledOnMap(const XRObject& object, CSectorMapper::Bucket bucket) {
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    // Without a mapper the object counts as off the map, so GetObject gives null for the kinds
    // that depend on this test.
    if (mapper == nullptr) {
        return false;
    }
    // The range holds what is filed under the object's sector key, which may be several objects,
    // so the match is by address.
    for (auto [it, end] = mapper->GetBucketRange(bucket, object.GetSectorKey()); it != end; ++it) {
        if (it->second == &object) {
            return true;
        }
    }
    return false;
}

// The technology that opens a planet class to settlers: the first of the player's tree that grants
// the class's colonisation ability (classes 2 to 6 have one each); null for other classes or
// without a tree.
const char* ColonisationTechnologyName(const classCivilization& player, int32_t planetClass) {
    // Relies on planet classes and colonisation abilities being numbered in the same order. The
    // class two above kPlanetHeavyGravity gives the ability two above
    // kAbilityColonizeHeavyGravity.
    const int32_t ability = kAbilityColonizeHeavyGravity + planetClass - kPlanetHeavyGravity;
    const CTechTree* tree = player.GetTechTree();
    // The range test also guards the index into the abilities below, since a class outside the run
    // would give an ability that has nothing to do with colonising.
    if (tree == nullptr || ability < kAbilityColonizeHeavyGravity || ability > kAbilityColonizeRadioactive) {
        return nullptr;
    }
    for (int32_t i = 0; i < tree->GetEntryCount(); ++i) {
        const CTechTreeEntry* entry = tree->GetEntry(i, false);
        if (entry != nullptr && entry->abilities[static_cast<size_t>(ability)] > 0) {
            // Points into the tree's own entry, so it is good only while that entry lives and is
            // unchanged; ShowPlanet uses it at once.
            return entry->displayName.c_str();
        }
    }
    return nullptr;
}

void ShowPlainContextPage(classEditFieldWin* page, XRObject* object) {
    // A page of another type is ignored. A null object is passed on, and SetObject then empties
    // the panel.
    if (auto* panel = dynamic_cast<CContextWnd*>(page)) {
        panel->SetObject(object);
    }
}
} // namespace

void RegisterPlainContextPage() {
    RegisterContextPage(kPlainContextMode, "ContextWnd", &MakePlainContextPage, &ShowPlainContextPage);
}

CContextWnd::CContextWnd(MWin* parent) : classEditFieldWin(parent) {
    if (MWinEditFields* controls = GetControlSet()) {
        // Registered in the constructor so that the type is known before Create loads the layout
        // and casts the "Context_Object_Modle" field to CModelViewWindow.
        controls->RegisterCustomType(kContextModelViewType, &CreateModelViewControl, nullptr, nullptr,
                                     "ModelViewWindow");
    }
    SetName("ContextWnd");
    Hide(0);
}

CContextWnd::~CContextWnd() = default;

int32_t CContextWnd::Create() {
    // Loading happens only on the first creation; a later call returns here and leaves the
    // controls as they are.
    if (IsCreated() != 0) {
        return 0;
    }
    LoadPackage(*this, "screens\\ContextWnd.dxpack", "Context_Window", {.fit = BackFit::AtOrigin});
    // Null when the field is absent or of another type. The panel then works without a graphic, as
    // each use of m_modelView tests it.
    m_modelView = dynamic_cast<CModelViewWindow*>(GetField(GetObjId("Context_Object_Modle")));
    if (m_modelView != nullptr) {
        m_modelView->Show();
        m_modelView->SetupCamera();
    }
    if (MWin* title = GetField(GetObjId("Context_Name_Title"))) {
        // The title takes clicks (a star's rename); the layout left it and its ancestors wholly
        // transparent to the mouse, so the marks are worked out again.
        title->SetFlags(title->GetFlags() & ~static_cast<uint32_t>(wflag::MouseTransparent));
        UpdateMouseTransparency();
        SetFieldToolTip(GetObjId("Context_Name_Title"), ContextText("Context_Name_Title"));
    }
    m_renameButton = GetField(GetObjId("Context_Rename_Button"));
    SetFieldText(GetObjId("Context_Rename_Button"), ContextText("Context_Rename_Button"));
    // Of these four, SetObject brings back only the rename button, and only for a star.
    for (const char* name : {"Context_Rename_Button", "Context_Button_1", "Context_Button_2", "Context_Button_3"}) {
        if (MWin* control = GetField(GetObjId(name))) {
            control->Hide(0);
        }
    }
    return classEditFieldWin::Create();
}

int32_t CContextWnd::SetObject(XRObject* object) {
    // Forgotten first, so a null object leaves nothing remembered, and a Refresh during Create
    // below finds no object.
    m_kind = -1;
    m_id = -1;
    if (object == nullptr) {
        ShowNothing();
        return 0;
    }
    if (IsCreated() == 0) {
        Create();
    }
    const classGalaxy* galaxy = GameView::Galaxy();
    // These three must be stored before GetObject is called below, because it searches by them.
    m_kind = object->GetKind();
    m_id = object->GetId();
    // Object numbers mean something only within one game. GetObject compares this number so that
    // the same kind and number in another game are not taken for this object.
    m_gameId = galaxy != nullptr ? galaxy->gameId : 0;
    if (GetObject() != object) {
        // An object the galaxy does not hold, or one already off the map: nothing to show.
        m_kind = -1;
        m_id = -1;
        ShowNothing();
        return 0;
    }
    const bool star = m_kind == kKindStar;
    if (m_renameButton != nullptr) {
        if (star) {
            m_renameButton->Show();
        } else {
            m_renameButton->Hide(0);
        }
    }
    SetFieldToolTip(GetObjId("Context_Name_Title"), star ? ContextText("Context_Name_Title") : "");
    C3DWindow* map = GetGalaxyMapView();
    // Null without a map view or when no graphic is made. The model is then removed, so the
    // previous object's graphic does not stay beside the new texts.
    ISceneNode* graphic = map != nullptr ? map->CreateContextGraphic(object) : nullptr;
    if (m_modelView != nullptr) {
        if (graphic != nullptr) {
            m_modelView->SetModel(graphic);
            m_modelView->SetRotationSpeed(0.0f);
        } else {
            m_modelView->RemoveModel();
        }
    }
    if (graphic != nullptr) {
        // This function's reference is given up only after SetModel has received the graphic;
        // releasing it earlier could destroy the graphic before the view has it.
        graphic->Release();
    }
    Refresh();
    return 1;
}

XRObject* CContextWnd::GetObject() const {
    const classGalaxy* galaxy = GameView::Galaxy();
    // A negative number means no object is set. A missing galaxy or a different game makes the
    // remembered numbers useless, so the result is null as well.
    if (m_id < 0 || galaxy == nullptr || galaxy->gameId != m_gameId) {
        return nullptr;
    }
    XRObject* object = galaxy->FindObject(m_kind, m_id);
    // The lookup can still find an object marked as destroyed, which counts as gone.
    if (object == nullptr || object->IsDestroyed() != 0) {
        return nullptr;
    }
    // These three kinds must also be filed in their map bucket; for the others, being found and
    // not destroyed is enough.
    switch (m_kind) {
    case kKindAnomaly:
        return IsFiledOnMap(*object, CSectorMapper::kBucketAnomalies) ? object : nullptr;
    case kKindResource:
        return IsFiledOnMap(*object, CSectorMapper::kBucketResources) ? object : nullptr;
    case kKindCrystal:
        return IsFiledOnMap(*object, CSectorMapper::kBucketCrystals) ? object : nullptr;
    default:
        return object;
    }
}

XRObject* CContextWnd::CurrentObject() {
    XRObject* object = GetObject();
    // Clearing the number makes this happen once per lost object: the next call sees m_id at -1
    // and leaves the controls alone.
    if (object == nullptr && m_id >= 0) {
        m_kind = -1;
        m_id = -1;
        ShowNothing();
    }
    return object;
}

void CContextWnd::ShowNothing() {
    m_title.clear();
    m_body.clear();
    // The stored texts are cleared even before creation, but the controls exist only after Create.
    if (IsCreated() == 0) {
        return;
    }
    if (m_renameButton != nullptr) {
        m_renameButton->Hide(0);
    }
    if (m_modelView != nullptr) {
        m_modelView->RemoveModel();
    }
    if (MWin* icon = GetField(GetObjId("Context_Object_Type_Icon"))) {
        icon->Hide(0);
    }
    SetFieldToolTip(GetObjId("Context_Name_Title"), "");
    SetFieldText(GetObjId("Context_Name_Title"), "");
    SetFieldFormattedText(GetObjId("Context_FText"), "");
}

void CContextWnd::BuildTexts(XRObject& object) {
    // Emptied first because not every kind fills both: a crystal sets no title, and a planet gets
    // its texts from ShowPlanet afterwards.
    m_title.clear();
    m_body.clear();
    switch (object.GetKind()) {
    case kKindAnomaly: {
        const AnomalyType* definition = static_cast<classAnomaly&>(object).GetDefinition();
        // An anomaly without a definition uses type 0, so its keys are "AnomalyDescription0" and
        // "AnomalyHeader0".
        const auto type = static_cast<uint32_t>(definition != nullptr ? definition->type : 0);
        m_body = NumberedContextText("AnomalyDescription%lu", type);
        m_title = NumberedContextText("AnomalyHeader%lu", type);
        break;
    }
    case kKindResource: {
        const classResourceType* type = static_cast<classResource&>(object).GetResourceType();
        // The description comes from the resource type and may hold line breaks written as two
        // characters, so it is converted; without a type the body is empty.
        m_body = WithContextLineBreaks(type != nullptr ? type->description : std::string());
        m_title = NumberedContextText("ResourceHeader%lu", static_cast<uint32_t>(type != nullptr ? type->type : 0));
        break;
    }
    case kKindCrystal:
        m_body = WithContextLineBreaks(ContextText("AscensionCrystalDescription"));
        break;
    case kKindStar: {
        const auto& star = static_cast<classStar&>(object);
        m_title = star.GetName();
        std::string planetOwners, fieldOwners;
        star.GetColonyOwnersText(planetOwners);
        star.GetMiningBaseOwnersText(fieldOwners);
        // The arguments follow the format strictly: four pairs of count and label, then two pairs
        // of label and owners. A line added to one must be added to the other in the same place.
        FormatString(m_body, "%lu %s\n%lu %s\n%lu %s\n%lu %s\n%s %s\n%s %s\n",
                     static_cast<uint32_t>(star.CountActivePlanets()), ContextText("PlanetsInSystem"),
                     static_cast<uint32_t>(star.CountHabitablePlanets()), ContextText("HabitablePlanets"),
                     static_cast<uint32_t>(star.CountColonies()), ContextText("ColonizedPlanets"),
                     static_cast<uint32_t>(star.CountAsteroidFields()), ContextText("AsteroidFields"),
                     ContextText("PlanetOwners"), planetOwners.c_str(), ContextText("AsteroidFieldOwners"),
                     fieldOwners.c_str());
        break;
    }
    case kKindAsteroidField: {
        const auto& field = static_cast<CAsteroidField&>(object);
        m_title = field.GetName();
        // The count is multiplied by 10000 for display, so a field counting 3 shows 30000.
        FormatString(m_body, "%s %lu\n%s", ContextText("NumberOfAsteroids"),
                     static_cast<uint32_t>(field.GetAsteroidCount()) * 10000u, ContextText("AsteroidText"));
        break;
    }
    default:
        break;
    }
}

void CContextWnd::ShowPlanet(classPlanet& planet, const classCivilization& player) {
    const uint32_t typeIcon = GetObjId("Context_Object_Type_Icon");
    const int32_t planetClass = planet.GetType();
    std::string image, tip;
    player.GetPlanetClassOverlay(planetClass, image, tip);
    // Shown again here because Refresh hides the icon for other kinds and ShowNothing hides it for
    // no object.
    if (MWin* icon = GetField(typeIcon)) {
        icon->Show();
    }
    SetPictureFrame(typeIcon, image.c_str());
    SetFieldToolTip(typeIcon, tip.c_str());
    m_title = planet.GetName();
    FormatString(m_body, "%s %ld\n", ContextText("PlanetClass"), planetClass);
    m_body += ContextText("Habitability");
    m_body += " ";
    // The check tells the player nothing here (its message path is what takes the changeable civilization).
    if (GameActions::Player()->CanColonizePlanet(&planet, 0)) {
        m_body += ContextText("Habitable");
        m_body += "\n";
        // Habitable planets get a second line chosen by class, so class 2 uses the text
        // "Habitability2".
        m_body += NumberedContextText("Habitability%lu", static_cast<uint32_t>(planetClass));
    } else {
        m_body += ContextText("Uninhabitable");
        // The technology line is added only when a name is found. A class without a colonisation
        // ability, or a player without a tree, ends at "Uninhabitable".
        if (const char* technology = ColonisationTechnologyName(player, planetClass)) {
            m_body += "\n";
            // The game text itself is the format here, so it needs a place for one string, the
            // technology's name.
            m_body += FormatText(ContextText("RequiresTech"), technology);
        }
    }
}

void CContextWnd::Refresh() {
    XRObject* object = CurrentObject();
    // CurrentObject has already emptied the controls if the object was lost, so only the base
    // refresh remains.
    if (object == nullptr) {
        classEditFieldWin::Refresh();
        return;
    }
    const classCivilization* player = GameView::Player();
    if (player == nullptr) {
        return;
    }
    // Must come before ShowPlanet, because it clears m_title and m_body and would wipe the
    // planet's texts if called after.
    BuildTexts(*object);
    if (object->GetKind() == kKindPlanet) {
        ShowPlanet(static_cast<classPlanet&>(*object), *player);
    } else if (MWin* icon = GetField(GetObjId("Context_Object_Type_Icon"))) {
        icon->Hide(0);
    }
    SetFieldText(GetObjId("Context_Name_Title"), m_title.c_str());
    SetFieldFormattedText(GetObjId("Context_FText"), m_body.c_str());
    classEditFieldWin::Refresh();
}

int32_t CContextWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    if (kind < wevent::MouseMove || kind > wevent::StaticClicked) {
        return 0;
    }
    const uint32_t control = code & 0xFFFF;
    // A rename can start from the button or from a click on the title, which arrive as different
    // event kinds.
    const bool rename = (kind == wevent::ButtonClicked && control == GetObjId("Context_Rename_Button")) ||
                        (kind == kContextNameTitleEvent && control == GetObjId("Context_Name_Title"));
    if (rename) {
        // Looked up again at the click, since the object may have gone since the panel was filled.
        // The kind is tested because the title can be clicked for any object, while only stars are
        // renamed.
        XRObject* object = CurrentObject();
        if (object != nullptr && object->GetKind() == kKindStar) {
            AskRenameStar(static_cast<classStar*>(object));
        }
    }
    // The return value depends on the event kind alone, so a click counts as handled even when no
    // rename was asked for.
    switch (kind) {
    case wevent::MouseMove:
    case wevent::LeftClick:
    case wevent::RightClick:
    case wevent::ButtonClicked:
    case kContextNameTitleEvent:
        return 1;
    default:
        return 0;
    }
}
