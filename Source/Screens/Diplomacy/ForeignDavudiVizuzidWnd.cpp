// The council page of the foreign affairs screen.
#include "Screens/Diplomacy/ForeignDavudiVizuzidWnd.h"

#include "Civs/Civilization.h"
#include "Civs/CivilizationLogo.h"
#include "Civs/CouncilMeeting.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/Limits.h"
#include "Foundation/FormatString.h"
#include "Foundation/Helpers.h"
#include "Galaxy/CouncilLaws.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Screens/Diplomacy/ForeignPageEvents.h"
#include "Screens/Diplomacy/MetCivilizations.h"
#include "Shell/LayoutTexts.h"
#include "Shell/MessageCatalogue.h"
#include "Shell/MessageData.h"
#include "Shell/PromptClasses.h"

#include "Window/LayoutPackage.h"
#include "Window/PieChartWin.h"
#include "Window/PushButtonWin.h"
#include "Window/WindowEvents.h"
#include "Window/WindowTreeSearch.h"

namespace {
// Shows the council's state as one page: membership, weeks to the next meeting, laws in force and
// votes. Create loads the layout and ties buttons to actions once; Refresh then reads the game
// anew and rewrites everything, with FillRaces doing the detail panel and FillVotes the list and
// pie chart. Choosing a civilization stores it in m_chosen and runs Refresh again. The page owns
// the list's rows through m_rows, so they leave the list before they are deleted.
constexpr const char* kCouncilPageTexts = "ForeignDV";
constexpr int32_t kWeeksInYear = 48;
constexpr int32_t kLawAttributes = 109;

// Unpacks a colour held as alpha, red, green and blue bytes from the top down into fractions of 1.
// For example 0xFF3366CC gives red 0.2, green 0.4, blue 0.8 and alpha 1.0.
void AddVotesSlice(PieGraphWin* chart, int32_t votes, uint32_t colour, bool rebuild) {
    if (chart == nullptr) {
        return;
    }
    if (votes > 0) {
        chart->AddSlice(static_cast<uint32_t>(votes), static_cast<float>((colour >> 16) & 0xFF) / 255.0f,
                        static_cast<float>((colour >> 8) & 0xFF) / 255.0f, static_cast<float>(colour & 0xFF) / 255.0f,
                        static_cast<float>((colour >> 24) & 0xFF) / 255.0f, rebuild ? 1 : 0);
    } else if (rebuild) {
        // Without votes there is no slice to carry the rebuild request, so the chart is rebuilt
        // directly; otherwise slices added earlier without a rebuild would wait for one.
        chart->Rebuild();
    }
}

// A civilization's name for a law's text; empty for a slot that holds none.
std::string LawCivilizationName(int32_t slot) {
    const classCivilization* civ = slot >= 0 && slot < kMaxCivs ? GameView::Civ(slot) : nullptr;
    return civ != nullptr ? civ->displayName : std::string();
}

// The first civilization the law marks, or -1.
int32_t FirstMarked(int32_t law) {
    // Only major slots are searched, and the lowest marked one wins. The -1 for no mark becomes an
    // empty name in LawCivilizationName.
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        if (GetLawFlag(law, slot) != 0) {
            return slot;
        }
    }
    return -1;
}
} // namespace

CForeignDVEntryWnd::CForeignDVEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("DavudiVizuzidEntry");
    LoadPackage(*this, "screens\\ForeignDVEntrywnd.dxpack", "Foreign_UP_Votes_Entry_Back", {.cache = layoutCache});
    // -1 marks a row that stands for no civilization until Fill gives it a slot.
    SetEntryData(-1);
}

// An out of range or empty slot leaves the row as it was, entry data included.
void CForeignDVEntryWnd::Fill(int32_t slot) {
    const classCivilization* civ = slot >= 0 && slot < kMaxCivs ? GameView::Civ(slot) : nullptr;
    if (civ == nullptr) {
        return;
    }
    SetEntryData(slot);
    const uint32_t title = GetObjId("Foreign_UP_Votes_Entry_Title");
    const uint32_t value = GetObjId("Foreign_UP_Votes_Entry_Value");
    // The alpha byte is forced to 0xFF so that the text is opaque whatever alpha the race colour
    // holds.
    SetFieldTextColor(title, civ->raceColor | 0xFF000000u);
    SetFieldTextColor(value, civ->raceColor | 0xFF000000u);
    SetFieldText(title, civ->displayName.c_str());
    SetFieldText(value, std::to_string(std::max(CCouncilMeeting::VotesOf(civ), 0)).c_str());
}

CForeignDavudiVizuzidWnd::CForeignDavudiVizuzidWnd(MWin* parent) : CForeignButtonPage(parent) {
    SetName("ForeignDavudiVizuzidWnd");
    Hide(0);
}

CForeignDavudiVizuzidWnd::~CForeignDavudiVizuzidWnd() {
    // Torn down with its parent, the page has lost its list before this runs.
    if (m_list != nullptr && !HoldsWindow(*this, m_list)) {
        // Forgetting the pointer keeps RemoveRows from calling into a list that is gone; the rows
        // themselves still have to be deleted, since the list never owned them.
        m_list = nullptr;
    }
    RemoveRows();
}

int32_t CForeignDavudiVizuzidWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    // A flag apart from IsCreated, so that a later call which gets past the first check does not
    // load the layout and build the buttons a second time.
    if (!m_layoutLoaded) {
        m_layoutLoaded = true;
        LoadPackage(*this, "screens\\ForeignUPwnd.dxpack", "Foreign_Report_Page_Back",
                    {.cache = &m_layoutCache, .fit = BackFit::AtOrigin});
        // Button names are resolved against the loaded layout, so this has to follow LoadPackage.
        // The actions capture the page, not the slot, and so read m_chosen as it is at the moment
        // of the click.
        m_clicks.Resolve(*this, {{"Foreign_UP_Leave_Button",
                                  [] {
                                      // Leaving happens only when the player confirms.
                                      auto* prompt = new CLeaveDavudiVizuzid();
                                      prompt->SetText(GameString("Dialog", "LeaveDV"));
                                      prompt->SetPicture("Gfx\\UnitedPlayets_small.png");
                                      prompt->yesNo = 1;
                                      DeliverMessage(prompt, MessageDelivery::Queue);
                                  }},
                                 {"Foreign_UP_Speek_Button", [this] { RequestTalksWithMet(m_chosen); }},
                                 {"Foreign_UP_Race_Prev", [this] { StepChosenCivilization(-1); }},
                                 {"Foreign_UP_Race_Next", [this] { StepChosenCivilization(1); }}});
        m_raceButtons.Build(*this, m_clicks, [this](int32_t slot) { ChooseCivilization(slot); });
        SetLayoutTexts(*this, kCouncilPageTexts,
                       {{"Foreign_UP_Page_Title", "ScreenTitle"},
                        {"Foreign_UP_Speek_Button", "SpeakTo"},
                        {"Foreign_UP_Leave_Title", "LeaveTitle"},
                        {"Foreign_UP_Leave_Button", "Leave"},
                        {"Foreign_UP_Votes_Title", "VoteDistribution"},
                        {"Foreign_UP_Weeks_Title", "WeeksLeft"}});
        // The cast gives null when the field is missing or of another class; the page then works
        // without its chart, and likewise without its list below.
        m_chart = dynamic_cast<PieGraphWin*>(GetField(GetObjId("Foreign_UP_Votes_Chart")));
        if (m_chart != nullptr) {
            m_chart->SetShaded(1);
        }
        m_list = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Foreign_UP_Votes_List")));
        if (m_list != nullptr) {
            // The rows belong to m_rows and RemoveRows deletes them; a list that owned them too
            // would delete them twice.
            m_list->SetOwnsEntries(0);
        }
    }
    return classEditFieldWin::Create();
}

// Month and week count from 1, four weeks to a month. Month 1, week 1 gives x = 0 and 48 weeks
// left; month 3, week 2 gives x = 2 + 12 - 5 = 9 and 39 left; month 12, week 4 gives x = 47 and 1
// left.
int32_t CForeignDavudiVizuzidWnd::WeeksLeft(int32_t month, int32_t week) {
    int32_t x = week + 4 * month - 5;
    // Only a counter beyond 48 wraps: x = 49 becomes 1 and gives 47, while x = 48 stays and gives
    // 0.
    if (x > kWeeksInYear) {
        x %= kWeeksInYear;
    }
    return kWeeksInYear - x;
}

// Builds one paragraph for each law in force, in rising order of law number. The law's number
// selects its text, and the switch supplies the arguments that text expects.
std::string CForeignDavudiVizuzidWnd::DescribeLaws(const classGalaxy& galaxy) {
    std::string text;
    // Laws count from 1. The second bound keeps the index below kMaxUpLaws even if the two
    // constants come to differ.
    for (int32_t law = 1; law <= kLawAttributes && law < kMaxUpLaws; ++law) {
        if (!IsLawInForce(&galaxy, law)) {
            continue;
        }
        std::string key;
        // Law 7, for example, is looked up as "Description7" among the "DVLaws" texts.
        FormatString(key, "Description%lu", static_cast<unsigned long>(law));
        const char* format = GameString("DVLaws", key.c_str());
        const int32_t value = GetLawValue(&galaxy, law);
        const int32_t expiry = GetLawExpiryYear(&galaxy, law);
        std::string description;
        switch (law) {
        case kLawCouncilStipend:
            // The argument order is a contract with the text: year first, then the name of the
            // civilization the law marks. Reparations below take the name first and then the
            // value.
            FormatString(description, format, expiry, LawCivilizationName(FirstMarked(law)).c_str());
            break;
        case kLawCommerceCapital:
        case kLawPrisonPlanet:
        case kLawCouncilHeadquarters: {
            // A planet index out of range names no world.
            const classPlanet* planet = galaxy.GetPlanet(value);
            FormatString(description, format, planet != nullptr ? planet->GetName().c_str() : "");
            break;
        }
        case kLawUniformGovernment: {
            std::string level;
            // The value selects a second text, so 3 looks up "GovernmentLevel3". A negative value
            // counts as 0, as the unsigned conversion would otherwise make a huge number of it.
            FormatString(level, "GovernmentLevel%lu", static_cast<unsigned long>(std::max(value, 0)));
            FormatString(description, format, GameString("CivManagerStatsWnd", level.c_str()));
            break;
        }
        case kLawReparations:
            FormatString(description, format, LawCivilizationName(FirstMarked(law)).c_str(), value);
            break;
        default:
            if (value != 0) {
                FormatString(description, format, value);
            } else {
                // With a value of 0 the text is taken as it stands and does not pass through the
                // formatter.
                description = format;
            }
            break;
        }
        // The stipend's own text already receives the year, so a prefix would state it twice. An
        // expiry year of 0 means there is no date to show.
        if (law != kLawCouncilStipend && expiry != 0) {
            std::string dated;
            FormatString(dated, "%s %lu, %s", GameString(kCouncilPageTexts, "EffectiveThrough"),
                         static_cast<unsigned long>(expiry), description.c_str());
            description = dated;
        }
        text += " -" + description + "\n\n";
    }
    return text.empty() ? std::string(GameString(kCouncilPageTexts, "NoLaws")) : text;
}

void CForeignDavudiVizuzidWnd::RemoveRows() {
    if (m_list != nullptr) {
        // The list lets go of the rows first, so that it never holds a pointer to a deleted one.
        m_list->RemoveAllEntries();
    }
    for (CForeignDVEntryWnd* row : m_rows) {
        delete row;
    }
    // Emptying the vector makes a repeated call harmless, as when the destructor runs after a
    // refresh.
    m_rows.clear();
}

void CForeignDavudiVizuzidWnd::FillRaces() {
    const std::vector<int32_t> met = MetMajorCivilizations();
    // Only a choice outside the major slots is replaced, by the first civilization met. It is
    // assigned directly because ChooseCivilization would start another Refresh inside this one.
    if ((m_chosen < 0 || m_chosen >= kMaxMajorCivs) && !met.empty()) {
        m_chosen = met.front();
    }
    m_raceButtons.Fill(*this, met, m_chosen);
    // A slot within range can still be a civilization not met; the panel is then blanked and the
    // speak button disabled, but m_chosen keeps its value.
    const classCivilization* chosen = IsMetMajorCivilization(m_chosen) ? GameView::Civ(m_chosen) : nullptr;
    const uint32_t speak = GetObjId("Foreign_UP_Speek_Button");
    if (chosen != nullptr) {
        const std::string logo = CivilizationLogoPicture(chosen);
        SetPictureFrame(GetObjId("Foreign_UP_Logo"), logo.empty() ? nullptr : logo.c_str());
        // A portrait path is used only when it is not empty and passes IsSafeDataPath; otherwise
        // the picture field gets null.
        const bool portrait = !chosen->portrait.empty() && IsSafeDataPath(chosen->portrait);
        SetPictureFrame(GetObjId("Foreign_UP_Picture"), portrait ? chosen->portrait.c_str() : nullptr);
        SetFieldText(GetObjId("Foreign_UP_Leader_Title"), chosen->raceLeader.c_str());
        SetFieldTextByName("Foreign_UP_Name_Title", chosen->displayName.c_str());
        SetFieldDisabled(speak, 0, 1);
    } else {
        SetPictureFrame(GetObjId("Foreign_UP_Logo"), nullptr);
        SetPictureFrame(GetObjId("Foreign_UP_Picture"), nullptr);
        SetFieldText(GetObjId("Foreign_UP_Leader_Title"), "");
        SetFieldTextByName("Foreign_UP_Name_Title", "");
        SetFieldDisabled(speak, 1, 1);
    }
}

void CForeignDavudiVizuzidWnd::FillVotes() {
    // Old rows and slices go first, because everything below only adds; without this each refresh
    // would show the votes again.
    RemoveRows();
    if (m_chart != nullptr) {
        m_chart->Clear();
    }
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        // The civilization is used below without a null check, so a slot that passes this test has
        // to hold one.
        if (!IsMetMajorCivilization(slot)) {
            continue;
        }
        const classCivilization* civ = GameView::Civ(slot);
        if (m_list != nullptr) {
            auto* row = new CForeignDVEntryWnd(m_list, &m_rowLayoutCache);
            row->Fill(slot);
            m_list->AppendEntry(row, slot, 1);
            m_rows.push_back(row);
        }
        // The slice is added even when there is no list, and without a rebuild, so that the chart
        // is not rebuilt for every civilization.
        AddVotesSlice(m_chart, CCouncilMeeting::VotesOf(civ), civ->raceColor, false);
    }
    const classCivilization* human = GameView::Player();
    // The player's slice comes last and asks for the one rebuild that makes the whole chart
    // current; this happens even if the player has no votes.
    AddVotesSlice(m_chart, CCouncilMeeting::VotesOf(human), human != nullptr ? human->raceColor : 0, true);
}

void CForeignDavudiVizuzidWnd::Refresh() {
    classEditFieldWin::Refresh();
    const classGalaxy* galaxy = GameView::Galaxy();
    const classCivilization* human = GameView::Player();
    // Without a galaxy or a player the fields keep what they showed before.
    if (galaxy == nullptr || human == nullptr) {
        return;
    }
    // Council membership is read from mayTrade. It enables the leave button here and picks the
    // description and weeks texts at the end.
    const bool member = human->mayTrade != 0;
    SetFieldDisabled(GetObjId("Foreign_UP_Leave_Button"), member ? 0 : 1, 1);
    const uint32_t yourTitle = GetObjId("Foreign_UP_Your_Votes_Title");
    const uint32_t yourValue = GetObjId("Foreign_UP_Your_Votes_Value");
    SetFieldText(yourTitle, human->displayName.c_str());
    SetFieldText(yourValue, std::to_string(std::max(CCouncilMeeting::VotesOf(human), 0)).c_str());
    SetFieldTextColor(yourTitle, human->raceColor | 0xFF000000u);
    SetFieldTextColor(yourValue, human->raceColor | 0xFF000000u);
    FillRaces();
    FillVotes();
    SetFieldFormattedText(GetObjId("Foreign_UP_Laws_Text"), DescribeLaws(*galaxy).c_str());
    const uint32_t weeks = GetObjId("Foreign_UP_Weeks_Value");
    if (member) {
        SetFieldText(GetObjId("Foreign_UP_Description_Title"), GameString(kCouncilPageTexts, "DVDescription_Normal"));
        // A member who has met no major race sees "NotApplicable" in place of a countdown, with a
        // tip giving the reason.
        if (galaxy->HasPlayerMetMajorRace() != 0) {
            SetFieldText(weeks, std::to_string(WeeksLeft(galaxy->month, galaxy->week)).c_str());
            SetFieldToolTip(weeks, GameString(kCouncilPageTexts, "MeetsFirstOfYear"));
        } else {
            SetFieldText(weeks, GameString("Common", "NotApplicable"));
            SetFieldToolTip(weeks, GameString(kCouncilPageTexts, "NeedToMeetRaces"));
        }
    } else {
        SetFieldText(GetObjId("Foreign_UP_Description_Title"), GameString(kCouncilPageTexts, "DVDescription_NotInDV"));
        SetFieldText(weeks, GameString(kCouncilPageTexts, "Never"));
        SetFieldToolTip(weeks, GameString(kCouncilPageTexts, "NeverTip"));
    }
}
