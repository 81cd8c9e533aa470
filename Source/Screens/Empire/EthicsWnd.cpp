// The ethics window: its layout, the three choices with their prices, and Done.
#include "Screens/Empire/EthicsWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"

#include "Window/LayoutPackage.h"
#include "Window/PushButtonWin.h"
#include "Window/WindowEvents.h"

namespace {
// Lets the player choose one of three alignments and applies the choice on Done. Create loads the
// layout and binds the clicks once; each Show clears the choice, disables Done and calls Refresh,
// which writes the current alignment, prices, descriptions and tips from the player's
// civilization. A click on a choice goes through Choose, which records it in m_choice and enables
// Done; the Done handler is the one place here that changes the civilization.
constexpr const char* kEthicsTexts = "EthicsWnd";
// These tables run in parallel by choice number. The same number goes to GetAlignmentChangeCost
// and SetAlignment, so a new order here would pair names and tips with the wrong alignment.
constexpr const char* kChoiceNames[3] = {"Good", "Neutral", "Evil"};
constexpr const char* kChoiceButtons[3] = {"GoodBtn", "NeutralBtn", "EvilBtn"};
constexpr const char* kYesTips[3] = {"ToolTipGoodYes", "ToolTipNeutralYes", "ToolTipEvilYes"};
constexpr const char* kNoTips[3] = {"ToolTipGoodNo", "ToolTipNeutralNo", "ToolTipEvilNo"};

// Choices count from 0 in the code but from 1 in field names and text keys: the stem
// AlignmentBonuses with choice 2 gives AlignmentBonuses3.
std::string Numbered(const char* stem, int32_t choice) {
    return FormatText("%s%lu", stem, static_cast<unsigned long>(choice + 1));
}
} // namespace

CEthicsWnd::CEthicsWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("EthicsWnd");
    Hide(0);
}

int32_t CEthicsWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    LoadScreenLayout();
    return classEditFieldWin::Create();
}

void CEthicsWnd::LoadScreenLayout() {
    if (m_layoutLoaded) {
        return;
    }
    // Set before the loading starts, so a call that comes back in here meanwhile returns at once
    // and no handler is bound twice.
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\EthicsWnd.dxpack", "Ethics_BG", {.cache = &m_layoutCache, .fit = BackFit::AtBack});
    m_clicks.Resolve(*this, {{"Ethics_Diologue_Done_Button", [this] {
                                  // Fetched again at each click instead of being captured, so the
                                  // handler never holds on to an old civilization; GameActions
                                  // gives the writable one, where Refresh reads through GameView.
                                  classCivilization* civ = GameActions::Player();
                                  // Done is disabled until a choice is made; a click that comes anyway
                                  // changes nothing.
                                  if (civ == nullptr || m_choice < 0 || m_choice > 2) {
                                      return;
                                  }
                                  civ->SetAlignment(m_choice, true);
                                  Hide(0);
                              }}});
    for (int32_t choice = 0; choice < 3; ++choice) {
        // The choice is captured by value, since the handler runs long after the loop variable is
        // gone.
        m_clicks.Add(*this, Numbered("Ethics_Choce_Align_Button_", choice).c_str(), [this, choice] { Choose(choice); });
    }
    SetFieldText(GetObjId("Ethics_Diologue_Title"), GameString(kEthicsTexts, "DialogTitle"));
    SetFieldText(GetObjId("Ethics_Discription_Title"), GameString(kEthicsTexts, "WindowDescriptionTitle"));
    SetFieldFormattedText(GetObjId("Ethics_Disctiption_Text"), GameString(kEthicsTexts, "WindowDescription"));
    SetFieldText(GetObjId("Ethics_Diologue_Done_Button"), GameString(kEthicsTexts, "DoneBtn"));
    for (int32_t choice = 0; choice < 3; ++choice) {
        SetFieldText(GetObjId(Numbered("Ethics_Choce_Title_", choice).c_str()),
                     GameString(kEthicsTexts, kChoiceNames[choice]));
        SetFieldText(GetObjId(Numbered("Ethics_Choce_Cost_Title_", choice).c_str()), GameString(kEthicsTexts, "Cost"));
        const uint32_t button = GetObjId(Numbered("Ethics_Choce_Align_Button_", choice).c_str());
        SetFieldText(button, GameString(kEthicsTexts, kChoiceButtons[choice]));
        if (auto* push = dynamic_cast<PushButtonWin*>(GetField(button))) {
            push->SetPushMode(0);
        }
    }
    // The slider only displays the score that Refresh puts in it; the player can't drag it.
    SetFieldDisabled(GetObjId("Ethics_Current_Slider"), 1, 0);
}

void CEthicsWnd::Show() {
    classEditFieldWin::Show();
    // The window object is shown again and again, so the choice of an earlier showing has to be
    // dropped before Done can be trusted to mean a new one.
    m_choice = kNoChoice;
    SetFieldDisabled(GetObjId("Ethics_Diologue_Done_Button"), 1, 1);
    Refresh();
}

void CEthicsWnd::ApplyTint() {
    if (GetParent() == nullptr) {
        return;
    }
    // A tint can be asked for before the window was created; the fields used below exist only once
    // the layout is loaded. On a created window this returns at once.
    Create();
    if (const classCivilization* civ = GameView::Player()) {
        SetTint(civ->raceColor | 0xFF000000u);
    }
    for (int32_t choice = 0; choice < 3; ++choice) {
        SetFieldChecked(GetObjId(Numbered("Ethics_Choce_Align_Button_", choice).c_str()), 0);
    }
    classEditFieldWin::ApplyTint();
}

void CEthicsWnd::Refresh() {
    const classCivilization* civ = GameView::Player();
    if (civ == nullptr) {
        return;
    }
    const int32_t score = civ->alignmentScore;
    // Stays -1 for a civilization that has already chosen, so no choice counts as its leaning
    // below.
    m_leaning = -1;
    if (civ->alignmentKind == kAlignmentUndecided) {
        // A score of 61 leans good, 60 and 40 both lean neutral, and 39 leans evil. The result
        // indexes kChoiceNames and is compared with the choice numbers, so these constants must
        // keep to 0 to 2.
        m_leaning = score > 60 ? kAlignmentGood : score >= 40 ? kAlignmentNeutral : kAlignmentEvil;
        SetFieldText(GetObjId("Ethics_Current_Title"), GameString(kEthicsTexts, "CurrentlyLeaning"));
        SetFieldText(GetObjId("Ethics_Current_Value"), GameString(kEthicsTexts, kChoiceNames[m_leaning]));
    } else {
        SetFieldText(GetObjId("Ethics_Current_Title"), GameString(kEthicsTexts, "CurrentlyAligned"));
        const int32_t kind = civ->alignmentKind;
        SetFieldText(GetObjId("Ethics_Current_Value"),
                     kind >= 0 && kind <= 2 ? GameString(kEthicsTexts, kChoiceNames[kind]) : "");
    }
    // The test keeps -1 from being used as an index into the names.
    const std::string leaningName = m_leaning >= 0 ? GameString(kEthicsTexts, kChoiceNames[m_leaning]) : "";
    for (int32_t choice = 0; choice < 3; ++choice) {
        const int32_t price = civ->GetAlignmentChangeCost(choice);
        std::string text = GameString("CivManagerGovernmentWnd", Numbered("AlignmentDescription", choice).c_str());
        text += "\n\n";
        // A free choice gets no warning, even when the treasury is below zero.
        if (price != 0 && price > civ->treasury) {
            // The text receives the choice's name, the number 10 and a tenth of the price: 1250
            // gives 10 and 125. The division is whole, so 1255 gives 125 too.
            text += FormatText(GameString(kEthicsTexts, "NotEnoughMoney"),
                               GameString(kEthicsTexts, kChoiceNames[choice]), 10L, static_cast<long>(price / 10));
            text += "\n\n";
        }
        text += GameString("CivManagerGovernmentWnd", "Bonus");
        text += "\n";
        text += GameString("CivManagerGovernmentWnd", Numbered("AlignmentBonuses", choice).c_str());
        SetFieldFormattedText(GetObjId(Numbered("Ethics_Choce_Discription_Text_", choice).c_str()), text.c_str());

        // The choice the civilization leans to gets its fixed yes tip; the others get a no tip
        // with the leaning's name put in.
        const std::string tip = m_leaning == choice
                                    ? std::string(GameString(kEthicsTexts, kYesTips[choice]))
                                    : FormatText(GameString(kEthicsTexts, kNoTips[choice]), leaningName.c_str());
        SetFieldToolTip(GetObjId(Numbered("Ethics_Choce_Cost_Button_", choice).c_str()), tip.c_str());
        SetFieldText(GetObjId(Numbered("Ethics_Choce_Cost_Value_", choice).c_str()),
                     FormatText("%lu %s", static_cast<unsigned long>(price), GameString("Units", "Money")).c_str());
    }
    const uint32_t slider = GetObjId("Ethics_Current_Slider");
    // The scale is reversed: a score of 70 sets the slider to 30, so a higher score lies nearer
    // its zero end.
    SetFieldValue(slider, 100 - score, 100);
    if (MWin* control = GetField(slider)) {
        control->SetTint(0xFFFFFFFFu);
    }
}

void CEthicsWnd::Choose(int32_t choice) {
    m_choice = choice;
    // The three buttons act as one group: checking the chosen one also unchecks the other two.
    for (int32_t i = 0; i < 3; ++i) {
        SetFieldChecked(GetObjId(Numbered("Ethics_Choce_Align_Button_", i).c_str()), i == choice ? 1 : 0);
    }
    SetFieldDisabled(GetObjId("Ethics_Diologue_Done_Button"), 0, 1);
}

// The event code alone decides what happens; the click table filled by LoadScreenLayout answers
// it, so before the layout is loaded it holds no handlers.
int32_t CEthicsWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    return m_clicks.AnswerDialog(code);
}
