// The research screen from its package over a seeded game: the list of researchable technologies,
// its sorting and the spinner, choosing from the list and from the chart (checked in the model),
// the filters and the hidden selection, the enlarged chart, zoom levels and screenshots.
#include "ResearchTestSupport.h"

#include "Core/ModelHooks.h"
#include "Screens/Research/ResearchScreens.h"
#include "Screens/Research/ResearchTechItemEntry.h"
#include "Screens/Research/ResearchWnd.h"
#include "Screens/Research/TechDetailsWnd.h"
#include "Screens/Research/TechTreeNode.h"
#include "Screens/Research/TechTreeViewWindow.h"
#include "Shell/ShellState.h"
#include "Shell/TavarinAppHooks.h"

#include "Rendra/Camera.h"

#include "Window/CustomListBox.h"
#include "Window/AppHooks.h"
#include "Window/EventRouting.h"
#include "Window/InputTranslator.h"
#include "Window/FormattedTextWin.h"
#include "Window/SpinnerWin.h"
#include "Window/TestSupport/ScreenInput.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace {

// Records the notifications the chart sends to a window standing in for its screen.
class NoticeRecorder : public classEditFieldWin {
public:
    explicit NoticeRecorder(MWin* parent) : classEditFieldWin(parent) {}
    int32_t OnEvent(MWin*, uint32_t code, EventParam p1, EventParam) override {
        notices.push_back({EventKind(code), static_cast<int32_t>(p1)});
        return 1;
    }
    std::vector<std::pair<uint32_t, int32_t>> notices;
};

class ResearchWndTest : public ResearchScreenTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ResearchScreenTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(MakeOnDesktop(screen));
        SetCreatedScreen("CResearchWnd", screen.get());
        screen->SetTintPending(1);
        screen->ApplyTint();
        screen->Show();
        screen->Refresh();
        ASSERT_NE(screen->GetTreeView(), nullptr);
    }
    void TearDown() override {
        DropWindow(screen);
        ResearchScreenTest::TearDown();
    }
    CTechTreeViewWindow& View() { return *screen->GetTreeView(); }
    void SetDistance(float distance) {
        View().GetCamera()->SetDistance(distance, true);
        View().LayOut(&fonts);
    }
    // A shown chart node with a technology researchable now (its first level), or null.
    CTechTreeNode* ResearchableNode(int32_t skipTech) {
        View().LayOut(&fonts);
        return FirstChartNode(View().GetRoot(), [&](CTechTreeNode* child) {
            CTechTreeEntry* first = child->GetFirstUnknownTech();
            return child->GetTechCount() == 1 && first != nullptr && first->id != skipTech &&
                   civ->HasRequiredTechs(first) && !civ->HasTech(first->id) && View().HasEntryRect(child);
        });
    }

    std::unique_ptr<CResearchWnd> screen;
};

TEST_F(ResearchWndTest, TheFirstShowingListsResearchableTechnologiesAndPicksTheFirstAsTarget) {
    ExpectCleanLog();
    const std::vector<int32_t> listed = screen->ListedTechs();
    ASSERT_FALSE(listed.empty());
    for (int32_t id : listed) {
        const CTechTreeEntry* tech = TreeEntry(id);
        ASSERT_NE(tech, nullptr);
        EXPECT_FALSE(civ->HasTech(id)) << id;
        EXPECT_TRUE(civ->HasRequiredTechs(tech)) << id;
    }
    // Sorted by cost, cheapest first; the first became the target.
    for (size_t i = 1; i < listed.size(); ++i) {
        EXPECT_LE(civ->GetResearchCost(TreeEntry(listed[i - 1])), civ->GetResearchCost(TreeEntry(listed[i])));
    }
    EXPECT_EQ(civ->currentResearch, listed.front());
    // Every entry is titled with its time to complete.
    CResearchTechItemEntry* first = screen->GetListEntry(0);
    EXPECT_NE(first->GetTitle().find(TreeEntry(listed.front())->displayName), std::string::npos);
    EXPECT_NE(first->GetTitle().find(GameString("ResearchWnd", "WeekPlural")), std::string::npos);
    EXPECT_EQ(screen->GetFieldText(screen->Id("Research_Spending_Value")),
              "40 " + std::string(GameString("Units", "Money")));
    WriteShot(*screen, "ResearchWnd.png");
}

TEST_F(ResearchWndTest, AClickOnAListEntryMakesItTheCurrentResearch) {
    const std::vector<int32_t> listed = screen->ListedTechs();
    ASSERT_GE(listed.size(), 2u);
    CResearchTechItemEntry* second = screen->GetListEntry(1);
    second->OnActivate();
    EXPECT_EQ(civ->currentResearch, second->GetTechId());
    EXPECT_EQ(screen->GetShownTech(), second->GetTechId());
    // The chart follows the choice.
    ASSERT_NE(View().GetSelected(), nullptr);
    EXPECT_GE(View().GetSelected()->IndexOfTech(second->GetTechId()), 0);
    // A right click on an effect line does nothing.
    ASSERT_GT(screen->GetEffectList()->GetEntryCount(), 0);
    CCustomListBoxEntry* line = screen->GetEffectList()->GetEntry(0);
    EXPECT_EQ(screen->OnEvent(nullptr, EventCode(wevent::EntryRightClicked, 1), 0, reinterpret_cast<EventParam>(line)),
              1);
    EXPECT_EQ(civ->currentResearch, second->GetTechId());
}

TEST_F(ResearchWndTest, ClickingTheSpinnerTextTwiceRestoresTheOrderAndAStepKeepsTheDirection) {
    const std::vector<int32_t> first = screen->ListedTechs();
    ASSERT_GE(first.size(), 3u);
    const uint32_t spinner = screen->Id("Tech_Sort_Spinner");
    screen->OnEvent(nullptr, EventCode(wevent::SpinnerDisplayClicked, spinner), 0, 0);
    EXPECT_FALSE(screen->IsSortAscending());
    std::vector<int32_t> reversed = screen->ListedTechs();
    EXPECT_EQ(civ->GetResearchCost(TreeEntry(reversed.front())), civ->GetResearchCost(TreeEntry(first.back())));
    screen->OnEvent(nullptr, EventCode(wevent::SpinnerDisplayClicked, spinner), 0, 0);
    EXPECT_TRUE(screen->IsSortAscending());
    // Equal costs keep no defined order: compare the costs in order.
    std::vector<int32_t> again = screen->ListedTechs();
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(civ->GetResearchCost(TreeEntry(again[i])), civ->GetResearchCost(TreeEntry(first[i]))) << i;
    }
    screen->OnEvent(nullptr, EventCode(wevent::SpinnerDisplayClicked, spinner), 0, 0);
    screen->OnEvent(nullptr, EventCode(wevent::SpinnerStepped, spinner), CResearchWnd::kSortId, 0);
    EXPECT_EQ(screen->GetSortKind(), CResearchWnd::kSortId);
    EXPECT_FALSE(screen->IsSortAscending());
    std::vector<int32_t> byId = screen->ListedTechs();
    EXPECT_TRUE(std::is_sorted(byId.rbegin(), byId.rend()));
}

TEST_F(ResearchWndTest, AClickOnAChartEntrySetsTheCurrentResearch) {
    // A researchable entry, brought to the chart's middle; the player clicks it where it shows on
    // the screen, and the routing hands the view the point in its own coordinates.
    const WindowRect& area = View().GetScreenRect();
    ASSERT_TRUE(area.left != 0 || area.top != 0) << "the chart at the screen's corner cannot tell the two apart";
    auto centreOf = [](const WindowRect& r) { return std::make_pair((r.left + r.right) / 2, (r.top + r.bottom) / 2); };
    CTechTreeNode* node = ResearchableNode(civ->currentResearch);
    ASSERT_NE(node, nullptr);
    const int32_t techId = node->GetFirstUnknownTech()->id;
    View().SelectTech(techId);
    View().LayOut(&fonts);
    const auto [x, y] = centreOf(View().GetEntryRect(node));
    ASSERT_TRUE(x > area.left && x < area.right && y > area.top && y < area.bottom) << "the entry is off the chart";
    ClickAt(x, y);
    EXPECT_EQ(civ->currentResearch, techId);
    EXPECT_EQ(View().GetSelected(), node);
    // The list selects the same technology.
    ASSERT_NE(screen->GetTechList()->GetSelectedEntry(), nullptr);
    EXPECT_EQ(screen->GetTechList()->GetSelectedEntry()->GetEntryData(), techId);
    // The empty area does nothing.
    const int32_t before = civ->currentResearch;
    ClickAt(area.right - 2, area.bottom - 2);
    EXPECT_EQ(civ->currentResearch, before);
}

TEST_F(ResearchWndTest, AFilterThatHidesTheSelectionSendsTheNoticeOnce) {
    // The chart under a recorder: a known technology is selected, then researched ones are hidden.
    NoticeRecorder recorder(GetDesktopWindow());
    CTechTreeViewWindow view(&recorder, device.Get());
    CTechTreeBuilder builder;
    for (int32_t id = 0; id < game->Galaxy().techCount; ++id) {
        builder.AddTechnology(id);
    }
    view.SetRoot(builder.GetRoot());
    view.SelectTech(0);
    ASSERT_NE(view.GetSelected(), nullptr);
    ASSERT_TRUE(view.GetSelected()->IsAllKnown());
    view.SetShowUnavailable(false); // the known selection stays shown: no notice
    view.SetShowResearched(false);
    const auto hidden = std::count_if(recorder.notices.begin(), recorder.notices.end(),
                                      [](auto& n) { return n.first == techtreeevent::SelectionHidden; });
    EXPECT_EQ(hidden, 1);
    // Nothing else of the chart's own notices was sent (the window library's mouse events aside).
    EXPECT_EQ(std::count_if(recorder.notices.begin(), recorder.notices.end(), [](auto& n) { return n.first < 0x8000; }),
              1);
    // The screen answers by showing the current research target.
    screen->OnEvent(nullptr, EventCode(techtreeevent::SelectionHidden, View().GetId()), 0, 0);
    EXPECT_EQ(screen->GetShownTech(), civ->currentResearch);
    GetDesktopWindow()->RemoveChild(&recorder);
}

TEST_F(ResearchWndTest, TheScreenFilterHidesTheSelectionAndSelectsTheTargetInstead) {
    NoticeRecorder recorder(GetDesktopWindow());
    View().SelectTech(0);
    ASSERT_NE(View().GetSelected(), nullptr);
    ClickControl(*screen, "Research_Resarched_Button");
    EXPECT_FALSE(View().GetShowResearched());
    // The hidden selection gave way to the current research target.
    ASSERT_NE(View().GetSelected(), nullptr);
    EXPECT_GE(View().GetSelected()->IndexOfTech(civ->currentResearch), 0);
    EXPECT_TRUE(screen->IsFieldChecked(screen->Id("Research_Resarched_Button_Image")));
    ClickControl(*screen, "Research_All_Button");
    EXPECT_TRUE(View().GetShowResearched());
    EXPECT_TRUE(View().GetShowUnavailable());
    GetDesktopWindow()->RemoveChild(&recorder);
}

// The researched entries hidden with the filter's button and the chart zoomed in with the wheel:
// in the next frame every prerequisite line ends on a shown entry, where that entry is drawn now
// (not where a hidden entry or the last zoom left it).
TEST_F(ResearchWndTest, AfterTheFilterAndTheWheelEveryLineEndsOnTheShownEntryItJoins) {
    WriteShot(*screen, "ResearchWnd_Lines_Before.png");
    ASSERT_TRUE(ClickControl(*screen, "Research_Resarched_Button"));
    ASSERT_FALSE(View().GetShowResearched());
    const float before = View().GetScale();
    const ScreenPoint middle = CentreOf(View());
    // The hooks answer the delta the shell's translator keeps: three notches towards the player.
    scope.hooks.wheelDelta = 3 * 120;
    WheelAt(middle.x, middle.y, 3);
    WriteShot(*screen, "ResearchWnd_Lines_After.png");
    const float s = View().GetScale();
    ASSERT_GT(s, before) << "the wheel did not zoom in";
    const auto& lines = View().GetDrawnLines();
    ASSERT_GT(lines.size(), 0u);
    ASSERT_EQ(lines.size(), static_cast<size_t>(View().GetDrawCounts().lines));
    const float w = static_cast<float>(View().GetEntryWidth()) * s;
    const float h = static_cast<float>(View().GetEntryHeight()) * s;
    for (const auto& line : lines) {
        ASSERT_NE(line.prerequisite, nullptr);
        const std::string name = std::string(line.node->GetName()) + " <- " + line.prerequisite->GetName();
        EXPECT_TRUE(View().IsNodeShown(line.prerequisite)) << name << ": the line ends on a hidden entry";
        const WindowRect r = View().GetEntryRect(line.prerequisite);
        // The line ends along the entry's levels, at most a level's height below it.
        EXPECT_TRUE(line.endX >= static_cast<float>(r.left) - w - 2.0f &&
                    line.endX <= static_cast<float>(r.right) + 2.0f && line.endY >= static_cast<float>(r.top) - 2.0f &&
                    line.endY <= static_cast<float>(r.bottom) + h + 2.0f)
            << name << ": ends at (" << line.endX << ", " << line.endY << "), the entry is at (" << r.left << ", "
            << r.top << ")-(" << r.right << ", " << r.bottom << ")";
    }
}

TEST_F(ResearchWndTest, NamesAndContentsGiveWayAsTheChartZoomsOut) {
    struct Zoom {
        float distance;
        const char* shot;
    };
    const Zoom zooms[] = {{40.0f, "ResearchWnd_Tree_Near.png"},
                          {110.0f, "ResearchWnd_Tree_Middle.png"},
                          {200.0f, "ResearchWnd_Tree_Far.png"}};
    screen->SetTreeExpanded(true);
    EXPECT_EQ(screen->GetFieldText(screen->Id("Research_Expand_Button")), GameString("ResearchWnd", "ContractBtn"));
    for (const Zoom& z : zooms) {
        SCOPED_TRACE(z.distance);
        // As the wheel zooms: the camera moves, the tree keeps the point under the anchor.
        View().ZoomBy(z.distance - View().GetCamera()->GetDistance());
        View().Tick();
        WriteShot(*screen, z.shot);
        const float s = (210.0f - z.distance) * 0.01f;
        EXPECT_FLOAT_EQ(View().GetScale(), s);
        const auto& counts = View().GetDrawCounts();
        EXPECT_GT(counts.entries, 0);
        if (s <= 0.35f) {
            EXPECT_EQ(View().GetFontIndex(), -1);
            EXPECT_EQ(counts.names, 0);
        } else {
            EXPECT_GT(counts.names, 0);
        }
        if (s <= 0.5f) {
            EXPECT_EQ(counts.icons, 0);
        }
    }
    screen->SetTreeExpanded(false);
    EXPECT_EQ(screen->GetFieldText(screen->Id("Research_Expand_Button")), GameString("ResearchWnd", "ExpandBtn"));
    SetDistance(60.0f);
    WriteShot(*screen, "ResearchWnd_Tree_Normal.png");
    ExpectCleanLog();
}

TEST_F(ResearchWndTest, SmoothScrollingReachesItsTargetEvenOnePixelAway) {
    const int32_t x = View().GetCurrentX(), y = View().GetCurrentY();
    View().SetOffsets(x, y, x + 1, y + 1);
    View().Tick();
    EXPECT_EQ(View().GetCurrentX(), x + 1);
    EXPECT_EQ(View().GetCurrentY(), y + 1);
    View().SetOffsets(x, y, x + 300, y - 7);
    for (int i = 0; i < 100 && (View().GetCurrentX() != x + 300 || View().GetCurrentY() != y - 7); ++i) {
        View().Tick();
    }
    EXPECT_EQ(View().GetCurrentX(), x + 300);
    EXPECT_EQ(View().GetCurrentY(), y - 7);
}

TEST_F(ResearchWndTest, ZoomingAWhollyHiddenTreeCentresInsteadOfDividingByZero) {
    View().SetShowResearched(false);
    View().SetShowUnavailable(false);
    View().ResetTree();
    View().LayOut(&fonts);
    EXPECT_TRUE(View().GetBounds().IsEmpty());
    View().ZoomBy(20.0f);
    View().ZoomBy(-20.0f);
    const WindowRect& r = View().GetScreenRect();
    EXPECT_GE(View().GetCurrentX(), r.left - 1);
    EXPECT_LE(View().GetCurrentX(), r.right);
}

} // namespace

namespace {

TEST_F(ResearchWndTest, AStaleResearchScreenRebuildsItsListAtTheNextRefresh) {
    RegisterResearchScreens();
    const int32_t done = civ->currentResearch;
    ASSERT_NE(done, -1);
    civ->techProgress[static_cast<size_t>(done)] = -1;
    screen->Refresh();
    // Not yet told: the list keeps its entries.
    std::vector<int32_t> listed = screen->ListedTechs();
    EXPECT_NE(std::find(listed.begin(), listed.end(), done), listed.end());
    InterfaceHooks().MarkStale(StaleDisplay::ResearchScreen);
    screen->Show();
    screen->Refresh();
    listed = screen->ListedTechs();
    EXPECT_EQ(std::find(listed.begin(), listed.end(), done), listed.end());
    EXPECT_TRUE(View().GetRoot() != nullptr);
}

} // namespace

namespace {

// A technology a galaxy-wide event makes obtainable for everyone joins the shown chart at once.
TEST_F(ResearchWndTest, ATechnologyMadeObtainableForEveryoneJoinsTheChart) {
    RegisterResearchScreens();
    CTechTreeNode* root = screen->GetTreeBuilder().GetRoot();
    ASSERT_NE(root, nullptr);
    CTechTree* tree = civ->GetTechTree();
    const CTechTreeEntry* known = tree->FindEntryByID(civ->currentResearch, true);
    ASSERT_NE(known, nullptr);
    classTech* newcomer = game->Galaxy().FindOrAddTech("Chart Newcomer");
    CTechTreeEntry* entry = game->Galaxy().CreateTechTreeEntry(newcomer->internalName.c_str(), newcomer->id, true);
    ASSERT_NE(entry, nullptr);
    entry->recordKind = known->recordKind;
    entry->prerequisites.fill(-1);
    entry->researchable = 1;
    tree->AddEntry(entry);
    ASSERT_EQ(root->FindNodeWithTech(newcomer->id), nullptr);
    InterfaceHooks().AddTechnologyToResearchScreen(newcomer->id);
    EXPECT_NE(root->FindNodeWithTech(newcomer->id), nullptr);
}

} // namespace

namespace {

// The screen at 1280 x 1024: the chart and the list grow, the panels keep to the bottom.
class ResearchWndLargeScreenTest : public ResearchWndTest {
protected:
    uint32_t ScreenWidth() const override { return 1280; }
    uint32_t ScreenHeight() const override { return 1024; }
};

TEST_F(ResearchWndLargeScreenTest, TheChartAndTheListFillALargerScreen) {
    ExpectCleanLog();
    EXPECT_EQ(screen->GetWidth(), 1280);
    EXPECT_EQ(screen->GetHeight(), 1024);
    const WindowRect& chart = View().GetScreenRect();
    EXPECT_GT(chart.right, 1200);
    EXPECT_GT(chart.bottom, 700);
    const WindowRect done = screen->GetField(screen->Id("Research_Done_Button"))->GetScreenRect();
    EXPECT_GT(done.top, 960);
    EXPECT_GT(done.right, 1240);
    WriteShot(*screen, "ResearchWnd_1280.png");
}

} // namespace

namespace {

// A technology the rules add after the screen is gone reaches no screen: the destroyed screen has
// left the creation table.
TEST_F(ResearchWndTest, ADestroyedScreenLeavesTheCreationTable) {
    EXPECT_EQ(GetResearchScreen(), screen.get());
    CTechTreeNode* node = ResearchableNode(-1);
    ASSERT_NE(node, nullptr);
    const int32_t tech = node->GetFirstUnknownTech()->id;
    DropWindow(screen);
    EXPECT_EQ(FindCreatedScreen("CResearchWnd"), nullptr);
    EXPECT_EQ(GetResearchScreen(), nullptr);
    ResearchScreenAddTechnology(tech);
}

// The wheel turned at a point as the program takes it: the events go through the shell's own
// translator and the program's hooks answer the views' questions about it (its delta, the keys held).
void TurnWheelAt(int32_t x, int32_t y, int32_t notches) {
    Shell().input = std::make_unique<InputTranslator>();
    SetAppHooks(&GameAppHooks());
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = x;
    move.motion.y = y;
    Shell().input->HandleEvent(move);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = notches;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Shell().input->HandleEvent(wheel);
    SetAppHooks(nullptr);
    Shell().input.reset();
}

// The wheel turned over the chart by a player, through the input path: each notch moves the camera
// by ten, the tree stays in the chart (zoomed out it once sank below it), and once a frame's timer
// has run the names take a font that fits the new scale (none when zoomed far out); turned back, the
// tree has its first size again.
TEST_F(ResearchWndTest, TheWheelOverTheChartZoomsAndKeepsTheTreeAndItsNames) {
    const WindowRect area = View().GetScreenRect();
    const int32_t x = (area.left + area.right) / 2, y = (area.top + area.bottom) / 2;
    const auto frame = [this] {
        TickWindows(0.016f);
        View().LayOut(&fonts);
    };
    frame();
    const float start = View().GetCamera()->GetDistance();
    const WindowRect startBounds = View().GetBounds();
    struct Turn {
        int32_t notches;
        const char* shot;
    };
    // From about 100: in to 70, out to 130 and 190 (no names), and back.
    const Turn turns[] = {{3, "ResearchWnd_Wheel_In.png"},
                          {-6, "ResearchWnd_Wheel_Out.png"},
                          {-6, "ResearchWnd_Wheel_Far.png"},
                          {9, "ResearchWnd_Wheel_Back.png"}};
    ASSERT_TRUE(start >= 100.0f && start <= 110.0f) << start;
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.shot);
        const float before = View().GetCamera()->GetDistance();
        TurnWheelAt(x, y, turn.notches);
        frame();
        WriteShot(*screen, turn.shot);
        const float distance = View().GetCamera()->GetDistance();
        EXPECT_FLOAT_EQ(distance, before - 10.0f * static_cast<float>(turn.notches));
        const WindowRect& b = View().GetBounds();
        EXPECT_TRUE(b.right > area.left && b.left < area.right && b.bottom > area.top && b.top < area.bottom)
            << "the tree left the chart: " << b.left << "," << b.top << " - " << b.right << "," << b.bottom;
        EXPECT_GT(View().GetDrawCounts().entries, 0);
        const float s = View().GetScale();
        EXPECT_FLOAT_EQ(s, (210.0f - distance) * 0.01f);
        if (s <= 0.35f) {
            EXPECT_EQ(View().GetFontIndex(), -1);
            EXPECT_EQ(View().GetDrawCounts().names, 0);
        } else {
            EXPECT_GE(View().GetFontIndex(), 0);
            EXPECT_GT(View().GetDrawCounts().names, 0);
        }
    }
    EXPECT_FLOAT_EQ(View().GetCamera()->GetDistance(), start);
    EXPECT_EQ(View().GetBounds().right - View().GetBounds().left, startBounds.right - startBounds.left);
    ExpectCleanLog();
}

TEST_F(ResearchWndTest, TheZoomKeysMoveTheChartCameraByTwentyEachWay) {
    screen->Show();
    const float start = View().GetCamera()->GetDistance();
    KeyCallback callback = screen->GetKeyCallback();
    ASSERT_NE(callback, nullptr);
    EXPECT_EQ(screen->GetKeyMapName(), "ResearchKeyCallback");
    callback(screen.get(), 1, 1);
    EXPECT_FLOAT_EQ(View().GetCamera()->GetDistance(), start + 20.0f);
    callback(screen.get(), 0, 1);
    callback(screen.get(), 0, 1);
    EXPECT_FLOAT_EQ(View().GetCamera()->GetDistance(), start - 20.0f);
    callback(screen.get(), 0, 0); // a key's release does nothing
    EXPECT_FLOAT_EQ(View().GetCamera()->GetDistance(), start - 20.0f);
}

} // namespace

namespace {

TEST_F(ResearchWndTest, TheDetailsButtonAndARightClickOpenTheDetailsPopup) {
    CTechDetailsWnd popup(GetDesktopWindow());
    ASSERT_TRUE(SetCreatedScreen("CTechDetailsWnd", &popup));
    ASSERT_EQ(popup.CreateSprite(device.Get()), gfx::kOk);
    EXPECT_TRUE(ClickControl(*screen, "Research_Details_Button"));
    EXPECT_EQ(popup.IsHiddenInTree(), 0);
    ASSERT_NE(popup.GetTechnology(), nullptr);
    EXPECT_EQ(popup.GetTechnology()->id, screen->GetShownTech());
    ClickControl(popup, "Tech_Details_Done_Button");
    EXPECT_NE(popup.IsHiddenInTree(), 0);
    // A right click on a list entry opens it for that entry's technology.
    CResearchTechItemEntry* last = screen->GetListEntry(screen->GetTechList()->GetEntryCount() - 1);
    screen->OnEvent(nullptr, EventCode(wevent::EntryRightClicked, 1), 0, reinterpret_cast<EventParam>(last));
    EXPECT_EQ(popup.IsHiddenInTree(), 0);
    EXPECT_EQ(popup.GetTechnology()->id, last->GetTechId());
    WriteShot(*GetDesktopWindow(), "ResearchWnd_Details.png");
    SetCreatedScreen("CTechDetailsWnd", nullptr);
    GetDesktopWindow()->RemoveChild(&popup);
}

} // namespace

namespace {

TEST_F(ResearchWndTest, TheListScrollsToEntriesBelowItsEdge) {
    CCustomListBox* list = screen->GetTechList();
    ASSERT_NE(list->GetScrollBar(), nullptr);
    ASSERT_GT(list->GetEntryCount(), list->GetVisibleCount());
    EXPECT_GT(list->GetScrollRange(), 0);
    list->ScrollToEntry(list->GetEntry(list->GetEntryCount() - 1));
    EXPECT_GT(list->GetScrollPosition(), 0);
    WriteShot(*screen, "ResearchWnd_ListScrolled.png");
    ExpectCleanLog();
}

} // namespace

namespace {
// The words of a text, whatever line breaks a layout put between them.
std::vector<std::string> ResearchTextWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text + " ") {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            if (!word.empty()) {
                words.push_back(word);
            }
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}
} // namespace

TEST_F(ResearchWndTest, EachTechnologyClickedInTheListShowsItsOwnDescription) {
    auto* description = dynamic_cast<FormattedTextWin*>(screen->GetField(screen->Id("Research_Context_Text")));
    ASSERT_NE(description, nullptr);
    const std::vector<int32_t> listed = screen->ListedTechs();
    ASSERT_GE(listed.size(), 3u);
    WriteShot(*screen, "ResearchWnd_Description_First.png");
    for (int32_t index : {1, 2, 0}) {
        CResearchTechItemEntry* entry = screen->GetListEntry(index);
        ASSERT_NE(entry, nullptr) << index;
        ASSERT_TRUE(ClickWindow(*entry)) << index;
        ASSERT_EQ(civ->currentResearch, entry->GetTechId()) << index;
        // What the player reads is the clicked technology's text, as the next frame draws it.
        WriteShot(*screen, "ResearchWnd_Description_" + std::to_string(index) + ".png");
        const std::vector<std::string> shown = ResearchTextWords(description->GetVisibleText());
        const std::vector<std::string> wanted = ResearchTextWords(TreeEntry(entry->GetTechId())->description);
        ASSERT_FALSE(shown.empty()) << index;
        ASSERT_LE(shown.size(), wanted.size()) << index;
        EXPECT_TRUE(std::equal(shown.begin(), shown.end(), wanted.begin()))
            << index << ": shows '" << description->GetVisibleText() << "' for '"
            << TreeEntry(entry->GetTechId())->description << "'";
    }
    ExpectCleanLog();
}
