// The plain side panel: its layout, the object's graphic in the model view and its texts.
#include "MapView/MainWindows/ContextWnd.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Resource.h"
#include "Galaxy/Star.h"
#include "Galaxy/XRObject.h"
#include "MapView/3DWindow.h"
#include "MapView/ModelViewWindow.h"
#include "Rendra/Scene.h"
#include "Rules/AnomalyType.h"
#include "Rules/ResourceType.h"
#include "Shell/ContextPages.h"
#include "Shell/MessageCatalogue.h"

#include "Window/MWinEditFields.h"
#include "Window/WindowEvents.h"

namespace {
constexpr const char* kContextTexts = "ContextWnd";
constexpr uint32_t kContextModelViewType = 12348;
constexpr int32_t kPlainContextMode = 4;
// The name title's own event that opens the rename prompt.
constexpr uint32_t kContextNameTitleEvent = 0x8036;

// Two characters, a backslash and an n, become a line break.
std::string WithContextLineBreaks(std::string text) {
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
    const std::string key = FormatText(keyFormat, number);
    return GameString(kContextTexts, key.c_str());
}

classEditFieldWin* MakePlainContextPage(MWin* host) {
    return new CContextWnd(host);
}

void ShowPlainContextPage(classEditFieldWin* page, XRObject* object) {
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
        controls->RegisterCustomType(kContextModelViewType, &CreateModelViewControl, nullptr, nullptr,
                                     "ModelViewWindow");
    }
    SetName("ContextWnd");
    Hide(0);
}

CContextWnd::~CContextWnd() = default;

int32_t CContextWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    if (LoadLayout("screens\\ContextWnd.dxpack", 0) != 0) {
        DebugMessage("ContextWnd: cannot load screens\\ContextWnd.dxpack");
    }
    if (MWin* back = FindByName("Context_Window")) {
        const WindowRect r = back->GetRect();
        SetSize(static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top));
        SetPosition(0, 0);
        back->SetPosition(0, 0);
    }
    m_modelView = dynamic_cast<CModelViewWindow*>(GetField(GetObjId("Context_Object_Modle")));
    if (m_modelView != nullptr) {
        m_modelView->Show();
        m_modelView->SetupCamera();
    }
    if (MWin* title = GetField(GetObjId("Context_Name_Title"))) {
        title->SetFlags(title->GetFlags() & ~static_cast<uint32_t>(wflag::MouseTransparent));
        SetFieldToolTip(GetObjId("Context_Name_Title"), ContextText("Context_Name_Title"));
    }
    m_renameButton = GetField(GetObjId("Context_Rename_Button"));
    SetFieldText(GetObjId("Context_Rename_Button"), ContextText("Context_Rename_Button"));
    for (const char* name : {"Context_Rename_Button", "Context_Button_1", "Context_Button_2", "Context_Button_3"}) {
        if (MWin* control = GetField(GetObjId(name))) {
            control->Hide(0);
        }
    }
    return classEditFieldWin::Create();
}

int32_t CContextWnd::SetObject(XRObject* object) {
    m_object = nullptr;
    m_star = nullptr;
    m_anomaly = nullptr;
    m_resource = nullptr;
    m_asteroidField = nullptr;
    m_planet = nullptr;
    m_crystal = nullptr;
    if (object == nullptr) {
        return 0;
    }
    m_object = object;
    if (IsCreated() == 0) {
        Create();
    }
    switch (object->GetKind()) {
    case kKindStar:
        m_star = static_cast<classStar*>(object);
        break;
    case kKindPlanet:
        m_planet = static_cast<classPlanet*>(object);
        break;
    case kKindAnomaly:
        m_anomaly = static_cast<classAnomaly*>(object);
        break;
    case kKindResource:
        m_resource = static_cast<classResource*>(object);
        break;
    case kKindAsteroidField:
        m_asteroidField = static_cast<CAsteroidField*>(object);
        break;
    case kKindCrystal:
        m_crystal = static_cast<CAscensionCrystal*>(object);
        break;
    default:
        break;
    }
    if (m_renameButton != nullptr) {
        if (m_star != nullptr) {
            m_renameButton->Show();
        } else {
            m_renameButton->Hide(0);
        }
    }
    SetFieldToolTip(GetObjId("Context_Name_Title"), m_star != nullptr ? ContextText("Context_Name_Title") : "");
    C3DWindow* map = GetGalaxyMapView();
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
        graphic->Release();
    }
    Refresh();
    return 1;
}

void CContextWnd::BuildTexts() {
    m_title.clear();
    m_body.clear();
    if (m_anomaly != nullptr) {
        const AnomalyType* definition = m_anomaly->GetDefinition();
        const auto type = static_cast<uint32_t>(definition != nullptr ? definition->type : 0);
        m_body = NumberedContextText("AnomalyDescription%lu", type);
        m_title = NumberedContextText("AnomalyHeader%lu", type);
    } else if (m_resource != nullptr) {
        const classResourceType* type = m_resource->GetResourceType();
        m_body = WithContextLineBreaks(type != nullptr ? type->description : std::string());
        m_title = NumberedContextText("ResourceHeader%lu", static_cast<uint32_t>(type != nullptr ? type->type : 0));
    } else if (m_crystal != nullptr) {
        m_body = WithContextLineBreaks(ContextText("AscensionCrystalDescription"));
    } else if (m_star != nullptr) {
        m_title = m_star->GetName();
        std::string planetOwners, fieldOwners;
        m_star->GetColonyOwnersText(planetOwners);
        m_star->GetMiningBaseOwnersText(fieldOwners);
        FormatString(m_body, "%lu %s\n%lu %s\n%lu %s\n%lu %s\n%s %s\n%s %s\n",
                     static_cast<uint32_t>(m_star->CountActivePlanets()), ContextText("PlanetsInSystem"),
                     static_cast<uint32_t>(m_star->CountHabitablePlanets()), ContextText("HabitablePlanets"),
                     static_cast<uint32_t>(m_star->CountColonies()), ContextText("ColonizedPlanets"),
                     static_cast<uint32_t>(m_star->CountAsteroidFields()), ContextText("AsteroidFields"),
                     ContextText("PlanetOwners"), planetOwners.c_str(), ContextText("AsteroidFieldOwners"),
                     fieldOwners.c_str());
    } else if (m_asteroidField != nullptr) {
        m_title = m_asteroidField->GetName();
        FormatString(m_body, "%s %lu\n%s", ContextText("NumberOfAsteroids"),
                     static_cast<uint32_t>(m_asteroidField->GetAsteroidCount()) * 10000u, ContextText("AsteroidText"));
    }
}

void CContextWnd::Refresh() {
    classCivilization* player = HumanCivilization();
    if (player == nullptr) {
        return;
    }
    BuildTexts();
    const uint32_t typeIcon = GetObjId("Context_Object_Type_Icon");
    if (m_planet != nullptr) {
        const int32_t planetClass = m_planet->GetType();
        std::string image, tip;
        player->GetPlanetClassOverlay(planetClass, image, tip);
        if (MWin* icon = GetField(typeIcon)) {
            icon->Show();
        }
        SetPictureFrame(typeIcon, image.c_str());
        SetFieldToolTip(typeIcon, tip.c_str());
        m_title = m_planet->GetName();
        FormatString(m_body, "%s %ld\n", ContextText("PlanetClass"), planetClass);
        m_body += ContextText("Habitability");
        m_body += " ";
        if (player->CanColonizePlanet(m_planet, 0)) {
            m_body += ContextText("Habitable");
            m_body += "\n";
            m_body += NumberedContextText("Habitability%lu", static_cast<uint32_t>(planetClass));
        } else {
            // The galaxy names no colonisation technology per class, so the body ends here.
            m_body += ContextText("Uninhabitable");
        }
    } else if (MWin* icon = GetField(typeIcon)) {
        icon->Hide(0);
    }
    SetFieldText(GetObjId("Context_Name_Title"), m_title.c_str());
    SetFieldFormattedText(GetObjId("Context_FText"), m_body.c_str());
    classEditFieldWin::Refresh();
}

int32_t CContextWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    if (kind < 0x8004 || kind > 0x8036) {
        return 0;
    }
    const uint32_t control = code & 0xFFFF;
    const bool rename = (kind == wevent::ButtonClicked && control == GetObjId("Context_Rename_Button")) ||
                        (kind == kContextNameTitleEvent && control == GetObjId("Context_Name_Title"));
    if (rename && m_star != nullptr) {
        AskRenameStar(m_star);
    }
    switch (kind) {
    case 0x8004:
    case 0x8006:
    case 0x800A:
    case wevent::ButtonClicked:
    case kContextNameTitleEvent:
        return 1;
    default:
        return 0;
    }
}
