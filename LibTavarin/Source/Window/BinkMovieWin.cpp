// The movie window: opening, tiles, frame steps, drawing, end and skip notifications.
#include "Window/BinkMovieWin.h"

#include "Window/AppHooks.h"
#include "Window/EventRouting.h"
#include "Window/KeyMapManager.h"
#include "Window/QV3DLib3.h"
#include "Window/RenderStateStack.h"

#include "Foundation/DebugLog.h"
#include "Foundation/FileRegistry.h"

#include "Platform/Gfx/Texture.h"
#include "Platform/Movie/Movie.h"
#include "Platform/Movie/MovieTexture.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

struct MovieModule {
    std::unique_ptr<FileRegistry> registry;
    audio::DigitalDriver* driver = nullptr;
};

MovieModule& MovieModuleState() {
    static auto* module = new MovieModule();
    return *module;
}

constexpr uint32_t kMovieType = 0x80000001u;

// The name without folder and extension. A name that already carried ".bik" before the caller added
// its own ("stardemoc0.bik.bik") loses both, so the lookup asks for the movie's base name.
std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) {
        name.resize(dot);
    }
    constexpr std::string_view kMovieExtension = ".bik";
    if (name.size() > kMovieExtension.size()) {
        const std::string_view tail = std::string_view(name).substr(name.size() - kMovieExtension.size());
        bool same = true;
        for (size_t i = 0; i < tail.size(); ++i) {
            same = same && std::tolower(static_cast<unsigned char>(tail[i])) == kMovieExtension[i];
        }
        if (same) {
            name.resize(name.size() - kMovieExtension.size());
        }
    }
    return name;
}

MWin* MovieFactory(MWin* parent, MemManager*, uint32_t id, EditFieldDesc*, uint32_t*, gfx::Device*) {
    return CreateBinkMovieWin(parent, id);
}

} // namespace

uint32_t MovieFileTag() {
    return FourCharTag("BINK");
}

int32_t InitBinkSound(audio::DigitalDriver* driver) {
    MovieModule& m = MovieModuleState();
    if (!m.registry) {
        m.registry = std::make_unique<FileRegistry>();
    }
    m.driver = driver;
    if (driver == nullptr) {
        DebugMessage("Error initializing BinkSound.");
        DebugMessage("No sound driver is open; movies play without sound.");
        return 0;
    }
    return 1;
}

uint32_t RegisterMovieFiles(const char* mask, uint32_t tag) {
    MovieModule& m = MovieModuleState();
    if (!m.registry) {
        m.registry = std::make_unique<FileRegistry>();
    }
    return mask != nullptr ? m.registry->AddFiles(mask, true, tag) : 0;
}

FileRegistry* GetMovieRegistry() {
    return MovieModuleState().registry.get();
}

void ShutdownMovieFiles() {
    MovieModuleState().registry.reset();
    MovieModuleState().driver = nullptr;
}

BinkMovieWin* CreateBinkMovieWin(MWin* parent, uint32_t id) {
    return new BinkMovieWin(parent, 0, id);
}

int32_t RegisterMovieWindowType(MWinEditFields& controls) {
    // The movie window needs nothing from field binding: no update or event hook.
    return controls.RegisterCustomType(kMovieType, &MovieFactory, nullptr, nullptr, "Bink");
}

BinkMovieWin::BinkMovieWin(MWin* parent, uint32_t flags, uint32_t id) : MWin(parent) {
    SetId(id);
    SetPosition(0, 0);
    m_tintColor = 0xFF000000u;
    m_flags |= flags;
    m_callback = &BinkMovieWin::HandleEvent;
}

BinkMovieWin::~BinkMovieWin() {
    Close();
    m_tiles.clear();
}

void BinkMovieWin::SetClock(std::function<int64_t()> microseconds) {
    m_clock = std::move(microseconds);
    if (m_movie && m_clock) {
        m_movie->SetClock(m_clock);
    }
}

gfx::Texture* BinkMovieWin::GetTileTexture(size_t index) const {
    return index < m_tiles.size() ? m_tiles[index].Get() : nullptr;
}

uint32_t BinkMovieWin::GetFrameCount() const {
    return m_movie ? m_movie->FrameCount() : 0;
}

uint32_t BinkMovieWin::GetCurrentFrame() const {
    return m_movie ? m_movie->CurrentFrame() : 0;
}

void BinkMovieWin::Close() {
    m_playsLeft = -1;
    m_loop = 0;
    if (m_movie) {
        m_movie.reset();
        m_flags &= ~movieflag::Open;
        m_closed = 1;
    }
}

int32_t BinkMovieWin::Hide(int32_t alsoParent) {
    const int32_t result = MWin::Hide(alsoParent);
    Close();
    return result;
}

int32_t BinkMovieWin::ShowPicture(const std::string& given, const std::string& baseName) {
    if (!m_painter) {
        return 1;
    }
    PainterTiling tiling = m_painter->GetTiling();
    tiling.scale = 1;
    m_painter->SetTiling(tiling);
    m_painter->Clear();
    m_painter->SetPackage(nullptr);
    m_painter->SetRect(GetScreenRect());
    const size_t slash = given.find_last_of("/\\");
    const std::string picture =
        (slash == std::string::npos ? std::string("Gfx\\") : given.substr(0, slash + 1)) + baseName + ".png";
    const std::string found = ResolveResourceFile(picture.c_str());
    if (found.empty()) {
        return 1;
    }
    m_painter->SetImage(GetAppHooks()->GetDevice(), found.c_str(), painterstate::Normal, false);
    SetVisualState(painterstate::Normal);
    m_picture = 1;
    return 0;
}

int32_t BinkMovieWin::Open(const char* name, double frameRate, int32_t loop, int32_t sound) {
    m_playsLeft = -1;
    if (m_movie) {
        Close();
    }
    m_ended = false;
    m_framesShown = 0;
    const std::string given = name != nullptr ? name : "";
    const std::string baseName = BaseName(given);
    m_picture = 0;
    const FileRegistry* registry = GetMovieRegistry();
    const char* path = registry != nullptr ? registry->FindPath(baseName, MovieFileTag()) : nullptr;
    if (path == nullptr) {
        return ShowPicture(given, baseName);
    }
    m_loop = loop;
    m_name = given.substr(0, kMaxNameLength);
    m_frameRate = frameRate;
    movie::MovieOptions options;
    options.frameRate = frameRate;
    options.driver = MovieModuleState().driver;
    options.sound = sound != 0;
    std::string error;
    m_movie = movie::Movie::Open(path, options, &error);
    if (!m_movie) {
        // A damaged movie is refused; its still picture stands in when there is one.
        DebugError("The movie %s cannot be played: %s", path, error.c_str());
        m_loop = 0;
        return ShowPicture(given, baseName);
    }
    if (m_clock) {
        m_movie->SetClock(m_clock);
    }
    m_closed = 0;
    m_flags |= movieflag::Open;
    CreateTiles();
    BuildTileQuads();
    m_movie->SetSoundOn(sound != 0);
    FindNextKeyFrame(false);
    return 0;
}

void BinkMovieWin::CreateTiles() {
    const uint32_t width = m_movie->Width(), height = m_movie->Height();
    m_tileWidth = std::min(NextPowerOfTwo(width), kMaxTileSide);
    m_tileHeight = std::min(NextPowerOfTwo(height), kMaxTileSide);
    m_columns = (width + m_tileWidth - 1) / m_tileWidth;
    m_rows = (height + m_tileHeight - 1) / m_tileHeight;
    m_tiles.clear();
    m_tileRects.clear();
    // Tiles take the display's format when a picture can go into it.
    const gfx::Format display = GetAppHooks()->GetBackBufferFormat();
    m_textureFormat = movie::LayoutOfFormat(display) ? display : gfx::Format::A8R8G8B8;
    gfx::Device* device = GetAppHooks()->GetDevice();
    for (uint32_t row = 0; row < m_rows; ++row) {
        for (uint32_t column = 0; column < m_columns; ++column) {
            gfx::Ref<gfx::Texture> tile;
            if (device != nullptr &&
                gfx::Succeeded(device->CreateTexture(m_tileWidth, m_tileHeight, 1, 0, m_textureFormat,
                                                     gfx::Pool::Managed, tile.Out()))) {
                FillTextureRows(tile.Get(), m_tileWidth, m_tileHeight, m_tintColor);
            }
            m_tiles.push_back(tile);
            const uint32_t x = column * m_tileWidth, y = row * m_tileHeight;
            m_tileRects.push_back({x, y, std::min(m_tileWidth, width - x), std::min(m_tileHeight, height - y)});
        }
    }
}

void BinkMovieWin::BuildTileQuads() {
    m_tileQuads.clear();
    if (!m_movie || m_movie->Width() == 0 || m_movie->Height() == 0) {
        return;
    }
    const WindowRect& screen = GetScreenRect();
    const float scaleX = static_cast<float>(m_width) / static_cast<float>(m_movie->Width());
    float scaleY = static_cast<float>(m_height) / static_cast<float>(m_movie->Height());
    float offsetY = 0.0f;
    if (m_fullScreen) {
        scaleY = scaleX;
        offsetY = std::max(0.0f, (static_cast<float>(m_height) - static_cast<float>(m_movie->Height()) * scaleX) / 2);
    }
    const auto left0 = static_cast<float>(screen.left), top0 = static_cast<float>(screen.top) + offsetY;
    for (const movie::FrameRect& t : m_tileRects) {
        const float left = static_cast<float>(t.x) * scaleX + left0 - 0.5f;
        const float top = static_cast<float>(t.y) * scaleY + top0 - 0.5f;
        const float right = static_cast<float>(t.x + t.width) * scaleX + left0 - 0.5f;
        const float bottom = static_cast<float>(t.y + t.height) * scaleY + top0 - 0.5f;
        const float u = std::min(static_cast<float>(t.width) / static_cast<float>(m_tileWidth), 1.0f);
        const float v = std::min(static_cast<float>(t.height) / static_cast<float>(m_tileHeight), 1.0f);
        m_tileQuads.push_back({left, bottom, 0, 1.0f, 0xFFFFFFFFu, 0, v});
        m_tileQuads.push_back({left, top, 0, 1.0f, 0xFFFFFFFFu, 0, 0});
        m_tileQuads.push_back({right, bottom, 0, 1.0f, 0xFFFFFFFFu, u, v});
        m_tileQuads.push_back({right, top, 0, 1.0f, 0xFFFFFFFFu, u, 0});
    }
}

void BinkMovieWin::UpdateRects() {
    MWin::UpdateRects();
    const auto l = static_cast<float>(m_screenRect.left) - 0.5f, t = static_cast<float>(m_screenRect.top) - 0.5f;
    const auto r = static_cast<float>(m_screenRect.right) - 0.5f, b = static_cast<float>(m_screenRect.bottom) - 0.5f;
    m_colorQuad[0] = {l, b, 0, 1.0f, m_tintColor, 0, 1};
    m_colorQuad[1] = {l, t, 0, 1.0f, m_tintColor, 0, 0};
    m_colorQuad[2] = {r, b, 0, 1.0f, m_tintColor, 1, 1};
    m_colorQuad[3] = {r, t, 0, 1.0f, m_tintColor, 1, 0};
    if (m_movie) {
        BuildTileQuads();
    }
}

void BinkMovieWin::FindNextKeyFrame(bool strictlyAfter) {
    if (!m_movie) {
        m_nextKeyFrame = 0;
        return;
    }
    m_nextKeyFrame = m_movie->NextKeyFrame(m_movie->CurrentFrame(), strictlyAfter);
    if (m_skipFirstKey && m_nextKeyFrame == 1) {
        m_nextKeyFrame = m_movie->NextKeyFrame(1, true);
    }
}

void BinkMovieWin::Seek(int32_t offset) {
    if (!m_movie) {
        return;
    }
    int64_t target = static_cast<int64_t>(m_movie->CurrentFrame()) + offset;
    if (target <= 0 || target > static_cast<int64_t>(m_movie->FrameCount()) - 1) {
        target = 1;
    }
    m_movie->Goto(static_cast<uint32_t>(target));
    FindNextKeyFrame(false);
}

void BinkMovieWin::Rewind() {
    if (!m_movie) {
        return;
    }
    m_movie->Goto(1);
    FindNextKeyFrame(false);
}

void BinkMovieWin::FrameStep() {
    if (m_movie->ShouldWait()) {
        return;
    }
    m_movie->DoFrame();
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        if (m_tiles[i]) {
            movie::UploadFrame(*m_movie, *m_tiles[i], m_tileRects[i]);
        }
    }
    ++m_framesShown;
    m_movie->NextFrame();
    if (m_sectionCallback && m_nextKeyFrame != 0 && m_movie->CurrentFrame() >= m_nextKeyFrame) {
        FindNextKeyFrame(true);
        m_sectionCallback();
    }
}

void BinkMovieWin::ReachedEnd() {
    if (m_playsLeft < 0) {
        if (m_loop) {
            Rewind();
        } else {
            m_ended = true;
        }
        return;
    }
    const int32_t was = m_playsLeft--;
    if (was > 0) {
        Rewind();
    } else {
        m_loop = 0;
    }
}

void BinkMovieWin::DrawColorQuad(gfx::Device* device) {
    device->SetTexture(0, nullptr);
    SetWindowMaterial(device, m_material);
    device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, m_colorQuad, sizeof(PainterVertex));
}

void BinkMovieWin::NotifyEnd() {
    if (m_owner != nullptr && m_owner->GetEventCallback() != nullptr) {
        NotifyOwner(EventCode(wevent::MovieEnded, m_id), 0, 0);
        return;
    }
    // Without an owner the program's main loop hears of the end.
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0) {
        SDL_Event event{};
        event.type = SDL_USEREVENT;
        event.user.code = static_cast<int32_t>(wevent::MovieEnded);
        SDL_PushEvent(&event);
    }
}

gfx::Result BinkMovieWin::Render(gfx::Device* device, FontManager* fonts) {
    if (IsHiddenInTree() || device == nullptr) {
        return gfx::kFail;
    }
    gfx::Result result = gfx::kOk;
    if (m_movie) {
        if (m_movie->AtEnd() && !m_ended) {
            ReachedEnd();
        }
        if (!m_ended && !m_movie->AtEnd()) {
            FrameStep();
        }
        PushRenderState(gfx::RenderState::ZWriteEnable, 0);
        PushRenderState(gfx::RenderState::ZEnable, 0);
        PushRenderState(gfx::RenderState::Lighting, 0);
        PushRenderState(gfx::RenderState::AlphaBlendEnable, 0);
        uint32_t multisample = 0, addressU = 0, addressV = 0;
        device->GetRenderState(gfx::RenderState::MultisampleAntialias, &multisample);
        device->SetRenderState(gfx::RenderState::MultisampleAntialias, 0);
        device->SetFVF(kPainterVertexFvf);
        device->GetSamplerState(0, gfx::SamplerState::AddressU, &addressU);
        device->GetSamplerState(0, gfx::SamplerState::AddressV, &addressV);
        device->SetSamplerState(0, gfx::SamplerState::AddressU, gfx::texaddress::Clamp);
        device->SetSamplerState(0, gfx::SamplerState::AddressV, gfx::texaddress::Clamp);
        if (m_fullScreen) {
            DrawColorQuad(device);
        }
        for (size_t i = 0; i < m_tiles.size() && (i + 1) * 4 <= m_tileQuads.size(); ++i) {
            device->SetTexture(0, m_tiles[i].Get());
            result = device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, &m_tileQuads[i * 4],
                                             sizeof(PainterVertex));
        }
        if (m_ended && !m_holdLastFrame) {
            DrawColorQuad(device);
        }
        device->SetSamplerState(0, gfx::SamplerState::AddressU, addressU);
        device->SetSamplerState(0, gfx::SamplerState::AddressV, addressV);
        device->SetRenderState(gfx::RenderState::MultisampleAntialias, multisample);
        PopRenderState(gfx::RenderState::AlphaBlendEnable);
        PopRenderState(gfx::RenderState::Lighting);
        PopRenderState(gfx::RenderState::ZEnable);
        PopRenderState(gfx::RenderState::ZWriteEnable);
        if (m_ended) {
            NotifyEnd();
        }
    } else if (!m_picture) {
        return gfx::kFail;
    } else if (!m_painter || gfx::Failed(m_painter->Render(device))) {
        device->SetFVF(kPainterVertexFvf);
        DrawColorQuad(device);
    }
    RenderText(device, fonts);
    RenderChildren(device, fonts);
    return result;
}

int32_t BinkMovieWin::HandleEvent(MWin* window, uint32_t code, EventParam p1, EventParam p2) {
    auto* self = static_cast<BinkMovieWin*>(window);
    const uint32_t kind = EventKind(code);
    if (self->m_picture) {
        return self->NotifyParent(EventCode(kind, self->m_id), p1, p2);
    }
    auto skip = [&] {
        self->Close();
        self->NotifyParent(EventCode(wevent::MovieSkipped, self->m_id), p1, p2);
    };
    switch (kind) {
    case wevent::LeftClick:
        if (self->m_fullScreen && self->m_movie && self->m_movie->CurrentFrame() > kSkipAfterFrame) {
            skip();
        }
        return 1;
    case wevent::Character:
        if ((static_cast<uint32_t>(p1) & 0xFFFF) == wkey::Escape) {
            skip();
        }
        return 1;
    case wevent::KeyDown:
        skip();
        return 1;
    default:
        return 0;
    }
}
