// Picture frames, slide shows and image choosers: tints that keep the images' alphas, the fade from
// image to image in order, choosers that page through a folder with wrapping, ".dds" before ".png",
// clicks on slots and the wheel.
#include "WindowTestSupport.h"

#include "Window/ImageSelectWnd.h"
#include "Window/PictureFrameWin.h"
#include "Window/TexturePainter.h"

namespace {

using namespace wevent;

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventLog::Current().Clear();
        scope.hooks.device = device.Get();
        parent.SetName("parent");
        parent.SetEventCallback(&RecordingCallback);
    }
    void TearDown() override { EventLog::Current().Clear(); }

    HooksScope scope;
    gfx::Ref<gfx::NullDevice> device = MakeNullDevice();
    TempFolder folder;
    MWin parent{GetDesktopWindow()};
};

TEST_F(PictureTest, FramesTintTheirPainterAndChildrenButKeepNoTint) {
    PictureFrameWin frame(&parent);
    frame.SetPainter(std::make_unique<TexturePainter>());
    frame.SetHueShift(1);
    MWin child(&frame);
    frame.SetTintRGB(10, 20, 30);
    EXPECT_EQ(child.GetTintColor(), 0xFF0A141Eu);
    EXPECT_EQ(frame.GetTintColor(), 0xFFFFFFFFu);
    frame.SetTint(0x80102030u);
    EXPECT_EQ(child.GetTintColor(), 0xFF102030u);
    // A binding record sends the frame's events to the named window.
    ASSERT_TRUE(frame.MakeEventBinding(&parent, nullptr));
    frame.SetEventCallback(&EventRelay);
    frame.FireEvent(EventCode(LeftClick), 0, 0);
    EXPECT_EQ(EventLog::Current().KindsOf("parent"), (std::vector<uint32_t>{LeftClick}));
}

TEST_F(PictureTest, SlideShowsFadeFromImageToImageInOrder) {
    std::vector<std::string> files;
    for (int i = 0; i < 3; ++i) {
        files.push_back(folder.File("Slide" + std::to_string(i) + ".png"));
        folder.Write("Slide" + std::to_string(i) + ".png", MakePng(8, 8));
    }
    SlideShowWin show(&parent);
    show.SetSize(8, 8);
    show.SetPainter(std::make_unique<TexturePainter>());
    show.UpdateRects();
    show.SetRandomOrder(0);
    // One image alone never starts.
    show.AddImage(files[0].c_str());
    show.Tick(1000);
    EXPECT_EQ(show.GetPainter()->TextureCount(1), 0u);
    for (size_t i = 1; i < files.size(); ++i) {
        show.AddImage(files[i].c_str());
    }
    // Each image fades in (one long tick) and out (the next); the first shown is the first.
    std::vector<int32_t> shown;
    for (int tick = 0; tick < 8; ++tick) {
        const float before = show.GetAlpha();
        show.Tick(10000);
        if (before <= 0.0f) {
            shown.push_back(show.GetIndex());
            EXPECT_STREQ(show.GetPainter()->GetImageName(1), files[static_cast<size_t>(show.GetIndex())].c_str());
        }
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 1, 2, 0}));
    // At the default speed a fade in takes about 5.1 seconds.
    show.Reset();
    show.AddImage(files[0].c_str());
    show.AddImage(files[1].c_str());
    int ticks = 0;
    while (show.GetDirection() > 0.0f && ticks < 1000) {
        show.Tick(100);
        ++ticks;
    }
    EXPECT_NEAR(ticks * 0.1, 5.1, 0.25);
}

TEST_F(PictureTest, ChoosersPageThroughAFolderAndWrap) {
    for (int i = 0; i < 12; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Ship%02d.png", i);
        folder.Write(name, MakePng(4, 4));
    }
    ImageSelectWnd chooser(&parent);
    chooser.SetId(80);
    chooser.SetSize(300, 60);
    std::vector<std::unique_ptr<PictureFrameWin>> slots;
    for (int i = 0; i < 5; ++i) {
        slots.push_back(std::make_unique<PictureFrameWin>(&chooser));
        slots.back()->SetPosition(static_cast<int16_t>(60 * i), 0);
        slots.back()->SetSize(60, 60);
        slots.back()->SetPainter(std::make_unique<TexturePainter>());
        chooser.AddSlot(slots.back().get());
    }
    chooser.SetFolder(folder.Path().c_str());
    chooser.LoadFolder("Ship*", 1);
    ASSERT_EQ(chooser.GetImageCount(), 12);
    auto slotShows = [&](int slot) {
        const char* image = chooser.GetSlotImage(slot);
        return image != nullptr ? std::string(image).substr(folder.Path().size() + 1) : std::string();
    };
    chooser.SelectImage("ship10");
    EXPECT_EQ(chooser.GetFirstShown(), 10);
    std::vector<std::string> shown;
    for (int slot = 0; slot < 5; ++slot) {
        shown.push_back(slotShows(slot));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Ship10.png", "Ship11.png", "Ship00.png", "Ship01.png", "Ship02.png"}));
    EXPECT_EQ(chooser.GetSlotImage(5), nullptr);
    // Paging past the end starts again at 0; back from 0 goes around.
    struct Page {
        uint32_t button;
        int32_t first;
    } pages[] = {{ImageSelectWnd::kPageForward, 0},
                 {ImageSelectWnd::kPageBack, 7},
                 {ImageSelectWnd::kOneForward, 8},
                 {ImageSelectWnd::kOneBack, 7}};
    for (const Page& p : pages) {
        ImageSelectWnd::OnWindowEvent(&chooser, EventCode(ButtonClicked, p.button), 0, 0);
        EXPECT_EQ(chooser.GetFirstShown(), p.first) << p.button;
    }
    EXPECT_EQ(EventLog::Current().Sequence({ImagesPaged}).size(), 4u);
    // A click on the third slot reaches the parent with its index; the wheel over a slot pages.
    EventLog::Current().Clear();
    slots[2]->FireEvent(EventCode(LeftClick), 0, MakePointParam(3, 4));
    ASSERT_EQ(EventLog::Current().KindsOf("parent"), (std::vector<uint32_t>{SlotClicked}));
    EXPECT_EQ(EventLog::Current().events.back().p1, 2u);
    scope.hooks.wheelDelta = 120;
    slots[0]->FireEvent(EventCode(Wheel), 0, 0);
    EXPECT_EQ(chooser.GetFirstShown(), 0);
}

TEST_F(PictureTest, ChoosersPreferDdsFilesAndWrapShortLists) {
    folder.Write("a.dds", "not read here");
    folder.Write("a.png", MakePng(4, 4));
    folder.Write("b.png", MakePng(4, 4));
    folder.Write("b_old.png", MakePng(4, 4));
    ImageSelectWnd chooser(&parent);
    std::vector<std::unique_ptr<PictureFrameWin>> slots;
    for (int i = 0; i < 5; ++i) {
        slots.push_back(std::make_unique<PictureFrameWin>(&chooser));
        chooser.AddSlot(slots.back().get());
    }
    chooser.SetFolder(folder.Path().c_str());
    chooser.SetExclusion("_old");
    chooser.LoadFolder("*", 1);
    ASSERT_EQ(chooser.GetImageCount(), 2);
    EXPECT_EQ(chooser.GetImages()[0], folder.Path() + "\\a.dds");
    EXPECT_EQ(chooser.GetImages()[1], folder.Path() + "\\b.png");
    // Back by a page of five from 0 with two images stays within the list.
    chooser.Scroll(-5);
    EXPECT_GE(chooser.GetFirstShown(), 0);
    EXPECT_LT(chooser.GetFirstShown(), 2);
}

} // namespace
