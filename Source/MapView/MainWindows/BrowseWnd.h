// The mods folder browser over the options screen: the mod folders beside the one in use (folders
// that hold a "ModDescription.xml", sorted without regard to case), the chosen mod's description,
// and the choice stored as GameOptions/ModsDir. A folder typed or chosen is taken only inside the
// game's Mods folder.
#pragma once

#include "Window/EditFieldWin.h"

#include <cstdint>
#include <string>
#include <vector>

class ListBoxWin;

class CBrowseWnd : public classEditFieldWin {
public:
    explicit CBrowseWnd(MWin* parent);
    ~CBrowseWnd() override;

    int32_t Create() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Shows the window over the others.
    void ShowBrowseWindow();
    const std::string& GetPath() const { return m_path; }
    // The folder names listed, in their order.
    const std::vector<std::string>& GetListed() const { return m_listed; }
    // Picks the listed folder of the row as the path and shows its description.
    void PickRow(int32_t row);
    bool IsDoneEnabled() const;

    // The game's Mods folder (the current folder's "Mods").
    static std::string ModsRoot();
    // Whether the path names a folder inside the root (no ".." step, no other root).
    static bool IsInsideMods(const std::string& path, const std::string& root);
    // The mod folder names of the folder that hold a mod description, sorted without regard to
    // case.
    static std::vector<std::string> ListModFolders(const std::string& folder);

private:
    void BuildDescription();
    void BuildList();
    // Stores the path as the mod folder in use and lets the options screen show it.
    void ApplyPath(const std::string& path);

    ListBoxWin* m_list = nullptr;
    std::string m_path;
    std::vector<std::string> m_listed;
    bool m_layoutLoaded = false;
};

classEditFieldWin* CreateBrowseWnd(MWin* parent);
// What the options screen does once the mod folder in use has changed (the program sets it).
void SetModOptionsRefresh(void (*refresh)());
