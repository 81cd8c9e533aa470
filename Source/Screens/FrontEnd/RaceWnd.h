// The race selection page: the player picks one of the 12 standard races or, in the last slot, a
// custom race; the page shows the race's portrait, name, homeworld, logo, description, abilities,
// starting technologies, political party, super ability and colony ship. Each slot has a preview
// civilization of its own that takes the slot's race; Next stores the choice in the new-game
// record and goes on (to the race designer when it exists, else to the opponents page).
#pragma once

#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <array>
#include <cstdint>
#include <memory>

class CModelViewWindow;
class CPropertyBucket;
class classCivilization;

// The race slots: 12 standard races and the custom race in the last.
constexpr int32_t kRaceSlots = 13;
constexpr int32_t kCustomRaceSlotIndex = 12;

class CRaceWnd : public classEditFieldWin {
public:
    explicit CRaceWnd(MWin* parent);
    ~CRaceWnd() override;

    int32_t Create() override;
    void Show() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Makes the portrait's slot the chosen race.
    void SelectRace(uint32_t portrait);
    void SelectSlot(int32_t slot);
    // Writes the choice into the record and (outside a campaign) the preferences.
    void StorePlayerRace();
    bool IsRacePortrait(uint32_t id) const;
    void ResetPortraits();
    void ShowSuperAbilityDetails();
    // The party's logo, name and bonuses; empty for a party the galaxy does not have.
    void ShowPoliticalParty(int32_t partyId);
    void GoNext();

    int32_t GetSelectedSlot() const { return m_selected; }
    classCivilization* GetPreviewCivilization(int32_t slot) const;
    CModelViewWindow* GetModelView() const { return m_modelView; }
    uint32_t PortraitId(int32_t slot) const { return m_portraits[static_cast<size_t>(slot)]; }
    // The button a slot's portrait sits in, which takes the clicks on it.
    uint32_t FrameId(int32_t slot) const { return m_frames[static_cast<size_t>(slot)]; }
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void BuildLayout();
    bool IsSlotIgnored(int32_t slot) const;
    void SetUpModelView();
    // The colony ship in the race's ship style, colours and logo.
    void ShowColonyShip(classCivilization& civ);
    void ShowAbilities(classCivilization& civ);
    void ShowStartingTechs(classCivilization& civ);

    std::array<std::unique_ptr<classCivilization>, kRaceSlots> m_civs;
    CModelViewWindow* m_modelView = nullptr;
    int32_t m_selected = -1;
    std::array<uint32_t, kRaceSlots> m_portraits{};
    std::array<uint32_t, kRaceSlots> m_frames{};
    bool m_created = false;
    ClickTable m_clicks;
};

// The preview civilization of the chosen race (the race designer and the other setup screens read
// it); null while no race page exists.
classCivilization* SelectedRaceCivilization();
