// The invasion tactics dialog.
#include "Screens/Planets/InvasionOptionsWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/Limits.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Graphics/PlanetSceneGraphic.h"
#include "MapView/ModelViewWindow.h"
#include "Rendra/SceneNode.h"
#include "Foundation/Helpers.h"
#include "Planets/Colony.h"
#include "Rules/InvasionTactic.h"
#include "Rules/TechTree.h"
#include "Screens/Planets/PlanetScreenCommon.h"
#include "Screens/Ships/ShipModelPreview.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/MessageCatalogue.h"
#include "Shell/PlayerTint.h"
#include "Shell/ScreenCreation.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "Window/LayoutPackage.h"
#include "Window/ListBoxWin.h"
#include "Window/MWinEditFields.h"
#include "Window/WindowEvents.h"

#include <algorithm>

namespace {
// Presents the invasion of a planet by a ship or fleet and passes on the chosen tactic.
// SetInvasion stores both sides, creates the window if needed, lists the tactics open to the
// current player and fills in troops, colours and models. Picking a list item leads through
// OnEvent to Refresh, which rewrites the details, and Attack either requests the invasion or asks
// about war first. List items hold indexes into the galaxy's tactics, which are looked up again at
// each use. The main game screen is hidden by Show and comes back through CloseDialog.
const char* const kTacticTexts = "InvasionOptionsWnd";
constexpr int32_t kAbilityTroopAdvantage = 16;
constexpr uint32_t kInvasionModelViewType = 10001;
// The two sides turn slowly in their views.
constexpr float kInvasionSideSpin = 0.0001f;

const char* TacticText(const char* key) {
    return GameString(kTacticTexts, key);
}

void ShowMainGameScreenAgain() {
    if (classEditFieldWin* main = FindCreatedScreen("CGameScreen")) {
        main->Show();
    }
}
} // namespace

CInvasionOptionsWnd* GetInvasionOptionsDialog() {
    return dynamic_cast<CInvasionOptionsWnd*>(FindCreatedScreen("CInvasionOptionsWnd"));
}

CInvasionOptionsWnd::CInvasionOptionsWnd(MWin* parent) : CLayoutPopup(parent) {
    SetName("InvasionOptionsWnd");
    // The control type is registered before BuildLayout loads the package, so that layout fields
    // of this type can be made into model views.
    if (MWinEditFields* controls = GetControlSet()) {
        controls->RegisterCustomType(kInvasionModelViewType, &CreateModelViewControl, nullptr, nullptr,
                                     "ModelViewWindow");
    }
    Hide(1);
}

CInvasionOptionsWnd::~CInvasionOptionsWnd() {
    ForgetCreatedScreen(this);
}

void CInvasionOptionsWnd::BuildLayout() {
    LoadPackage(*this, "screens\\InvasionOptionsWnd.dxpack", "Invasion_Window_Back",
                {.tooltips = 1, .fit = BackFit::AtBack});
    // Ties the two button ids to their handlers; OnEvent runs them through Dispatch.
    m_clicks.Resolve(*this, {{"Invasion_Attack_Button", [this] { Attack(); }},
                             {"Invasion_Cancel_Button", [this] { CloseDialog(); }}});
    m_list = dynamic_cast<ListBoxWin*>(GetField(GetObjId("Invasion_Options_Listbox_back")));
    // This cast and the two below give null for a missing field or another kind of control, so the
    // list and the views are tested before use.
    m_attackerView = dynamic_cast<CModelViewWindow*>(GetField(GetObjId("Invasion_Attacking_Desplay_Image")));
    m_defenderView = dynamic_cast<CModelViewWindow*>(GetField(GetObjId("Invasion_Defending_Desplay_Image")));
    for (CModelViewWindow* view : {m_attackerView, m_defenderView}) {
        if (view != nullptr) {
            view->Show();
            view->SetupCamera();
            // The views stand still until ShowSides has put a model in them.
            view->SetRotationSpeed(0.0f);
        }
    }
    const char* const captions[][2] = {{"Invasion_Attack_Button", "AttackBtn"},
                                       {"Invasion_Cancel_Button", "CancelBtn"},
                                       {"Invasion_Window_Title", "WindowTitle"},
                                       {"Invasion_List_Title", "ListTitle"}};
    for (const auto& c : captions) {
        SetFieldText(GetObjId(c[0]), GameString(kTacticTexts, c[1]));
    }
    SetFieldText(GetObjId("Invasion_Attacking_Title"), FormatText("%s:\n", TacticText("AttackingRace")).c_str());
    SetFieldText(GetObjId("Invasion_Defending_Title"), FormatText("%s:\n", TacticText("DefendingRace")).c_str());
    // A starting colour only; SetInvasion replaces it with the attacker's.
    SetTint(GetInterfaceColor());
}

void CInvasionOptionsWnd::ApplyTint() {
    // The dialog takes the attacker's colour with each invasion; a pending tint is only dropped.
    classEditFieldWin::ApplyTint();
}

void CInvasionOptionsWnd::Show() {
    if (!m_created) {
        Create();
    }
    classEditFieldWin::Show();
    if (classEditFieldWin* main = FindCreatedScreen("CGameScreen")) {
        // CloseDialog undoes this. Hiding the dialog with Hide alone would leave the main screen
        // hidden too.
        main->Hide(1);
    }
}

void CInvasionOptionsWnd::FillTactics() {
    if (m_list == nullptr) {
        return;
    }
    // The list is refilled for each invasion, so the old items go first or every tactic would be
    // listed twice.
    m_list->Clear();
    const classGalaxy* galaxy = GameView::Galaxy();
    // Asking for a technology settles the player's finished research, so the player is changeable here.
    classCivilization* player = GameActions::Civ(g_currentPlayer);
    // The choice depends on the current player's technologies, not on those of the ship's owner.
    // Without a galaxy, player or tech tree the list stays empty.
    if (galaxy != nullptr && player != nullptr && player->GetTechTree() != nullptr) {
        for (int32_t i = 0; i < kMaxInvasionTactics; ++i) {
            classInvasionTactic* tactic = galaxy->invasionTactics[static_cast<size_t>(i)];
            if (tactic == nullptr) {
                // The first empty slot ends the search, so tactics must be stored without gaps.
                break;
            }
            // A tactic whose technology the tree does not hold is never listed.
            const CTechTreeEntry* entry =
                player->GetTechTree()->FindEntryByName(tactic->techRequirement.c_str(), false);
            // The technology must be in the tree, already researched and allowed to this player;
            // failing any of these, the tactic is left out.
            if (entry != nullptr && player->HasTech(entry->id) && player->IsTechIDAllowed(entry->id)) {
                // The item's value is the index in the galaxy's array, not the row. If tactic 1 is
                // left out, row 1 holds value 2, and GetSelectedTactic depends on that.
                m_list->AddItem(tactic->displayName.c_str(), i, listplace::Last, 0, 0);
            }
        }
    }
    if (m_list->GetItemCount() > 0) {
        m_list->SelectItemByIndex(0, 1);
    }
    // Shows the details of the first tactic directly, without waiting for a selection event.
    Refresh();
}

// Either pointer may be null; the names are then empty and the figures 0. Both are kept without
// ownership and read again by Refresh and Attack, so they must stay valid while the dialog is in
// use.
void CInvasionOptionsWnd::SetInvasion(classPlanet* planet, classStarShip* ship) {
    m_planet = planet;
    m_ship = ship;
    // Both sides must be set before FillTactics, because it ends in Refresh, where the cost is
    // worked out for m_attacker and the unhappy citizens for m_planet.
    m_defender = planet != nullptr ? GameView::Civ(planet->GetOwner()) : nullptr;
    m_attacker = ship != nullptr ? GameView::Civ(ship->GetOwner()) : nullptr;
    // m_list is null until the layout is built, so FillTactics would return without listing
    // anything if the window were not created first.
    if (!m_created) {
        Create();
    }
    FillTactics();
    const std::string shipName = ship != nullptr ? ship->GetName() : std::string();
    const std::string planetName = planet != nullptr ? planet->GetName() : std::string();
    SetFieldText(GetObjId("Invasion_Title"),
                 FormatPlanetText(kTacticTexts, "InvasionTitle", shipName.c_str(), planetName.c_str()).c_str());
    SetFieldText(GetObjId("Invasion_Name_Left_Title"), m_attacker != nullptr ? m_attacker->displayName.c_str() : "");
    SetFieldText(GetObjId("Invasion_Name_Right_Title"), m_defender != nullptr ? m_defender->displayName.c_str() : "");
    const char* attackerLogo = m_attacker != nullptr ? m_attacker->Race().logo.c_str() : "";
    const char* defenderLogo = m_defender != nullptr ? m_defender->Race().logo.c_str() : "";
    SetPictureFrame(GetObjId("Invasion_Logo_Left_Picture"), attackerLogo);
    SetPictureFrame(GetObjId("Invasion_Attacking_Map_Icon"), attackerLogo);
    SetPictureFrame(GetObjId("Invasion_Logo_Right_Picture"), defenderLogo);
    SetPictureFrame(GetObjId("Invasion_Defending_Map_Icon"), defenderLogo);

    // The whole dialog takes the attacker's colour first, then the defender's five frames are
    // given their own. Without a defender that second step is skipped.
    SetTint(InterfaceColourOf(m_attacker));
    if (m_defender != nullptr) {
        for (const char* name :
             {"Invasion_Defending_Race_Back", "Invasion_Map_Brackit_Top_Right", "Invasion_Map_Brackit_Bottom_Right",
              "Invasion_Desplay_Area_Back", "Invasion_Planet_Overlay"}) {
            if (MWin* frame = GetField(GetObjId(name))) {
                frame->SetTint(InterfaceColourOf(m_defender));
            }
        }
    }
    // Whole-number division drops the rest, so a bonus of 25 is shown as 2. A missing civilization
    // counts as 0.
    const auto advantage = [](const classCivilization* civ) {
        return static_cast<unsigned long>(civ != nullptr ? civ->GetAbilityBonus(kAbilityTroopAdvantage) / 10 : 0);
    };
    std::string defence;
    // The defender's troops are the planet's population.
    defence += FormatText("%s: %lu\n", TacticText("Troops"),
                          static_cast<unsigned long>(planet != nullptr ? planet->GetPopulation() : 0));
    defence += FormatText("%s: %lu\n", TacticText("Advantage"), advantage(m_defender));
    defence += FormatText("%s: %lu%%", TacticText("Morale"),
                          static_cast<unsigned long>(planet != nullptr ? planet->GetMorale() : 0));
    SetFieldText(GetObjId("Invasion_Rights_FText"), defence.c_str());
    int32_t troops = 0;
    if (ship != nullptr) {
        // A fleet adds up the troops of its ships, while a single ship shows its nCargo.
        troops = ship->IsFleet() ? static_cast<CFleet*>(ship)->GetTotalTroops() : ship->nCargo;
    }
    std::string attack;
    // Negative counts are raised to 0 before the cast, since -1 as an unsigned number would print
    // as a huge figure.
    attack += FormatText("%s: %lu\n", TacticText("Troops"), static_cast<unsigned long>(std::max(troops, 0)));
    attack += FormatText("%s: %lu\n", TacticText("Advantage"), advantage(m_attacker));
    // The treasury is shown only when the ship belongs to the current player, so another
    // civilization's money is not revealed.
    if (m_attacker != nullptr && ship != nullptr && ship->GetOwner() == g_currentPlayer) {
        attack += FormatPlanetText(kTacticTexts, "Treasury", m_attacker->treasury);
    }
    SetFieldText(GetObjId("Invasion_Left_FText"), attack.c_str());
    // Reads m_ship and m_planet, which were set at the top.
    ShowSides();
    // The planet's texture, under the frame's overlay.
    const std::string texture = PlanetTexturePath(planet != nullptr ? PlanetSceneTextureName(*planet) : std::string());
    SetPictureFrame(GetObjId("Invasion_Planet_Texture_Frame"), texture.empty() ? nullptr : texture.c_str());
    SetPictureFrame(GetObjId("Invasion_Planet_Overlay"), "./gfx/screens/Invasion_Planet_Overlay.png");
}

// A bare name is looked for in the planets folder, so "a.png" becomes "./gfx/planets/a.png". A
// name with a slash of either kind is taken as a full path and returned as it is, and an empty
// name stays empty.
std::string CInvasionOptionsWnd::PlanetTexturePath(const std::string& name) {
    if (name.empty()) {
        return {};
    }
    return name.find_first_of("/\\") == std::string::npos ? "./gfx/planets/" + name : name;
}

void CInvasionOptionsWnd::ShowSides() {
    if (m_attackerView != nullptr) {
        // A fleet shows its first display ship.
        classStarShip* shown = m_ship;
        if (shown != nullptr && shown->IsFleet()) {
            shown = static_cast<CFleet*>(shown)->GetDisplayShip(0);
        }
        // A missing ship, or a fleet without a display ship, is passed as a null design with owner
        // -1. The view turns only when a model was really shown.
        if (ShowDesignModel(m_attackerView, shown != nullptr ? shown->GetDesign() : nullptr,
                            shown != nullptr ? shown->GetOwner() : -1)) {
            m_attackerView->SetRotationSpeed(kInvasionSideSpin);
        }
    }
    if (m_defenderView != nullptr) {
        PlanetSceneLook look;
        look.moonAndRing = false;
        ISceneNode* planet =
            m_planet != nullptr ? CreatePlanetSceneGraphic(m_defenderView->GetScene(), *m_planet, look) : nullptr;
        if (planet != nullptr) {
            m_defenderView->SetModel(planet);
            m_defenderView->SetRotationSpeed(kInvasionSideSpin);
            // Gives up the reference held since the graphic was created. This must come after
            // SetModel, as an earlier release could destroy the node before the view has it.
            planet->Release();
        } else {
            // Clears away the planet of an earlier invasion, which would otherwise stay in the
            // view.
            m_defenderView->RemoveModel();
        }
    }
}

classInvasionTactic* CInvasionOptionsWnd::GetSelectedTactic() const {
    const classGalaxy* galaxy = GameView::Galaxy();
    // The selected item is tested first, so a list with no selection is not read as a tactic
    // index.
    if (m_list == nullptr || galaxy == nullptr || m_list->GetFirstSelectedItem() == nullptr) {
        return nullptr;
    }
    const int32_t value = m_list->GetFirstSelectedValue();
    // The index is checked against the array before use. The slot itself may be null, so callers
    // must test the result.
    return value >= 0 && value < kMaxInvasionTactics ? galaxy->invasionTactics[static_cast<size_t>(value)] : nullptr;
}

std::string CInvasionOptionsWnd::TacticPicture(const std::string& image) {
    // The name is tested with its extension, just as it will be used. An empty name is skipped
    // silently, any other refused name is logged, and both give an empty path. "Gas" would give
    // "Gfx\TacticImages\Gas.png".
    if (image.empty() || !IsPlainFileName(image + ".png")) {
        if (!image.empty()) {
            DebugMessage("InvasionOptionsWnd: tactic picture '%s' is not a plain name; skipped", image.c_str());
        }
        return {};
    }
    return "Gfx\\TacticImages\\" + image + ".png";
}

// Builds one line for each effect, in the order cost, troops or citizens, planet quality,
// improvements, influence. Effects that do not apply add no line, so the text may be empty.
std::string CInvasionOptionsWnd::DescribeTactic(const classInvasionTactic& tactic) const {
    std::string text;
    if (m_attacker != nullptr) {
        // The rules read the attacker through their changeable view only.
        const int32_t cost = tactic.GetCost(GameActions::Civ(m_attacker->slotIndex));
        if (cost != 0) {
            text += FormatPlanetText(kTacticTexts, "Cost", cost) + "\n";
        }
    }
    const int32_t kind = tactic.bonusType;
    if (kind >= 1 && kind <= 5) {
        // Kinds 1 and 2 concern the attacker's troops, 3 and 4 the defender's, and 5 the planet's
        // unhappy citizens. Other kinds add no line.
        const char* label = kind <= 2 ? "OurMilitary" : kind <= 4 ? "TheirMilitary" : "UnhappyCitizens";
        auto low = static_cast<uint32_t>(tactic.bonusValueMin);
        auto high = static_cast<uint32_t>(tactic.bonusValueMax);
        if (kind == 5) {
            // The range turned into citizens: the unhappy share of the population.
            const auto morale = static_cast<uint32_t>(m_planet != nullptr ? m_planet->GetMorale() : 0);
            const auto population = static_cast<uint32_t>(m_planet != nullptr ? m_planet->GetPopulation() : 0);
            // With morale 60 and population 5000, (100 - 60) * 5000 / 100 = 2000 are unhappy, so a
            // range of 10 to 25 becomes 200 to 500 citizens. Multiplying comes first because 40 /
            // 100 would be 0 in whole numbers. The unsigned subtraction relies on morale being at
            // most 100.
            const uint32_t unhappy = (100u - morale) * population / 100u;
            low = low * unhappy / 100u;
            high = high * unhappy / 100u;
        }
        // A label without text leaves the line out, so no blank line appears.
        if (GameString(kTacticTexts, label)[0] != '\0') {
            text += FormatPlanetText(kTacticTexts, label, low, high) + "\n";
        }
    }
    // The maximum alone decides whether the line is shown, here and for the two penalties below.
    if (tactic.planetQualityPenaltyMax != 0) {
        text += FormatPlanetText(kTacticTexts, "PQualPenalty", tactic.planetQualityPenaltyMin,
                                 tactic.planetQualityPenaltyMax) +
                "\n";
    }
    if (tactic.improvementPenaltyMax != 0) {
        text +=
            FormatPlanetText(kTacticTexts, "ImpPenalty", tactic.improvementPenaltyMin, tactic.improvementPenaltyMax) +
            "\n";
    }
    if (tactic.influencePenaltyMax != 0) {
        const int32_t influence = m_planet != nullptr ? m_planet->GetBaseInfluence() : 0;
        // The penalty is a percentage of the planet's base influence: with 40 influence, 10 to 25
        // percent reads as 4 to 10. Without a planet both ends are 0.
        text += FormatPlanetText(kTacticTexts, "InfPenalty", influence * tactic.influencePenaltyMin / 100,
                                 tactic.influencePenaltyMax * influence / 100) +
                "\n";
    }
    return text;
}

void CInvasionOptionsWnd::Refresh() {
    classInvasionTactic* tactic = GetSelectedTactic();
    // With no tactic selected, the title, picture and texts keep what they last showed.
    if (tactic == nullptr) {
        return;
    }
    SetFieldText(GetObjId("Invasion_Details_Title"), tactic->displayName.c_str());
    SetPictureFrame(GetObjId("Invasion_Details_Picture"), TacticPicture(tactic->image).c_str());
    SetFieldText(GetObjId("Invasion_Left_Details_FText"), tactic->description.c_str());
    SetFieldText(GetObjId("Invasion_Right_Details_FText"), DescribeTactic(*tactic).c_str());
}

void CInvasionOptionsWnd::CloseDialog() {
    Hide(1);
    ShowMainGameScreenAgain();
}

void CInvasionOptionsWnd::Attack() {
    classInvasionTactic* tactic = GetSelectedTactic();
    // Counts as not at war when the attacker or the planet is missing.
    const bool atWar =
        m_attacker != nullptr && m_planet != nullptr && m_attacker->GetRelation(m_planet->GetOwner()) == kRelationWar;
    // The war question is only for the current player's own ship at peace with the planet's owner.
    // Without a ship, with another player's ship, or already at war, the request goes out
    // directly. The tactic may be null in both cases.
    if (m_ship == nullptr || m_ship->GetOwner() != g_currentPlayer || atWar) {
        RequestInvasion(m_planet, m_ship, tactic);
    } else {
        // At peace: the owner is asked whether to declare war; yes goes on with the invasion and
        // the tactic chosen here.
        AskStartWarInvade(m_ship, m_planet, tactic);
    }
    // The dialog closes either way, so the war question is given the ship, planet and tactic to go
    // on with.
    CloseDialog();
}

int32_t CInvasionOptionsWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    if (kind < wevent::MouseMove || kind > wevent::ItemPicked) {
        return 0;
    }
    // A button click counts as handled even when no handler is tied to that button.
    if (kind == wevent::ButtonClicked) {
        m_clicks.Dispatch(code);
        return 1;
    }
    // Both item events lead to the same update, which reads the selection from the list and not
    // from the event.
    if (kind == wevent::ItemPicked || kind == wevent::ItemCurrent) {
        Refresh();
        return 1;
    }
    // For the remaining events in the range, StopsAtScreen decides whether they count as handled.
    return StopsAtScreen(kind) ? 1 : 0;
}
