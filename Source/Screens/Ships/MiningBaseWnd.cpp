// The mining base dialog: the kind rows, the time left and the truck sent to work.
#include "Screens/Ships/MiningBaseWnd.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/Galaxy.h"
#include "MapView/ModelViewWindow.h"
#include "Rules/MiningBaseModule.h"
#include "Screens/Ships/MiningBaseEntryWnd.h"
#include "Shell/InterfaceHelpers.h"
#include "Ships/StarShip.h"
#include "Window/CustomListBox.h"
#include "Window/WindowEvents.h"

namespace {
const char* const kMiningTexts = "MiningBaseWnd";
const char* const kMiningKindLabels[] = {"Research", "Morale", "PopulationGrowth", "Industrial"};
// The preview's custom control type in the dialog's control set.
constexpr uint32_t kMiningBaseSceneViewType = 12350;
} // namespace

CMiningBaseWnd::CMiningBaseWnd(MWin* parent) : classEditFieldWin(parent) {
    GetControlSet()->RegisterCustomType(kMiningBaseSceneViewType, &CreateSceneViewControl, nullptr, nullptr,
                                        "SceneViewWindow");
    Hide(1);
    SetName("MiningBaseWnd");
}

CMiningBaseWnd::~CMiningBaseWnd() = default;

void CMiningBaseWnd::LoadDialogLayout() {
    if (m_layoutLoaded) {
        return;
    }
    m_layoutLoaded = true;
    if (LoadLayout("screens\\MiningBaseWnd.dxpack", 0) != 0) {
        DebugMessage("MiningBaseWnd: cannot load screens\\MiningBaseWnd.dxpack");
    }
    if (MWin* back = FindByName("MiningBase_Back")) {
        const WindowRect r = back->GetRect();
        SetSize(static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top));
        SetPosition(static_cast<int16_t>(r.left), static_cast<int16_t>(r.top));
        back->SetPosition(0, 0);
    }
    SetFieldText(GetObjId("MiningBase_Accept_Button"), GameString(kMiningTexts, "Accept"));
    SetFieldText(GetObjId("MiningBase_Cancel_Button"), GameString(kMiningTexts, "Cancel"));
    SetFieldText(GetObjId("MiningBase_List_Title"), GameString(kMiningTexts, "ListTitle"));
    SetFieldText(GetObjId("MiningBase_Time_Title"), GameString(kMiningTexts, "Time"));
    SetFieldText(GetObjId("MiningBase_Diologue_Title"), GameString(kMiningTexts, "Title"));
    m_list = dynamic_cast<CCustomListBox*>(GetField(GetObjId("MiningBase_CustomList_Back")));
    // The preview's asteroid field and mining base graphics come from the galaxy map view's
    // factories, which are not built yet: the dialog shows no 3D preview.
}

int32_t CMiningBaseWnd::Create() {
    if (IsCreated() != 0) {
        return 1;
    }
    LoadDialogLayout();
    return classEditFieldWin::Create();
}

void CMiningBaseWnd::Show() {
    if (IsCreated() == 0) {
        Create();
    }
    classEditFieldWin::Show();
}

void CMiningBaseWnd::SetTarget(classStarShip* spaceTruck, CAsteroidField* field) {
    m_truck = spaceTruck;
    m_target = field;
    m_chosenKind = 0;
    m_listBuilt = false;
    if (m_list != nullptr) {
        m_list->ClearSelection();
    }
}

void CMiningBaseWnd::BuildKindList() {
    m_listBuilt = true;
    if (m_list == nullptr) {
        return;
    }
    m_list->RemoveAllEntries();
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return;
    }
    for (int32_t kind = 1; kind <= 4; ++kind) {
        const CAsteroidFieldMiningBaseModule* module = galaxy->GetMiningBaseModule(static_cast<uint32_t>(kind));
        if (module == nullptr) {
            continue;
        }
        auto* row = new CMiningBaseEntryWnd(m_list, &m_rowLayout);
        const std::string bonus =
            FormatText("%+ld %s", module->GetBonus(), GameString(kMiningTexts, kMiningKindLabels[kind - 1]));
        const std::string cost = FormatText("%ld %s", module->GetCost(), GameString("Units", "Money"));
        row->SetInfo(module->GetDisplayName().c_str(), module->GetDescription().c_str(), bonus.c_str(), cost.c_str(),
                     module->GetThumbnail().c_str());
        row->SetKind(kind);
        row->SetValue(module->turnsToComplete);
        row->SetEntryData(kind);
        m_list->AppendEntry(row, 0, 0);
    }
    m_list->Layout();
}

void CMiningBaseWnd::Refresh() {
    LoadDialogLayout();
    SetFieldDisabled(GetObjId("MiningBase_Accept_Button"), m_chosenKind == 0 ? 1 : 0, 1);
    if (!m_listBuilt) {
        BuildKindList();
    }
    auto* row = m_list != nullptr ? dynamic_cast<CMiningBaseEntryWnd*>(m_list->GetSelectedEntry()) : nullptr;
    if (row != nullptr) {
        const int32_t progress = m_target != nullptr ? m_target->GetConstructionProgress() : 0;
        SetFieldText(GetObjId("MiningBase_Time_Value"),
                     FormatText("%ld %s", row->GetValue() - progress, GameString("Units", "TimeUnit")).c_str());
    } else {
        SetFieldText(GetObjId("MiningBase_Time_Value"), "");
    }
}

void CMiningBaseWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    SetTint(GetInterfaceColor());
    SetTintPending(0);
}

int32_t CMiningBaseWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam p1, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    if (kind == wevent::EntryActivated) {
        auto* row = m_list != nullptr
                        ? dynamic_cast<CMiningBaseEntryWnd*>(m_list->FindEntryByData(static_cast<int32_t>(p1)))
                        : nullptr;
        if (row != nullptr) {
            m_chosenKind = row->GetKind();
            Refresh();
        }
        return 0;
    }
    if (kind != wevent::ButtonClicked) {
        return 0;
    }
    const uint32_t control = code & 0xFFFF;
    if (control == (GetObjId("MiningBase_Cancel_Button") & 0xFFFF)) {
        Hide(1);
    } else if (control == (GetObjId("MiningBase_Accept_Button") & 0xFFFF)) {
        if (m_truck != nullptr && m_target != nullptr && m_chosenKind != 0) {
            m_truck->UseSpaceTruck(m_target, m_chosenKind);
        }
        Hide(1);
    }
    return 0;
}
