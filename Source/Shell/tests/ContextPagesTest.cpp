// The registry of the main screen's context pages: a page is made once under its host and found
// there again by name; the object goes to the registered hand-over; unregistered modes give null.
#include "Shell/ContextPages.h"
#include "Shell/PropertyPageWnd.h"

#include "Window/EditFieldWin.h"

#include <gtest/gtest.h>

namespace {

int g_pagesMade = 0;
XRObject* g_objectShown = nullptr;

classEditFieldWin* MakeTestContextPage(MWin* host) {
    ++g_pagesMade;
    auto* page = new classEditFieldWin(host);
    page->SetName("TestContextPage");
    return page;
}

void ShowTestContextPage(classEditFieldWin*, XRObject* object) {
    g_objectShown = object;
}

TEST(ContextPages, APageIsMadeOnceUnderItsHostAndHandedItsObject) {
    ResetContextPages();
    g_pagesMade = 0;
    g_objectShown = nullptr;
    CPropertyPageWnd host(GetDesktopWindow());
    EXPECT_EQ(FindContextPage(&host, 1), nullptr);
    RegisterContextPage(1, "TestContextPage", &MakeTestContextPage, &ShowTestContextPage);
    classEditFieldWin* page = FindContextPage(&host, 1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetParent(), &host);
    EXPECT_NE(page->IsHiddenInTree(), 0);
    EXPECT_EQ(FindContextPage(&host, 1), page);
    EXPECT_EQ(g_pagesMade, 1);
    EXPECT_EQ(host.PageCount(), 1u);
    auto* marker = reinterpret_cast<XRObject*>(&host);
    ShowContextPageObject(&host, 1, marker);
    EXPECT_EQ(g_objectShown, marker);
    // Out of range, unregistered and hostless asks give nothing.
    EXPECT_EQ(FindContextPage(&host, 2), nullptr);
    EXPECT_EQ(FindContextPage(&host, -1), nullptr);
    EXPECT_EQ(FindContextPage(&host, 7), nullptr);
    EXPECT_EQ(FindContextPage(nullptr, 1), nullptr);
    ResetContextPages();
    EXPECT_EQ(FindContextPage(&host, 1), nullptr);
    GetDesktopWindow()->RemoveChild(&host);
}

// A loaded or new game deletes the objects the pages showed: every page already made is handed a
// null object, and no page is made for it.
TEST(ContextPages, TheGamesEndClearsTheMadePagesOnly) {
    ResetContextPages();
    g_pagesMade = 0;
    CPropertyPageWnd host(GetDesktopWindow());
    RegisterContextPage(1, "TestContextPage", &MakeTestContextPage, &ShowTestContextPage);
    auto* marker = reinterpret_cast<XRObject*>(&host);
    g_objectShown = marker;
    ForgetContextPageObjects(&host);
    EXPECT_EQ(g_objectShown, marker) << "no page was made, none is handed anything";
    EXPECT_EQ(g_pagesMade, 0);
    ShowContextPageObject(&host, 1, marker);
    ForgetContextPageObjects(&host);
    EXPECT_EQ(g_objectShown, nullptr);
    EXPECT_EQ(g_pagesMade, 1);
    ForgetContextPageObjects(nullptr);
    ResetContextPages();
    GetDesktopWindow()->RemoveChild(&host);
}

} // namespace
