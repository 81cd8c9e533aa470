// The race designer's personality page and the banding of intelligence values.
#include "Screens/FrontEnd/CustomPersonalityWnd.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Foundation/StringTable.h"
#include "Rules/FlavorTexts.h"
#include "Rules/Topics.h"
#include "Screens/FrontEnd/CustomRaceWnd.h"
#include "Screens/FrontEnd/FrontEndRandom.h"
#include "Shell/InterfaceHelpers.h"
#include "Window/LayoutPackage.h"
#include "Window/SliderWin.h"
#include "Window/SpinnerWin.h"
#include "Window/WindowEvents.h"

namespace {
const char* const kPersonalityTexts = "CustomPersonalityWnd";
// The upper bound of each intelligence level, rising, with the level as index. Level 4 ends at 50
// and level 5 covers 51 to 65. The values must stay in rising order, as IntelligenceLevelForValue
// takes each band's lower limit from the entry before.
constexpr int32_t kIntelligenceValues[12] = {15, 20, 30, 40, 50, 65, 80, 85, 95, 100, 120, 150};
constexpr int32_t kOutsideBandsLevel = 4;
// The level shared by the whole program run: ApplyToRace stores the level of the sliders here, and
// Refresh brings the sliders to it.
int32_t g_opponentLevel = kOutsideBandsLevel;

struct Behaviour {
    const char* tag;
    int32_t personality;
};
// The spinner's index is used directly as an index into this table, so its texts have to come in
// the same order. The generic entry stays at index 12, where kGenericBehaviour points.
constexpr Behaviour kBehaviours[kBehaviourCount] = {
    {"Human", 8}, {"Dividez", 7}, {"Vodadoda", 11}, {"Zeriru", 11}, {"Zuzeza", 10}, {"Ruv", 7},     {"Vodo", 11},
    {"Vorev", 8}, {"Redivo", 8},  {"Ravavuz", 10},  {"Zirude", 7},  {"Zerar", 8},   {"Generic", 11}};
constexpr int32_t kGenericBehaviour = 12;

struct SliderRow {
    const char* control;
    const char* value;
    int32_t range;
    int32_t steps;
};
// Rows are indexed by the slider constants, as m_sliders is. The money slider runs from 0 to 190
// because it shows the race's financial resources less 10, so 0 stands for 10 and 190 for 200.
constexpr SliderRow kSliderRows[kPersonalitySliders] = {
    {"Personality_Abilities_Slider_Back", "Personality_Abilities_Value", 100, 19},
    {"Personality_Aggression_Slider_Back", "Personality_Aggression_Value", 100, 19},
    {"Personality_Money_Slider_Back", "Personality_Money_Value", 190, 19},
    {"Personality_Alignment_Slider_Back", "Personality_Alignment_Value", 100, 19},
    {"Personality_CPU_Slider_Back", "Personality_CPU_Value", 100, 3}};

int32_t LevelOfSums(int32_t abilitiesPlusMoney, int32_t offset) {
    // Integer division rounds toward zero, as the banding expects.
    return IntelligenceLevelForValue((abilitiesPlusMoney - offset) / 2);
}

// Replaces every occurrence of the tag, scanning on past each replacement: a replacement that
// holds the tag again cannot make the loop run forever.
void ReplaceAll(std::string& text, const std::string& tag, const std::string& with) {
    // The tag must not be empty, since an empty one is found at every position and the loop would
    // never end.
    size_t at = 0;
    while ((at = text.find(tag, at)) != std::string::npos) {
        text.replace(at, tag.size(), with);
        at += with.size();
    }
}
} // namespace

int32_t IntelligenceLevelForValue(int32_t value) {
    if (value >= 0 && value <= kIntelligenceValues[0]) {
        return 0;
    }
    // Each band excludes its lower limit and includes its upper one, so no whole number from 0 to
    // 150 falls between two bands: 50 gives level 4, 51 gives level 5. Negative values and those
    // above 150 fall through to the default level.
    for (int32_t level = 1; level < 12; ++level) {
        if (value > kIntelligenceValues[level - 1] && value <= kIntelligenceValues[level]) {
            return level;
        }
    }
    return kOutsideBandsLevel;
}

int32_t IntelligenceValueForLevel(int32_t level) {
    // Returns the band's upper bound, which IntelligenceLevelForValue turns back into the same
    // level. An invalid level gives 50, the bound of level 4, so both functions agree on their
    // fallback.
    return level >= 0 && level < 12 ? kIntelligenceValues[level] : 50;
}

int32_t GetCurrentOpponentIntelligence() {
    return g_opponentLevel;
}

void SetCurrentOpponentIntelligence(int32_t level) {
    g_opponentLevel = level;
}

void ApplyIntelligenceToPersonality(ICivilizationRules* civ) {
    if (civ == nullptr) {
        return;
    }
    CivilizationRace& race = civ->Race();
    const int32_t value = civ->GetIntelligence();
    // A race whose strength already lies in the right band keeps its own split between money and
    // abilities; only a race in another band is overwritten.
    if (LevelOfSums(race.financialResources + race.aiAbilities, 40) == IntelligenceLevelForValue(value)) {
        return;
    }
    // Inverts LevelOfSums with offset 40. A value of 65 gives a sum of 170, split into 85 and 85,
    // and (170 - 40) / 2 is 65 again. The sum is always even, so both halves are equal.
    const int32_t sum = 2 * value + 40;
    race.SetAiStrength(sum - sum / 2, sum / 2);
}

// ----------------------------------------------------------------------------------------------
CCustomPersonalityWnd::CCustomPersonalityWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("CustomPersonalityWnd");
}

CCustomPersonalityWnd::~CCustomPersonalityWnd() = default;

int32_t CCustomPersonalityWnd::Create() {
    if (m_created) {
        return 0;
    }
    m_created = true;
    BuildLayout();
    ForgetDescriptionInputs();
    LoadPreGameFlavorTexts(false);
    return classEditFieldWin::Create();
}

void CCustomPersonalityWnd::BuildLayout() {
    LoadPackage(*this, "screens\\CustomPersonalityWnd.dxpack", nullptr, {.tooltips = 1});
    // The page takes its size from the background picture of its layout.
    if (MWin* back = FindByName("CustomRace_Personality_Back")) {
        SetSize(static_cast<int16_t>(back->GetWidth()), static_cast<int16_t>(back->GetHeight()));
    }
    SetTint(GetInterfaceColor());
    const struct {
        const char* control;
        const char* key;
    } texts[] = {{"Personality_Title", "Prompt"},
                 {"Personality_Behavior_Tile", "RaceBehaviorLabel"},
                 {"Personality_Abilities_Title", "NaturalAbilitiesLabel"},
                 {"Personality_Aggression_Title", "AggressionLabel"},
                 {"Personality_Money_Title", "FinancialLabel"},
                 {"Personality_Alignment_Title", "EthicsLabel"},
                 {"Personality_CPU_Title", "CPULabel"},
                 {"Personality_Special_Title", "SpecialAbilityLabel"},
                 {"Personality_Abilities_Percent_Title_1", "Simple"},
                 {"Personality_Abilities_Percent_Title_2", "Average"},
                 {"Personality_Abilities_Percent_Title_3", "GodLike"},
                 {"Personality_Aggression_Percent_Title_0", "Peaceful"},
                 {"Personality_Aggression_Percent_Title_1", "Warmonger"},
                 {"Personality_Money_Percent_Title_0", "LowFinance"},
                 {"Personality_Money_Percent_Title_1", "MidFinance"},
                 {"Personality_Money_Percent_Title_2", "HighFinance"},
                 {"Personality_Alignment_Percent_Title_1", "Evil"},
                 {"Personality_Alignment_Percent_Title_2", "Neutral"},
                 {"Personality_Alignment_Percent_Title_3", "Good"},
                 {"Personality_CPU_Percent_Title_1", "Low"},
                 {"Personality_CPU_Percent_Title_2", "Normal"},
                 {"Personality_CPU_Percent_Title_3", "High"}};
    for (const auto& t : texts) {
        SetFieldText(GetObjId(t.control), GameString(kPersonalityTexts, t.key));
    }
    const struct {
        const char* control;
        const char* key;
    } explanations[] = {{"Personality_Behavior_Disctiption_Title", "RaceBehaviorDescription"},
                        {"Personality_Abilities_Discription_Title", "NaturalAbilitiesDescription"},
                        {"Personality_Aggression_Discription_Title", "AggressionDescription"},
                        {"Personality_Money_Discription_Title", "FinancialDescription"},
                        {"Personality_Alignment_Discription_Title", "EthicsDescription"},
                        {"Personality_CPU_Discription_Title", "CPUDescription"},
                        {"Personality_Special_Disctiption_Title", "SpecialAbilityDescription"}};
    for (const auto& e : explanations) {
        SetFieldFormattedText(GetObjId(e.control), GameString(kPersonalityTexts, e.key));
    }
    m_behaviour = dynamic_cast<SpinnerWin*>(GetField(GetObjId("Personality_Behavior_Spinner_Back")));
    if (m_behaviour != nullptr) {
        m_behaviour->Clear();
        // Texts are numbered from 0 and the first missing one ends the list, so the number of
        // entries follows the string table.
        for (int32_t n = 0;; ++n) {
            const char* text =
                GameStrings().GetString(kPersonalityTexts, FormatText("Personality%lu", n).c_str(), true);
            if (text == nullptr) {
                break;
            }
            m_behaviour->AddTextItem(text, 0);
        }
    }
    m_special = dynamic_cast<SpinnerWin*>(GetField(GetObjId("Personality_Special_Disctiption_Spinner_Back")));
    if (m_special != nullptr) {
        m_special->Clear();
        for (int32_t n = 0;; ++n) {
            const char* text = GameStrings().GetString("Abilities", FormatText("SuperAbility%lu", n).c_str(), true);
            if (text == nullptr) {
                break;
            }
            m_special->AddTextItem(text, 0);
        }
        // The entry for no ability must be added last. Refresh and ApplyToRace treat the last
        // index as none: with three abilities the spinner holds four entries, and index 3 stands
        // for -1.
        m_special->AddTextItem(GameString(kPersonalityTexts, "NoSuperAbility"), 0);
    }
    for (int32_t s = 0; s < kPersonalitySliders; ++s) {
        auto* slider = dynamic_cast<SliderWin*>(GetField(GetObjId(kSliderRows[s].control)));
        m_sliders[static_cast<size_t>(s)] = slider;
        if (slider != nullptr) {
            slider->SetRange(kSliderRows[s].range, kSliderRows[s].steps);
            slider->SetValue(50);
        }
    }
    SetPictureFrame(GetObjId("Personality_Race_Logo"), "gfx\\race\\RaceLogo_default.png");
}

void CCustomPersonalityWnd::ForgetDescriptionInputs() {
    // Clears what GenerateDescription compares against, so its next run writes a text. Without
    // this, a second race with the same bands and names would be taken for the last one and get no
    // description. The band of -1 can never match, as real ones are 0, 50 or 100.
    m_lastTopics = {};
    m_lastBand = -1;
    m_lastLeader.clear();
    m_lastEmpire.clear();
}

void CCustomPersonalityWnd::Show() {
    // Both resets come before Refresh, so the page starts from the race as it now is, with nothing
    // remembered from the last time it was open.
    ForgetDescriptionInputs();
    m_refreshing = false;
    Refresh();
    classEditFieldWin::Show();
}

int32_t CCustomPersonalityWnd::SliderValue(int32_t slider) const {
    SliderWin* s = m_sliders[static_cast<size_t>(slider)];
    // A slider missing from the layout reads as 50, the same value BuildLayout gives the sliders
    // at the start.
    return s != nullptr ? s->GetValue() : 50;
}

void CCustomPersonalityWnd::SetSlider(int32_t slider, int32_t value) {
    if (SliderWin* s = m_sliders[static_cast<size_t>(slider)]) {
        s->SetValue(value);
    }
}

int32_t CCustomPersonalityWnd::SliderLevel() const {
    // The offset is 30 here and 40 for the race's own numbers because the money slider stands 10
    // below the race's financial resources. Abilities 70 and money 60 give (130 - 30) / 2 = 50,
    // level 4; the race then holds 70 and 70, and (140 - 40) / 2 is 50 as well.
    return LevelOfSums(SliderValue(kAbilitiesSlider) + SliderValue(kMoneySlider), 30);
}

int32_t CCustomPersonalityWnd::BehaviourIndex() const {
    return m_behaviour != nullptr ? m_behaviour->GetIndex() : kGenericBehaviour;
}

void CCustomPersonalityWnd::SetBehaviour(int32_t index) {
    if (m_behaviour != nullptr) {
        m_behaviour->SetIndex(index);
    }
}

void CCustomPersonalityWnd::MatchSlidersToLevel(int32_t level) {
    const int32_t value = IntelligenceValueForLevel(level);
    // An uneven mix that already yields the wanted level is left alone, so the player's split
    // between abilities and money survives a refresh.
    if (SliderLevel() == IntelligenceLevelForValue(value)) {
        return;
    }
    const int32_t sum = 2 * value + 40;
    const int32_t half = sum / 2;
    // For level 4 the value is 50 and the sum 140, so the money slider goes to 60 and the
    // abilities slider to 70.
    SetSlider(kMoneySlider, half - 10);
    SetSlider(kAbilitiesSlider, sum - half);
    if (classCivilization* race = GetCustomRace()) {
        // The values are read back from the sliders, so the race gets what the page shows. This
        // also means that a Refresh can change the race, not just display it.
        race->SetAiStrength(SliderValue(kAbilitiesSlider), SliderValue(kMoneySlider) + 10);
    }
}

void CCustomPersonalityWnd::UpdateValueTexts() {
    // Shown as a difference from 50. A negative number brings its own minus sign, so only the
    // other format adds a plus: 30 reads "(-20%)" and 50 reads "(+0%)".
    const int32_t abilities = SliderValue(kAbilitiesSlider) - 50;
    SetFieldText(GetObjId("Personality_Abilities_Value"),
                 FormatText(abilities < 0 ? "(%d%%)" : "(+%d%%)", abilities).c_str());
    SetFieldText(GetObjId("Personality_Aggression_Value"), FormatText("(%d)", SliderValue(kAggressionSlider)).c_str());
    SetFieldText(GetObjId("Personality_Money_Value"), FormatText("(+%d%%)", SliderValue(kMoneySlider) + 10).c_str());
    SetFieldText(GetObjId("Personality_Alignment_Value"), FormatText("(%d)", SliderValue(kAlignmentSlider)).c_str());
    SetFieldText(GetObjId("Personality_CPU_Value"), FormatText("(+%d%%)", SliderValue(kCpuSlider)).c_str());
}

void CCustomPersonalityWnd::UpdateSpecialText() {
    classCivilization* race = GetCustomRace();
    // Takes the ability from the race, not from the spinner, so a spinner step has to pass through
    // ApplyToRace before this is called.
    const int32_t special = race != nullptr ? race->superAbility : -1;
    SetFieldFormattedText(
        GetObjId("Personality_Special_Disctiption_Title"),
        special < 0 ? GameString(kPersonalityTexts, "NoSpecialAbilityDescription")
                    : GameString(kPersonalityTexts, FormatText("SuperAbilityDescription%lu", special).c_str()));
}

void CCustomPersonalityWnd::Refresh() {
    classCivilization* race = GetCustomRace();
    if (!m_created || race == nullptr) {
        return;
    }
    // While the flag is set, events from the sliders and spinners changed below are ignored.
    // Otherwise the first control to be set would write the others' old values into the race. The
    // former state is restored at the end, so a nested call does not lift the block early.
    const bool wasRefreshing = m_refreshing;
    m_refreshing = true;
    SetTint(GetInterfaceColor());
    int32_t behaviour = kGenericBehaviour;
    for (int32_t i = 0; i < kBehaviourCount; ++i) {
        if (race->dialogueTag == kBehaviours[i].tag) {
            // The tag alone is not enough: a race that has a known tag but a different personality
            // number is shown as generic.
            behaviour = race->aiPersonality == kBehaviours[i].personality ? i : kGenericBehaviour;
            break;
        }
    }
    SetBehaviour(behaviour);
    // The sliders are filled before UpdateDescription, because the generated text is chosen from
    // their positions.
    SetSlider(kAbilitiesSlider, race->aiAbilities);
    SetSlider(kAggressionSlider, race->aggression);
    SetSlider(kMoneySlider, race->financialResources - 10);
    SetSlider(kAlignmentSlider, race->alignmentScore);
    SetSlider(kCpuSlider, race->cpuUsage);
    SetPictureFrame(GetObjId("Personality_Race_Logo"), race->logo.empty() ? nullptr : race->logo.c_str());
    UpdateDescription();
    if (m_special != nullptr) {
        const int32_t last = m_special->GetItemCount() - 1;
        // Any ability number the spinner has no entry for, including -1, selects the last entry,
        // which stands for none.
        m_special->SetIndex(race->superAbility >= 0 && race->superAbility < last ? race->superAbility : last);
    }
    SetFieldDisabled(GetObjId("Personality_Special_Disctiption_Spinner_Back"), race->raceID != kCustomRaceId ? 1 : 0,
                     1);
    UpdateSpecialText();
    MatchSlidersToLevel(GetCurrentOpponentIntelligence());
    // The computer behaviour controls are locked while the player's own race is edited.
    const int32_t off = IsEditingPlayerRace() ? 1 : 0;
    SetFieldDisabled(GetObjId("Personality_Behavior_Spinner_Back"), off, 1);
    for (const SliderRow& row : kSliderRows) {
        SetFieldDisabled(GetObjId(row.control), off, 1);
    }
    // Comes last because MatchSlidersToLevel may have moved the abilities and money sliders.
    UpdateValueTexts();
    m_refreshing = wasRefreshing;
}

void CCustomPersonalityWnd::ApplyToRace() {
    classCivilization* race = GetCustomRace();
    // The numbers are refreshed even when there is nothing to store; the race itself is written
    // only after m_changed was set by a slider or spinner event.
    UpdateValueTexts();
    if (!m_changed || race == nullptr) {
        return;
    }
    m_changed = false;
    // Keeps the index inside the behaviour table, whatever the spinner reports.
    const int32_t behaviour = std::clamp(BehaviourIndex(), 0, kBehaviourCount - 1);
    race->SetBehaviour(kBehaviours[behaviour].personality, kBehaviours[behaviour].tag, SliderValue(kAggressionSlider),
                       SliderValue(kAlignmentSlider), SliderValue(kCpuSlider));
    race->SetAiStrength(SliderValue(kAbilitiesSlider), SliderValue(kMoneySlider) + 10);
    // Stores the level of the new mix so that the next Refresh finds the sliders already in it.
    // With the old level kept, MatchSlidersToLevel would undo the player's change.
    SetCurrentOpponentIntelligence(SliderLevel());
    if (race->raceID == kCustomRaceId && m_special != nullptr) {
        const int32_t index = m_special->GetIndex();
        race->SetSuperAbility(index >= 0 && index < m_special->GetItemCount() - 1 ? index : -1);
    }
}

void CCustomPersonalityWnd::UpdateDescription() {
    classCivilization* race = GetCustomRace();
    if (race == nullptr) {
        return;
    }
    const std::string standard = GameString("CustomRaceWnd", "CustomRaceDefaultString");
    const std::string none = GameString("CustomRaceWnd", "NoDescription");
    // Empty and placeholder texts are replaced, and so is a custom race's text that is marked as
    // generated. Any other text is kept. For a race that is not custom GenerateDescription returns
    // at once, so its text stays as it was.
    if (race->description.empty() || race->description == standard || race->description == none ||
        (race->raceID == kCustomRaceId && race->generatedDescription != 0)) {
        GenerateDescription();
    }
    SetFieldFormattedText(GetObjId("Personality_Discription_FText"), race->description.c_str());
}

void CCustomPersonalityWnd::GenerateDescription() {
    classCivilization* race = GetCustomRace();
    if (race == nullptr || race->raceID != kCustomRaceId) {
        return;
    }
    const int32_t aggression = SliderValue(kAggressionSlider);
    const int32_t money = SliderValue(kMoneySlider);
    const int32_t abilities = SliderValue(kAbilitiesSlider);
    const int32_t ethics = SliderValue(kAlignmentSlider);
    // Both limits belong to the lower band: with 29 and 70, a value of 29 is low, 30 to 70 is
    // middle and 71 is high.
    const auto band = [](int32_t v, int32_t low, int32_t high) { return v <= low ? 0 : (v <= high ? 1 : 2); };
    static const char* const kPart1[3] = {"CustomRace_Part1_LowAgression", "CustomRace_Part1_MidAgression",
                                          "CustomRace_Part1_HighAgression"};
    static const char* const kPart2[3] = {"CustomRace_Part2_LowCashBoost", "CustomRace_Part2_MidCashBoost",
                                          "CustomRace_Part2_HighCashBoost"};
    static const char* const kPart3[3] = {"CustomRace_Part3_LowNaturalAbility", "CustomRace_Part3_MidNaturalAbility",
                                          "CustomRace_Part3_HighNaturalAbility"};
    const std::array<std::string, 3> topics = {kPart1[band(aggression, 29, 70)], kPart2[band(money, 49, 150)],
                                               kPart3[band(abilities, 29, 70)]};
    // Turns the ethics band into 0, 50 or 100, so a slider at 20 asks for phrases of morality 0
    // and one at 80 for those of morality 100.
    const int32_t morality = band(ethics, 29, 70) * 50;
    // The phrases are drawn at random, so without this check the text would change with every
    // small slider move. A new one is made only when a band or one of the two names differs;
    // moving aggression from 40 to 60 keeps the text.
    if (topics == m_lastTopics && morality == m_lastBand && race->raceLeader == m_lastLeader &&
        race->displayName == m_lastEmpire) {
        return;
    }
    std::string description;
    for (const std::string& topic : topics) {
        std::string text;
        if (CTopicPhrase* phrase = FindConversationPhrase(topic.c_str(), -1, -1, morality)) {
            const int32_t count = phrase->GetTextCount();
            // The count is tested first because a remainder by zero is undefined; a phrase without
            // a list of texts supplies its single text instead.
            const char* chosen = count > 0 ? phrase->GetTextAt(FrontEndRand() % count) : phrase->GetText().c_str();
            text = chosen != nullptr ? chosen : "";
        }
        ReplaceAll(text, "[LeaderName]", race->raceLeader);
        ReplaceAll(text, "[EmpireName]", race->displayName);
        if (!description.empty()) {
            description += ' ';
        }
        description += text;
    }
    race->SetRaceDescription(description, 1);
    // The inputs are remembered only after the description has been stored, so they describe the
    // text the race now holds.
    m_lastTopics = topics;
    m_lastBand = morality;
    m_lastLeader = race->raceLeader;
    m_lastEmpire = race->displayName;
}

void CCustomPersonalityWnd::SliderMoved() {
    // Refresh moves the sliders itself, and those moves must not be written back as if the player
    // had made them.
    if (m_refreshing) {
        return;
    }
    m_changed = true;
    ApplyToRace();
    UpdateDescription();
}

int32_t CCustomPersonalityWnd::OnEvent(MWin* sender, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    switch (EventKind(code)) {
    case wevent::SpinnerStepped:
        if (m_refreshing) {
            return 1;
        }
        m_changed = true;
        ApplyToRace();
        // Has to follow ApplyToRace, which puts the newly chosen ability into the race that this
        // text is read from.
        UpdateSpecialText();
        UpdateDescription();
        return 1;
    case wevent::ValueChanged:
    case wevent::FieldChanged:
        SliderMoved();
        return 1;
    case wevent::MouseMove:
    case wevent::LeftClick:
    case wevent::RightClick:
    case wevent::ButtonClicked:
        (void)sender;
        return 1;
    default:
        return 0;
    }
}
