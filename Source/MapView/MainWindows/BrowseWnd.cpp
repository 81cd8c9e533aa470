// The mods folder browser: its layout, the folder list, the description and the stored choice.
#include "MapView/MainWindows/BrowseWnd.h"

#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/IniSettings.h"
#include "Rules/ModDescription.h"
#include "Rules/RegistryGameFolders.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/Preferences.h"

#include "Platform/Os/Paths.h"
#include "Window/ListBoxWin.h"
#include "Window/WindowEvents.h"
#include "Window/LayoutPackage.h"

#include <algorithm>
#include <cctype>

namespace {
// Lets the player pick a mod folder and makes it the one in use. ShowBrowseWindow creates the
// window and calls Refresh, which puts the folder in use into m_path and the path field, then
// builds the description from the field and the list from m_path. PickRow moves both to another
// folder, but the preference changes only when Done or Default goes through ApplyPath. Because the
// field and m_path feed different steps, code that changes the path has to write both.
constexpr const char* kBrowseTexts = "BrowseWnd";
// IsInsideMods refuses a path longer than this, and text read from the path field is cut to it.
constexpr size_t kBrowsePathLimit = 260;
void (*g_modOptionsRefresh)() = nullptr;

bool IsBrowseSeparator(char c) {
    return c == '\\' || c == '/';
}

// The components of a path, either separator.
std::vector<std::string> BrowsePathParts(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (IsBrowseSeparator(c)) {
            // Empty parts are dropped, so leading, doubled and trailing separators add nothing:
            // "\Game\\Mods\" gives "Game" and "Mods".
            if (!part.empty()) {
                parts.push_back(part);
            }
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) {
        parts.push_back(part);
    }
    return parts;
}

std::string LastBrowseComponent(const std::string& path) {
    const std::vector<std::string> parts = BrowsePathParts(path);
    return parts.empty() ? std::string() : parts.back();
}

// The path without its last component (empty when it has fewer than two).
std::string BrowseParent(const std::string& path) {
    size_t end = path.size();
    // Trailing separators are passed over first, or the cut would fall on them. For "Mods\Alpha\"
    // end goes from 11 to 10, the search starts at index 9 and finds the separator at 4, and the
    // result is "Mods".
    while (end > 0 && IsBrowseSeparator(path[end - 1])) {
        --end;
    }
    const size_t cut = path.find_last_of("\\/", end == 0 ? 0 : end - 1);
    // A separator at index 0 counts as no parent, so "\Mods" gives an empty string. BuildList and
    // PickRow test for that.
    if (cut == std::string::npos || cut == 0) {
        return {};
    }
    return path.substr(0, cut);
}

bool LessNoCase(const std::string& a, const std::string& b) {
    // The casts matter because tolower is undefined for negative values, which a plain char can
    // hold for letters outside ASCII. Names that differ only in the case of their letters compare
    // as equal.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}
} // namespace

classEditFieldWin* CreateBrowseWnd(MWin* parent) {
    return new CBrowseWnd(parent);
}

void SetModOptionsRefresh(void (*refresh)()) {
    g_modOptionsRefresh = refresh;
}

CBrowseWnd::CBrowseWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("BrowseWnd");
    Hide(0);
}

CBrowseWnd::~CBrowseWnd() = default;

std::string CBrowseWnd::ModsRoot() {
    // Worked out from the current folder at each call, so the root moves if the process changes
    // its current folder.
    return os::CurrentFolder() + "\\Mods";
}

bool CBrowseWnd::IsInsideMods(const std::string& path, const std::string& root) {
    const std::vector<std::string> parts = BrowsePathParts(path);
    const std::vector<std::string> rootParts = BrowsePathParts(root);
    // The path needs at least one component more than the root, so the root itself is refused.
    // With the root "\Game\Mods", which has two, "\Game\Mods\Alpha" has three and goes on to the
    // next tests.
    if (parts.size() <= rootParts.size() || path.size() > kBrowsePathLimit) {
        return false;
    }
    // Both absolute or both relative, and the root's components first.
    if (IsBrowseSeparator(path.empty() ? 'x' : path[0]) != IsBrowseSeparator(root.empty() ? 'x' : root[0])) {
        return false;
    }
    // Whole components are compared, not leading characters, so "\Game\Mods2\Alpha" fails at the
    // second one against "\Game\Mods". The step names are looked for in the part below the root
    // too, since a ".." there could lead out again.
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] == "." || parts[i] == ".." || parts[i].find(':') != std::string::npos) {
            return false;
        }
        if (i < rootParts.size() && !os::EqualNoCase(parts[i], rootParts[i])) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> CBrowseWnd::ListModFolders(const std::string& folder) {
    std::vector<std::string> names;
    for (const std::string& name : os::ListFolder(folder, "*", os::ListKind::Folders)) {
        // A name with a dot anywhere is left out, so a folder called "Alpha1.2" is not listed even
        // when it holds a description.
        if (name.find('.') != std::string::npos) {
            continue;
        }
        if (os::FileExists(folder + "\\" + name + "\\ModDescription.xml")) {
            names.push_back(name);
        }
    }
    // By name without regard to case: the order the file system lists folders in differs between
    // systems, and a player looks for a mod by its name.
    std::stable_sort(names.begin(), names.end(), LessNoCase);
    return names;
}

int32_t CBrowseWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    if (!m_layoutLoaded) {
        // Set before the load, because Refresh calls Create while this is false and could
        // otherwise come back in here.
        m_layoutLoaded = true;
        LoadPackage(*this, "screens\\BrowseWnd.dxpack", "Browse_Window", {.fit = BackFit::AtBack});
        SetFieldText(GetObjId("Browse_Title"), GameString(kBrowseTexts, "Title"));
        SetFieldText(GetObjId("Browse_List_Lable"), GameString(kBrowseTexts, "CurrDirectory"));
        SetFieldText(GetObjId("Browse_Button_Cancel"), GameString(kBrowseTexts, "CancelBtn"));
        SetFieldText(GetObjId("Browse_Button_Default"), GameString(kBrowseTexts, "DefaultBtn"));
        SetFieldText(GetObjId("Browse_Button_Done"), GameString(kBrowseTexts, "DoneBtn"));
        SetFieldFormattedText(GetObjId("Browse_Discription"), "");
        // Both controls are hidden here, though OnEvent still handles their clicks.
        for (const char* hidden : {"Browse_Button_New", "Browse_Button_Up"}) {
            if (MWin* control = GetField(GetObjId(hidden))) {
                control->Hide(0);
            }
        }
        // The cast gives null when the control is absent or of another type, so each use of m_list
        // tests it first.
        m_list = dynamic_cast<ListBoxWin*>(GetField(GetObjId("Browse_Listbox")));
        m_path = GameFolders().GetModFolder().substr(0, kBrowsePathLimit);
        SetFieldTextLimited(GetObjId("Browse_Dir_Value"), m_path.c_str(), static_cast<int32_t>(kBrowsePathLimit));
        SetTint(GetInterfaceColor());
    }
    return classEditFieldWin::Create();
}

void CBrowseWnd::ShowBrowseWindow() {
    // Create returns at once for a window already created. Refresh then goes back to the folder in
    // use, so a pick cancelled earlier is forgotten.
    Create();
    Refresh();
    SetPopup(1);
    Show();
}

void CBrowseWnd::Refresh() {
    if (!m_layoutLoaded) {
        Create();
    }
    m_path = GameFolders().GetModFolder().substr(0, kBrowsePathLimit);
    SetFieldTextLimited(GetObjId("Browse_Dir_Value"), m_path.c_str(), static_cast<int32_t>(kBrowsePathLimit));
    BuildDescription();
    BuildList();
    classEditFieldWin::Refresh();
}

bool CBrowseWnd::IsDoneEnabled() const {
    const MWin* done = GetField(GetObjId("Browse_Button_Done"));
    return done != nullptr && done->IsDisabled() == 0;
}

void CBrowseWnd::BuildDescription() {
    // Reads the path field and not m_path, so callers must write the field before calling this.
    // That also lets a typed path be described.
    const std::string path = GetFieldText(GetObjId("Browse_Dir_Value")).substr(0, kBrowsePathLimit);
    std::string description;
    if (!path.empty()) {
        ReadModDescription(&description, path, nullptr);
    }
    MWin* done = GetField(GetObjId("Browse_Button_Done"));
    if (description.empty()) {
        description = GameString(kBrowseTexts, "EmptyModsDir");
        if (done != nullptr) {
            done->SetDisabled(1, 1);
        }
    } else if (done != nullptr) {
        done->SetDisabled(0, 0);
    }
    SetFieldFormattedText(GetObjId("Browse_Discription"), description.c_str());
}

void CBrowseWnd::BuildList() {
    m_listed.clear();
    if (m_list != nullptr) {
        m_list->Clear();
    }
    const std::string name = LastBrowseComponent(m_path);
    // A path ending in "Mods" lists its own folders; another path lists its parent's, so the
    // chosen mod appears among its neighbours. "\Game\Mods\Alpha" lists "\Game\Mods" and selects
    // the row "Alpha".
    const std::string folder = os::EqualNoCase(name, "Mods") ? m_path : BrowseParent(m_path);
    if (folder.empty()) {
        return;
    }
    m_listed = ListModFolders(folder);
    for (size_t row = 0; row < m_listed.size(); ++row) {
        if (m_list == nullptr) {
            break;
        }
        // The item's value is its index in m_listed, which is what PickRow expects back.
        m_list->AddItem(m_listed[row].c_str(), static_cast<int32_t>(row), listplace::Last, 0, 0);
        if (m_listed[row] == name) {
            m_list->SelectItemByValue(static_cast<int32_t>(row), 0);
        }
    }
}

void CBrowseWnd::PickRow(int32_t row) {
    // The row may come straight from an event parameter, so it is checked before it is used as an
    // index.
    if (row < 0 || static_cast<size_t>(row) >= m_listed.size()) {
        return;
    }
    const std::string& name = m_listed[static_cast<size_t>(row)];
    // Follows the same split as BuildList: the name is added below "Mods" but replaces the last
    // component elsewhere. Picking "Beta" turns "\Game\Mods\Alpha" into "\Game\Mods\Beta".
    if (os::EqualNoCase(LastBrowseComponent(m_path), "Mods")) {
        m_path += "\\" + name;
    } else {
        const std::string parent = BrowseParent(m_path);
        m_path = parent.empty() ? name : parent + "\\" + name;
    }
    m_path = m_path.substr(0, kBrowsePathLimit);
    SetFieldTextLimited(GetObjId("Browse_Dir_Value"), m_path.c_str(), static_cast<int32_t>(kBrowsePathLimit));
    // The list needs no rebuilding, since the new path lies in the folder already listed.
    BuildDescription();
}

void CBrowseWnd::ApplyPath(const std::string& path) {
    // A refused path leaves the preference and the folder in use as they were.
    if (!IsInsideMods(path, ModsRoot())) {
        DebugMessage("BrowseWnd: the folder %.80s is outside the Mods folder and is not used", path.c_str());
        return;
    }
    // Has to be stored before the folder is forgotten, or the next read would bring back the old
    // value.
    ShellPreferences().SetString("GameOptions", "ModsDir", path);
    // The folder in use is read again from the preference.
    if (auto* folders = dynamic_cast<RegistryGameFolders*>(&GameFolders())) {
        folders->ForgetModFolder();
    }
    GameFolders().GetModFolder();
}

int32_t CBrowseWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam p1, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    if (kind < wevent::MouseMove || kind > wevent::ItemPicked) {
        return 0;
    }
    const uint32_t control = code & 0xFFFF;
    if (kind == wevent::ItemPicked && control == GetObjId("Browse_Listbox")) {
        // The list's own selection comes first; the event's parameter serves as the row only when
        // nothing is selected or there is no list.
        if (m_list != nullptr && m_list->GetFirstSelectedItem() != nullptr) {
            PickRow(m_list->GetFirstSelectedValue());
        } else {
            PickRow(static_cast<int32_t>(p1));
        }
        return 1;
    }
    if (kind == wevent::ButtonClicked) {
        if (control == GetObjId("Browse_Button_Cancel")) {
            Hide(1);
        } else if (control == GetObjId("Browse_Button_Default")) {
            ApplyPath(ModsRoot() + "\\Default");
            Hide(1);
            // The hook stays null until the program sets it. It is called even when ApplyPath
            // refused the path.
            if (g_modOptionsRefresh != nullptr) {
                g_modOptionsRefresh();
            }
        } else if (control == GetObjId("Browse_Button_Done")) {
            if (!m_path.empty()) {
                // Taken from the field, so a path typed by the player counts and not only a picked
                // row.
                ApplyPath(GetFieldText(GetObjId("Browse_Dir_Value")).substr(0, kBrowsePathLimit));
            }
            Hide(1);
            if (g_modOptionsRefresh != nullptr) {
                g_modOptionsRefresh();
            }
        } else if (control == GetObjId("Browse_Button_Up")) {
            // The description and list are rebuilt for the parent; a whole refresh would put the
            // path back to the mod in use and undo the step.
            m_path = BrowseParent(m_path);
            SetFieldTextLimited(GetObjId("Browse_Dir_Value"), m_path.c_str(), static_cast<int32_t>(kBrowsePathLimit));
            BuildDescription();
            BuildList();
        } else if (control == GetObjId("Browse_Button_New")) {
            const std::string typed = GetFieldText(GetObjId("Browse_Dir_Value")).substr(0, kBrowsePathLimit);
            // m_path moves to the typed folder only when it is accepted; otherwise the list below
            // is built for the earlier path.
            if (IsInsideMods(typed, ModsRoot())) {
                os::CreateFolders(typed);
                m_path = typed;
            } else {
                DebugMessage("BrowseWnd: the folder %.80s is outside the Mods folder and is not made", typed.c_str());
            }
            BuildDescription();
            BuildList();
        }
        return 1;
    }
    switch (kind) {
    case wevent::MouseMove:
    case wevent::LeftClick:
    case wevent::RightClick:
        return 1;
    // An ItemPicked event from a control other than the list box also ends here.
    default:
        return 0;
    }
}
