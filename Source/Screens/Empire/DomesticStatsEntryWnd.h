// Two list rows of the statistics pages: a label and value row, and a comparison row with two
// vertical bars that grow up from a shared base line, each with its civilization's logo.
#pragma once

#include "Window/CustomListBox.h"

#include <cstdint>
#include <string>
#include <vector>

class CDomesticStatsEntryWnd : public CCustomListBoxEntry {
public:
    CDomesticStatsEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CDomesticStatsEntryWnd() override = default;

    void SetLine(const std::string& title, const std::string& value);
    const std::string& GetTitle() const { return m_title; }
    const std::string& GetValue() const { return m_value; }

private:
    std::string m_title;
    std::string m_value;
};

class CDomesticGraphsEntryWnd : public CCustomListBoxEntry {
public:
    // The least height of a bar, in pixels.
    static constexpr int32_t kLeastBarHeight = 10;

    CDomesticGraphsEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CDomesticGraphsEntryWnd() override = default;

    // The suffixes are taken and not shown.
    void SetBars(const std::string& title, const std::string& image1, const std::string& image2, int32_t value1,
                 int32_t value2, uint32_t colour1, uint32_t colour2, const std::string& suffix1,
                 const std::string& suffix2);
    int32_t GetValue(int32_t bar) const { return bar == 0 ? m_value1 : m_value2; }
    // A bar's rectangle (relative to the row).
    WindowRect GetBarRect(int32_t bar) const;
    // The height of a bar of the value out of the maximum over a base of the height: the ratio
    // clamped to 0-1, at least the least height.
    static int32_t BarHeight(int32_t value, int32_t maximum, int32_t height);

private:
    void LayOutBar(MWin* bar, int32_t value, int32_t maximum);

    MWin* m_bar1 = nullptr;
    MWin* m_bar2 = nullptr;
    int32_t m_value1 = 0;
    int32_t m_value2 = 0;
};
