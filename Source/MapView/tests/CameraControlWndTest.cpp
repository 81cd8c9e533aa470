// The camera panel from its generated package: laid out without a missing name, the play button
// shown and the points toggle hidden, each button's click sent to the parent as its camera event with
// the panel's ID, and a screenshot.
#include "Foundation/StringTable.h"

#include "ContentTestSupport.h"
#include "LogCapture.h"

#include "MapView/CameraControlWnd.h"

#include "Window/MWin.h"
#include "Window/TestSupport/ScreenInput.h"
#include "Window/WindowEvents.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class CameraEventParent : public classEditFieldWin {
public:
    explicit CameraEventParent(MWin* parent) : classEditFieldWin(parent) { SetName("ShipReport"); }
    int32_t OnEvent(MWin*, uint32_t code, EventParam, EventParam) override {
        codes.push_back(code);
        return 1;
    }
    std::vector<uint32_t> codes;
};

class CameraControlWndTest : public ContentScreenFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open(320, 200)); }
    void TearDown() override {
        panel.reset();
        if (parent) {
            GetDesktopWindow()->RemoveChild(parent.get());
            parent.reset();
        }
        ContentScreenFixture::TearDown();
    }
    LogCapture capture;
    std::unique_ptr<CameraEventParent> parent;
    std::unique_ptr<CCameraControlWnd> panel;
};

TEST_F(CameraControlWndTest, ButtonsSendTheirCameraEventsWithThePanelsId) {
    parent = std::make_unique<CameraEventParent>(GetDesktopWindow());
    parent->SetSize(320, 200);
    panel = std::make_unique<CCameraControlWnd>(parent.get());
    // The panel's ID comes from the window ID counter, as the layout factory gives it: a fixed
    // number could equal one its own buttons took from the counter, and a control looked up by that
    // ID would then be the panel itself.
    const uint32_t panelId = TakeWindowId();
    panel->SetId(panelId);
    parent->Show();
    panel->Show();
    EXPECT_EQ(capture.Text().find("Cannot find OBJID"), std::string::npos) << capture.Text();
    EXPECT_EQ(capture.Text().find("cannot load"), std::string::npos) << capture.Text();
    ASSERT_NE(panel->GetPlayButton(), nullptr);
    ASSERT_NE(panel->GetPointsToggle(), nullptr);
    EXPECT_EQ(panel->GetPlayButton()->IsHiddenInTree(), 0);
    EXPECT_NE(panel->GetPointsToggle()->IsHiddenInTree(), 0);
    EXPECT_GT(panel->GetWidth(), 100);

    const std::pair<const char*, uint32_t> buttons[] = {
        {"Camera_Rotate_Left", 0x0432},  {"Camera_Rotate_Right", 0x0433},   {"Camera_Rotate_Up", 0x0434},
        {"Camera_Rotate_Top", 0x0435},   {"Camera_Rotate_Side", 0x0436},    {"Camera_Rotate_Front", 0x0437},
        {"Camera_Rotate_Down", 0x0438},  {"Camera_Rotate_Default", 0x0439}, {"Camera_Zoom_Default2", 0x043A},
        {"Camera_Zoom_In", 0x043B},      {"Camera_Zoom_Out", 0x043C},       {"Camera_Rotate_Play", 0x043D},
        {"Camera_Points_Toggle", 0x043E}};
    // Each button clicked by the mouse where it shows; the play button and the points toggle share
    // a place, so the toggle is clicked once it shows instead.
    auto click = [&](const char* name, uint32_t event) {
        parent->codes.clear();
        ASSERT_TRUE(ClickControl(*panel, name)) << name;
        ASSERT_EQ(parent->codes.size(), 1u) << name;
        EXPECT_EQ(parent->codes[0], EventCode(event, panelId)) << name;
    };
    for (const auto& [name, event] : buttons) {
        if (std::string(name) != "Camera_Points_Toggle") {
            click(name, event);
        }
    }
    // Other kinds in the range: taken or not, nothing sent.
    parent->codes.clear();
    EXPECT_EQ(panel->OnEvent(nullptr, EventCode(0x8012, 1), 0, 0), 0);
    EXPECT_EQ(panel->OnEvent(nullptr, EventCode(0x800A, 1), 0, 0), 1);
    EXPECT_EQ(panel->OnEvent(nullptr, EventCode(0x8042, 1), 0, 0), 0);
    EXPECT_TRUE(parent->codes.empty());

    WriteShot(*panel, "CameraControlWnd_play.png");
    panel->ShowPointsToggle();
    EXPECT_NE(panel->GetPlayButton()->IsHiddenInTree(), 0);
    EXPECT_EQ(panel->GetPointsToggle()->IsHiddenInTree(), 0);
    click("Camera_Points_Toggle", 0x043E);
}

} // namespace
