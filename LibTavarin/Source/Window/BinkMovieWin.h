// The movie window: plays a movie of the movie file registry into tiles of at most 256 x 256
// texels and draws them scaled to the window (letterboxed when full-screen). A name without a movie,
// or a movie that cannot be opened, shows the still picture of the same name. The end of a movie
// goes to the owner as kind 0x0400 on every frame until the window is hidden; a key or (full-screen,
// after frame 10) a click skips the movie with kind 0x0401.
#pragma once

#include "Window/MWin.h"
#include "Window/MWinEditFields.h"
#include "Window/TexturePainter.h"

#include "Platform/Movie/FrameCopy.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FileRegistry;
namespace audio {
class DigitalDriver;
}
namespace movie {
class Movie;
}

namespace movieflag {
enum : uint32_t { Open = 0x80 };
}

class BinkMovieWin : public MWin {
public:
    static constexpr uint32_t kMaxTileSide = 256;
    static constexpr size_t kMaxNameLength = 255;
    static constexpr uint32_t kSkipAfterFrame = 10;

    BinkMovieWin(MWin* parent, uint32_t flags, uint32_t id);
    // Closes the movie and releases the tiles.
    ~BinkMovieWin() override;

    void UpdateRects() override;
    gfx::Result Render(gfx::Device* device, FontManager* fonts) override;
    // Hides the window and closes its movie.
    int32_t Hide(int32_t alsoParent) override;

    // 0 when a movie or its still picture is shown, 1 when neither can be.
    int32_t Open(const char* name, double frameRate, int32_t loop, int32_t sound);
    void Close();
    uint32_t GetFrameCount() const;
    // The frame to be shown next (from 1), 0 without a movie.
    uint32_t GetCurrentFrame() const;
    void Seek(int32_t offset);
    void Rewind();
    void SetSectionCallback(std::function<void()> callback) { m_sectionCallback = std::move(callback); }
    void SetSkipFirstKey(int32_t on) { m_skipFirstKey = on; }
    void SetPlaysLeft(int32_t plays) { m_playsLeft = plays; }
    int32_t GetPlaysLeft() const { return m_playsLeft; }
    void SetFullScreen(int32_t on) { m_fullScreen = on; }
    // At a movie's end the window covers it with its colour; a window that holds its last frame
    // keeps showing that frame instead (a picture beside text the player is still reading).
    void SetHoldLastFrame(bool on) { m_holdLastFrame = on; }
    bool HoldsLastFrame() const { return m_holdLastFrame; }
    // The clock frames are paced by, in microseconds (tests run a movie without waiting).
    void SetClock(std::function<int64_t()> microseconds);

    bool IsOpen() const { return m_movie != nullptr; }
    bool IsShowingPicture() const { return m_picture != 0; }
    bool HasEnded() const { return m_ended; }
    int32_t IsLooping() const { return m_loop; }
    const std::string& GetMovieName() const { return m_name; }
    uint32_t GetTileColumns() const { return m_columns; }
    uint32_t GetTileRows() const { return m_rows; }
    uint32_t GetTileWidth() const { return m_tileWidth; }
    uint32_t GetTileHeight() const { return m_tileHeight; }
    const std::vector<movie::FrameRect>& GetTileRects() const { return m_tileRects; }
    const std::vector<PainterVertex>& GetTileQuads() const { return m_tileQuads; }
    gfx::Texture* GetTileTexture(size_t index) const;
    // Frames decoded and copied into the tiles since the movie opened.
    uint32_t GetFramesShown() const { return m_framesShown; }

    static int32_t HandleEvent(MWin* window, uint32_t code, EventParam p1, EventParam p2);

private:
    int32_t ShowPicture(const std::string& given, const std::string& baseName);
    void CreateTiles();
    void BuildTileQuads();
    void FindNextKeyFrame(bool strictlyAfter);
    void FrameStep();
    // At the end: loops, counts a play down, or marks the movie ended.
    void ReachedEnd();
    void DrawColorQuad(gfx::Device* device);
    void NotifyEnd();

    std::unique_ptr<movie::Movie> m_movie;
    int32_t m_closed = 1;
    int32_t m_loop = 0;
    bool m_holdLastFrame = false;
    int32_t m_picture = 0;
    std::string m_name;
    double m_frameRate = 30.0;
    int32_t m_playsLeft = -1;
    std::vector<gfx::Ref<gfx::Texture>> m_tiles;
    uint32_t m_rows = 0, m_columns = 0;
    uint32_t m_tileWidth = 0, m_tileHeight = 0;
    gfx::Format m_textureFormat = gfx::Format::A8R8G8B8;
    std::vector<PainterVertex> m_tileQuads;
    std::vector<movie::FrameRect> m_tileRects;
    PainterVertex m_colorQuad[4];
    std::function<void()> m_sectionCallback;
    uint32_t m_nextKeyFrame = 0;
    int32_t m_skipFirstKey = 0;
    int32_t m_fullScreen = 0;
    bool m_ended = false;
    uint32_t m_framesShown = 0;
    std::function<int64_t()> m_clock;
};

// Makes the movie file registry and names the driver movies play their sound through; 1, or 0
// (logged) without a driver, when movies play silent.
int32_t InitBinkSound(audio::DigitalDriver* driver);
// Adds the files of a mask to the movie registry; the number added.
uint32_t RegisterMovieFiles(const char* mask, uint32_t tag);
// The tag movies are registered under.
uint32_t MovieFileTag();
FileRegistry* GetMovieRegistry();
void ShutdownMovieFiles();
// The factory screens register for the layout keyword "Bink".
BinkMovieWin* CreateBinkMovieWin(MWin* parent, uint32_t id);
// Registers "Bink" (type 0x80000001) with a control set; 0 on success.
int32_t RegisterMovieWindowType(MWinEditFields& controls);
