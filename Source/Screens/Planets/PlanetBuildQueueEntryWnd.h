// The build queue's entries on the colony management screen: a later item shows its name and the
// weeks until it is done; the first item (the detailed entry) adds a label and its construction
// progress.
#pragma once

#include "Window/CustomListBox.h"

#include <string>
#include <vector>

class IPlanetImprovement;

class CPlanetBuildQueueEntryWnd : public CCustomListBoxEntry {
public:
    explicit CPlanetBuildQueueEntryWnd(CCustomListBox* list);
    ~CPlanetBuildQueueEntryWnd() override = default;

    // Loads the entry's layout with the creator's cache (parsed once per cache) and shows the name.
    // The item is not reference-counted by the entry.
    virtual void SetItem(std::vector<EditFieldDef>* layoutCache, IPlanetImprovement* item, const std::string& name);
    virtual void SetWeeks(const std::string& text);
    virtual const std::string& GetWeeks() const { return m_weeks; }
    virtual IPlanetImprovement* GetItem() const { return m_item; }
    const std::string& GetItemName() const { return m_name; }

protected:
    // Loads a package and takes its background's size.
    void LoadEntryLayout(const char* package, const char* windowName, const char* background,
                         std::vector<EditFieldDef>* layoutCache);

    std::string m_name;
    std::string m_weeks;
    IPlanetImprovement* m_item = nullptr;
};

class CPlanetBuildQueueDetailedEntryWnd : public CPlanetBuildQueueEntryWnd {
public:
    explicit CPlanetBuildQueueDetailedEntryWnd(CCustomListBox* list);
    ~CPlanetBuildQueueDetailedEntryWnd() override = default;

    void SetItem(std::vector<EditFieldDef>* layoutCache, IPlanetImprovement* item, const std::string& name) override;
    void SetWeeks(const std::string& text) override;
    // The progress bar's range and value; a maximum of 0 shows an empty bar.
    void SetProgress(int32_t value, int32_t maximum);
    void SetLabel(const std::string& text);
    const std::string& GetLabel() const { return m_label; }

private:
    std::string m_label;
};
