// The race designer's technologies page, for custom races only: the race's tech tree and the
// technologies it starts with, bought from 200 technology points; a technology can be bought when
// it fits the budget and its prerequisites are bought, and removing one removes what needs it.
#pragma once

#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <cstdint>
#include <memory>
#include <vector>

class BinkMovieWin;
class CCustomListBox;
class CResearchTechItemEntry;
class CTechTreeEntry;
class ComboBoxWin;

constexpr int32_t kTechBudget = 200;

class CSetupTechnologiesWnd : public classEditFieldWin {
public:
    explicit CSetupTechnologiesWnd(MWin* parent);
    ~CSetupTechnologiesWnd() override;

    int32_t Create() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Buys the technology; false when the budget cannot pay for it (the player is told).
    bool BuyTech(int32_t id);
    void RemoveTech(int32_t id);
    void AddTech(int32_t id);
    void RebuildAvailable();
    void RecalcPoints();
    void ApplyToRace();
    void ShowDetails(int32_t id);
    // The galaxy's tree at that index becomes the race's tree; the bought list empties.
    void ChooseTree(int32_t index);
    int32_t SelectedTechId() const;
    const std::vector<int32_t>& Selected() const { return m_selected; }
    std::vector<int32_t> Available() const;
    int32_t GetSpent() const { return m_spent; }
    uint32_t Id(const char* name) const { return GetObjId(name); }
    ComboBoxWin* TreeCombo() const { return m_combo; }
    CCustomListBox* AvailableList() const { return m_available; }
    CCustomListBox* SelectedList() const { return m_bought; }
    BinkMovieWin* Movie() const { return m_movie; }
    // The technology's entry, made on first need and kept for the page's life; null for an ID the
    // race's tree does not have.
    CResearchTechItemEntry* TechEntry(int32_t id);

private:
    void FillTreeCombo();
    // The technology's movie in the movie window, looping with its sound; the one playing closes.
    void ShowTechMovie(const CTechTreeEntry& entry);
    int32_t TechCost(int32_t id) const;
    void ShowSelectedList();
    // Takes the entry out of whichever list holds it.
    void Unlist(CResearchTechItemEntry* entry);

    bool m_created = false;
    bool m_changed = false;
    int32_t m_spent = 0;
    std::vector<int32_t> m_selected;
    CCustomListBox* m_available = nullptr;
    CCustomListBox* m_bought = nullptr;
    ComboBoxWin* m_combo = nullptr;
    BinkMovieWin* m_movie = nullptr;
    std::vector<EditFieldDef> m_entryLayout;
    std::vector<std::unique_ptr<CResearchTechItemEntry>> m_entries;
    ClickTable m_clicks;
};
