// The saved games of one campaign (the ".sav" files of its folder below the user folder), newest
// first; Continue loads the chosen one. The campaign chooser also asks it to load the newest save.
#pragma once

#include "Screens/FrontEnd/SaveGameWnd.h"
#include "Window/EditFieldWin.h"

#include <memory>
#include <string>
#include <vector>

class CCustomListBox;

class CCampaignSaveListWnd : public classEditFieldWin {
public:
    explicit CCampaignSaveListWnd(MWin* parent);
    ~CCampaignSaveListWnd() override;

    int32_t Create() override;
    void Show() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // The campaign whose saves are listed. The name comes from a campaign file: only a plain file
    // name names a folder (it is then made); another name is refused and the held one kept.
    bool SetCampaign(const std::string& name);
    const std::string& GetCampaign() const { return m_campaign; }
    // The newest save starts loading (true), unless the folder is empty or the newest save is the
    // end-of-game save.
    bool LoadNewestSave();
    void LoadSelected();
    void CopySelectedName();
    std::vector<CSaveGameWndEntry*> Rows() const;
    std::string GetNameField() const;

private:
    bool m_created = false;
    std::string m_campaign;
    CCustomListBox* m_list = nullptr;
    std::vector<EditFieldDef> m_rowLayout;
    std::vector<std::unique_ptr<CSaveGameWndEntry>> m_rows;
};

CCampaignSaveListWnd* GetCampaignSaveList();
