// The election window: its layout, the preamble of each vote, the party rows, Vote and Done.
#include "Screens/Empire/ElectionWnd.h"

#include "Battles/GameFlowHooks.h"
#include "Civs/Civilization.h"
#include "Civs/CivilizationLogo.h"
#include "Civs/GameView.h"
#include "Civs/SenateVotes.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Star.h"
#include "MapView/GameScreen.h"
#include "Rules/InvasionTactic.h"
#include "Rules/PoliticalParty.h"
#include "Screens/Empire/DomesticGovernmentWnd.h"
#include "Screens/Empire/EmpireFigures.h"
#include "Screens/Empire/SenateControlWnd.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/LayoutTexts.h"
#include "Shell/PopupManager.h"
#include "Ships/StarShip.h"
#include "Turn/StoryGenerator.h"

#include "Window/LayoutPackage.h"
#include "Window/MWinEditFields.h"
#include "Window/WindowEvents.h"

namespace {
constexpr const char* kElectionTexts = "ElectionWnd";
// Raised by RunWarVote when the vote concerns a civilization. A terror star vote takes another
// path and adds neither event.
constexpr int32_t kStoryWarVotePassed = 17;
constexpr int32_t kStoryWarVoteFailed = 18;
// Colours carry alpha in the top byte, so 0xFFFF0000 is solid red. Refresh uses white before a
// count, green for a vote that passed and red for one that failed.
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
constexpr uint32_t kOpaqueGreen = 0xFF00FF00u;
constexpr uint32_t kOpaqueRed = 0xFFFF0000u;
// The galaxy's planet table (planet IDs below it).
constexpr int32_t kElectionPlanetTable = 5000;
// Indexed by the government number, so the order must match those numbers. The range 0 to 3 is
// also the one SetVoteData clamps to.
constexpr const char* kGovernmentNameKeys[4] = {"Imperial", "Republic", "Democracy", "StarFed"};

// Builds the name of a numbered control from its stem: "ElectionWnd_Party_Title" and row 2 give
// "ElectionWnd_Party_Title2". A stem that needs a separator, such as the progress bar's, must
// bring its own underscore.
std::string Row(const char* stem, int32_t row) {
    return FormatText("%s%lu", stem, static_cast<unsigned long>(row));
}

// A number outside 0 to 3 falls back to entry 0, so the key table is not read out of bounds;
// government 7 is shown under the "Imperial" text.
const char* GovernmentName(int32_t government) {
    return GameString("DomGovernmentScreen", kGovernmentNameKeys[government >= 0 && government <= 3 ? government : 0]);
}

// The number of parties with IDs 0, 1, 2, ... that the galaxy defines, up to the first gap.
int32_t ListedPartyCount(const classGalaxy& galaxy) {
    // With parties 0, 1, 2 and 4 the count is 3 and party 4 is not listed. The callers can
    // therefore treat each ID below the count as a party that exists.
    int32_t count = 0;
    while (galaxy.FindPoliticalParty(count) != nullptr) {
        ++count;
    }
    return count;
}
} // namespace

CElectionWnd::CElectionWnd(MWin* parent) : classEditFieldWin(parent) {
    // The senate display is a control type of its own, so it is registered here, before
    // LoadScreenLayout loads the package and looks that control up by type.
    if (MWinEditFields* controls = GetControlSet()) {
        CSenateControlWnd::RegisterLayoutType(*controls);
    }
    SetName("ElectionWnd");
    Hide(0);
}

// Reached from ApplyTint as well, so it may be called repeatedly: a created window returns 0 at
// once. The layout is loaded before the base class creates the window.
int32_t CElectionWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    LoadScreenLayout();
    return classEditFieldWin::Create();
}

void CElectionWnd::LoadScreenLayout() {
    if (m_layoutLoaded) {
        return;
    }
    // Set before the loading starts, so the package is loaded and the clicks are bound once in the
    // window's life, even if creation is tried again.
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\ElectionWnd.dxpack", "ElectionWnd_BG",
                {.cache = &m_layoutCache, .fit = BackFit::AtBack});
    // Binds the buttons to their actions by control name; OnEvent later passes the event codes to
    // this table. The names must match those in the layout package.
    m_clicks.Resolve(*this, {{"ElectionWnd_Party_Up_Button", [this] { Scroll(-1); }},
                             {"ElectionWnd_Party_Down_Button", [this] { Scroll(1); }},
                             {"ElectionWnd_Vote_Btn", [this] { Vote(); }},
                             {"ElectionWnd_Done_Btn", [this] {
                                  // The result is carried out here and not when the votes are
                                  // counted, so the player reads the outcome before war or a new
                                  // government takes effect. A counted government vote leads back
                                  // to the domestic panel whether it passed or failed, as
                                  // ApplyResult leaves the step unchanged.
                                  ApplyResult();
                                  Hide(0);
                                  if (m_data.step == kGovernmentVoteCounted) {
                                      if (CGameScreen* screen = GetGameScreen()) {
                                          screen->SetPanelMode(panelmode::Domestic, false);
                                      }
                                  }
                                  // The music returns to the event tunes after the senate's session.
                                  GameFlowHooks().SetEventMusicMode(1);
                              }}});
    SetLayoutTexts(*this, kElectionTexts,
                   {{"ElectionWnd_Screen_Title", "ScreenTitle"},
                    {"ElectionWnd_Preamble_Title", "PreambleTitle"},
                    {"ElectionWnd_Senate_Title", "SenateTitle"},
                    {"ElectionWnd_YourParty_Title", "YourPartyTitle"},
                    {"ElectionWnd_LeadParty_Title", "LeadPartyTitle"},
                    {"ElectionWnd_Done_Btn", "DoneBtn"},
                    {"ElectionWnd_Vote_Btn", "VoteBtn"}});
    // The cast gives null when the control is absent or of another type, which is why m_senate is
    // tested here and in Refresh.
    m_senate = dynamic_cast<CSenateControlWnd*>(GetField(GetObjId("ElectionWnd_SenateDisplay")));
    if (m_senate != nullptr) {
        m_senate->Create();
        m_senate->Show();
    }
}

// Starts a new vote and drops the previous count. It has to run before Refresh, which picks
// between the preamble and the result by the step.
void CElectionWnd::SetVoteData(const VoteData& data) {
    m_data = data;
    // A vote can only begin at one of the three uncounted steps. Any other value, a counted step
    // included, becomes an ordinary election, so no caller can open the window on a result that
    // was never counted.
    if (m_data.step != kWarVote && m_data.step != kGovernmentVote) {
        m_data.step = kElection;
    }
    m_data.government = std::clamp(m_data.government, 0, 3);
    m_results.clear();
    m_percentFor = 0;
    m_passed = false;
}

// Needs a parent and does nothing without one. It creates the window first, so the tint reaches
// controls that exist, and forces the alpha byte to full: a race colour of 0x00336699 becomes
// 0xFF336699.
void CElectionWnd::ApplyTint() {
    if (GetParent() == nullptr) {
        return;
    }
    Create();
    if (const classCivilization* civ = GameView::Player()) {
        SetTint(civ->raceColor | 0xFF000000u);
    }
    classEditFieldWin::ApplyTint();
}

void CElectionWnd::Show() {
    // The first Show creates the window by way of ApplyTint, which calls Create. Later shows skip
    // this.
    if (IsCreated() == 0) {
        SetTintPending(1);
        ApplyTint();
    }
    // Shown by the popup manager, the window takes the vote from the request it is showing.
    if (PopupManager* popups = GetPopupManager(); popups != nullptr && popups->Count() > 0 &&
                                                  popups->KindAt(0) == kPopupElection &&
                                                  popups->GetCurrentWindow() != this) {
        // Read only while this is not yet the popup manager's current window. Showing it again as
        // the current one keeps m_data, so a vote already counted does not go back to its
        // preamble. When no election popup is first in the queue, the data given to SetVoteData
        // stands.
        const PopupRequest& request = popups->RequestAt(0);
        SetVoteData(VoteDataOfRequest(request.Param, request.Civ, request.Value, request.Ship, request.SecondShip,
                                      request.Planet, request.Tactic, request.Object, request.OtherObject));
    }
    InterfaceHooks().PlaySound("SenateVote");
    classEditFieldWin::Show();
    Refresh();
}

// Turns the raw pointers of a popup request into IDs that can be looked up again later. The
// pointers are only compared with the addresses of objects the galaxy holds now and are never
// dereferenced, so one whose object has gone simply matches nothing and leaves its ID unset.
CElectionWnd::VoteData CElectionWnd::VoteDataOfRequest(int32_t step, int32_t civ, int32_t government,
                                                       const void* attacker, const void* targetShip,
                                                       const void* targetPlanet, const void* tactic,
                                                       const void* targetObject, const void* targetMiningBase) {
    VoteData data;
    data.step = step;
    // Each field is taken only for the vote it belongs to: an election or government vote gets
    // target -1, and a vote other than a government vote gets government 0.
    data.targetCiv = step == kWarVote ? civ : -1;
    data.government = step == kGovernmentVote ? government : 0;
    const classGalaxy* galaxy = GameView::Galaxy();
    if (step != kWarVote || galaxy == nullptr) {
        return data;
    }
    for (const classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
         ship = static_cast<const classStarShip*>(ship->GetNext())) {
        // A destroyed ship can still be in the list, and must not become the attacker or the
        // target.
        if (ship->IsDestroyed() != 0) {
            continue;
        }
        if (attacker != nullptr && static_cast<const void*>(ship) == attacker) {
            data.attackerShipId = ship->GetId();
        }
        if (targetShip != nullptr && static_cast<const void*>(ship) == targetShip) {
            data.targetShipId = ship->GetId();
        }
    }
    for (const CAsteroidFieldMiningBase* base : galaxy->miningBases) {
        if (targetMiningBase != nullptr && base != nullptr && static_cast<const void*>(base) == targetMiningBase) {
            data.targetMiningBaseId = base->GetId();
        }
    }
    for (const classStar* star : galaxy->stars) {
        if (targetObject != nullptr && star != nullptr && static_cast<const void*>(star) == targetObject) {
            data.targetStarId = star->GetId();
        }
    }
    // The tactic is taken only when it is one of the galaxy's, compared by address.
    for (const classInvasionTactic* known : galaxy->invasionTactics) {
        if (tactic != nullptr && known != nullptr && static_cast<const void*>(known) == tactic) {
            data.tactic = known->internalName;
        }
    }
    // Walks the planet table by ID and skips empty entries. A request without a target planet does
    // not enter the loop at all, and the first match ends it.
    for (int32_t id = 0; targetPlanet != nullptr && id < kElectionPlanetTable; ++id) {
        const classPlanet* planet = GameView::Planet(id);
        if (planet != nullptr && static_cast<const void*>(planet) == targetPlanet) {
            data.targetPlanetId = planet->GetId();
            break;
        }
    }
    return data;
}

// The ID of the planet found is compared with the one asked for, so a table entry that holds a
// different planet counts as no target. TargetStar and TargetMiningBase make the same check.
const classPlanet* CElectionWnd::TargetPlanet() const {
    const classPlanet* planet = m_data.targetPlanetId >= 0 ? GameView::Planet(m_data.targetPlanetId) : nullptr;
    return planet != nullptr && planet->GetId() == m_data.targetPlanetId ? planet : nullptr;
}

// Gives null for a negative ID, an unknown ship and a destroyed one. It is called again at each
// stage, because a ship that was alive when the vote opened may be gone when the result is carried
// out.
const classStarShip* CElectionWnd::LiveShip(int32_t id) {
    const classStarShip* ship = id >= 0 ? GameView::Ship(id) : nullptr;
    return ship != nullptr && ship->IsDestroyed() == 0 ? ship : nullptr;
}

const classStar* CElectionWnd::TargetStar() const {
    const classStar* star = m_data.targetStarId >= 0 ? GameView::Star(m_data.targetStarId) : nullptr;
    return star != nullptr && star->GetId() == m_data.targetStarId ? star : nullptr;
}

CAsteroidFieldMiningBase* CElectionWnd::TargetMiningBase() const {
    const classGalaxy* galaxy = GameView::Galaxy();
    CAsteroidFieldMiningBase* base = galaxy != nullptr && m_data.targetMiningBaseId >= 0
                                         ? galaxy->GetMiningBase(m_data.targetMiningBaseId)
                                         : nullptr;
    return base != nullptr && base->GetId() == m_data.targetMiningBaseId && base->IsDestroyed() == 0 ? base : nullptr;
}

const classCivilization* CElectionWnd::TargetCivilization() const {
    // A vote about a ship or a planet is about its owner; one whose target is gone has none.
    int32_t slot = m_data.targetCiv;
    // The first target ID that is set decides, in the order planet, ship, mining base, and
    // m_data.targetCiv counts only when none is set. The owner is read on each call, so the answer
    // follows a planet that changes hands. A target star is not considered here; RunWarVote and
    // ApplyResult test for it first.
    if (m_data.targetPlanetId >= 0) {
        const classPlanet* planet = TargetPlanet();
        slot = planet != nullptr ? planet->GetOwner() : -1;
    } else if (m_data.targetShipId >= 0) {
        const classStarShip* ship = LiveShip(m_data.targetShipId);
        slot = ship != nullptr ? ship->GetOwner() : -1;
    } else if (m_data.targetMiningBaseId >= 0) {
        const CAsteroidFieldMiningBase* base = TargetMiningBase();
        slot = base != nullptr ? base->GetOwner() : -1;
    }
    const classCivilization* target = GameView::Civ(slot);
    return IsLiving(target) ? target : nullptr;
}

// Puts the window in its state before the count: Vote can be pressed and Done is hidden, so the
// player cannot leave by Done without voting. The buttons are set before the check for a player
// and a galaxy, so they are right even when no text can be filled in.
void CElectionWnd::ShowPreamble() {
    const classCivilization* civ = GameView::Player();
    const classGalaxy* galaxy = GameView::Galaxy();
    m_passed = false;
    SetFieldDisabled(GetObjId("ElectionWnd_Vote_Btn"), 0, 1);
    SetFieldHidden(GetObjId("ElectionWnd_Done_Btn"), 1, 0);
    if (civ == nullptr || galaxy == nullptr) {
        return;
    }
    const std::string logo = CivilizationLogoPicture(civ);
    SetPictureFrame(GetObjId("ElectionWnd_Senate_Government_Logo2"), logo.empty() ? nullptr : logo.c_str());
    SetFieldText(GetObjId("ElectionWnd_PreambleDate_Value"), FormatTurnDate(galaxy->turn).c_str());
    SetPictureFrame(GetObjId("ElectionWnd_Senate_Government_Logo"),
                    CDomesticGovernmentWnd::GovernmentPicture(civ->government));
    const char* title = "ElectionTitle";
    // Cleared first because a war vote whose target is gone sets no text; the paragraph then stays
    // empty instead of repeating an earlier one.
    m_preamble.clear();
    if (m_data.step == kElection) {
        m_preamble = GameString(kElectionTexts, "PreElectionParagraph");
    } else if (m_data.step == kWarVote) {
        title = "WarVoteTitle";
        if (const classCivilization* target = TargetCivilization()) {
            m_preamble = FormatText(GameString(kElectionTexts, "PreWarVoteParagraph"), target->displayName.c_str());
        }
    } else if (m_data.step == kGovernmentVote) {
        title = "ChangeGovernmentVoteTitle";
        m_preamble = FormatText(GameString(kElectionTexts, "GovVoteParagraph"), GovernmentName(civ->government),
                                GovernmentName(m_data.government));
    }
    SetFieldText(GetObjId("ElectionWnd_PreambleParagraph_Title"), GameString(kElectionTexts, title));
    SetFieldFormattedText(GetObjId("ElectionWnd_Preamble_Paragraph"), m_preamble.c_str());
}

// Settles m_firstRow and m_largestRow for the current number of parties, so it must run before
// ShowParties, which reads m_firstRow. Two parties more than kPartyRows give a largest first row
// of 2, so the list has three positions: 0, 1 and 2.
void CElectionWnd::UpdateScrollButtons(int32_t partyCount) {
    const uint32_t up = GetObjId("ElectionWnd_Party_Up_Button");
    const uint32_t down = GetObjId("ElectionWnd_Party_Down_Button");
    if (partyCount <= kPartyRows) {
        SetFieldHidden(up, 1, 0);
        SetFieldHidden(down, 1, 0);
        m_firstRow = 0;
        m_largestRow = 0;
        return;
    }
    m_largestRow = partyCount - kPartyRows;
    SetFieldHidden(up, 0, 0);
    SetFieldHidden(down, 0, 0);
    // A position beyond the end, after the number of parties has shrunk, returns to the top and
    // not to the last valid row.
    if (m_firstRow > m_largestRow) {
        m_firstRow = 0;
    }
    SetFieldDisabled(up, m_firstRow == 0 ? 1 : 0, 1);
    SetFieldDisabled(down, m_firstRow == m_largestRow ? 1 : 0, 1);
}

void CElectionWnd::ShowParties() {
    const classGalaxy* galaxy = GameView::Galaxy();
    const int32_t count = galaxy != nullptr ? ListedPartyCount(*galaxy) : 0;
    for (int32_t row = 0; row < kPartyRows; ++row) {
        const int32_t id = m_firstRow + row;
        // Without a galaxy the count is 0, so no ID is below it and the null galaxy is not
        // touched. Rows past the last party are blanked below, which removes what an earlier
        // refresh left in them.
        const classPoliticalPartyType* party = id < count ? galaxy->FindPoliticalParty(id) : nullptr;
        const uint32_t title = GetObjId(Row("ElectionWnd_Party_Title", row).c_str());
        const uint32_t icon = GetObjId(Row("ElectionWnd_Party_Icon", row).c_str());
        const uint32_t bar = GetObjId(Row("ElectionWnd_Party_ProgressBar_", row).c_str());
        const uint32_t value = GetObjId(Row("ElectionWnd_PartyVote_Value", row).c_str());
        if (party == nullptr) {
            SetFieldText(title, "");
            SetPictureFrame(icon, nullptr);
            SetFieldValue(bar, 0, 100);
            SetFieldText(value, "");
            continue;
        }
        // Results are indexed by party ID, not by row: with m_firstRow at 2, row 1 shows
        // m_results[3]. A party without a result gets 0, and the clamp keeps the bar within its
        // maximum of 100.
        const int32_t result = m_showZeros || static_cast<size_t>(id) >= m_results.size()
                                   ? 0
                                   : std::clamp(m_results[static_cast<size_t>(id)], 0, 100);
        SetFieldText(title, party->displayName);
        SetFieldTextColor(title, party->GetColor());
        const std::string logo = PoliticalPartyLogoPicture(party);
        SetPictureFrame(icon, logo.empty() ? nullptr : logo.c_str());
        SetFieldValue(bar, result, 100);
        SetFieldText(value, FormatText(GameString(kElectionTexts, "PartyPercent"), static_cast<long>(result)).c_str());
    }
}

// Shows two parties that may differ: the one GetPoliticalPartyID returns, which RunElection treats
// as the party in power, and the civilization's own politicalPartyID. An ID with no party clears
// the picture and text and resets the colour, so the last party's colour does not linger.
void CElectionWnd::ShowPartyFigures() {
    const classCivilization* civ = GameView::Player();
    const classGalaxy* galaxy = GameView::Galaxy();
    const classPoliticalPartyType* ruling =
        civ != nullptr && galaxy != nullptr ? galaxy->FindPoliticalParty(civ->GetPoliticalPartyID()) : nullptr;
    const classPoliticalPartyType* own =
        civ != nullptr && galaxy != nullptr ? galaxy->FindPoliticalParty(civ->politicalPartyID) : nullptr;
    const std::pair<const classPoliticalPartyType*, std::pair<const char*, const char*>> shown[] = {
        {ruling, {"ElectionWnd_LeadParty_Icon", "ElectionWnd_YourParty_Value"}},
        {own, {"ElectionWnd_YourParty_Icon", "ElectionWnd_YourParty_Value2"}},
    };
    for (const auto& [party, controls] : shown) {
        const uint32_t text = GetObjId(controls.second);
        if (party == nullptr) {
            SetPictureFrame(GetObjId(controls.first), nullptr);
            SetFieldText(text, "");
            SetFieldTextColor(text, kOpaqueWhite);
            continue;
        }
        const std::string logo = PoliticalPartyLogoPicture(party);
        SetPictureFrame(GetObjId(controls.first), logo.empty() ? nullptr : logo.c_str());
        SetFieldText(text, party->displayName);
        SetFieldTextColor(text, party->GetColor());
    }
}

// Relies on the numbering of the steps: a vote still to be held is even and its counted step is
// the odd number after it. The order matters, since m_showZeros must be set before ShowParties and
// the paragraph colour read it, and the scroll range must be settled before the rows are drawn.
void CElectionWnd::Refresh() {
    if (m_data.step % 2 == 1) {
        m_showZeros = false;
        SetFieldDisabled(GetObjId("ElectionWnd_Vote_Btn"), 1, 1);
        SetFieldHidden(GetObjId("ElectionWnd_Done_Btn"), 0, 0);
    } else {
        // ShowPreamble also resets m_passed, so Refresh at an uncounted step discards any earlier
        // outcome.
        ShowPreamble();
        m_showZeros = true;
    }
    const classGalaxy* galaxy = GameView::Galaxy();
    UpdateScrollButtons(galaxy != nullptr ? ListedPartyCount(*galaxy) : 0);
    ShowParties();
    ShowPartyFigures();
    SetFieldTextColor(GetObjId("ElectionWnd_Preamble_Paragraph"),
                      m_showZeros ? kOpaqueWhite : (m_passed ? kOpaqueGreen : kOpaqueRed));
    if (m_senate != nullptr) {
        m_senate->Refresh();
    }
}

void CElectionWnd::Scroll(int32_t delta) {
    const int32_t next = m_firstRow + delta;
    // A step past either end is ignored, so m_firstRow stays between 0 and m_largestRow even if a
    // click arrives from a button that should be disabled.
    if (next < 0 || next > m_largestRow) {
        return;
    }
    m_firstRow = next;
    const classGalaxy* galaxy = GameView::Galaxy();
    UpdateScrollButtons(galaxy != nullptr ? ListedPartyCount(*galaxy) : 0);
    ShowParties();
}

void CElectionWnd::RunElection() {
    classCivilization* civ = GameActions::Player();
    // Read before the election is held, so the comparison below is with the party that was in
    // power going in.
    const int32_t previous = civ->GetPoliticalPartyID();
    const SenateElection election = HoldSenateElection(*civ);
    m_results = election.shares;
    m_passed = election.passed;
    const bool ruledBefore = previous == civ->politicalPartyID;
    // Four outcomes from two facts. A player whose party ruled and wins again reads "KeptControl";
    // one whose party did not rule and loses again reads "ContinueLack".
    const char* key =
        m_passed ? (ruledBefore ? "KeptControl" : "GainedControl") : (ruledBefore ? "LostControl" : "ContinueLack");
    m_preamble = GameString(kElectionTexts, key);
    m_preamble += "\n\n";
    m_preamble += GameString(kElectionTexts, "AbilityModifiers");
    m_preamble += "\n\n";
    for (int32_t ability = 0; ability < 38; ++ability) {
        const int32_t bonus = civ->GetPartyBonus(ability);
        // Abilities without a party bonus are left out. The plus sign in the format prints a bonus
        // of 10 as "+10" and one of -5 as "-5".
        if (bonus != 0) {
            m_preamble += FormatText(
                "%s:  %+ld\n",
                GameString("Abilities", FormatText("Ability%lu", static_cast<unsigned long>(ability)).c_str()),
                static_cast<long>(bonus));
        }
    }
}

void CElectionWnd::RunTerrorStarVote(classStar& star) {
    // One count for each war the strike would start; the first that fails forbids the strike. A
    // strike that would start none (or whose terror star is gone) is not allowed by this vote.
    const classCivilization* civ = GameView::Player();
    std::vector<classCivilization*> wars;
    if (LiveShip(m_data.attackerShipId) != nullptr) {
        classStarShip* attacker = GameActions::Ship(m_data.attackerShipId);
        std::string text;
        int32_t war = 0;
        int32_t refused = 0;
        // Fills wars with the civilizations the strike would bring war with. A refusal empties the
        // list, which leaves the loop below with nothing to count and the vote not passed.
        attacker->ConfirmTerrorStarWar(&star, text, war, refused, &wars);
        if (refused != 0) {
            wars.clear();
        }
    }
    m_results.clear();
    m_percentFor = 0;
    m_passed = false;
    // Each count replaces the figures of the one before. With three wars and a failure at the
    // second, the third is not counted and the rows and percentages shown are the second's. With
    // no wars the text reports 0 for and 100 against.
    for (size_t i = 0; i < wars.size(); ++i) {
        const SenateVote vote = CountSenateVote(*civ, kSenateVoteWar, -1);
        m_results = vote.votes;
        m_percentFor = vote.percentFor;
        m_passed = vote.passed;
        if (!m_passed) {
            break;
        }
    }
    m_preamble =
        FormatText(GameString(kElectionTexts, m_passed ? "UseTerrorStar" : "NoUseTerrorStar"), star.GetName().c_str());
    m_preamble += "\n\n";
    m_preamble += FormatText(GameString("SenateScreen", "ForAgainst"), static_cast<long>(m_percentFor),
                             static_cast<long>(100 - m_percentFor));
}

void CElectionWnd::RunWarVote() {
    const classCivilization* civ = GameView::Player();
    const classGalaxy* galaxy = GameView::Galaxy();
    // A strike on a star may start several wars or none, so it has its own count. It must be
    // tested before TargetCivilization, which knows nothing of the star.
    if (TargetStar() != nullptr) {
        RunTerrorStarVote(*GameActions::Star(m_data.targetStarId));
        return;
    }
    const classCivilization* target = TargetCivilization();
    if (target == nullptr) {
        // The vote has no target any more: nothing is counted and nothing can be carried out.
        m_results.clear();
        // Vote still moves on to the counted step after this, so Done appears and the player can
        // leave; with m_passed false, ApplyResult then does nothing.
        m_percentFor = 0;
        m_passed = false;
        m_preamble.clear();
        return;
    }
    const SenateVote vote = CountSenateVote(*civ, kSenateVoteWar, -1);
    m_results = vote.votes;
    m_percentFor = vote.percentFor;
    m_passed = vote.passed;
    if (galaxy->storyGenerator != nullptr) {
        auto* event = new CStoryEvent(m_passed ? kStoryWarVotePassed : kStoryWarVoteFailed, galaxy->turn, -1, -1);
        event->AddPlayer(civ->slotIndex, -1);
        event->AddPlayer(target->slotIndex, -1);
        // This is the relation as it stood at the vote, since war is declared only later, in
        // ApplyResult.
        event->AddNumber(civ->GetRelation(target->slotIndex), -1);
        // The target ship's, the target planet's and the attacking ship's names, where there are.
        const classStarShip* targetShip = LiveShip(m_data.targetShipId);
        const classPlanet* targetPlanet = TargetPlanet();
        const classStarShip* attacker = LiveShip(m_data.attackerShipId);
        // An absent name is added as an empty text, so the target ship, target planet and attacker
        // keep the positions 0, 1 and 2.
        event->AddText(targetShip != nullptr ? targetShip->GetName().c_str() : "", 0);
        event->AddText(targetPlanet != nullptr ? targetPlanet->GetName().c_str() : "", 1);
        event->AddText(attacker != nullptr ? attacker->GetName().c_str() : "", 2);
        galaxy->storyGenerator->AddEvent(event);
    }
    m_preamble = FormatText(GameString(kElectionTexts, m_passed ? "GoToWar" : "NoWar"), target->displayName.c_str());
    m_preamble += "\n\n";
    m_preamble += FormatText(GameString("SenateScreen", "ForAgainst"), static_cast<long>(m_percentFor),
                             static_cast<long>(100 - m_percentFor));
}

// Counts the vote on the government in m_data but does not change the civilization; ApplyResult
// does that when Done is pressed.
void CElectionWnd::RunGovernmentVote() {
    const classCivilization* civ = GameView::Player();
    const SenateVote vote = CountSenateVote(*civ, kSenateVoteGovernment, m_data.government);
    m_results = vote.votes;
    m_percentFor = vote.percentFor;
    m_passed = vote.passed;
    // The two texts take different arguments: "ChangeGov" the new government and then the
    // civilization, "DoNotChangeGov" the civilization alone. Placeholders in the game texts must
    // match this.
    m_preamble = m_passed ? FormatText(GameString(kElectionTexts, "ChangeGov"), GovernmentName(m_data.government),
                                       civ->displayName.c_str())
                          : FormatText(GameString(kElectionTexts, "DoNotChangeGov"), civ->displayName.c_str());
    m_preamble += "\n\n";
    m_preamble += FormatText(GameString("SenateScreen", "ForAgainst"), static_cast<long>(m_percentFor),
                             static_cast<long>(100 - m_percentFor));
}

// Runs the count for the current step and then moves to its result. The checks at the top cover
// the Run methods, which use the player and the galaxy without testing them again.
void CElectionWnd::Vote() {
    if (GameView::Player() == nullptr || GameView::Galaxy() == nullptr) {
        return;
    }
    switch (m_data.step) {
    case kElection:
        RunElection();
        break;
    case kWarVote:
        RunWarVote();
        break;
    case kGovernmentVote:
        RunGovernmentVote();
        break;
    default:
        // A step already counted ends here, so pressing Vote again cannot hold the same vote
        // twice.
        return;
    }
    // Each counted step must directly follow its vote in the numbering, as this increment is the
    // only link between them. The paragraph is written here because Refresh leaves it alone at a
    // counted step, apart from its colour.
    ++m_data.step;
    SetFieldFormattedText(GetObjId("ElectionWnd_Preamble_Paragraph"), m_preamble.c_str());
    Refresh();
}

// Carries out a vote that passed; a failed one changes nothing here. The step must be a counted
// one, so calling it before Vote has no effect either.
void CElectionWnd::ApplyResult() {
    classCivilization* civ = GameActions::Player();
    if (civ == nullptr || !m_passed) {
        return;
    }
    switch (m_data.step) {
    case kElectionCounted:
        civ->RecalcAllAbilities();
        break;
    case kWarVoteCounted:
        if (TargetStar() != nullptr) {
            // The strike itself declares the wars the senate allowed.
            const classStarShip* attacker = LiveShip(m_data.attackerShipId);
            // The ship must still belong to the player: one lost to another civilization since the
            // count does not fire. The lookup for checking is read-only, and the ship to act on is
            // fetched separately through GameActions.
            if (attacker != nullptr && attacker->GetOwner() == civ->slotIndex) {
                GameActions::Ship(m_data.attackerShipId)->UseTerrorStarOnStar(GameActions::Star(m_data.targetStarId));
            }
            break;
        }
        // The target is looked up again: a civilization, ship or planet gone since the count is not
        // attacked.
        if (const classCivilization* target = TargetCivilization()) {
            // War is declared before any attack and also when there is no attacker, so a vote
            // about a civilization alone ends with the declaration.
            civ->DeclareWarOn(target->slotIndex);
            const classStarShip* live = LiveShip(m_data.attackerShipId);
            if (live == nullptr || live->GetOwner() != civ->slotIndex) {
                break;
            }
            classStarShip* attacker = GameActions::Ship(m_data.attackerShipId);
            if (TargetPlanet() != nullptr) {
                classPlanet* planet = GameActions::Planet(m_data.targetPlanetId);
                // A defended planet is met with a battle against its defenders, and no invasion is
                // requested here. An undefended one is invaded only by a ship that can invade and
                // is not a spore ship; otherwise the war is declared and the ship does nothing
                // more.
                if (planet->HasDefenses() != 0) {
                    attacker->EngagePlanetDefenders(planet);
                } else if (attacker->CanInvade() && !attacker->IsSporeShip()) {
                    const classGalaxy* galaxy = GameView::Galaxy();
                    RequestInvasion(planet, attacker,
                                    m_data.tactic.empty() || galaxy == nullptr
                                        ? nullptr
                                        : galaxy->FindInvasionTactic(m_data.tactic.c_str()));
                }
            } else if (LiveShip(m_data.targetShipId) != nullptr) {
                attacker->EngageShip(GameActions::Ship(m_data.targetShipId));
            } else if (CAsteroidFieldMiningBase* base = TargetMiningBase()) {
                attacker->EngageMiningBase(base);
            }
        }
        break;
    case kGovernmentVoteCounted:
        civ->SetGovernment(m_data.government);
        break;
    default:
        break;
    }
}

// The event code alone selects the action; the sender and both parameters are ignored. The
// handlers are those bound in LoadScreenLayout.
int32_t CElectionWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    return m_clicks.AnswerDialog(code);
}
