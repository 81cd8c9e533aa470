// The race designer's personality page, for a computer opponent's race: the behaviour it borrows,
// five sliders (natural abilities, aggression, finances, ethics, processing effort), its special
// ability and its generated description. Also the banding of intelligence values into levels.
#pragma once

#include "Window/EditFieldWin.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

class SliderWin;
class SpinnerWin;
class ICivilizationRules;

constexpr int32_t kPersonalitySliders = 5;
// Intelligence levels run 0-11.
constexpr int32_t kIntelligenceLevelLast = 11;
constexpr int32_t kBehaviourCount = 13;

enum PersonalitySlider : int32_t {
    kAbilitiesSlider = 0,
    kAggressionSlider = 1,
    kMoneySlider = 2,
    kAlignmentSlider = 3,
    kCpuSlider = 4,
};

// The intelligence level 0-11 of an intelligence value; 4 outside every band.
int32_t IntelligenceLevelForValue(int32_t value);
// The intelligence value of a level 0-11 (the difficulty table); 50 outside.
int32_t IntelligenceValueForLevel(int32_t level);
// The intelligence level of the opponent being edited (4 until the opponents page sets one).
int32_t GetCurrentOpponentIntelligence();
void SetCurrentOpponentIntelligence(int32_t level);
// Moves a computer race's abilities and finances to its intelligence's level when they differ.
void ApplyIntelligenceToPersonality(ICivilizationRules* civ);

class CCustomPersonalityWnd : public classEditFieldWin {
public:
    explicit CCustomPersonalityWnd(MWin* parent);
    ~CCustomPersonalityWnd() override;

    int32_t Create() override;
    void Show() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void ApplyToRace();
    void UpdateDescription();
    // The sliders' level: (abilities + money - 30) / 2 banded.
    int32_t SliderLevel() const;
    // Moves the abilities and money sliders to the opponents page's level (see the cpp).
    void MatchSlidersToLevel(int32_t level);
    void SetSlider(int32_t slider, int32_t value);
    int32_t SliderValue(int32_t slider) const;
    int32_t BehaviourIndex() const;
    void SetBehaviour(int32_t index);
    // A slider moved by the player.
    void SliderMoved();
    void ForgetDescriptionInputs();
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void BuildLayout();
    void UpdateValueTexts();
    void UpdateSpecialText();
    void GenerateDescription();

    bool m_created = false;
    bool m_changed = false;
    bool m_refreshing = true;
    std::array<SliderWin*, kPersonalitySliders> m_sliders{};
    SpinnerWin* m_behaviour = nullptr;
    SpinnerWin* m_special = nullptr;
    // The inputs of the last generated description.
    std::array<std::string, 3> m_lastTopics;
    int32_t m_lastBand = -1;
    std::string m_lastLeader;
    std::string m_lastEmpire;
};
