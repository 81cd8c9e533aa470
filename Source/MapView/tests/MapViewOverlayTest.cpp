// The overlay wrapper of the map objects: taking the graphic's place, the markers and label, the
// switch between the 3D look and the icons by the overlay alpha, the fade started by the zoom, and
// the icons gathered for the frame's one batch; and the map view wrapping its planets and bodies.
#include "MapViewTestSupport.h"

#include "MapView/OverlayWrapper.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Graphics/PlanetoidGraphic.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Planets/Colony.h"
#include "TestSupport/SmallGalaxy.h"
#include "Graphics/AutoPilotGraphic.h"
#include "Graphics/ShipGraphic.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"
#include "Platform/Gfx/GfxMath.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A plain graphic with one colour, as the planet and body graphics carry.
class ColouredTestGraphic : public CSceneNode, public IColoredNode {
public:
    // Answers for the colour interface itself and passes other ids to CSceneNode. A successful
    // answer takes a reference for the caller, who must give it back with Release. The static_cast
    // matters with two bases: the IColoredNode part need not lie at the same address as the node.
    bool QueryInterface(const CoreGuid& iid, void** out) override {
        if (iid == IID_IColoredNode && out != nullptr) {
            *out = static_cast<IColoredNode*>(this);
            AddRef();
            return true;
        }
        return CSceneNode::QueryInterface(iid, out);
    }
    // One reference count serves both bases: these two forward to CSceneNode, so a reference taken
    // through the IColoredNode pointer is given back by releasing the node.
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    // There is one colour, at index 0. Another index or a null colour is refused with kInvalidArg
    // and leaves the stored colour as it was.
    gfx::Result SetColor(int index, const gfx::Color* c) override {
        if (index != 0 || c == nullptr) {
            return gfx::kInvalidArg;
        }
        colour = *c;
        return gfx::kOk;
    }
    // With index 0 and a buffer it copies the colour out and returns the buffer. Otherwise it
    // returns the address of the live member, whatever the index, so a caller writing through that
    // pointer changes the graphic, and a buffer passed with a wrong index stays unfilled.
    gfx::Color* GetColor(int index, gfx::Color* out) override {
        if (index == 0 && out != nullptr) {
            *out = colour;
            return out;
        }
        return &colour;
    }
    int GetColorCount() override { return 1; }
    // Red and alpha differ, so the fade test can tell that both are scaled: at overlay alpha 0.7
    // red becomes 0.8 * 0.3 = 0.24 and alpha 1.0 * 0.3 = 0.3.
    gfx::Color colour{0.8f, 0.4f, 0.2f, 1.0f};
};

// Adds to the map view fixture a few icon textures and a helper that puts a wrapped graphic into
// the scene. The overlay alpha, the zoom look, the fade and the gathered icons are reached through
// static or free functions, not through one wrapper, so they are reset on both sides of a test to
// keep one from leaking into the next.
class MapViewOverlayTest : public mapviewtest::MapViewTest {
protected:
    // The base fixture goes first, because the device and the resources used below are its
    // members. The last argument is the texture's size in pixels; the 8 of the first is what the
    // scaling tests count on, since a 16 pixel icon drawn from it needs a scale of 2.
    void SetUp() override {
        MapViewTest::SetUp();
        COverlayWrapper::ResetSharedState();
        resources.AddSolidTexture(device, "Overlays/Anomaly_16.png", 0xFFFFFFFFu, 8);
        resources.AddSolidTexture(device, "Tiny_Capital_Overlay.png", 0xFFFFFFFFu, 16);
        resources.AddSolidTexture(device, "HomeworldCapital.PNG", 0xFFFFFFFFu, 64);
    }
    // The shared overlay state goes before the base fixture takes down what it set up, the reverse
    // of the order in SetUp.
    void TearDown() override {
        COverlayWrapper::ResetSharedState();
        MapViewTest::TearDown();
    }

    // A coloured graphic at (x, 0, z) under sector (0, 0), wrapped: the wrapper (the sector holds it).
    COverlayWrapper* Wrapped(ColouredTestGraphic*& graphic, const char* icon, const char* name = "Thing0") {
        // Needs a built map, as sector (0, 0) is used without a check. The test's own reference
        // keeps the graphic alive until the sector has taken one; after the Release the caller
        // holds a borrowed pointer.
        graphic = new ColouredTestGraphic();
        graphic->AddRef();
        graphic->SetName(name);
        gfx::Matrix at;
        gfx::MatrixTranslation(&at, 350.0f, 0.0f, 450.0f);
        graphic->SetLocalTransform(&at);
        view->GetSectorNode(0, 0)->AddChild(graphic);
        graphic->Release();
        auto* wrapper = new COverlayWrapper();
        wrapper->AddRef();
        // The icon is given before Init, so it keeps its texture's own size instead of being
        // scaled to the 16 asked for. A null icon makes a wrapper with no far picture, which the
        // hiding rules treat differently.
        if (icon != nullptr) {
            wrapper->SetIcon(icon, 16.0f, 1.0f, 1.0f, 1.0f, 1.0f);
        }
        wrapper->Init(view->GetScene());
        // Wrap comes after the graphic hangs under its sector with its name and matrix set, since
        // these are what the wrapper takes over. From then on the sector holds the wrapper and the
        // wrapper the graphic, so the reference taken above can go and the returned pointer is
        // borrowed.
        wrapper->Wrap(graphic);
        wrapper->Release();
        return wrapper;
    }
};

// Wrapping swaps identities: the wrapper gets the name, the parent and the matrix, while the
// graphic becomes its child under the name with an underscore in front. Lookups by an object's key
// therefore keep working, but return the wrapper, and code that wants the model must ask for
// GetWrapped.
TEST_F(MapViewOverlayTest, TheWrapperTakesTheGraphicsNamePlaceAndMatrix) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    ColouredTestGraphic* graphic = nullptr;
    COverlayWrapper* wrapper = Wrapped(graphic, nullptr);
    ISceneNode* sector = view->GetSectorNode(0, 0);
    EXPECT_EQ(sector->FindChild("Thing0"), wrapper) << "a search by the key finds the wrapper";
    EXPECT_EQ(wrapper->GetParent(), sector);
    EXPECT_EQ(graphic->GetParent(), wrapper);
    EXPECT_STREQ(graphic->GetName(), "_Thing0");
    EXPECT_EQ(wrapper->GetWrapped(), graphic);
    gfx::Matrix local;
    wrapper->GetLocalTransform(&local);
    EXPECT_FLOAT_EQ(local.m[3][0], 350.0f);
    EXPECT_FLOAT_EQ(local.m[3][2], 450.0f);
    // The graphic's own offset must be back at 0. Had it kept its 350 below a wrapper that is also
    // at 350, it would stand at 700 in the sector.
    graphic->GetLocalTransform(&local);
    EXPECT_FLOAT_EQ(local.m[3][0], 0.0f);
    // The graphic's interfaces answer through the wrapper.
    void* coloured = nullptr;
    // The wrapper passes on an interface it lacks to the graphic inside. The reference taken
    // belongs to the graphic, so the graphic is released, whereas the wrapper's own interface
    // further down is paid back on the wrapper.
    ASSERT_TRUE(wrapper->QueryInterface(IID_IColoredNode, &coloured));
    EXPECT_EQ(coloured, static_cast<IColoredNode*>(graphic));
    graphic->Release();
    void* own = nullptr;
    ASSERT_TRUE(wrapper->QueryInterface(IID_IOverlayWrapper, &own));
    EXPECT_EQ(own, static_cast<IOverlayWrapper*>(wrapper));
    wrapper->Release();
    EXPECT_EQ(wrapper->Wrap(nullptr), gfx::kOk);
    EXPECT_EQ(wrapper->GetWrapped(), graphic) << "a null graphic changes nothing";
}

// Works on a wrapper that wraps nothing. A corner icon set before Init reports kOk although its
// names are not kept, so the return value doesn't tell a caller that the marker was stored.
TEST_F(MapViewOverlayTest, MarkersAndLabelsRefuseBadArgumentsAndNeedAScene) {
    auto* loosePtr = new COverlayWrapper();
    loosePtr->AddRef();
    COverlayWrapper& loose = *loosePtr;
    EXPECT_EQ(loose.SetCornerIcon(1, "HomeworldCapital.PNG", "Tiny_Capital_Overlay.png"), gfx::kOk);
    EXPECT_EQ(loose.GetNearIconFile(1), "") << "before Init the names are dropped";
    EXPECT_EQ(loose.GetFarIconFile(1), "");
    EXPECT_EQ(loose.GetIconSize(), 0.0f) << "the icon size starts at 0";
    loose.Init(view->GetScene());
    // The slots on either side of the valid range are refused. Slots 0 and 8 are both in use by
    // the planet markers, so 9 is the first one too many.
    EXPECT_EQ(loose.SetCornerIcon(9, "HomeworldCapital.PNG", nullptr), gfx::kInvalidArg);
    EXPECT_EQ(loose.SetCornerIcon(-1, "HomeworldCapital.PNG", nullptr), gfx::kInvalidArg);
    EXPECT_EQ(loose.SetCornerIcon(1, "HomeworldCapital.PNG", "Tiny_Capital_Overlay.png"), gfx::kOk);
    EXPECT_EQ(loose.GetNearIconFile(1), "HomeworldCapital.PNG");
    EXPECT_EQ(loose.GetFarIconFile(1), "Tiny_Capital_Overlay.png");
    // Null for both pictures is the way to clear a slot: it succeeds and empties the near and the
    // far name, unlike a bad slot number, which is an error.
    EXPECT_EQ(loose.SetCornerIcon(1, nullptr, nullptr), gfx::kOk);
    EXPECT_EQ(loose.GetNearIconFile(1), "");
    EXPECT_EQ(loose.GetFarIconFile(1), "");
    EXPECT_EQ(loose.SetLabel("Terra"), gfx::kOk);
    // A null label is reported as an error, yet the former text does not survive it: "Terra" is
    // gone afterwards.
    EXPECT_EQ(loose.SetLabel(nullptr), gfx::kInvalidArg);
    EXPECT_EQ(loose.GetLabel(), "");
    loosePtr->Release();
}

// Runs a wrapper through a lost and restored device. What was named after Init is remembered by
// file name and loaded again; marker 2, set too early, has no name to load from and must not turn
// up after the restore.
TEST_F(MapViewOverlayTest, ADeviceResetLoadsTheIconAndMarkersAgainButNotMarkersSetBeforeInit) {
    auto* wrapper = new COverlayWrapper();
    wrapper->AddRef();
    wrapper->SetCornerIcon(2, "HomeworldCapital.PNG", nullptr);
    wrapper->Init(view->GetScene());
    wrapper->SetIcon("Overlays/Anomaly_16.png", 16.0f, 1, 1, 1, 1);
    wrapper->SetCornerIcon(1, "HomeworldCapital.PNG", "Tiny_Capital_Overlay.png");
    wrapper->InvalidateDeviceObjects(view->GetScene());
    EXPECT_EQ(wrapper->GetIconTexture(), nullptr) << "a lost device takes the textures";
    EXPECT_EQ(wrapper->GetPolyCount(), 0);
    wrapper->RestoreDeviceObjects(view->GetScene());
    EXPECT_NE(wrapper->GetIconTexture(), nullptr);
    EXPECT_FLOAT_EQ(wrapper->GetIconScale(), 2.0f);
    SetOverlayAlpha(1.0f);
    // The polygon count tells which pictures are loaded and shown at the present overlay alpha. At
    // 1 the far set counts, 4 for the icon and 2 for a marker; at 0 the icon drops out and near
    // marker 1 is left with 2.
    EXPECT_EQ(wrapper->GetPolyCount(), 4 + 2) << "the icon and far marker 1";
    SetOverlayAlpha(0.0f);
    EXPECT_EQ(wrapper->GetPolyCount(), 2) << "near marker 1 only: marker 2 was set before Init";
    EXPECT_EQ(wrapper->GetNearIconFile(2), "");
    wrapper->Release();
}

// The same call gives two results depending on its place relative to Init. Asked for 16 pixels
// from an 8 pixel texture, the icon set first stays at scale 1, and the one set afterwards gets 16
// / 8 = 2. Moving a SetIcon call across Init therefore changes the icon's size on the screen.
TEST_F(MapViewOverlayTest, AnIconSetBeforeInitKeepsItsTextureSizeOneSetAfterIsScaled) {
    auto* beforePtr = new COverlayWrapper();
    beforePtr->AddRef();
    COverlayWrapper& before = *beforePtr;
    before.SetIcon("Overlays/Anomaly_16.png", 16.0f, 1, 1, 1, 1);
    before.Init(view->GetScene());
    // An icon named before Init is not lost as a corner marker is: its texture is there once Init
    // has run.
    ASSERT_NE(before.GetIconTexture(), nullptr);
    EXPECT_FLOAT_EQ(before.GetIconScale(), 1.0f);
    auto* afterPtr = new COverlayWrapper();
    afterPtr->AddRef();
    COverlayWrapper& after = *afterPtr;
    after.Init(view->GetScene());
    after.SetIcon("Overlays/Anomaly_16.png", 16.0f, 1, 1, 1, 1);
    EXPECT_FLOAT_EQ(after.GetIconScale(), 2.0f) << "16 pixels from an 8-pixel texture";
    beforePtr->Release();
    afterPtr->Release();
}

// Three wrappers separate the conditions for hiding: one with an icon, one with neither icon nor
// flag, and one with only the flag. A graphic with nothing to stand in for it has to stay visible
// at full alpha unless SetHideWithoutIcon says otherwise. The limit is exclusive: 0.7 still shows
// the model, 0.71 does not.
TEST_F(MapViewOverlayTest, TheAlphaHidesTheGraphicAboveSevenTenthsAndFadesItsColour) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    ColouredTestGraphic* withIcon = nullptr;
    COverlayWrapper* iconWrapper = Wrapped(withIcon, "Overlays/Anomaly_16.png", "WithIcon");
    ColouredTestGraphic* bare = nullptr;
    COverlayWrapper* bareWrapper = Wrapped(bare, nullptr, "Bare");
    ColouredTestGraphic* flagged = nullptr;
    COverlayWrapper* flaggedWrapper = Wrapped(flagged, nullptr, "Flagged");
    flaggedWrapper->SetHideWithoutIcon(true);
    struct Case {
        float alpha;
        bool hidden;
    };
    for (const Case& c : {Case{0.0f, false}, Case{0.7f, false}, Case{0.71f, true}, Case{1.0f, true}}) {
        SetOverlayAlpha(c.alpha);
        // PreRender and PostRender run as a pair, as around a drawn frame. What they do to the
        // graphic's hidden state and colour is still there afterwards, which is why the checks can
        // follow the loop.
        for (COverlayWrapper* w : {iconWrapper, bareWrapper, flaggedWrapper}) {
            w->PreRender(view->GetScene());
            w->PostRender(view->GetScene());
        }
        EXPECT_EQ(withIcon->IsHidden(), c.hidden) << c.alpha;
        EXPECT_FALSE(bare->IsHidden()) << "without an icon nor the flag the graphic always shows";
        EXPECT_EQ(flagged->IsHidden(), c.hidden) << c.alpha;
        // The fade starts from the colour the wrapper remembers, not from the one left by the step
        // before. After 0.7 the graphic holds red 0.24; at 0.71 it must be 0.8 * 0.29 = 0.232,
        // where repeated scaling would give about 0.07.
        EXPECT_NEAR(withIcon->colour.r, 0.8f * (1.0f - c.alpha), 1e-5f) << c.alpha;
        EXPECT_NEAR(withIcon->colour.a, 1.0f * (1.0f - c.alpha), 1e-5f) << c.alpha;
    }
    // A changed colour of the graphic is read again.
    SetOverlayAlpha(0.0f);
    withIcon->colour = {0.1f, 0.2f, 0.3f, 1.0f};
    // Because the wrapper keeps its own copy of the unfaded colour, a change made directly on the
    // graphic has to be announced before the next PreRender. At alpha 0 the factor is 1, so the
    // new blue of 0.3 must come through unchanged, not the 0.2 it started with.
    iconWrapper->RefreshColor();
    iconWrapper->PreRender(view->GetScene());
    iconWrapper->PostRender(view->GetScene());
    EXPECT_FLOAT_EQ(withIcon->colour.b, 0.3f);
}

// SetLook takes a side at once, with no fade, while SetZoom compares with the side shown and
// starts a fade on a crossing. The border lies between 0.71, still far, and 0.72, near. Far means
// alpha 1, the icons; near means alpha 0, the 3D look.
TEST_F(MapViewOverlayTest, CrossingTheNearZoomStartsAFadeStayingOnOneSideDoesNot) {
    COverlayWrapper::SetLook(0.71f);
    EXPECT_FLOAT_EQ(GetOverlayAlpha(), 1.0f);
    COverlayWrapper::SetZoom(0.5f);
    EXPECT_FALSE(COverlayWrapper::IsFading());
    COverlayWrapper::SetZoom(0.71f);
    COverlayWrapper::SetZoom(0.72f);
    EXPECT_TRUE(COverlayWrapper::IsFading());
    // Half the fade: 0.125 brings the alpha from 1 to 0.5, so a whole fade takes 0.25. The next
    // step of 0.2 overshoots the end, and the alpha has to stop at exactly 0 with the fade over.
    COverlayWrapper::AdvanceFade(0.125f);
    EXPECT_NEAR(GetOverlayAlpha(), 0.5f, 1e-4f);
    COverlayWrapper::AdvanceFade(0.2f);
    EXPECT_FLOAT_EQ(GetOverlayAlpha(), 0.0f);
    EXPECT_FALSE(COverlayWrapper::IsFading());
    COverlayWrapper::SetZoom(0.9f);
    EXPECT_FALSE(COverlayWrapper::IsFading());
    COverlayWrapper::SetZoom(0.71f);
    EXPECT_TRUE(COverlayWrapper::IsFading()) << "going far fades the icons in";
    COverlayWrapper::AdvanceFade(1.0f);
    EXPECT_FLOAT_EQ(GetOverlayAlpha(), 1.0f);
}

// Render does not draw the overlay itself but adds icons and labels to a shared batch that
// DrawGathered empties once. The test reads the batch after a far and a near render: far gathers
// the icon and the far marker, near gathers the near marker and the label.
TEST_F(MapViewOverlayTest, FarTheIconIsGatheredAtTheProjectedPointNearTheLabelAndMarkers) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    ColouredTestGraphic* graphic = nullptr;
    COverlayWrapper* wrapper = Wrapped(graphic, "Overlays/Anomaly_16.png");
    wrapper->SetLabel("Thing");
    wrapper->SetCornerIcon(1, "HomeworldCapital.PNG", "Tiny_Capital_Overlay.png");
    ICamera* camera = view->GetCamera();
    // The camera is moved without smoothing or waiting moves and aimed at the spot where Wrapped
    // puts the graphic, then applied to the device, so the point projects into the picture when
    // Render gathers it.
    camera->SetSmoothing(false, 0.1f);
    camera->ClearPending();
    camera->SetTarget({350.0f, 450.0f});
    camera->Apply(device);

    SetOverlayAlpha(1.0f);
    EXPECT_EQ(wrapper->Render(view->GetScene()), gfx::kOk);
    EXPECT_EQ(COverlayWrapper::GatheredIconCount(), 2u) << "the icon and the far marker";
    EXPECT_EQ(COverlayWrapper::GatheredLabelCount(), 0u) << "no label while zoomed out";
    EXPECT_EQ(wrapper->GetPolyCount(), 6);
    // With null arguments nothing is drawn and the count is 0, but the batch is still emptied, so
    // a frame that cannot draw doesn't pile its icons onto the next.
    EXPECT_EQ(COverlayWrapper::DrawGathered(nullptr, nullptr), 0u);
    EXPECT_EQ(COverlayWrapper::GatheredIconCount(), 0u) << "the batch is emptied by each draw";

    COverlayWrapper::SetLook(0.9f);
    EXPECT_EQ(wrapper->Render(view->GetScene()), gfx::kOk);
    EXPECT_EQ(COverlayWrapper::GatheredIconCount(), 1u) << "the near marker only";
    EXPECT_EQ(COverlayWrapper::GatheredLabelCount(), 1u);
    EXPECT_EQ(wrapper->GetPolyCount(), 2);
    COverlayWrapper::ResetSharedState();
}

// Follows two planets from map building through marker notices to the zoom switch. An owned planet
// gets the occupied icon and its name as label; one without an owner gets an icon by quality and
// no label.
TEST_F(MapViewOverlayTest, TheMapWrapsPlanetsWithTheirZoomOrQualityIcon) {
    // The sphere mesh and the surface textures, named by quality, are in place before the map is
    // built, because building it makes the graphics of the planets already in the galaxy. No
    // rebuild notice is sent in this test.
    resources.manager->meshes["sphere.x"] = graphicstest::MakeSphereMesh(device, {1, 1, 1}, 8, 4);
    resources.AddSolidTexture(device, "Class_5.png", 0xFFD03020u);
    resources.AddSolidTexture(device, "Class_12.png", 0xFFD03020u);
    resources.AddSolidTexture(device, "Overlays/ZoomIcon_Planet_Occupied.png", 0xFFFFFFFFu, 32);
    resources.AddSolidTexture(device, "Overlays/Planet_L5_16.png", 0xFFFFFFFFu, 16);
    PlaceCivilization(*galaxy, 0).raceColor = 0xFF00FF00u;
    classPlanet* owned = AddPlanet(0, 7, 7);
    owned->SetUniqueKey("Planet0");
    owned->SetOwner(0);
    owned->SetQuality(5);
    owned->SetActive(1);
    owned->SetNameAndBase("Terra");
    classPlanet* empty = AddPlanet(1, 20, 7);
    empty->SetUniqueKey("Planet1");
    empty->SetQuality(12);
    empty->SetActive(1);
    // Marks the tile of the planet without an owner in the sensor grid. It has to happen before
    // BuildMap, which makes that planet's graphic and icon.
    mapper->GetSensorGrid().SetCell(20, 7, 0, 1);
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    auto* ownedWrapper = dynamic_cast<COverlayWrapper*>(Find(owned));
    ASSERT_NE(ownedWrapper, nullptr);
    EXPECT_EQ(ownedWrapper->GetIconFile(), "Overlays/ZoomIcon_Planet_Occupied.png");
    EXPECT_EQ(ownedWrapper->GetLabel(), "Terra");
    EXPECT_EQ(ownedWrapper->GetParent(), view->GetSectorNode(0, 0));
    EXPECT_EQ(ownedWrapper->GetFarIconFile(1), "") << "not a capital";
    owned->SetHomeworld(1, 0);
    owned->AddAgent();
    // Notice 1039 refreshes the markers on the wrapper already in the scene. The same pointer is
    // read before and after, so the graphic is not replaced; slot 1 holds the capital and slot 6
    // the agents.
    view->OnObjectNotice(1039, owned);
    EXPECT_EQ(ownedWrapper->GetNearIconFile(1), "HomeworldCapital.PNG");
    EXPECT_EQ(ownedWrapper->GetFarIconFile(1), "Overlays/Tiny_Capital_Overlay.png");
    EXPECT_EQ(ownedWrapper->GetFarIconFile(6), "Overlays/Tiny_Agent_Overlay.png");
    owned->SetHomeworld(0, 0);
    view->OnObjectNotice(1039, owned);
    EXPECT_EQ(ownedWrapper->GetNearIconFile(1), "") << "the marker goes with the capital";
    EXPECT_EQ(ownedWrapper->GetFarIconFile(1), "");
    auto* emptyWrapper = dynamic_cast<COverlayWrapper*>(Find(empty));
    ASSERT_NE(emptyWrapper, nullptr);
    EXPECT_EQ(emptyWrapper->GetIconFile(), "Overlays/Planet_L5_16.png") << "quality 12 shows the fifth level";
    EXPECT_EQ(emptyWrapper->GetLabel(), "");
    EXPECT_NE(emptyWrapper->GetIconTexture(), nullptr);

    // Far: the look of the icons (the frame's drawing is probed on the OpenGL device in the
    // screen tests); near: a fade back to the spheres, driven by the view's frame steps.
    view->SetCameraPreset(3);
    // Setting the preset starts a glide. Smoothing is switched off and the waiting moves are
    // dropped, so the distances set below count at once instead of being overridden by the glide.
    view->GetCamera()->SetSmoothing(false, 0.1f);
    view->GetCamera()->ClearPending();
    view->GetCamera()->SetDistance(12000.0f, true);
    // A step of zero length is enough for the icons to be fully shown, so the far look is taken at
    // once here, not reached through a fade over time.
    view->Update(0.0f);
    EXPECT_FLOAT_EQ(GetOverlayAlpha(), 1.0f);
    ownedWrapper->PreRender(view->GetScene());
    ownedWrapper->PostRender(view->GetScene());
    EXPECT_TRUE(ownedWrapper->GetWrapped()->IsHidden());
    view->GetCamera()->SetDistance(400.0f, true);
    // The first near frame notices the crossing and starts the fade. The next step of 0.3 is
    // longer than the 0.25 a fade takes, so the alpha ends at 0 and the following PreRender brings
    // the sphere back.
    view->Update(0.016f);
    EXPECT_TRUE(COverlayWrapper::IsFading());
    view->Update(0.3f);
    EXPECT_FLOAT_EQ(GetOverlayAlpha(), 0.0f);
    ownedWrapper->PreRender(view->GetScene());
    ownedWrapper->PostRender(view->GetScene());
    EXPECT_FALSE(ownedWrapper->GetWrapped()->IsHidden());
}

// Goes through the marker slots of a planet with a colony, changing one piece of the model at a
// time and sending 1039 to have it read again: 0 is the starport, 2 morale, 4 the owner's logo and
// 8 the environment. The second colony, of another civilization, shows which of these depend on
// who is playing.
TEST_F(MapViewOverlayTest, APlanetsMarkersFollowItsColonyItsOwnerAndTheCurrentPlayer) {
    resources.manager->meshes["sphere.x"] = graphicstest::MakeSphereMesh(device, {1, 1, 1}, 8, 4);
    resources.AddSolidTexture(device, "Class_5.png", 0xFFD03020u);
    const int32_t previousPlayer = g_currentPlayer;
    g_currentPlayer = 0;
    classCivilization& player = PlaceCivilization(*galaxy, 0);
    // The stored logo is a path with folders, while the texture is registered and reported by its
    // bare file name, RaceLogo03.png.
    player.logo = "Gfx\\Race\\RaceLogo03.png";
    classCivilization& other = PlaceCivilization(*galaxy, 1);
    other.logo = "";
    resources.AddSolidTexture(device, "RaceLogo03.png", 0xFFFFFFFFu, 32);
    resources.AddSolidTexture(device, "Overlays/ZoomIcon_Planet_Occupied.png", 0xFFFFFFFFu, 32);
    // The player's colony with a starport, and another civilization's.
    auto colonise = [&](int32_t id, int32_t owner, int32_t column) {
        classPlanet* planet = AddPlanet(id, column, 7);
        planet->SetUniqueKey("Planet" + std::to_string(id));
        planet->SetOwner(owner);
        planet->SetQuality(5);
        planet->SetActive(1);
        planet->SetColonised(1);
        planet->SetNameAndBase("Colony" + std::to_string(id));
        // The colony shares its id with the planet and is filed in the galaxy under that number.
        // The test allocates these colonies and deletes them at its end. An approval of 60 is well
        // above the morale limit, so no morale marker shows at first.
        auto* colony = new classColony;
        colony->planetId = id;
        colony->planet = planet;
        colony->owner = owner;
        colony->approval = 60;
        colony->hasStarport = 1;
        galaxy->colonies[static_cast<size_t>(id)] = colony;
        mapper->GetSensorGrid().SetCell(column, 7, 0, 1);
        return planet;
    };
    classPlanet* mine = colonise(0, 0, 7);
    classPlanet* theirs = colonise(1, 1, 20);
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    auto* own = dynamic_cast<COverlayWrapper*>(Find(mine));
    auto* foreign = dynamic_cast<COverlayWrapper*>(Find(theirs));
    ASSERT_NE(own, nullptr);
    ASSERT_NE(foreign, nullptr);

    EXPECT_EQ(own->GetNearIconFile(0), "PlanetStarport_Idle.png") << "a starport with nothing to build";
    EXPECT_EQ(own->GetFarIconFile(0), "Overlays/Tiny_Staport_Not_Building_Overlay.png");
    EXPECT_EQ(foreign->GetNearIconFile(0), "") << "another player's starport is not marked";
    EXPECT_EQ(own->GetNearIconFile(4), "RaceLogo03.png") << "the logo by its plain name in the race folder";
    EXPECT_EQ(own->GetIconFile(), "RaceLogo03.png");
    EXPECT_EQ(foreign->GetNearIconFile(4), "") << "a civilization without a logo picture";
    EXPECT_EQ(foreign->GetIconFile(), "Overlays/ZoomIcon_Planet_Occupied.png");
    EXPECT_EQ(own->GetNearIconFile(2), "") << "morale 60";

    // Building, low morale at 29 but not at 30, agents.
    std::snprintf(galaxy->colonies[0]->shipDesignName, sizeof(galaxy->colonies[0]->shipDesignName), "Scout");
    // The limit is 30 and exclusive: 30 gives no marker, 29 does. An empty far name in a row means
    // that the far picture is not compared there, so only the row with 29 checks it.
    const struct {
        int32_t approval;
        const char* moraleNear;
        const char* moraleFar;
    } moraleCases[] = {{30, "", ""}, {29, "LowMorale.PNG", "Overlays/Low_Moral.png"}, {0, "LowMorale.PNG", ""}};
    for (const auto& c : moraleCases) {
        SCOPED_TRACE(c.approval);
        galaxy->colonies[0]->approval = c.approval;
        view->OnObjectNotice(1039, mine);
        EXPECT_EQ(own->GetNearIconFile(2), c.moraleNear);
        if (c.moraleFar[0] != '\0') {
            EXPECT_EQ(own->GetFarIconFile(2), c.moraleFar);
        }
    }
    // The design name was written before the loop, so the notices sent inside it have already
    // switched the starport from idle to building.
    EXPECT_EQ(own->GetNearIconFile(0), "PlanetStarport_Building.png");
    EXPECT_EQ(own->GetFarIconFile(0), "Overlays/Tiny_Staport_Overlay.png");
    galaxy->colonies[0]->hasStarport = 0;
    view->OnObjectNotice(1039, mine);
    EXPECT_EQ(own->GetNearIconFile(0), "") << "the marker goes with the starport";

    // The environment marker: by the current player's ability to live there, none on a normal world.
    mine->SetType(kPlanetNormal);
    view->OnObjectNotice(1039, mine);
    EXPECT_EQ(own->GetNearIconFile(8), "");
    // The marker depends on the planet's type and on the current player's civilization, not just
    // on the planet. This fixture's player has no ability for toxic worlds and so gets the red
    // picture, near and far.
    mine->SetType(kPlanetToxic);
    view->OnObjectNotice(1039, mine);
    EXPECT_EQ(own->GetNearIconFile(8), "Overlays/Toxic_Red.png") << "a race without the ability";
    EXPECT_EQ(own->GetFarIconFile(8), "Overlays/SmallRed.png");

    // The owner dies: no logo marker.
    player.dead = 1;
    // Ownership has not changed, only the civilization's dead flag. That alone must take the logo
    // away at the next refresh.
    view->OnObjectNotice(1039, mine);
    EXPECT_EQ(own->GetNearIconFile(4), "");

    // A planet left without an owner is white again at its next marker update.
    auto* sphere = dynamic_cast<CPlanetoidGraphic*>(foreign->GetWrapped());
    ASSERT_NE(sphere, nullptr);
    gfx::Color colour{};
    sphere->GetColor(0, &colour);
    // Guards the check below: were the sphere white while owned, finding it white afterwards would
    // prove nothing about the reset.
    ASSERT_NE(colour.g, 1.0f) << "the fixture's other civilization is not white";
    theirs->SetOwner(-1);
    view->OnObjectNotice(1039, theirs);
    sphere->GetColor(0, &colour);
    EXPECT_EQ(colour.r, 1.0f);
    EXPECT_EQ(colour.g, 1.0f);
    EXPECT_EQ(colour.b, 1.0f);
    // The slots are set to null along with the deletes, so the galaxy is not left pointing at
    // freed colonies when the fixture is taken down.
    for (int32_t id : {0, 1}) {
        delete galaxy->colonies[static_cast<size_t>(id)];
        galaxy->colonies[static_cast<size_t>(id)] = nullptr;
    }
    g_currentPlayer = previousPlayer;
}

// One rebuild notice has to do the whole job: make the model from the design, colour it, wrap it,
// choose the icon by role, name it by the ship's key and hang it under the right sector. The rest
// of the test checks these results, then a move, a ship without a design and the unwrapped
// variant.
TEST_F(MapViewOverlayTest, AShipIsBuiltFromItsDesignWrappedAndPlacedByTheRebuildNotice) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    classCivilization& owner = PlaceCivilization(*galaxy, 0);
    // Four different colours, written as alpha, red, green, blue, so that a mix-up shows. The
    // model takes red, blue and yellow at indexes 0, 1 and 2, and the icon takes the green of
    // raceColor.
    owner.raceColor = 0xFF00FF00u;
    owner.baseColor = 0xFFFF0000u;
    owner.trimColor = 0xFF0000FFu;
    owner.engineColor = 0xFFFFFF00u;
    classStarShip* ship = AddShip(0, 20, 8, 3);
    int32_t roleIconSize = 0;
    std::string roleIcon = GetShipRoleOverlayImage(ship, 16, &roleIconSize);
    ASSERT_FALSE(roleIcon.empty());
    // The role picture's name comes with backslashes while the test texture is registered with
    // forward ones. The view has to bridge the same difference to find it.
    std::replace(roleIcon.begin(), roleIcon.end(), '\\', '/');
    resources.AddSolidTexture(device, roleIcon.c_str(), 0xFFFFFFFFu, 16);
    view->OnObjectNotice(1031, ship);
    auto* wrapper = dynamic_cast<COverlayWrapper*>(Find(ship));
    ASSERT_NE(wrapper, nullptr) << "the rebuild notice made the ship's graphic";
    EXPECT_NE(wrapper->GetIconTexture(), nullptr) << "the role picture, named with backslashes, is found";
    EXPECT_FLOAT_EQ(wrapper->GetIconSize(), static_cast<float>(roleIconSize));
    EXPECT_NE(wrapper->GetIconFile().find("_16.png"), std::string::npos) << wrapper->GetIconFile();
    auto* model = dynamic_cast<CShipGraphic*>(wrapper->GetWrapped());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(wrapper->GetParent(), view->GetSectorNode(1, 0));
    // An empty key would make the comparison below pass for a nameless graphic, so it is ruled out
    // first.
    EXPECT_FALSE(ship->GetUniqueKey().empty());
    EXPECT_STREQ(wrapper->GetName(), ship->GetUniqueKey().c_str()) << "the model's name is the ship's key";
    gfx::Matrix local;
    wrapper->GetLocalTransform(&local);
    // Column 20 has its centre at 20 * 100 + 50 = 2050. Sectors are 15 tiles or 1500 units wide,
    // so it lies in sector row 1 at 2050 - 1500 = 550. Row 8 is in the first 15, hence 850 with
    // nothing taken off.
    EXPECT_FLOAT_EQ(local.m[3][0], 2050.0f - 1500.0f) << "placed in its sector at the tile's centre";
    EXPECT_FLOAT_EQ(local.m[3][2], 850.0f);
    // The model in the owner's hull, trim and engine colours; the icon in its main colour.
    const gfx::Color wanted[3] = {{1, 0, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    for (int index = 0; index < 3; ++index) {
        gfx::Color colour;
        model->GetColor(index, &colour);
        EXPECT_FLOAT_EQ(colour.r, wanted[index].r) << "colour " << index;
        EXPECT_FLOAT_EQ(colour.g, wanted[index].g) << "colour " << index;
        EXPECT_FLOAT_EQ(colour.b, wanted[index].b) << "colour " << index;
    }
    EXPECT_FLOAT_EQ(wrapper->GetIconColour().g, 1.0f);
    EXPECT_FLOAT_EQ(wrapper->GetIconColour().r, 0.0f);

    // A move notice carries the wrapper, with the model inside it.
    ship->SetPosition(TileCentre(22, 9));
    // The ship is filed under its new tile before the notice goes out. Column 22 is still in the
    // same sector, so the parent stays and the offset becomes 750.
    ship->UpdateSector();
    view->OnObjectNotice(1032, ship);
    wrapper->GetLocalTransform(&local);
    EXPECT_FLOAT_EQ(local.m[3][0], 2250.0f - 1500.0f);

    // A ship without a design gets no graphic; a bare model belongs to the caller.
    classStarShip* plain = AddShip(0, 3, 3);
    plain->SetUniqueKey("Ship99");
    view->OnObjectNotice(1031, plain);
    EXPECT_EQ(Find(plain), nullptr);
    // With true the model comes back without a wrapper or a parent and with one reference for the
    // caller, who must release it.
    ISceneNode* bare = view->CreateShipGraphic(ship, true);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetParent(), nullptr);
    bare->Release();
}

// The field and its mining base share one warning: the base's overlay shows the near picture and
// the field's the far one. UpdateAsteroidFieldIcons therefore writes to two wrappers, and needs
// the base to have a graphic before it marks either.
TEST_F(MapViewOverlayTest, AnAsteroidFieldTakesItsOwnersColourAndItsMiningBasesDefectionWarning) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    PlaceCivilization(*galaxy, 0).raceColor = 0xFF00FF00u;
    ColouredTestGraphic* graphic = nullptr;
    COverlayWrapper* wrapper = Wrapped(graphic, "Overlays/AsteroidField_16.png", "Field0");
    CAsteroidField field;
    field.SetOwner(0);
    view->UpdateAsteroidFieldIcons(wrapper, &field);
    EXPECT_EQ(wrapper->GetIconFile(), "Overlays/AsteroidField_16.png");
    EXPECT_FLOAT_EQ(wrapper->GetIconColour().g, 1.0f) << "the owner's green";
    EXPECT_FLOAT_EQ(wrapper->GetIconColour().r, 0.0f);

    auto* base = new CAsteroidFieldMiningBase;
    base->SetId(0);
    base->SetSectorMapper(mapper);
    base->UpdateSector();
    base->SetDefectionWarning(true);
    galaxy->miningBases[0] = base;
    const int32_t previousFields = galaxy->asteroidFieldCount;
    // Slot 0 is filled by hand, so the number of fields is raised to at least 1 to cover it. The
    // old value is put back once the base is taken out.
    galaxy->asteroidFieldCount = std::max(previousFields, 1);
    // The field refers to its base by id, not by pointer, and the base is looked up in the galaxy
    // when the icons are updated. That is why the case with id 5 below simply finds an empty slot.
    field.SetMiningBaseId(0);
    view->UpdateAsteroidFieldIcons(wrapper, &field);
    EXPECT_EQ(wrapper->GetFarIconFile(2), "") << "the base has no graphic to warn with";
    // The base's overlay carries the near picture, the field's the far one.
    ColouredTestGraphic* baseModel = nullptr;
    COverlayWrapper* baseWrapper = Wrapped(baseModel, nullptr, "MiningBase0");
    // The key equals the name of the wrapper just made, and this is what lets the view find the
    // base's graphic. Before this line the warning had nowhere to show, and the field went
    // unmarked too.
    base->SetUniqueKey("MiningBase0");
    view->UpdateAsteroidFieldIcons(wrapper, &field);
    EXPECT_EQ(wrapper->GetFarIconFile(2), "Overlays/Tiny_Revolt_Overlay.png");
    EXPECT_EQ(wrapper->GetNearIconFile(2), "");
    EXPECT_EQ(baseWrapper->GetNearIconFile(2), "RevoltWarning.PNG");
    // Both halves of the warning have to go in the same update, the near one on the base as well
    // as the far one on the field.
    base->SetDefectionWarning(false);
    view->UpdateAsteroidFieldIcons(wrapper, &field);
    EXPECT_EQ(wrapper->GetFarIconFile(2), "");
    EXPECT_EQ(baseWrapper->GetNearIconFile(2), "");
    galaxy->miningBases[0] = nullptr;
    galaxy->asteroidFieldCount = previousFields;
    delete base;
    field.SetMiningBaseId(5);
    view->UpdateAsteroidFieldIcons(wrapper, &field);
    EXPECT_EQ(wrapper->GetFarIconFile(2), "") << "a base that is gone";
    field.SetOwner(-1);
    view->UpdateAsteroidFieldIcons(wrapper, &field);
    EXPECT_FLOAT_EQ(wrapper->GetIconColour().r, 1.0f) << "white without an owner";
}

// A ship can have several orders set, but gets a single label. Rows that set two flags fix the
// order of precedence: attack before sentry, retreat before guard, sweep before sentry, improve
// before the autopilot. The exhausted flags change survey and improve into their standby texts,
// and a trade route silences the survey.
TEST(MapShipOrderLabel, TheFirstStandingOrderNamesTheLabel) {
    const struct {
        const char* name;
        void (*set)(classStarShip&);
        const char* key;
    } cases[] = {
        {"none", [](classStarShip&) {}, nullptr},
        {"attack before sentry", [](classStarShip& s) { s.bAutoAttack = s.bSentry = 1; }, "AutoAttack"},
        {"retreat", [](classStarShip& s) { s.bAutoRetreat = s.bGuard = 1; }, "AutoRetreat"},
        {"survey standing by", [](classStarShip& s) { s.bAutoSurvey = s.bSurveyExhausted = 1; }, "AutoSurveyStandby"},
        {"improve standing by", [](classStarShip& s) { s.bAutoImprove = s.bImproveExhausted = 1; },
         "AutoImproveStandby"},
        {"survey", [](classStarShip& s) { s.bAutoSurvey = 1; }, "AutoSurvey"},
        {"survey on a trade route", [](classStarShip& s) { s.bAutoSurvey = s.bOnTradeRoute = 1; }, nullptr},
        {"sweep", [](classStarShip& s) { s.bSectorSweep = s.bSentry = 1; }, "SectorSweep"},
        {"guard", [](classStarShip& s) { s.bGuard = 1; }, "Guard"},
        {"improve before the autopilot", [](classStarShip& s) { s.bAutoImprove = s.bAutoPilot = 1; },
         "AutoImproveAsteroidFields"},
        {"autopilot", [](classStarShip& s) { s.bAutoPilot = 1; }, "AutoPilot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new ship for each row, so flags from one case cannot decide the next.
        classStarShip ship;
        c.set(ship);
        const char* key = C3DWindow::ShipOrderLabelKey(ship);
        // Null is turned into an empty text on both sides, so a row expecting no label accepts a
        // null key as well as an empty one.
        EXPECT_STREQ(key != nullptr ? key : "", c.key != nullptr ? c.key : "");
    }
}

// Walks through the reasons for an empty label: no starbase record, a type without a progress
// text, a military base with no module to fit, and an owner other than the current player.
TEST(MapStarbaseLabel, ATerrorStarShowsItsProgressAndOnlyThePlayersStarbasesAreLabelled) {
    const int32_t previousPlayer = g_currentPlayer;
    g_currentPlayer = 0;
    classStarShip ship;
    ship.SetOwner(0);
    EXPECT_EQ(C3DWindow::StarbaseLabel(ship), "") << "no starbase record";
    ship.pStarbase = std::make_unique<classStarbase>(0);
    ship.pStarbase->nType = kStarbaseTerrorStar;
    // rfind with position 0 tests whether the text starts with "10 ". The words after the number
    // come from the game texts, which are not loaded here, so they are left out of the check.
    EXPECT_EQ(C3DWindow::StarbaseLabel(ship).rfind("10 ", 0), 0u) << "a fresh terror star shows 10";
    ship.pStarbase->nType = kStarbaseAscension;
    EXPECT_EQ(C3DWindow::StarbaseLabel(ship), "");
    ship.pStarbase->nType = kStarbaseMilitary;
    EXPECT_EQ(C3DWindow::StarbaseLabel(ship), "") << "no module to fit";
    // Back to the type that did give a label above, so the changed owner is the only possible
    // reason for the empty one.
    ship.pStarbase->nType = kStarbaseTerrorStar;
    ship.SetOwner(1);
    EXPECT_EQ(C3DWindow::StarbaseLabel(ship), "") << "another player's";
    g_currentPlayer = previousPlayer;
}

// Two markers that come and go with the ship's state: slot 5 for a refit and slot 8 for a stack. A
// stack also replaces the role icon, so the original name is saved for comparing once the ship is
// alone again.
TEST_F(MapViewOverlayTest, AShipShowsItsRefitAndTheStackOfShipsSharingItsTile) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    const int32_t previousPlayer = g_currentPlayer;
    g_currentPlayer = 0;
    PlaceCivilization(*galaxy, 0).raceColor = 0xFF00FF00u;
    classStarShip* ship = AddShip(0, 20, 8, 3);
    view->OnObjectNotice(1031, ship);
    auto* wrapper = dynamic_cast<COverlayWrapper*>(Find(ship));
    ASSERT_NE(wrapper, nullptr);
    const std::string roleIcon = wrapper->GetIconFile();
    EXPECT_EQ(wrapper->GetNearIconFile(5), "");
    EXPECT_EQ(wrapper->GetNearIconFile(8), "") << "alone on its tile";

    ship->nUpgradeTurns = 3;
    view->OnObjectNotice(1039, ship);
    EXPECT_EQ(wrapper->GetNearIconFile(5), "ShipUpgradeIcon.PNG");
    EXPECT_FALSE(wrapper->GetLabel().empty()) << "the player's refit weeks";
    ship->nUpgradeTurns = 0;

    // The second ship never gets a graphic of its own, yet the first one shows a stack: the count
    // comes from the sector mapper's ships on the tile, not from the scene.
    classStarShip* other = AddShip(0, 20, 8, 3);
    view->OnObjectNotice(1039, ship);
    std::vector<classStarShip*> onTile;
    ASSERT_EQ(mapper->GetShipsAt(ship->GetPosition(), onTile, -1, 1), 2);
    EXPECT_EQ(wrapper->GetIconFile(), "Overlays/StackedShips.png");
    EXPECT_EQ(wrapper->GetNearIconFile(8), "Overlays/StackedShips.png");
    other->SetPosition(TileCentre(3, 3));
    // The mapper must know of the move before the refresh, or the count for the old tile would
    // still be 2.
    other->UpdateSector();
    view->OnObjectNotice(1039, ship);
    EXPECT_EQ(wrapper->GetNearIconFile(8), "") << "the other ship left";
    EXPECT_EQ(wrapper->GetIconFile(), roleIcon) << "the role picture is back";
    g_currentPlayer = previousPlayer;
}

// Here the ships that stay put are not notified by the test. A move has to queue the tile left and
// the tile entered, and the next timer tick refreshes the overlays of the ships on them. The test
// watches three wrappers over a chain of moves.
TEST_F(MapViewOverlayTest, AShipLeavingOrJoiningATileRefreshesTheStackPictureOfTheShipsThere) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    const int32_t previousPlayer = g_currentPlayer;
    g_currentPlayer = 0;
    PlaceCivilization(*galaxy, 0).raceColor = 0xFF00FF00u;
    classStarShip* first = AddShip(0, 20, 8, 3);
    classStarShip* second = AddShip(0, 20, 8, 3);
    classStarShip* third = AddShip(0, 22, 9, 3);
    std::vector<COverlayWrapper*> wrappers;
    int32_t id = 1;
    for (classStarShip* ship : {first, second, third}) {
        ship->SetId(id++); // as the game numbers them: the graphics' keys and the view's tiles go by id
        view->OnObjectNotice(kNoticeRebuild, ship);
        wrappers.push_back(dynamic_cast<COverlayWrapper*>(Find(ship)));
        ASSERT_NE(wrappers.back(), nullptr);
    }
    // The view works off what it queued on its timer tick, once a frame.
    auto tick = [this] { view->OnEvent(view, EventCode(wevent::TimerTick), 16, 0); };
    // Gives one letter per ship: S when both the near marker and the icon show the stack, a dash
    // when neither does, and a question mark when they disagree. No expected text contains a
    // question mark, so a half updated overlay fails.
    auto stacked = [&wrappers] {
        std::string marks;
        for (const COverlayWrapper* wrapper : wrappers) {
            const bool near = wrapper->GetNearIconFile(8) == "Overlays/StackedShips.png";
            const bool icon = wrapper->GetIconFile() == "Overlays/StackedShips.png";
            marks += near && icon ? 'S' : (!near && !icon ? '-' : '?');
        }
        return marks;
    };
    // Works off what making the graphics has queued, since the first ship was rebuilt before the
    // others had theirs.
    tick();
    EXPECT_EQ(stacked(), "SS-") << "two on the first tile, one alone";

    // Moves as the model makes them: the move notice, then the sector map files the ship.
    struct Move {
        classStarShip* ship;
        int32_t column, row;
        const char* expected;
        const char* what;
    };
    // The rows build on each other: each starts with the ships where the row before left them.
    // After the third row all three stand on (22, 9), which is why the last one, taking the third
    // away, still leaves two.
    const Move moves[] = {
        {second, 21, 8, "---", "the second leaves: the first is alone again"},
        {second, 22, 9, "-SS", "the second joins the third: both show the stack"},
        {first, 22, 9, "SSS", "three on one tile"},
        {third, 23, 9, "SS-", "the third leaves two behind"},
    };
    for (const Move& move : moves) {
        move.ship->SetPosition(TileCentre(move.column, move.row));
        move.ship->UpdateSector();
        tick();
        EXPECT_EQ(stacked(), move.expected) << move.what;
    }
    EXPECT_EQ(view->QueuedStackTileCount(), 0u);

    // A ship taken off the map and destroyed leaves its tile-mate on its own.
    mapper->RemoveShip(second);
    view->OnObjectNotice(kNoticeDestroyed, second);
    wrappers.erase(wrappers.begin() + 1);
    tick();
    EXPECT_EQ(stacked(), "--") << "the first is alone, the third was already";
    g_currentPlayer = previousPlayer;
}

// The route line needs three things at once: a plotted path, a selected ship and the current
// player as owner. Each is missing in turn, and GetRouteLine then answers null.
TEST_F(MapViewOverlayTest, TheSelectedShipsRouteIsALineToItsDestinationWithItsTravelTime) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    const int32_t previousPlayer = g_currentPlayer;
    g_currentPlayer = 0;
    PlaceCivilization(*galaxy, 0).raceColor = 0xFF00FF00u;
    classStarShip* ship = AddShip(0, 4, 4, 3);
    ship->nTotalMoves = 2;
    view->OnObjectNotice(1031, ship);
    // Setting the destination and plotting the path are separate steps. From column 4 to column 10
    // there are 6 steps, and with 2 moves a turn the trip takes 6 / 2 = 3 turns.
    ASSERT_TRUE(ship->SetDestination(TileCentre(10, 4), false));
    ship->PlotPathToDestination();
    EXPECT_FLOAT_EQ(C3DWindow::ShipTravelTurns(*ship), 3.0f) << "six steps at two a turn";
    view->OnObjectNotice(1039, ship);
    EXPECT_EQ(view->GetRouteLine(ship->GetId()), nullptr) << "not selected";

    ship->SetSelected(true);
    view->OnObjectNotice(1039, ship);
    auto* line = dynamic_cast<CAutoPilotGraphic*>(view->GetRouteLine(ship->GetId()));
    ASSERT_NE(line, nullptr);
    EXPECT_GE(line->GetPointCount(), 2);
    ASSERT_FALSE(line->Vertices().empty());

    ship->SetSelected(false);
    view->OnObjectNotice(1039, ship);
    EXPECT_EQ(view->GetRouteLine(ship->GetId()), nullptr) << "deselected: the line hides";

    // Another player's ship never shows one.
    ship->SetOwner(1);
    ship->SetSelected(true);
    view->OnObjectNotice(1039, ship);
    EXPECT_EQ(view->GetRouteLine(ship->GetId()), nullptr);
    ship->SetSelected(false);
    g_currentPlayer = previousPlayer;
}

// A fleet has no design of its own here, so its model comes from the ship in its first display
// slot, while the label is the number of members. The two are independent: the display slot stays
// the same when a third member raises the count.
TEST_F(MapViewOverlayTest, AFleetIsDrawnFromItsFirstShownMemberAndLabelledWithItsShipCount) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    PlaceCivilization(*galaxy, 0).raceColor = 0xFF00FF00u;
    classStarShip* first = AddShip(0, 10, 10, 3);
    classStarShip* second = AddShip(0, 10, 10, 2);
    CFleet* fleet = AddShip<CFleet>(0, 10, 10);
    fleet->SetUniqueKey("Fleet1");
    fleet->vecMembers = {first, second};
    fleet->apDisplayShips[0] = first;
    view->OnObjectNotice(1031, fleet);
    auto* wrapper = dynamic_cast<COverlayWrapper*>(Find(fleet));
    ASSERT_NE(wrapper, nullptr) << "a fleet without a design of its own takes its member's";
    EXPECT_EQ(wrapper->GetLabel(), "2");
    fleet->vecMembers.push_back(AddShip(0, 10, 10, 1));
    view->OnObjectNotice(1039, fleet);
    EXPECT_EQ(wrapper->GetLabel(), "3") << "the info notice counts again";
    // The members are ships the fixture made as well, so the fleet lets go of its pointers to them
    // before the teardown.
    fleet->vecMembers.clear();
    fleet->apDisplayShips[0] = nullptr;
}

// The graphic of a destination cursor is named after the cursor with _DC added, not by a key. The
// current player's is wrapped and so gains a far icon; another player's stays a plain node under
// the same naming rule.
TEST_F(MapViewOverlayTest, TheCurrentPlayersDestinationCursorStandsInAnOverlayOthersDoNot) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    resources.AddSolidTexture(device, "Overlays/Destination_16.png", 0xFFFFFFFFu, 16);
    PlaceCivilization(*galaxy, 0).raceColor = 0xFF0000FFu;
    struct OverlayTestCursor : XRObject {
        OverlayTestCursor() { SetKind(kKindDestinationCursor); }
    };
    // The cursors live on the stack, so their graphics are removed at the end, before the objects
    // go out of scope.
    OverlayTestCursor own, other;
    for (XRObject* cursor : {static_cast<XRObject*>(&own), static_cast<XRObject*>(&other)}) {
        cursor->SetSectorMapper(mapper);
        cursor->SetPosition(TileCentre(5, 5));
    }
    own.SetOwner(0);
    own.SetName("Scout");
    other.SetOwner(3);
    other.SetName("Raider");
    view->OnObjectNotice(1031, &own);
    view->OnObjectNotice(1031, &other);
    ISceneNode* root = view->GetScene()->GetRoot();
    auto* wrapper = dynamic_cast<COverlayWrapper*>(root->FindDescendant("Scout_DC"));
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->GetIconFile(), "Overlays/Destination_16.png");
    EXPECT_NE(wrapper->GetIconTexture(), nullptr);
    EXPECT_STREQ(wrapper->GetWrapped()->GetName(), "_Scout_DC");
    ISceneNode* plain = root->FindDescendant("Raider_DC");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<COverlayWrapper*>(plain), nullptr) << "another player's cursor is not wrapped";
    // Both go with their removal notices' bookkeeping.
    view->RemoveGraphic(wrapper, &own);
    // Removal only queues the graphics for release at a frame step; once the updates have run
    // nothing may be waiting.
    view->RemoveGraphic(plain, &other);
    view->Update(0.0f);
    view->Update(0.0f);
    EXPECT_EQ(view->PendingReleaseCount(), 0u);
}

// The revolt warning uses corner slot 2, the slot low morale also uses, so a planet can show one
// of the two pictures there at a time. The marker follows the flag in both directions, at the next
// 1039 notice.
TEST_F(MapViewOverlayTest, AWarnedPlanetShowsTheRevoltMarker) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    PlaceCivilization(*galaxy, 0).raceColor = 0xFF00FF00u;
    classPlanet* planet = AddPlanet(0, 4, 4);
    planet->SetUniqueKey("Planet0");
    planet->SetOwner(0);
    planet->SetQuality(5);
    planet->SetActive(1);
    view->OnObjectNotice(1031, planet);
    auto* wrapper = dynamic_cast<COverlayWrapper*>(Find(planet));
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->GetNearIconFile(2), "");
    planet->SetDefectionWarning(1);
    view->OnObjectNotice(1039, planet);
    EXPECT_EQ(wrapper->GetNearIconFile(2), "RevoltWarning.PNG");
    EXPECT_EQ(wrapper->GetFarIconFile(2), "Overlays/Tiny_Revolt_Overlay.png");
    planet->SetDefectionWarning(0);
    view->OnObjectNotice(1039, planet);
    EXPECT_EQ(wrapper->GetNearIconFile(2), "") << "the warning is gone with the flag";
}

// One line is kept for a base and hidden when it has nothing to show; GetBonusLine answers null
// for a hidden line, so null does not mean that the node is gone. The steps cover no planet, a
// path too short, reuse, switching by view events, the setting, and the end of the base.
TEST_F(MapViewOverlayTest, AMiningBasesBonusLineRunsToThePlanetItSuppliesAndIsReused) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    const int32_t previousPlayer = g_currentPlayer;
    g_currentPlayer = 0;
    PlaceCivilization(*galaxy, 0).raceColor = 0xFF00FF00u;
    classPlanet* planet = AddPlanet(0, 10, 4);
    planet->SetOwner(0);
    planet->SetActive(1);
    auto* base = new CAsteroidFieldMiningBase;
    base->SetId(0);
    base->SetOwner(0);
    base->SetSectorMapper(mapper);
    base->SetPosition(TileCentre(4, 4));
    base->UpdateSector();
    base->SetActive(1);
    galaxy->miningBases[0] = base;

    view->UpdateBonusLine(base);
    EXPECT_EQ(view->GetBonusLine(0), nullptr) << "a base supplying no planet has no line";
    base->SetTargetPlanet(planet);
    view->UpdateBonusLine(base);
    auto* line = dynamic_cast<CAutoPilotGraphic*>(view->GetBonusLine(0));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetParent(), view->GetScene()->GetRoot());
    ASSERT_FALSE(line->Vertices().empty());
    // Looks at the green and the red bits of the vertex colour separately: an owner of pure green
    // must give some green and no red at all, however strong the line is drawn.
    EXPECT_GT(line->Vertices().front().color & 0x0000FF00u, 0u) << "the owner's green";
    EXPECT_EQ(line->Vertices().front().color & 0x00FF0000u, 0u);

    // A base on the planet's own tile: a path of one point, no line; the line waits hidden.
    base->SetPosition(TileCentre(10, 4));
    base->UpdateSector();
    view->UpdateBonusLine(base);
    EXPECT_EQ(view->GetBonusLine(0), nullptr);
    EXPECT_TRUE(line->IsHidden());
    base->SetPosition(TileCentre(4, 4));
    base->UpdateSector();
    view->UpdateBonusLine(base);
    // The pointer has to be the same as before the line was hidden. A new node for each change of
    // place would leave the old ones in the scene.
    EXPECT_EQ(view->GetBonusLine(0), line) << "the hidden line is taken again";

    // The model's refresh through the hooks, and the lines switched off and on by view events.
    base->SetTargetPlanet(nullptr);
    MapViewHooks().UpdateMapBonusLines(base);
    EXPECT_EQ(view->GetBonusLine(0), nullptr);
    base->SetTargetPlanet(planet);
    MapViewHooks().UpdateMapBonusLines(base);
    ASSERT_NE(view->GetBonusLine(0), nullptr);
    // Event 1044 switches the lines off as a lasting state: a refresh from the model afterwards
    // must not bring one back. 1045 ends that state and shows the line again without a call for
    // the base.
    Send(1044, 0, 0);
    EXPECT_EQ(view->GetBonusLine(0), nullptr) << "switched off";
    MapViewHooks().UpdateMapBonusLines(base);
    EXPECT_EQ(view->GetBonusLine(0), nullptr) << "a later refresh of the model keeps it off";
    Send(1045, 0, 0);
    EXPECT_NE(view->GetBonusLine(0), nullptr) << "switched on again";
    // The setting works differently from the events: with it off UpdateBonusLine returns without
    // touching anything. The base has lost its planet here, which would otherwise hide the line,
    // yet the line stays.
    MapViewDisplaySettings().showAsteroidFieldBonusLines = false;
    base->SetTargetPlanet(nullptr);
    view->UpdateBonusLine(base);
    EXPECT_NE(view->GetBonusLine(0), nullptr) << "with the setting off the lines are left as they are";
    MapViewDisplaySettings().showAsteroidFieldBonusLines = true;
    base->SetTargetPlanet(planet);

    // A destroyed base's line goes with its graphic.
    view->OnObjectNotice(1028, base);
    EXPECT_EQ(view->GetBonusLine(0), nullptr);
    galaxy->miningBases[0] = nullptr;
    delete base;
    g_currentPlayer = previousPlayer;
}

// A base without a module has no model, so neither building nor showing it may leave a graphic for
// it. Both notices must still carry on to the asteroid field it belongs to.
TEST_F(MapViewOverlayTest, AMiningBaseWithoutAModelGetsNoGraphicAndItsFieldIsStillDrawn) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    auto* field = new CAsteroidField;
    field->SetId(0);
    field->SetSectorMapper(mapper);
    field->SetPosition(TileCentre(4, 4));
    field->UpdateSector();
    field->SetActive(1);
    field->SetUniqueKey("AsteroidField0");
    galaxy->asteroidFields[0] = field;
    const int32_t previousFields = galaxy->asteroidFieldCount;
    galaxy->asteroidFieldCount = std::max(previousFields, 1);
    auto* base = new CAsteroidFieldMiningBase;
    base->SetId(0);
    base->SetSectorMapper(mapper);
    base->SetPosition(field->GetPosition());
    base->UpdateSector();
    base->SetActive(1);
    base->SetAsteroidField(field);
    galaxy->miningBases[0] = base;
    // No module yet, so no model: the notice that builds a graphic makes the field's only.
    view->OnObjectNotice(1031, base);
    EXPECT_EQ(Find(base), nullptr);
    // A null base is answered with null, like one that has no model.
    EXPECT_EQ(view->CreateMiningBaseGraphic(nullptr, false, false), nullptr);
    view->OnObjectNotice(1030, base);
    EXPECT_NE(Find(field), nullptr) << "showing the base shows its field";
    // Both slots are emptied before the objects are deleted, and the number of fields goes back to
    // its old value, so the galaxy keeps no pointer to either.
    galaxy->miningBases[0] = nullptr;
    galaxy->asteroidFields[0] = nullptr;
    galaxy->asteroidFieldCount = previousFields;
    delete base;
    delete field;
}

// Holding turns take precedence over the progress text of a terror star: 0 shows the progress, and
// from 1 on the label counts the weeks, with a singular text for exactly one.
TEST(MapStarbaseLabel, ATerrorStarHeldInPlaceShowsItsMobilizingWeeks) {
    const int32_t previousPlayer = g_currentPlayer;
    g_currentPlayer = 0;
    // The exact wording is compared here, so the game's English texts are loaded into the shared
    // table. They are cleared at the end, as the table outlives the test.
    GameStrings().LoadFiles((std::string(HALVANE_CONTENT_DIR) + "/Data/English/MapView.str").c_str());
    classStarShip ship;
    ship.SetOwner(0);
    ship.pStarbase = std::make_unique<classStarbase>(0);
    ship.pStarbase->nType = kStarbaseTerrorStar;
    const struct {
        int32_t weeks;
        const char* label;
    } cases[] = {
        {0, "10 % complete"},
        {1, "Mobilizing: 1 week"},
        {2, "Mobilizing: 2 weeks"},
        {10, "Mobilizing: 10 weeks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weeks);
        ship.SetHoldTurns(c.weeks);
        EXPECT_EQ(C3DWindow::StarbaseLabel(ship), c.label);
    }
    ship.pStarbase->nType = kStarbaseMilitary;
    // The same kind of hold that gives a label above must give none here, which shows that the
    // starbase's type is checked as well as the number of weeks.
    ship.SetHoldTurns(4);
    EXPECT_EQ(C3DWindow::StarbaseLabel(ship), "") << "only a terror star mobilizes";
    GameStrings().Clear();
    g_currentPlayer = previousPlayer;
}

// A stored name is used as it stands or not at all, it is never repaired. Folders are allowed with
// either slash, but a path that climbs up, starts at the root or a drive, ends without a file
// name, or has a colon or a second dot in the name comes back empty.
TEST(MapPlanetTexture, AStoredPathIsUsedOnlyWhenItStaysInsideTheGameFolders) {
    const struct {
        const char* stored;
        const char* used;
    } cases[] = {
        {"PlanetQualMed_01.png", "PlanetQualMed_01.png"},
        {"gfx\\planets\\PlanetQualMed_01.png", "gfx\\planets\\PlanetQualMed_01.png"},
        {"gfx/planets/PlanetQualMed_01.png", "gfx/planets/PlanetQualMed_01.png"},
        // Never outside the game's folders.
        {"..\\..\\secret.png", ""},
        {"\\secret.png", ""},
        {"gfx\\planets\\", ""},
        {"gfx\\planets\\bad:name.png", ""},
        {"gfx\\planets\\two.dots.png", ""},
        {"C:secret.png", ""},
    };
    classPlanet planet;
    // The quality is set so that a fallback to Class_4.png would be possible. The refused rows
    // must not take it: a bad path gives no texture name, and only a planet with no stored name
    // falls back to its quality.
    planet.SetQuality(4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        planet.SetTextureFile(c.stored);
        EXPECT_EQ(C3DWindow::GetPlanetTextureName(planet), c.used);
    }
    planet.SetTextureFile("");
    EXPECT_EQ(C3DWindow::GetPlanetTextureName(planet), "Class_4.png") << "none of its own: by quality";
}

} // namespace
