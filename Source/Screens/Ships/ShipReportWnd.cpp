// The ship report: its layout, the refresh of ships, starbases and fleets, and the callouts.
#include "Screens/Ships/ShipReportWnd.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "MapView/CameraControlWnd.h"
#include "MapView/ModelViewWindow.h"
#include "Rules/StarbaseModule.h"
#include "Screens/Ships/ShipDataReadout.h"
#include "Screens/Ships/ShipReportStatistics.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/ScreenCreation.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"
#include "Window/WindowEvents.h"

namespace {
const char* const kShipReportTexts = "ShipReportWnd";
constexpr uint32_t kShipReportModelViewType = 12348;
constexpr uint32_t kShipReportCameraType = 12349;
constexpr float kShipReportRotationSpeed = 0.0002f;

std::string ReportControl(const char* format, int32_t index) {
    return FormatText(format, index);
}

classEditFieldWin* MainGameScreen() {
    return FindCreatedScreen("CGameScreen");
}
} // namespace

CShipReportWnd::CShipReportWnd(MWin* parent) : classEditFieldWin(parent) {
    GetControlSet()->RegisterCustomType(kShipReportModelViewType, &CreateModelViewControl, nullptr, nullptr,
                                        "ModelViewWindow");
    GetControlSet()->RegisterCustomType(kShipReportCameraType, &CreateCameraControl, nullptr, nullptr, "CameraControl");
    Hide(1);
    SetName("ShipReportWnd");
}

CShipReportWnd::~CShipReportWnd() = default;

void CShipReportWnd::CreateLayout() {
    if (m_layoutLoaded) {
        return;
    }
    m_layoutLoaded = true;
    if (LoadLayout("screens\\ShipReportWnd.dxpack", 0) != 0) {
        DebugMessage("ShipReportWnd: cannot load screens\\ShipReportWnd.dxpack");
    }
    SetLabels("ShipStat%lu");
    for (int32_t k = 1; k <= kShipReportCallouts; ++k) {
        for (const char* format :
             {"ShipCallout_Back_%lu", "ShipCallout_Title_%lu", "ShipCallout_Description_Title_%lu"}) {
            GetObjId(ReportControl(format, k).c_str());
        }
    }
    SetFieldText(GetObjId("ShipReport_Title"), GameString(kShipReportTexts, "ShipReportTitle"));
    SetFieldText(GetObjId("ShipReport_Done_Button"), GameString(kShipReportTexts, "DoneBtn"));
    m_modelView = dynamic_cast<CModelViewWindow*>(GetField(GetObjId("ShipReport_Modle_Viewer")));
    if (m_modelView != nullptr) {
        m_modelView->Show();
        m_modelView->SetupCamera();
        m_modelView->SetRotationSpeed(kShipReportRotationSpeed);
        m_modelView->SetLight({-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
        m_modelView->SetMouseRotate(1);
    }
    m_cameraWindow = FindByName("ShipReport_Camera_Window");
    if (m_cameraWindow != nullptr) {
        m_cameraWindow->Show();
    }
}

int32_t CShipReportWnd::Create() {
    if (IsCreated() != 0) {
        return 1;
    }
    CreateLayout();
    return classEditFieldWin::Create();
}

void CShipReportWnd::Show() {
    if (classEditFieldWin* game = MainGameScreen(); game != nullptr && game->IsHiddenInTree() == 0) {
        game->Hide(1);
    }
    if (IsCreated() == 0) {
        Create();
    }
    classEditFieldWin::Show();
}

void CShipReportWnd::SetLabels(const char* keyFormat) {
    for (int32_t i = 1; i <= 12; ++i) {
        SetFieldText(GetObjId(ReportControl("ShipReport_Title_%lu", i).c_str()),
                     GameString(kShipReportTexts, ReportControl(keyFormat, i).c_str()));
    }
}

void CShipReportWnd::ShowOwnerLogo() {
    classGalaxy* galaxy = GetGalaxy();
    classCivilization* civ =
        galaxy != nullptr && m_ship != nullptr ? galaxy->GetCivilization(m_ship->GetOwner()) : nullptr;
    SetPictureFrame(GetObjId("ShipReport_Race_Logo"), civ != nullptr ? civ->Race().logo.c_str() : "");
    if (civ != nullptr && civ->Race().interfaceColor != 0) {
        SetTint(civ->Race().interfaceColor);
    }
}

void CShipReportWnd::ShowShipStats() {
    SetLabels("ShipStat%lu");
    // The ship's model comes from the galaxy map view's ship models, which are not built yet: the
    // measures keep their 10 and the model view shows nothing.
    ShipReportValues values;
    if (BuildShipStatValues(*m_ship, ShipReportMeasures{}, values)) {
        for (int32_t i = 0; i < 12; ++i) {
            SetFieldText(GetObjId(ReportControl("ShipReport_Value_%lu", i + 1).c_str()),
                         values[static_cast<size_t>(i)].c_str());
        }
    }
    ShowOwnerLogo();
    std::string readout;
    BuildShipDataReadout(m_ship->GetDesign(), readout);
    SetFieldFormattedText(GetObjId("Ship_Details_Description_Text"), readout.c_str());
}

void CShipReportWnd::ShowStarbaseStats() {
    SetLabels("QVStat%lu");
    classStarbase* record = m_ship->GetStarbase();
    if (record == nullptr) {
        return;
    }
    ShipReportValues values;
    if (BuildStarbaseStatValues(*m_ship, StarbaseReportMass(record->CountModules()), values)) {
        for (int32_t i = 0; i < 12; ++i) {
            SetFieldText(GetObjId(ReportControl("ShipReport_Value_%lu", i + 1).c_str()),
                         values[static_cast<size_t>(i)].c_str());
        }
    }
    ShowOwnerLogo();
    SetFieldFormattedText(GetObjId("Ship_Details_Description_Text"), DescribeStarbaseForReport(*m_ship).c_str());
}

void CShipReportWnd::ShowFleetStats() {
    // The fleet's statistics come from its formation model and its members' models, which the
    // graphics do not build yet: the report shows the fleet's labels, name and logo only.
    SetLabels("FleetStat%lu");
    ShowOwnerLogo();
}

void CShipReportWnd::AddModuleCallout(const classStarbaseModule& module) {
    // Only four panels exist: a callout past the fourth is never shown.
    if (m_calloutCount >= kShipReportCallouts) {
        return;
    }
    ++m_calloutCount;
    SetFieldHidden(GetObjId(ReportControl("ShipCallout_Back_%lu", m_calloutCount).c_str()), 0, 0);
    SetFieldText(GetObjId(ReportControl("ShipCallout_Title_%lu", m_calloutCount).c_str()), module.szName.c_str());
    SetFieldText(GetObjId(ReportControl("ShipCallout_Description_Title_%lu", m_calloutCount).c_str()),
                 FormatText("%s: %+ld", GameString("StarbaseAbilities", module.szAbility.c_str()), module.nAbilityValue)
                     .c_str());
}

void CShipReportWnd::CreateDataBubbles() {
    for (int32_t k = 1; k <= kShipReportCallouts; ++k) {
        SetFieldHidden(GetObjId(ReportControl("ShipCallout_Back_%lu", k).c_str()), 1, 0);
    }
    m_calloutCount = 0;
    if (m_ship == nullptr || m_ship->IsFleet()) {
        return;
    }
    classStarbase* record = m_ship->GetStarbase();
    classGalaxy* galaxy = GetGalaxy();
    if (record != nullptr && galaxy != nullptr) {
        // The last four fitted modules in list order get callouts.
        int32_t remaining = record->CountModules();
        for (QVLinkedList* node = galaxy->starbaseModules; node != nullptr && remaining > 0; node = node->GetNext()) {
            const auto* module = static_cast<const classStarbaseModule*>(node);
            if (record->HasModule(module->nID)) {
                --remaining;
                if (remaining < kShipReportCallouts) {
                    AddModuleCallout(*module);
                }
            }
        }
    }
    // The component bubbles of a ship need the data bubble graphics and the best-component
    // selectors of the ship graphics, which are not built yet.
}

void CShipReportWnd::Refresh() {
    CreateLayout();
    if (m_ship == nullptr) {
        if (m_modelView != nullptr) {
            m_modelView->RemoveModel();
        }
        for (int32_t i = 1; i <= 12; ++i) {
            SetFieldText(GetObjId(ReportControl("ShipReport_Value_%lu", i).c_str()), "");
        }
        SetPictureFrame(GetObjId("ShipReport_Race_Logo"), "");
        SetFieldFormattedText(GetObjId("Ship_Details_Description_Text"), "");
        SetFieldText(GetObjId("ShipReport_Name_Title"), "");
        return;
    }
    SetFieldText(GetObjId("ShipReport_Name_Title"), m_ship->GetName().c_str());
    if (m_ship->IsFleet() && m_ship->IsDestroyed() == 0) {
        ShowFleetStats();
    } else if (m_ship->GetStarbase() != nullptr) {
        ShowStarbaseStats();
    } else {
        ShowShipStats();
    }
    CreateDataBubbles();
}

void CShipReportWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    classGalaxy* galaxy = GetGalaxy();
    classCivilization* civ = galaxy != nullptr ? galaxy->GetCivilization(g_currentPlayer) : nullptr;
    if (civ != nullptr) {
        SetTint(civ->Race().interfaceColor != 0 ? civ->Race().interfaceColor : GetInterfaceColor());
    }
    SetTintPending(0);
}

int32_t CShipReportWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    if (kind == wevent::MouseMove || kind == wevent::LeftClick || kind == wevent::RightClick) {
        return 1;
    }
    if (kind == wevent::ButtonClicked && (code & 0xFFFF) == (GetObjId("ShipReport_Done_Button") & 0xFFFF)) {
        if (classEditFieldWin* game = MainGameScreen(); game != nullptr && game->IsHiddenInTree() != 0) {
            game->Show();
        }
        Hide(1);
    }
    return 0;
}
