// The summary rows that list what something provides: a row showing an improvement, a ship with its
// combat values, a plain item or a description, with up to six small value and icon slots; and a
// one-line totals row with a title and a picture. The technology details popup lists a
// technology's unlocks with them, and the planet improvement summary lists improvements and their
// bonus totals.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"

#include <cstdint>
#include <string>
#include <vector>

class CSummaryEntryWnd : public CCustomListBoxEntry {
public:
    static constexpr int32_t kValueSlots = 5;

    CSummaryEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CSummaryEntryWnd() override = default;

    // Slots 0-4; a highlighted value is written "(value)" in red, and the slot stays red.
    void SetValueSlot(int32_t slot, const char* image, const char* text, const char* tooltip, bool highlighted);
    std::string GetName() const;
    void SetEntryToolTip(const char* text);
    void ShowImprovement(const char* name, const char* imageFile);
    void SetIcon6(const char* imageFile, const char* tooltip);
    void ShowShip(const char* title, const char* textureName);
    void SetShipValues(int32_t beam, int32_t missile, int32_t mass, int32_t shield, int32_t point, int32_t armor,
                       int32_t hitPoints);
    void ShowItem(const char* text);
    void ShowDescription(const char* text, const char* textureName);

    enum class Group : uint8_t { Improvement, Ship, ItemAndDescription };
    // The group shown now.
    Group GetShownGroup() const { return m_shown; }
    std::string GetText(const char* controlName) const { return GetFieldText(GetObjId(controlName)); }

private:
    void ShowGroup(Group group);

    Group m_shown = Group::Improvement;
};

class CSummaryTotalsEntryWnd : public CCustomListBoxEntry {
public:
    CSummaryTotalsEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CSummaryTotalsEntryWnd() override = default;

    void SetTotal(const char* text, const char* imageFile);
    std::string GetTitle() const;

private:
    uint32_t m_titleId = 0;
    uint32_t m_imageId = 0;
};
