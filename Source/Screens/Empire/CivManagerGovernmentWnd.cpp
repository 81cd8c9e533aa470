// The government page: its layout, the three panels' texts and the Change button.
#include "Screens/Empire/CivManagerGovernmentWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/Limits.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Rules/PoliticalParty.h"
#include "Rules/TechTree.h"
#include "Screens/Empire/DomesticGovernmentWnd.h"
#include "Shell/ScreenCreation.h"

#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"

namespace {
// Builds the text, pictures and gauge of a page with three numbered panels: 1 for the government,
// 2 for the party and 3 for the alignment. Create loads the layout once, which sets the fixed
// headings and ties the Change button to OpenGovernmentScreen. Refresh then reads the human
// player's civilization and the galaxy and writes the changing fields, taking the long texts from
// the static Describe methods. Those methods hold no page state, so they work for whichever
// civilization they are given. Nothing here alters the game.
constexpr const char* kGovernmentPageTexts = "CivManagerGovernmentWnd";
constexpr int32_t kPartyAbilities = 38;

struct GovernmentPanelRow {
    const char* evil;
    const char* plain;
    const char* good;
};
// The row index is the civilization's government number, so the order of the rows must follow that
// numbering. The strings are lookup keys for the DomesticGovernmentWnd texts, so a change of
// spelling here changes which text is asked for.
constexpr GovernmentPanelRow kDescriptionKeys[CDomesticGovernmentWnd::kGovernments] = {
    {"ImperialEvil", "ImperialDescription", "ImperialGood"},
    {"RepublicDescriptionEvil", "RepublicDescription", "RepublicDescriptionGood"},
    {"DemocracyDescriptionEvil", "DemocracyDescription", "DemocracyDescriptionGood"},
    {"FederationDesriptionEvil", "FederationDescription", "FederationDesriptionGood"},
};

// Joins a control stem and a panel number: "CivManager_Government_Title_" with 2 gives
// "CivManager_Government_Title_2". The caller must keep the returned string alive while it uses
// its c_str().
std::string PanelControl(const char* stem, int32_t panel) {
    return FormatText("%s%d", stem, panel);
}

std::string PageText(const char* key) {
    return GameString(kGovernmentPageTexts, key);
}

// The leaning of an alignment score in the ethics window's words (above 60 good, below 40 evil).
const char* LeaningWord(int32_t score) {
    return GameString("EthicsWnd", score > 60 ? "Good" : score < 40 ? "Evil" : "Neutral");
}

} // namespace

CCivManagerGovernmentWnd::CCivManagerGovernmentWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("CivManagerGovernmentWnd");
    Hide(0);
}

int32_t CCivManagerGovernmentWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    // The layout goes in before the base class creates the window. The IsCreated test above makes
    // a repeated call return 0 without touching either.
    LoadPageLayout();
    return classEditFieldWin::Create();
}

void CCivManagerGovernmentWnd::LoadPageLayout() {
    // The flag is set before the work starts, so the package is loaded and the click handler tied
    // at most once for this object.
    if (m_layoutLoaded) {
        return;
    }
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\CivManagerGovernmentWnd.dxpack", "CivManager_Government_Sheet",
                {.cache = &m_layoutCache, .fit = BackFit::AtOrigin});
    m_clicks.Resolve(*this, {{"CivManager_Government_Change_Button", [this] { OpenGovernmentScreen(); }}});
    // The gauge only shows the alignment score.
    SetFieldDisabled(GetObjId("Ethics_Current_Slider"), 1, 1);
    static constexpr const char* kHeadings[3] = {"Government", "PoliticalParty", "EthicAlignment"};
    // Panels count from 1 in the control names but the headings array counts from 0, hence the
    // panel - 1 below. Panel 3 takes kHeadings[2], "EthicAlignment".
    for (int32_t panel = 1; panel <= 3; ++panel) {
        SetFieldText(GetObjId(PanelControl("CivManager_Government_Title_", panel).c_str()),
                     PageText(kHeadings[panel - 1]).c_str());
        SetFieldText(GetObjId(PanelControl("CivManager_Government_Text_Title_", panel).c_str()),
                     PageText("Bonus").c_str());
    }
    SetFieldText(GetObjId("CivManager_Government_Change_Button"), PageText("ChangeGovButton").c_str());
}

// Returns a key, not a text, and null for a government outside the table, so callers must test it
// before a lookup. Government 1 with a score of 55 gives "RepublicDescription"; with 61 it gives
// "RepublicDescriptionGood".
const char* CCivManagerGovernmentWnd::GovernmentDescriptionKey(int32_t government, int32_t alignmentScore) {
    if (government < 0 || government >= CDomesticGovernmentWnd::kGovernments) {
        return nullptr;
    }
    const GovernmentPanelRow& row = kDescriptionKeys[government];
    return alignmentScore <= 40 ? row.evil : alignmentScore >= 61 ? row.good : row.plain;
}

// Joins the numbered bonus text, the description for the alignment score and an approval line,
// with a blank line between them. An unknown government gives an empty string.
std::string CCivManagerGovernmentWnd::DescribeGovernment(const classCivilization& civ) {
    const char* description = GovernmentDescriptionKey(civ.government, civ.alignmentScore);
    if (description == nullptr) {
        return {};
    }
    std::string text = GameString("DomGovernmentScreen", FormatText("GovBonuses%d", civ.government).c_str());
    text += "\n\n";
    text += GameString("DomesticGovernmentWnd", description);
    text += "\n\n";
    // A civilization without population gets no approval line.
    if (civ.GetPopulation() != 0) {
        const int32_t approval = civ.GetAverageApproval();
        // The tests run upwards and the first match wins, so each bound belongs to the higher
        // band: 19 is VeryLowApproval, 20 is LowApproval, 69 is MidApproval and 90 is
        // VeryHighApproval.
        const char* key = approval < 20   ? "VeryLowApproval"
                          : approval < 45 ? "LowApproval"
                          : approval < 70 ? "MidApproval"
                          : approval < 90 ? "HighApproval"
                                          : "VeryHighApproval";
        // The looked-up text is itself the format string, so its number conversion has to fit the
        // long passed here.
        text += FormatText(GameString(kGovernmentPageTexts, key), static_cast<long>(approval));
    }
    return text;
}

// Works with two parties: the chosen one from the politicalPartyID field and the ruling one from
// GetPoliticalPartyID(). The description comes from the chosen party, while the standing line
// depends on whether the two are the same record.
std::string CCivManagerGovernmentWnd::DescribeParty(const classCivilization& civ) {
    const classGalaxy* galaxy = GameView::Galaxy();
    const classPoliticalPartyType* chosen =
        galaxy != nullptr ? galaxy->FindPoliticalParty(civ.politicalPartyID) : nullptr;
    // A chosen party can only be found through a galaxy, so past this test the galaxy pointer is
    // known to be set and is used below without another check.
    if (chosen == nullptr) {
        return {};
    }
    const classPoliticalPartyType* ruling = galaxy->FindPoliticalParty(civ.GetPoliticalPartyID());
    std::string text;
    for (int32_t ability = 0; ability < kPartyAbilities; ++ability) {
        const int32_t bonus = civ.GetPartyBonus(ability);
        // Abilities without a bonus get no line. The plus flag in the format writes the sign out,
        // so 10 shows as "+10" and -5 as "-5".
        if (bonus != 0) {
            text += FormatText(
                "%s:  %+ld\n",
                GameString("Abilities", FormatText("Ability%lu", static_cast<unsigned long>(ability)).c_str()),
                static_cast<long>(bonus));
        }
    }
    text += "\n\n";
    text += chosen->description;
    // Government 0 ends here with its own closing text and gets neither a standing line nor an
    // election line.
    if (civ.government == 0) {
        return FormatText("%s\n\n%s", text.c_str(), GameString(kGovernmentPageTexts, "PoliticalBonusDictatorDesc"));
    }
    // The penalty text needs a ruling party that was found and differs from the chosen one. A
    // ruling ID without a record therefore falls to the bonus text.
    const std::string standing =
        ruling != nullptr && ruling != chosen
            ? FormatText(GameString(kGovernmentPageTexts, "PoliticalPenaltyDesc"), ruling->displayName)
            : std::string(GameString(kGovernmentPageTexts, "PoliticalBonusDesc"));
    text = FormatText("%s\n\n%s", text.c_str(), standing.c_str());
    // With the election on turn 120 and the galaxy on turn 118, left is 2 and the plural text is
    // used. One turn left has its own text, and zero or a negative count reads as an election now.
    const int32_t left = civ.nextElectionTurn - galaxy->turn;
    const std::string election =
        left > 1    ? FormatText(GameString(kGovernmentPageTexts, "NextElectionPlural"), static_cast<long>(left))
        : left == 1 ? std::string(GameString(kGovernmentPageTexts, "NextElectionSingular"))
                    : std::string(GameString(kGovernmentPageTexts, "NextElectionNow"));
    return FormatText("%s\n\n%s", text.c_str(), election.c_str());
}

// Starts with the bonus text and then branches: an undecided civilization may get a research hint
// and its leaning, while a decided one gets the list of civilizations that share its alignment.
std::string CCivManagerGovernmentWnd::DescribeAlignment(const classCivilization& civ) {
    const int32_t alignment = civ.GetAlignment(false);
    // The text keys count from 1, so alignment 1 asks for "AlignmentBonuses2". A value outside the
    // good to evil range asks for number 99.
    const int32_t number = alignment >= kAlignmentGood && alignment <= kAlignmentEvil ? alignment + 1 : 99;
    std::string text =
        GameString(kGovernmentPageTexts, FormatText("AlignmentBonuses%lu", static_cast<unsigned long>(number)).c_str());
    const classGalaxy* galaxy = GameView::Galaxy();
    if (alignment == kAlignmentUndecided && galaxy != nullptr && civ.GetTechTree() != nullptr) {
        const int32_t techId = galaxy->specialTechIds[0];
        // Without an entry for this tech both the research hint and the leaning are left out. With
        // one, the leaning is added whether or not the tech is owned, and the hint only while it
        // is not.
        if (const CTechTreeEntry* entry = civ.GetTechTree()->FindEntryByID(techId, false)) {
            if (!const_cast<classCivilization&>(civ).HasTech(techId)) {
                text += "\n\n";
                text += FormatText(GameString(kGovernmentPageTexts, "NeedResearch"), entry->displayName.c_str());
            }
            text += "\n\n";
            text += FormatText("%s %s.", GameString(kGovernmentPageTexts, "EthicalLeaning"),
                               LeaningWord(civ.alignmentScore));
        }
    }
    text += "\n\n";
    if (alignment == kAlignmentUndecided || galaxy == nullptr) {
        return text;
    }
    std::string contacts;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const classCivilization* other = GameView::Civ(slot);
        // Skips empty slots, the civilization itself, minor and dead ones, those whose relation
        // value towards it is zero or less, and those of another alignment.
        if (other == nullptr || other == &civ || other->civType != kCivTypeMajor || other->IsDead() ||
            other->GetRelation(civ.slotIndex) <= 0 || other->GetAlignment(false) != alignment) {
            continue;
        }
        contacts += other->displayName;
        contacts += "\n";
    }
    if (contacts.empty()) {
        text += GameString(kGovernmentPageTexts, "NoContacts");
    } else {
        text += GameString(kGovernmentPageTexts, "Contacts");
        text += "\n\n";
        text += contacts;
    }
    return text;
}

// Does nothing until there is both a player and a galaxy, which leaves the fields as they were.
void CCivManagerGovernmentWnd::Refresh() {
    const classCivilization* civ = GameView::Player();
    const classGalaxy* galaxy = GameView::Galaxy();
    if (civ == nullptr || galaxy == nullptr) {
        return;
    }
    // Alignment panel.
    SetFieldValue(GetObjId("Ethics_Current_Slider"), 100 - civ->alignmentScore, 100);
    const int32_t alignment = civ->GetAlignment(false);
    static constexpr const char* kAlignmentWords[3] = {"Good", "Neutral", "Evil"};
    SetFieldText(GetObjId("CivManager_Government_Value_3"), alignment >= kAlignmentGood && alignment <= kAlignmentEvil
                                                                ? GameString("EthicsWnd", kAlignmentWords[alignment])
                                                                : GameString("EthicsWnd", "None"));
    SetFieldFormattedText(GetObjId("CivManager_Government_Text_3"), DescribeAlignment(*civ).c_str());
    std::string alignmentPicture;
    civ->GetEthicsIcon(alignmentPicture, true);
    SetPictureFrame(GetObjId("CivManager_Government_Logo_3"), alignmentPicture.c_str());

    // Government panel.
    const bool known = civ->government >= 0 && civ->government < CDomesticGovernmentWnd::kGovernments;
    SetFieldFormattedText(GetObjId("CivManager_Government_Text_1"), DescribeGovernment(*civ).c_str());
    SetFieldText(GetObjId("CivManager_Government_Value_1"),
                 known ? GameString("DomesticGovernmentWnd", CDomesticGovernmentWnd::GovernmentNameKey(civ->government))
                       : "");
    SetPictureFrame(GetObjId("CivManager_Government_Logo_1"),
                    known ? CDomesticGovernmentWnd::GovernmentPicture(civ->government) : nullptr);

    // Party panel.
    const classPoliticalPartyType* chosen = galaxy->FindPoliticalParty(civ->politicalPartyID);
    // The three party fields are emptied here, otherwise the party from an earlier refresh would
    // stay on the page.
    if (chosen == nullptr) {
        SetFieldText(GetObjId("CivManager_Government_Value_2"), "");
        SetFieldFormattedText(GetObjId("CivManager_Government_Text_2"), "");
        SetPictureFrame(GetObjId("CivManager_Government_Logo_2"), nullptr);
    } else {
        // A ruling party ID without a record shows no name.
        const classPoliticalPartyType* ruling = galaxy->FindPoliticalParty(civ->GetPoliticalPartyID());
        // The name shown is the ruling party's, while the text and the logo below are those of the
        // chosen party.
        SetFieldText(GetObjId("CivManager_Government_Value_2"), ruling != nullptr ? ruling->displayName : "");
        SetFieldFormattedText(GetObjId("CivManager_Government_Text_2"), DescribeParty(*civ).c_str());
        const std::string logo = PoliticalPartyLogoPicture(chosen);
        SetPictureFrame(GetObjId("CivManager_Government_Logo_2"), logo.empty() ? nullptr : logo.c_str());
    }
    if (MWin* gauge = GetField(GetObjId("Ethics_Current_Slider"))) {
        gauge->SetTintRGB(255, 255, 255);
    }
}

// Shows a screen that has already been created and does not make one. If none is found it writes a
// debug message and leaves the page as it is.
void CCivManagerGovernmentWnd::OpenGovernmentScreen() {
    classEditFieldWin* screen = FindCreatedScreen("CDomesticGovernmentWnd");
    if (screen == nullptr) {
        DebugMessage("CivManagerGovernmentWnd: the government screen is not made");
        return;
    }
    screen->SetPopup(1);
    screen->Show();
}

int32_t CCivManagerGovernmentWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    return m_clicks.AnswerScreen(code);
}
