// Drawing services on the recording device: texture painter pieces and slices, the texture cache,
// texel utilities, the render-state stack and primitive batches.
#include "WindowTestSupport.h"

#include "Window/LayeredCanvas.h"
#include "Window/PrimitiveBatch.h"
#include "Window/QV3DLib3.h"
#include "Window/TextureCache.h"
#include "Window/TexturePainter.h"

#include "Platform/Gfx/TextureIO.h"

namespace {

// Runs the drawing helpers against a null device that records its calls, so the tests check
// vertices, textures, render states and call lists instead of pixels on a screen. The fixture puts
// the device into the hooks for helpers that take no device argument, such as the render-state
// stack. Image writes small PNG files into a temporary folder, which the painter tests then load
// by path. The texture cache is reached through free functions and outlives a single test, so
// TearDown empties it.
class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override { scope.hooks.device = device.Get(); }
    void TearDown() override { ClearTextureCache(); }
    // Writes a PNG of a size whose texels are opaque except a transparent top-left texel.
    std::string Image(const std::string& name, uint32_t w, uint32_t h) {
        gfx::Ref<gfx::Texture> tex;
        // EXPECT and not ASSERT, because ASSERT macros return without a value and so cannot be
        // used in a function that returns a string.
        EXPECT_EQ(device->CreateTexture(w, h, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, tex.Out()), gfx::kOk);
        // The fill has to come before the lock below: it writes the whole texture and would cover
        // the transparent texel again.
        FillTextureRows(tex.Get(), w, h, 0xFF336699u);
        gfx::LockedRect l;
        tex->LockRect(0, &l, nullptr, 0);
        *static_cast<uint32_t*>(l.bits) = 0;
        tex->UnlockRect(0);
        std::string path = folder.File(name);
        EXPECT_EQ(gfx::SaveTextureToFile(path, gfx::ImageFileFormat::Png, tex.Get()), gfx::kOk);
        return path;
    }

    HooksScope scope;
    gfx::Ref<gfx::NullDevice> device = MakeNullDevice();
    TempFolder folder;
};

// A width of 300 is cut into 256 and a remaining 44, which is rounded up to a 64 wide texture. The
// height of 200 needs one row, rounded up to 256.
TEST_F(DrawingTest, LargeImagesAreCutIntoPowerOfTwoPieces) {
    TexturePainter p;
    p.SetRect({0, 0, 300, 200});
    p.SetImage(device.Get(), Image("wide.png", 300, 200).c_str(), 1, false);
    EXPECT_EQ(p.GetColumns(), 2);
    EXPECT_EQ(p.GetRows(), 1);
    // ASSERT, since the lines below index the pieces and must not run with fewer than two.
    ASSERT_EQ(p.TextureCount(1), 2u);
    EXPECT_EQ(p.GetTexture(1, 0)->Width(), 256u);
    EXPECT_EQ(p.GetTexture(1, 1)->Width(), 64u);
    EXPECT_EQ(p.GetTexture(1, 1)->Height(), 256u);
    EXPECT_EQ(p.QuadCounts(), (std::vector<int32_t>{1, 1}));
    EXPECT_FALSE(p.IsSingleTexture());
    // A multi-piece image always counts as hit.
    EXPECT_EQ(p.HitTestPixel(0, 0), 1);

    TexturePainter single;
    single.SetRect({0, 0, 200, 100});
    single.SetImage(device.Get(), Image("small.png", 200, 100).c_str(), 1, false);
    ASSERT_EQ(single.TextureCount(1), 1u);
    // An image that fits in one piece keeps its own width of 200 and is not rounded up to 256.
    EXPECT_EQ(single.GetTexture(1, 0)->Width(), 200u);
    EXPECT_TRUE(single.IsSingleTexture());
    // With one texture the hit test looks at the texel itself: (0, 0) is the transparent one
    // written by Image, (5, 5) is opaque.
    EXPECT_EQ(single.HitTestPixel(0, 0), 0);
    EXPECT_EQ(single.HitTestPixel(5, 5), 1);
    // A second state of the same size adds textures but no quads.
    single.SetImage(device.Get(), Image("down.png", 200, 100).c_str(), 2, false);
    EXPECT_EQ(single.TextureCount(2), 1u);
    // Four vertices are one quad, shared by the textures of both states.
    EXPECT_EQ(single.Vertices().size(), 4u);
}

// Each piece holds its own part of the picture (decoded once for all of them), the rest of a piece
// past the picture's edge transparent.
TEST_F(DrawingTest, PiecesHoldTheirPartOfThePicture) {
    // Both sides exceed 256, so the picture becomes two by two pieces, numbered row by row: 0 and
    // 1 on top, 2 and 3 below.
    const uint32_t w = 300, h = 270;
    gfx::Ref<gfx::Texture> source;
    ASSERT_EQ(device->CreateTexture(w, h, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, source.Out()), gfx::kOk);
    gfx::LockedRect l;
    ASSERT_EQ(source->LockRect(0, &l, nullptr, 0), gfx::kOk);
    for (uint32_t y = 0; y < h; ++y) {
        // The pitch counts bytes, so the row offset is added to a byte pointer before the cast to
        // texels.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(l.bits) + y * l.pitch);
        for (uint32_t x = 0; x < w; ++x) {
            row[x] = 0xFF000000u | (x << 8) | y; // x up to 299 reaches into the red byte
        }
    }
    source->UnlockRect(0);
    const std::string path = folder.File("gradient.png");
    ASSERT_EQ(gfx::SaveTextureToFile(path, gfx::ImageFileFormat::Png, source.Get()), gfx::kOk);
    TexturePainter p;
    p.SetRect({0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h)});
    p.SetImage(device.Get(), path.c_str(), 1, false);
    ASSERT_EQ(p.TextureCount(1), 4u);
    // Reads one texel of a piece. The value is copied before the unlock, because the locked
    // pointer may not be used after it.
    const auto texel = [&](size_t piece, uint32_t x, uint32_t y) {
        gfx::Texture* t = p.GetTexture(1, piece);
        gfx::LockedRect locked;
        EXPECT_EQ(t->LockRect(0, &locked, nullptr, gfx::lock::ReadOnly), gfx::kOk);
        const uint32_t v =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.bits) + y * locked.pitch)[x];
        t->UnlockRect(0);
        return v;
    };
    // Must stay the same formula as the fill of the source above, as the expected texels are
    // computed from picture coordinates with it.
    const auto at = [](uint32_t x, uint32_t y) { return 0xFF000000u | (x << 8) | y; };
    // Piece 1 starts at x 256, so the picture's last column 299 is its column 43 and column 44 is
    // already transparent. Likewise row 269 is row 13 of piece 3, and row 14 is past the edge.
    struct Case {
        size_t piece;
        uint32_t x, y, expected;
    } cases[] = {
        {0, 5, 7, at(5, 7)}, {0, 255, 255, at(255, 255)}, {1, 0, 0, at(256, 0)},     {1, 43, 200, at(299, 200)},
        {1, 44, 0, 0u},      {2, 10, 0, at(10, 256)},     {3, 43, 13, at(299, 269)}, {3, 0, 14, 0u}};
    for (const Case& c : cases) {
        EXPECT_EQ(texel(c.piece, c.x, c.y), c.expected) << "piece " << c.piece << " at " << c.x << "," << c.y;
    }
}

// The three quads of a painter sliced along one axis: their edges on screen and texture
// coordinates along that axis.
void ExpectThreeSlices(const std::vector<PainterVertex>& v, bool vertical, const float (&edges)[4],
                       const float (&coords)[4]) {
    // Three quads of four vertices. A failure here leaves only this helper, not the test that
    // called it.
    ASSERT_EQ(v.size(), 12u);
    for (int q = 0; q < 3; ++q) {
        // A quad's vertices: left bottom, left top, right bottom, right top.
        const PainterVertex& first = v[static_cast<size_t>(q * 4 + (vertical ? 1 : 0))];
        // Along y a quad runs from vertex 1 (left top) to vertex 0 (left bottom), along x from
        // vertex 0 to vertex 2 (right bottom).
        const PainterVertex& last = v[static_cast<size_t>(q * 4 + (vertical ? 0 : 2))];
        // Positions lie half a pixel before the rectangle's edge, the usual Direct3D 9 shift that
        // lines texels up with pixels. Each inner edge is checked as the end of one quad and the
        // start of the next, so the slices must meet without a gap.
        EXPECT_FLOAT_EQ(vertical ? first.y : first.x, edges[q] - 0.5f) << "start of " << q;
        EXPECT_FLOAT_EQ(vertical ? last.y : last.x, edges[q + 1] - 0.5f) << "end of " << q;
        EXPECT_FLOAT_EQ(vertical ? first.v : first.u, coords[q]) << "start of " << q;
        EXPECT_FLOAT_EQ(vertical ? last.v : last.u, coords[q + 1]) << "end of " << q;
    }
}

// The caps keep their size in pixels, 10 at the start and 12 at the end, whatever the width. On
// the 64 wide image the cuts lie at 10 and 64 - 12 = 52; on screen they lie at 110 and 299 - 12 =
// 287, so 42 texels are stretched over 177 pixels.
TEST_F(DrawingTest, ThreeSliceKeepsTheCapsAndStretchesTheMiddle) {
    TexturePainter p;
    PainterTiling t;
    t.tileStartX = 10;
    t.tileEndX = 12;
    t.threeSliceX = 1;
    p.SetTiling(t);
    p.SetRect({100, 50, 299, 70});
    p.SetImage(device.Get(), Image("bar.png", 64, 20).c_str(), 1, false);
    ExpectThreeSlices(p.Vertices(), false, {100, 110, 299 - 12, 299}, {0, 10.0f / 64, 52.0f / 64, 1});
    // Moving without resizing shifts the quads and keeps the textures.
    gfx::Texture* before = p.GetTexture(1, 0);
    // Still 199 by 20, only moved by 10 each way, so the first x goes from 99.5 to 109.5.
    p.SetRect({110, 60, 309, 80});
    EXPECT_FLOAT_EQ(p.Vertices()[0].x, 109.5f);
    EXPECT_EQ(p.GetTexture(1, 0), before);
    // A painter shorter than its image keeps both caps whole: the end cap ends at the painter's end.
    TexturePainter shortPanel;
    // The painter is 24 high and the image 32. With caps of 8 the middle has 120 - 112 = 8 pixels
    // left for its 16 texels, so only the middle is squeezed.
    PainterTiling panelTiling;
    panelTiling.tileStartY = 8;
    panelTiling.tileEndY = 8;
    panelTiling.threeSliceY = 1;
    shortPanel.SetTiling(panelTiling);
    shortPanel.SetRect({196, 104, 398, 128});
    shortPanel.SetImage(device.Get(), Image("panel.png", 32, 32).c_str(), 1, false);
    ExpectThreeSlices(shortPanel.Vertices(), true, {104, 112, 120, 128}, {0, 8.0f / 32, 24.0f / 32, 1});
}

// The name asked for is matched against the files on disk. With a.png and a.dds side by side the
// DDS is taken even when the PNG is named; b.dds does not exist, so b.png stands in for it.
// GetImageName tells which file was used.
TEST_F(DrawingTest, PreferredFormsAndStateColours) {
    Image("a.png", 8, 8);
    std::string dds = folder.File("a.dds");
    {
        gfx::Ref<gfx::Texture> tex;
        device->CreateTexture(4, 4, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, tex.Out());
        gfx::SaveTextureToFile(dds, gfx::ImageFileFormat::Dds, tex.Get());
    }
    TexturePainter p;
    p.SetRect({0, 0, 4, 4});
    p.SetImage(device.Get(), folder.File("a.png").c_str(), 1, false);
    EXPECT_EQ(std::string(p.GetImageName(1)), dds);
    Image("b.png", 4, 4);
    TexturePainter q;
    q.SetImage(device.Get(), folder.File("b.dds").c_str(), 1, false);
    EXPECT_EQ(std::string(q.GetImageName(1)), folder.File("b.png"));
    // SetAlpha needs a colour of the current state.
    q.SetState(3);
    q.SetAlpha(102);
    uint32_t c = 0;
    EXPECT_FALSE(q.GetStateColor(3, &c));
    q.SetState(1);
    q.SetAlpha(102);
    ASSERT_TRUE(q.GetStateColor(1, &c));
    // 102 is 0x66 and goes into the top byte; the colour below it stays white. The vertices must
    // follow at once, without another SetImage.
    EXPECT_EQ(c, 0x66FFFFFFu);
    EXPECT_EQ(q.Vertices()[0].color, 0x66FFFFFFu);
}

// One name may hold several textures. They are counted together, a lookup gives the first one
// added, and a release by pattern drops them all.
TEST_F(DrawingTest, TextureCacheSharesByNameAndReleasesByPrefix) {
    gfx::Ref<gfx::Texture> a, b, c;
    for (auto* t : {&a, &b, &c}) {
        device->CreateTexture(4, 4, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, t->Out());
    }
    // The cache takes a reference beside the test's own, which makes 2. It is given back on
    // release, hence the count of 1 further down.
    EXPECT_EQ(AddCachedTexture("PlanetTex_1", a.Get()), 2u);
    AddCachedTexture("PlanetTex_1", b.Get());
    AddCachedTexture("Gfx\\Other.png", c.Get());
    gfx::Texture* found = FindCachedTexture("PlanetTex_1");
    EXPECT_EQ(found, a.Get());
    // The lookup hands out a reference that the caller has to release; without this the count of a
    // would not come back to 1.
    found->Release();
    EXPECT_EQ(CachedTextureCount("PlanetTex_1"), 2u);
    // The pattern ignores case, and its star matches any ending.
    ReleaseCachedTextures("planettex_*");
    EXPECT_FALSE(IsTextureCached("PlanetTex_1"));
    EXPECT_TRUE(IsTextureCached("Gfx\\Other.png"));
    EXPECT_EQ(a->RefCount(), 1u);
    DumpTextureCache(folder.File("dump.txt").c_str());
    EXPECT_EQ(folder.Read("dump.txt"), "Gfx\\Other.png: 1\n");
    ReleaseCachedTextures("*");
    EXPECT_FALSE(IsTextureCached("Gfx\\Other.png"));
    ResourceKeyIndex index;
    // Keys leave out the drive and the case and treat .png and .dds as the same resource, while
    // .bmp keeps a key of its own.
    EXPECT_EQ(index.MakeKey("C:\\Gfx\\Button.png"), index.MakeKey("gfx\\button.dds"));
    EXPECT_NE(index.MakeKey("Gfx\\Button.bmp"), index.MakeKey("Gfx\\Button.png"));
}

TEST_F(DrawingTest, TexelUtilitiesFollowTheTextureFormat) {
    // The channels that pass through 5 or 6 bits are all empty or full, so they read back
    // unchanged. R5G6B5 stores no alpha and reads as opaque; A1R5G5B5 keeps its single alpha bit,
    // here 0.
    struct Case {
        gfx::Format format;
        uint32_t fill, read;
    } cases[] = {
        {gfx::Format::A8R8G8B8, 0x80FF0000u, 0x80FF0000u},
        {gfx::Format::R5G6B5, 0xFFFF0000u, 0xFFFF0000u},
        {gfx::Format::A1R5G5B5, 0x00FFFFFFu, 0x00FFFFFFu},
    };
    for (const Case& c : cases) {
        gfx::Ref<gfx::Texture> tex;
        ASSERT_EQ(device->CreateTexture(4, 2, 1, 0, c.format, gfx::Pool::Managed, tex.Out()), gfx::kOk);
        // More texels and rows than the texture has: nothing past its level is written.
        EXPECT_EQ(FillTextureRows(tex.Get(), 100, 100, c.fill), gfx::kOk);
        EXPECT_EQ(ReadTexel(tex.Get(), 3, 1), c.read) << gfx::FormatName(c.format);
        // The texture is 4 by 2, so x 4 is one past the last column. Outside coordinates, negative
        // ones included, give 0 instead of a texel.
        EXPECT_EQ(ReadTexel(tex.Get(), 4, 0), 0u);
        EXPECT_EQ(ReadTexel(tex.Get(), 0, -1), 0u);
    }
    EXPECT_EQ(FillTextureRows(nullptr, 1, 1, 0), gfx::kFail);
    // Exact powers stay as they are, and 0 gives 2, not 1.
    EXPECT_EQ(NextPowerOfTwo(0), 2u);
    EXPECT_EQ(NextPowerOfTwo(5), 8u);
    EXPECT_EQ(NextPowerOfTwo(1024), 1024u);
    EXPECT_EQ(CompareAtPrecision(2.5f, 2.25f, 0), 0);
    // The last argument is the number of decimals. The results match cutting both values after
    // scaling: 2 and 2 without decimals, 25 and 22 with one, a difference of 3.
    EXPECT_EQ(CompareAtPrecision(2.5f, 2.25f, 1), 3);
    uint32_t r = 0, g = 0, b = 0;
    GetPixelFormatMasks(gfx::Format::X8R8G8B8, &r, &g, &b);
    SetPixelFormatInfo(r, g, b);
    EXPECT_EQ(GetPixelFormatInfo().redBits, 6);
    GetPixelFormatMasks(gfx::Format::R5G6B5, &r, &g, &b);
    SetPixelFormatInfo(r, g, b);
    EXPECT_EQ(GetPixelFormatInfo().redBits, 5);
    EXPECT_EQ(GetPixelFormatInfo().greenBits, 6);
}

TEST_F(DrawingTest, RenderStateStackRestoresInReverse) {
    uint32_t before = 0, now = 0;
    device->GetRenderState(gfx::RenderState::ZEnable, &before);
    PushRenderState(gfx::RenderState::ZEnable, 0);
    // This push saves the 0 set by the first one, so the first pop puts back 0 and only the second
    // brings back the original value. A third pop finds nothing saved and fails.
    PushRenderState(gfx::RenderState::ZEnable, 0);
    EXPECT_EQ(PopRenderState(gfx::RenderState::ZEnable), gfx::kOk);
    EXPECT_EQ(PopRenderState(gfx::RenderState::ZEnable), gfx::kOk);
    device->GetRenderState(gfx::RenderState::ZEnable, &now);
    EXPECT_EQ(now, before);
    EXPECT_EQ(PopRenderState(gfx::RenderState::ZEnable), gfx::kInvalidArg);
}

TEST_F(DrawingTest, BatchesFillAndDrawTheirPrimitives) {
    LineStripBatch strip;
    // A segment count of 0 still draws a circle, with a default number of points, and the strip
    // closes at the x where it began.
    strip.AddCircle(50, 50, 0, 10, 0xFFFFFFFFu, 0);
    EXPECT_EQ(strip.Vertices().size(), 62u);
    EXPECT_FLOAT_EQ(strip.Vertices().back().x, strip.Vertices().front().x);
    TriangleFanBatch fan;
    fan.AddFilledCircle(0, 0, 0, 5, 0xFFFFFFFFu, 8);
    // The centre, eight points on the rim and the first of them again to close the fan.
    EXPECT_EQ(fan.Vertices().size(), 10u);
    QuadBatch thick;
    // An upright line at x 10 with a width of 4 spreads 2 to each side, from 8 to 12. The vertices
    // have the order left bottom, left top, right bottom.
    thick.AddThickLine(10, 10, 0, 10, 50, 0, 4, 0xFF00FF00u);
    const auto& v = thick.Vertices();
    EXPECT_FLOAT_EQ(v[0].x, 8);
    EXPECT_FLOAT_EQ(v[0].y, 50);
    EXPECT_FLOAT_EQ(v[1].y, 10);
    EXPECT_FLOAT_EQ(v[2].x, 12);
    LineListBatch lines;
    lines.AddLine(0, 0, 0, 1, 1, 0, 0);
    lines.AddLine(2, 2, 0, 3, 3, 0, 0);
    lines.Clear();
    lines.AddLine(0, 0, 0, 1, 1, 0, 0);
    ASSERT_EQ(device->BeginScene(), gfx::kOk);
    // An empty batch fails and changes nothing; a drawn one leaves depth writes and lighting alone.
    TriangleListBatch empty;
    // Drops the calls made so far, so that an empty list below proves that the failed Render did
    // not touch the device.
    device->ClearCalls();
    EXPECT_EQ(empty.Render(device.Get()), gfx::kFail);
    EXPECT_TRUE(device->Calls().empty());
    uint32_t zwrite = 0, lighting = 0;
    device->GetRenderState(gfx::RenderState::ZWriteEnable, &zwrite);
    device->GetRenderState(gfx::RenderState::Lighting, &lighting);
    EXPECT_EQ(lines.Render(device.Get()), gfx::kOk);
    uint32_t after = 0;
    device->GetRenderState(gfx::RenderState::ZWriteEnable, &after);
    EXPECT_EQ(after, zwrite);
    device->GetRenderState(gfx::RenderState::Lighting, &after);
    EXPECT_EQ(after, lighting);
    uint32_t fvf = 0;
    device->GetFVF(&fvf);
    // Unlike the two states above, the vertex format stays set to the batch's own after drawing.
    EXPECT_EQ(fvf, kBatchVertexFvf);
    device->EndScene();
}

TEST_F(DrawingTest, CanvasDrawsLayersIntoItsTargetAndPutsTheOldOneBack) {
    LayeredCanvas canvas;
    // Without a target from Create there is nothing to draw into, so Render fails.
    EXPECT_EQ(canvas.Render(device.Get()), gfx::kFail);
    canvas.SetLayerCount(2);
    ASSERT_EQ(canvas.Create(device.Get(), 32, 32, gfx::Format::A8R8G8B8, true, false), gfx::kOk);
    TriangleListBatch* handle = nullptr;
    // The handle starts as null and is filled by the first call. Passing it on puts the second
    // triangle into the same batch, which is why layer 1 has one batch and not two.
    canvas.AddTriangle(1, 0, 0, 0, 10, 0, 0, 0, 10, 0, 0xFFFF0000u, &handle);
    canvas.AddTriangle(1, 0, 0, 0, 20, 0, 0, 0, 20, 0, 0xFFFF0000u, &handle);
    // Layer 5 does not exist among the two; the call must neither fail hard nor add layers, as the
    // count at the end shows.
    canvas.AddLine(5, 0, 0, 0, 1, 1, 0, 0);
    EXPECT_EQ(canvas.BatchCount(1), 1u);
    gfx::Ref<gfx::Surface> before;
    device->GetRenderTarget(0, before.Out());
    // The caller's viewport, smaller than its target, comes back too (not the canvas's).
    const gfx::Viewport callers{8, 16, 64, 48, 0.0f, 1.0f};
    ASSERT_EQ(device->SetViewport(&callers), gfx::kOk);
    ASSERT_EQ(device->BeginScene(), gfx::kOk);
    EXPECT_EQ(canvas.Render(device.Get()), gfx::kOk);
    EXPECT_FALSE(canvas.IsDirty());
    gfx::Ref<gfx::Surface> after;
    device->GetRenderTarget(0, after.Out());
    EXPECT_EQ(after.Get(), before.Get());
    gfx::Viewport now;
    device->GetViewport(&now);
    EXPECT_EQ(now, callers);
    device->EndScene();
    // Layer -1 means all layers: their batches go, the layers themselves stay.
    canvas.ClearLayer(-1);
    EXPECT_EQ(canvas.GetLayerCount(), 2);
    EXPECT_EQ(canvas.BatchCount(1), 0u);
}

TEST_F(DrawingTest, BatchesOfAClearedLayerComeBackEmptyForTheNextPaint) {
    LayeredCanvas canvas;
    canvas.SetLayerCount(2);
    TriangleFanBatch* fan = nullptr;
    canvas.AddFilledCircle(0, 5, 5, 0, 4, 0xFF00FF00u, 8, &fan);
    canvas.AddFilledCircle(0, 9, 9, 0, 2, 0xFF00FF00u, 6, &fan);
    canvas.AddLine(1, 0, 0, 0, 3, 3, 0, 0xFFFFFFFFu);
    // Kept to compare addresses later: it shows first that the layer was left alone, then that the
    // batch is used again.
    const PrimitiveBatch* line = canvas.GetBatch(1, 0);
    canvas.ClearLayer(0);
    EXPECT_EQ(canvas.BatchCount(0), 0u);
    EXPECT_EQ(canvas.GetBatch(1, 0), line) << "the other layer keeps its batch";

    // The next paint of the layer: the same kind of batch again, holding only the new circle.
    TriangleFanBatch* again = nullptr;
    // The handle is null here, so it is the canvas, not the caller, that picks the old fan out of
    // its emptied batches.
    canvas.AddFilledCircle(0, 1, 1, 0, 1, 0xFF0000FFu, 4, &again);
    ASSERT_EQ(canvas.BatchCount(0), 1u);
    const PrimitiveBatch* batch = canvas.GetBatch(0, 0);
    EXPECT_EQ(batch, static_cast<const PrimitiveBatch*>(fan)) << "the emptied batch is taken again";
    EXPECT_EQ(batch->GetKind(), PrimitiveBatch::TriangleFan);
    EXPECT_EQ(batch->ElementCount(), 1);
    // An element's size counts the four segments of the circle, not its six vertices (centre, four
    // on the rim, closing point).
    EXPECT_EQ(batch->ElementSizes(), std::vector<int32_t>{4});
    ASSERT_EQ(batch->Vertices().size(), 6u);
    EXPECT_EQ(batch->Vertices()[0].color, 0xFF0000FFu);

    // A kind with no emptied batch is made new; a cleared line batch serves only lines.
    canvas.ClearLayer(-1);
    canvas.AddTriangle(1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0xFFFFFFFFu);
    ASSERT_EQ(canvas.BatchCount(1), 1u);
    EXPECT_EQ(canvas.GetBatch(1, 0)->GetKind(), PrimitiveBatch::TriangleList);
    EXPECT_EQ(canvas.GetBatch(1, 0)->Vertices().size(), 3u);
    canvas.AddLine(0, 0, 0, 0, 2, 2, 0, 0xFFFFFFFFu);
    // The line batch was cleared from layer 1 and now serves layer 0, so emptied batches are
    // shared between the layers and matched by kind alone.
    EXPECT_EQ(canvas.GetBatch(0, 0), line);
    EXPECT_EQ(canvas.GetBatch(0, 0)->Vertices().size(), 2u);
}

} // namespace
