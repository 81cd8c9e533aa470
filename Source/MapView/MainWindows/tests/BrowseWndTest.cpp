// The mods folder browser on its generated package: the mod folders beside the one in use, sorted
// without regard to case, with the one in use selected; a folder of the Mods root listing its
// mods; picking a row; a folder without a description cannot be taken; Default always stores the
// game's own Mods\Default; paths outside the Mods folder are refused; a screenshot.
#include "MainWindowsTestSupport.h"

#include "Core/GameTexts.h"
#include "Core/ModelServices.h"
#include "Foundation/IniSettings.h"
#include "Foundation/StringTable.h"
#include "MapView/MainWindows/BrowseWnd.h"
#include "Shell/Preferences.h"
#include "TestSupport/RecordingModelHooks.h"
#include "Window/EventRouting.h"
#include "Window/WindowEvents.h"

#include "Platform/Os/Paths.h"
#include "Window/TestSupport/ScreenInput.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs CBrowseWnd over a real folder tree in the system's temporary folder, with
// RecordingModelHooks answering which mod folder is in use. SetUp makes the tree, then installs
// the hooks as the folder service and opens the browser last, since opening it lists the folders.
// Tests pick rows or click buttons, then compare the browser's list and path with the ModsDir
// preference. The process number in the folder names keeps test programs running at the same time
// apart.
class BrowseWndTest : public ContentScreenFixture {
public:
    void SetUp() override {
        root = fs::temp_directory_path() / ("browse-" + std::to_string(::getpid()));
        // A run that broke off may have left a tree under the same process number; its folders
        // would show up in the list.
        fs::remove_all(root);
        // The names mix upper and lower case on purpose: sorted by character code they would come
        // out as Alpha, Default, beta, zeta, not as the expected Alpha, beta, Default, zeta.
        for (const char* mod : {"Default", "beta", "Alpha", "zeta"}) {
            AddMod(mod, std::string("The mod ") + mod + ".");
        }
        // Neither this folder nor the next gets a ModDescription.xml, and the expected lists leave
        // both out.
        fs::create_directories(root / "Mods" / "NoDescription");
        fs::create_directories(root / "Mods" / "with.dot");
        ASSERT_NO_FATAL_FAILURE(Open(1024, 768));
        LoadMainScreenTexts();
        hooks.modFolder = (root / "Mods" / "Default").string();
        ModelServices services = Services();
        services.folders = &hooks;
        scoped = std::make_unique<ScopedModelServices>(services);
        browser = new CBrowseWnd(GetDesktopWindow());
        ASSERT_EQ(browser->CreateSprite(device.Get()), gfx::kOk);
        browser->ShowBrowseWindow();
    }
    void TearDown() override {
        // Taken off the desktop before it is deleted, so that the desktop keeps no pointer to a
        // dead window. The folder services are reset only afterwards.
        GetDesktopWindow()->RemoveChild(browser);
        delete browser;
        scoped.reset();
        GameStrings().Clear();
        ContentScreenFixture::TearDown();
        fs::remove_all(root);
        // The preferences folder lies beside the tree, not in it, so it needs a removal of its
        // own.
        fs::remove_all(fs::temp_directory_path() / ("browse-user-" + std::to_string(::getpid())));
    }
    // Called by the initializer of hooks while the fixture is being constructed, thus before
    // SetUp, so it has to create the folder itself.
    static std::string MakeUserFolder() {
        const fs::path folder = fs::temp_directory_path() / ("browse-user-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        return folder.string();
    }
    void AddMod(const char* name, const std::string& description) {
        fs::create_directories(root / "Mods" / name);
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the browser looks at it.
        std::ofstream((root / "Mods" / name / "ModDescription.xml").string())
            << "<XR2Mods><Mod Name=\"" << name << "\"><Description>" << description << "</Description></Mod></XR2Mods>";
    }
    // A player's click on the control, through the input path at its place on the screen.
    int32_t Click(const char* control) { return ClickControl(*browser, control) ? 1 : 0; }
    bool Visible(const char* control) const {
        MWin* w = browser->GetField(browser->GetObjId(control));
        return w != nullptr && w->IsHiddenInTree() == 0;
    }

    fs::path root;
    // The preferences file lives in the test's own folder.
    RecordingModelHooks hooks{MakeUserFolder()};
    std::unique_ptr<ScopedModelServices> scoped;
    CBrowseWnd* browser = nullptr;
};

TEST_F(BrowseWndTest, ListsTheModsBesideTheOneInUseSortedWithoutRegardToCaseWithItSelected) {
    EXPECT_EQ(browser->GetListed(), (std::vector<std::string>{"Alpha", "beta", "Default", "zeta"}));
    EXPECT_EQ(browser->GetPath(), hooks.modFolder);
    EXPECT_TRUE(browser->IsDoneEnabled());
    EXPECT_FALSE(Visible("Browse_Button_New"));
    EXPECT_FALSE(Visible("Browse_Button_Up"));
    WriteShot(*GetDesktopWindow(), "mods-browser.png");

    browser->PickRow(1);
    // The path in use ends in Default, and picking row 1 swaps that last folder for beta. The name
    // is joined with a backslash while the rest of the path keeps its own separators.
    EXPECT_EQ(browser->GetPath(), (root / "Mods").string() + "\\beta") << "the row replaces the last folder";
    EXPECT_TRUE(browser->IsDoneEnabled());
    browser->PickRow(9);
    EXPECT_EQ(browser->GetPath(), (root / "Mods").string() + "\\beta") << "no such row";

    // A chosen folder without a description cannot be taken.
    fs::remove(root / "Mods" / "zeta" / "ModDescription.xml");
    // The list was made while zeta still had its description, so row 3 is still there; the
    // description must be looked for at the pick.
    browser->PickRow(3);
    EXPECT_FALSE(browser->IsDoneEnabled());

    // Cancel keeps the mod in use.
    ShellPreferences().SetString("GameOptions", "ModsDir", "kept");
    EXPECT_EQ(Click("Browse_Button_Cancel"), 1);
    EXPECT_NE(browser->IsHiddenInTree(), 0);
    EXPECT_EQ(ShellPreferences().GetString("GameOptions", "ModsDir", ""), "kept");
}

TEST_F(BrowseWndTest, TheModsRootListsItsModsAndAPickAppendsTheName) {
    // Changed while the browser is already open, so Refresh has to ask for the folder again. The
    // path now is the Mods root itself, and a pick adds a name instead of replacing the last one.
    hooks.modFolder = (root / "Mods").string();
    browser->Refresh();
    EXPECT_EQ(browser->GetListed(), (std::vector<std::string>{"Alpha", "beta", "Default", "zeta"}));
    browser->PickRow(0);
    EXPECT_EQ(browser->GetPath(), (root / "Mods").string() + "\\Alpha");
}

TEST_F(BrowseWndTest, DefaultStoresTheGamesOwnDefaultModWhateverWasBrowsed) {
    browser->PickRow(0);
    int refreshed = 0;
    // The callback captures nothing, so it reaches the local count through a static pointer.
    // Setting the callback to null at the end keeps it from running once that local is gone.
    static int* counter = nullptr;
    counter = &refreshed;
    SetModOptionsRefresh([] { ++*counter; });
    EXPECT_EQ(Click("Browse_Button_Default"), 1);
    // The stored path is built from the current folder, not from the test's tree, although Alpha
    // in that tree was picked before.
    EXPECT_EQ(ShellPreferences().GetString("GameOptions", "ModsDir", ""), os::CurrentFolder() + "\\Mods\\Default");
    EXPECT_EQ(refreshed, 1);
    EXPECT_NE(browser->IsHiddenInTree(), 0);
    // Done with a path outside the game's Mods folder stores nothing.
    ShellPreferences().SetString("GameOptions", "ModsDir", "kept");
    browser->Show();
    browser->PickRow(0);
    EXPECT_EQ(Click("Browse_Button_Done"), 1);
    EXPECT_EQ(ShellPreferences().GetString("GameOptions", "ModsDir", ""), "kept");
    // Done refuses the path but still calls the refresh, which takes the count from 1 to 2.
    EXPECT_EQ(refreshed, 2);
    SetModOptionsRefresh(nullptr);
}

TEST(BrowsePaths, OnlyFoldersInsideTheModsRootAreTaken) {
    const std::string root = "/games/halvane/Mods";
    const struct {
        const char* path;
        bool inside;
    } cases[] = {
        {"/games/halvane/Mods/Default", true}, {"\\games\\halvane\\mods\\Other", true},
        {"/games/halvane/Mods", false},        {"/games/halvane/Mods/../Data", false},
        {"/games/halvane/Mods/./A", false},    {"/games/halvane/Other/A", false},
        {"games/halvane/Mods/A", false},       {"C:\\Mods\\A", false},
        {"/games/halvane/Mods/A/B", true},     {"", false},
    };
    // Letter case and slash direction do not matter, so \games\halvane\mods\Other counts as
    // inside. The root itself does not, and a "." or ".." step is refused even where, as in
    // Mods/./A, the result would still lie inside.
    for (const auto& c : cases) {
        EXPECT_EQ(CBrowseWnd::IsInsideMods(c.path, root), c.inside) << c.path;
    }
    // The path starts with the root and has no forbidden step, so its length alone must get it
    // refused.
    EXPECT_FALSE(CBrowseWnd::IsInsideMods(root + "/" + std::string(300, 'a'), root)) << "longer than a path";
}

} // namespace
