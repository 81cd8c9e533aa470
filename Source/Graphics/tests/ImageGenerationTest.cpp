// Screenshots: from the front buffer, else from the back buffer, written whole over an old file.
#include "Graphics/ImageGeneration.h"

#include "LogCapture.h"

#include "Platform/Gfx/NullDevice.h"
#include "Platform/Gfx/TextureIO.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Takes screenshots from a null device with a 64 x 48 back buffer and checks the file left on
// disk, the log and the result code. One test makes the front buffer read fail so that the back
// buffer is used; the other passes no device at all.
gfx::Ref<gfx::NullDevice> ScreenshotDevice() {
    gfx::PresentParams params;
    params.backBufferWidth = 64;
    params.backBufferHeight = 48;
    params.backBufferFormat = gfx::Format::A8R8G8B8;
    gfx::Ref<gfx::NullDevice> device;
    EXPECT_EQ(gfx::NullDevice::Create(params, device.Out()), gfx::kOk);
    return device;
}

TEST(ImageGeneration, AScreenshotFallsBackToTheBackBufferAndReplacesTheOldFileWhole) {
    TempFolder folder;
    gfx::Ref<gfx::NullDevice> device = ScreenshotDevice();
    device->Clear(0, nullptr, gfx::clear::Target, 0xFF204060u, 1.0f, 0);
    const std::string path = folder.Path() + "/shot.png";
    // These 14 bytes are not a PNG, so reading valid image information back later proves that the
    // old content was replaced.
    folder.Write("shot.png", "an old picture");
    LogCapture log;
    // Only the next front buffer read is made to fail, which sends the screenshot down its
    // fallback path.
    device->FailNext(gfx::CallKind::GetFrontBufferData, gfx::kFail);
    ASSERT_EQ(XR2ImageGen::CreateScreenShotPNG(device.Get(), path, 64, 48), gfx::kOk);
    EXPECT_TRUE(log.Contains("FAILED to copy front buffer data, attempting to copy back buffer data"));
    gfx::ImageInfo info;
    std::vector<uint8_t> bytes;
    ASSERT_EQ(gfx::ReadFileBytes(path, &bytes), gfx::kOk);
    ASSERT_EQ(gfx::GetImageInfoFromFileInMemory(bytes.data(), bytes.size(), &info), gfx::kOk);
    EXPECT_EQ(info.width, 64u);
    EXPECT_EQ(info.fileFormat, gfx::ImageFileFormat::Png);
    // Nothing but the picture is left in the folder: the temporary file was renamed over it.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(ImageGeneration, WithoutADeviceNothingIsWritten) {
    TempFolder folder;
    LogCapture log;
    // A null device still answers kOk, so a caller can tell that nothing was written only from the
    // log or the absent file.
    EXPECT_EQ(XR2ImageGen::CreateScreenShotJPG(nullptr, folder.Path() + "/none.jpg", 8, 8), gfx::kOk);
    EXPECT_TRUE(log.Contains("FAILED because device is NULL"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/none.jpg"));
}

} // namespace
