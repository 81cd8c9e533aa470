// The rows of the starbase details screen: a fitted module, and a build priority (an ability key).
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"

#include <string>
#include <vector>

class classStarbaseModule;

class CStarbaseDetailsEntryWnd : public CCustomListBoxEntry {
public:
    CStarbaseDetailsEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CStarbaseDetailsEntryWnd() override;

    void SetModule(const classStarbaseModule* module);
    const classStarbaseModule* GetModule() const { return m_module; }

private:
    const classStarbaseModule* m_module = nullptr;
};

class CStarbaseAutoEntry : public CCustomListBoxEntry {
public:
    CStarbaseAutoEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CStarbaseAutoEntry() override;

    void SetAbility(const std::string& key);
    const std::string& GetAbility() const { return m_key; }
    // The ability's description ("Desc_" and the key).
    std::string GetDescription() const;

private:
    std::string m_key;
};
