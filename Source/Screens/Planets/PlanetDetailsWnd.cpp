// The planet details screen.
#include "Screens/Planets/PlanetDetailsWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/ModelHooks.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Star.h"
#include "Graphics/GraphicsUtilities.h"
#include "Graphics/OrbitingShipGraphic.h"
#include "Graphics/PlanetSceneGraphic.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/StarGraphic.h"
#include "Rendra/ParticleEmitter.h"
#include "Graphics/Starbox.h"
#include "Planets/Colony.h"
#include "Rules/Topics.h"
#include "Shell/ScreenCreation.h"
#include "Ships/StarShip.h"
#include "Screens/Planets/OrdinalSuffix.h"
#include "Screens/Planets/PlanetDetailsStatsEntryWnd.h"
#include "Screens/Planets/PlanetScreenCommon.h"
#include "Screens/Planets/PlanetPanelModes.h"
#include "Screens/Planets/PlanetScreenRequests.h"
#include "MapView/GameScreen.h"
#include "MapView/ModelViewWindow.h"
#include "Platform/Gfx/GfxMath.h"
#include "Rendra/BoundBox.h"
#include "Rendra/Camera.h"
#include "Rendra/Scene.h"
#include "Shell/CivManagerLink.h"
#include "Shell/GovernorLink.h"
#include "Shell/MessageCatalogue.h"
#include "Shell/PlanetScreensLink.h"
#include "Shell/ShellState.h"
#include "Shell/InterfaceHelpers.h"
#include "Window/LayoutPackage.h"
#include "Window/MWinEditFields.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Runs the details screen of one colonised planet. ShowPlanet picks the planet, Refresh refills
// texts, statistics and bonuses and builds the 3D preview if none stands, and OnEvent turns button
// clicks into sorting, paging, renaming or leaving. Each statistic is ranked through a table of
// quantity functions, once among all colonised planets and once among the current player's.
// ShowPlanet sets m_planet and m_planetId together, and the other methods rely on both naming the
// same planet. m_previewBuilt tells Refresh whether a scene stands, so ClearPreview has to run
// before a refresh that is to show another planet.
const char* const kDetailsTexts = "PlanetDetailsWnd";
// The custom control type under which the constructor registers the scene view.
constexpr uint32_t kPreviewViewType = 12348;

// The preview's sky, star and planet, in the preview's world units.
constexpr int32_t kPreviewSkyStars = 2000;
constexpr int32_t kPreviewSkyNebulae = 50;
constexpr float kPreviewStarSize = 2.0f;
// As the map draws planets; the scene view's camera starts 100 away.
constexpr float kPreviewPlanetRadius = 30.0f;
// How far the preview's light comes from above and from the camera's side, against 1 from the side.
constexpr float kPreviewLightRise = 0.5f;
// Rise and front are added to a side direction of length 1 and the sum is then normalised, so only
// the proportions 1 : 0.5 : 0.8 matter.
constexpr float kPreviewLightFront = 0.8f;
// Half the edge of the bounding box given to the scene's root, far larger than the orbits and the
// star's offset.
constexpr float kPreviewSceneExtent = 10000.0f;
// Ships in orbit: the orbits lie between 1.25 and 2.25 planet radii (2.5 to 12.5 above a planet of
// radius 10), turning at 0.375. An orbit draws its ship at a tenth of the ship's size; a ship is
// fitted to half the planet's radius (by its hull's fit factor), so that it stands against the planet
// about as a ship stands beside a planet on the galaxy map.
constexpr float kOrbitReferenceRadius = 10.0f;
constexpr float kOrbitLowest = 2.5f;
constexpr float kOrbitHighest = 12.5f;
constexpr float kOrbitShipDrawnScale = 0.1f;
// Dividing by the orbit's drawing scale cancels the shrinking: 30 / 0.1 = 300.
constexpr float kOrbitShipSize = kPreviewPlanetRadius / kOrbitShipDrawnScale;
constexpr float kOrbitSpeed = 0.375f;

// Each name serves twice, as the field's name in the layout and as the key of its text in the
// catalogue, so the two must stay spelled alike.
const char* const kDetailsCaptions[] = {
    "Planet_Details_Previous_Button", "Planet_Details_Next_Button",      "Planet_Details_Done_Button",
    "Planet_Details_Back_Button",     "Planet_Details_Homeworld_Button", "Planet_Details_Rename_Button",
    "Planet_Details_Destroy_Button",  "Planet_Details_Gov_Button",       "Planet_Details_Manager_Title",
    "Planet_Details_Stats_Title",     "Planet_Details_Stat_Name_Button", "Planet_Details_CivRank_Button",
    "Planet_Details_GalRank_Button",  "Planet_Details_Starbase_Title",   "Planet_Details_Events_Title",
    "Planet_Details_Word_Title",      "Planet_Details_Discription_Title"};

// Null for a planet without a colony; the ranking functions below that need a colony then count 0.
classColony* DetailsColony(classPlanet& p) {
    return p.GetColony();
}

// The ranking quantities of the ten statistics.
double RankPopulation(classPlanet& p) {
    return static_cast<double>(static_cast<uint32_t>(p.GetPopulation()));
}
double RankApproval(classPlanet& p) {
    return static_cast<double>(static_cast<uint32_t>(p.CalcApproval()));
}
double RankFood(classPlanet& p) {
    const classColony* c = DetailsColony(p);
    return c != nullptr ? static_cast<double>(c->GetFoodSupply()) : 0.0;
}
double RankMilitary(classPlanet& p) {
    classColony* c = DetailsColony(p);
    return c != nullptr ? static_cast<double>(static_cast<uint32_t>(c->CalcMilitaryProduction(0, 0))) : 0.0;
}
double RankSocial(classPlanet& p) {
    classColony* c = DetailsColony(p);
    return c != nullptr ? static_cast<double>(static_cast<uint32_t>(c->CalcSocialProduction(0, 0))) : 0.0;
}
double RankResearch(classPlanet& p) {
    classColony* c = DetailsColony(p);
    return c != nullptr ? static_cast<double>(static_cast<uint32_t>(c->CalcResearch(0, 0))) : 0.0;
}
double RankInfluence(classPlanet& p) {
    // Ranks by the full fraction, while DetailsValue shows whole points: 12.9 and 12.1 both read
    // 12 but rank apart.
    return static_cast<double>(p.CalcInfluence());
}
double RankRevenue(classPlanet& p) {
    return static_cast<double>(static_cast<uint32_t>(p.GetRevenue()));
}
double RankUpkeep(classPlanet& p) {
    return static_cast<double>(static_cast<uint32_t>(p.GetUpkeep()));
}
double RankMaintenance(classPlanet& p) {
    const classColony* c = DetailsColony(p);
    return c != nullptr ? static_cast<double>(c->CalcImprovementMaintenance()) : 0.0;
}

// Quantities are compared as double, which holds every 32-bit integer exactly, so large
// populations do not fall into false ties through rounding.
struct DetailsStatistic {
    const char* name;
    double (*quantity)(classPlanet&);
};
// The position in this table is the statistic's kind number, which the switch in DetailsValue and
// the test for kind 9 in FillStatistics rely on. Moving an entry means changing those too, or a
// value would appear under another statistic's name and unit.
const DetailsStatistic kDetailsStatistics[CPlanetDetailsWnd::kStatisticKinds] = {
    {"Stat_Population", &RankPopulation}, {"Stat_Approval", &RankApproval},  {"Stat_Food", &RankFood},
    {"Stat_Military", &RankMilitary},     {"Stat_Social", &RankSocial},      {"Stat_Research", &RankResearch},
    {"Stat_Influence", &RankInfluence},   {"Stat_TaxRevenue", &RankRevenue}, {"Stat_Spending", &RankUpkeep},
    {"Stat_Maint", &RankMaintenance},
};

// Formats the value of one kind for display. Kinds 2 and 9 use the colony without a null check, so
// the planet must be colonised; RefreshContents makes sure of that before it calls FillStatistics.
std::string DetailsValue(int32_t kind, classPlanet& p) {
    const classColony* c = DetailsColony(p);
    const auto unit = [](const char* key) { return GameString("PlanetWnd", key); };
    const char* bc = GameString("Common", "bc");
    std::string text;
    switch (kind) {
    case 0:
        return FormatMillions(static_cast<uint32_t>(p.GetPopulation()));
    case 1:
        // The doubled percent sign prints one: an approval of 72 reads "72%".
        FormatString(text, "%lu%%", static_cast<uint64_t>(static_cast<uint32_t>(p.CalcApproval())));
        break;
    case 2:
        FormatString(text, "%ld %s", static_cast<int64_t>(c->GetFoodSupply()), unit("FoodProductionPointsUnit"));
        break;
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
        // These kinds share one format and reuse the ranking function, so the number shown is the
        // number ranked. Kinds 3 and 4 take the manufacturing unit, 5 the research unit, and 7 and
        // 8 the currency text.
        FormatString(text, "%lu %s", static_cast<uint64_t>(static_cast<uint32_t>(kDetailsStatistics[kind].quantity(p))),
                     kind == 3 || kind == 4 ? unit("ManufacturingUnit")
                     : kind == 5            ? unit("ResearchUnit")
                                            : bc);
        break;
    case 6:
        // Cut to whole points and held at 0 before the conversion to unsigned, which is undefined
        // for a negative float of -1 or below: 12.9 shows 12, -3.2 shows 0.
        FormatString(text, "%lu %s", static_cast<uint64_t>(std::max(std::trunc(p.CalcInfluence()), 0.0f)),
                     unit("InfluencePointsUnit"));
        break;
    default:
        // Reached by kind 9, the improvement maintenance.
        FormatString(text, "%lu %s", static_cast<uint64_t>(static_cast<uint32_t>(c->CalcImprovementMaintenance())), bc);
        break;
    }
    return text;
}

// Puts together rank, ordinal suffix, the catalogue's "Of" text and the count, so rank 3 among 12
// planets gives the 3 with its suffix, that text, then 12.
std::string DetailsRankText(int32_t rank, size_t count) {
    std::string text;
    FormatString(text, "%lu%s %s %lu", static_cast<uint64_t>(rank), GetOrdinalSuffix(static_cast<uint32_t>(rank)),
                 GameString(kDetailsTexts, "Of"), static_cast<uint64_t>(count));
    return text;
}
} // namespace

// Sorts the caller's list in place, largest quantity first, and returns the planet's place counted
// from 1. A planet that is not in the list gets the list's size, which is 0 for an empty list.
int32_t RankPlanetsBy(std::vector<classPlanet*>& planets, const classPlanet* planet,
                      const std::function<double(classPlanet&)>& quantity) {
    // Each quantity is worked out once and kept beside its planet, so the sort does not call the
    // function again for every comparison.
    std::vector<std::pair<double, classPlanet*>> keyed;
    keyed.reserve(planets.size());
    // Reversed first, then a stable sort: equal quantities end in the reverse of their order before.
    for (auto it = planets.rbegin(); it != planets.rend(); ++it) {
        keyed.emplace_back(quantity(**it), *it);
    }
    // With A 5, B 7 and C 5 in that order, the reversed list is C, B, A and the sorted one B, C,
    // A: C ranks 2 and A ranks 3 although they are equal.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    int32_t rank = static_cast<int32_t>(planets.size());
    for (size_t i = 0; i < keyed.size(); ++i) {
        // The new order is written back, so ties in the caller's next ranking of the same list
        // depend on this one.
        planets[i] = keyed[i].second;
        // The comparison with the list's size means "no place found yet", the value rank starts
        // with.
        if (keyed[i].second == planet && rank == static_cast<int32_t>(planets.size())) {
            rank = static_cast<int32_t>(i) + 1;
        }
    }
    return rank;
}

// Looks the screen up by its class name; null if no such screen is created or the one found has
// another type.
CPlanetDetailsWnd* GetPlanetDetailsScreen() {
    return dynamic_cast<CPlanetDetailsWnd*>(FindCreatedScreen("CPlanetDetailsWnd"));
}

CPlanetDetailsWnd::CPlanetDetailsWnd(MWin* parent) : CLayoutPopup(parent) {
    SetName("PlanetDetailsWnd");
    if (MWinEditFields* controls = GetControlSet()) {
        // Registered in the constructor so that the type is known before BuildLayout loads the
        // package and looks for the preview control in it.
        controls->RegisterCustomType(kPreviewViewType, &CreateSceneViewControl, nullptr, nullptr, "SceneViewWindow");
    }
    Hide(1);
}

CPlanetDetailsWnd::~CPlanetDetailsWnd() {
    // Takes the window off the list of created screens, so that GetPlanetDetailsScreen cannot find
    // it once it is gone.
    ForgetCreatedScreen(this);
}

// Loads the layout, sets the fixed captions and looks up the two controls the other methods work
// with. The sky is made here, once for the layout, while star, planet and ships come anew with
// each BuildPreviewScene.
void CPlanetDetailsWnd::BuildLayout() {
    LoadPackage(*this, "screens\\PlanetDetailsWnd.dxpack", "Planet_Details_Screen_Background", {.tooltips = 1});
    for (const char* name : kDetailsCaptions) {
        SetFieldText(GetObjId(name), GameString(kDetailsTexts, name));
    }
    for (const char* text :
         {"Planet_Details_Starbase_Text", "Planet_Details_Events_Text", "Planet_Details_Word_Text"}) {
        // Blanked so that no text from the layout shows before the first refresh.
        SetFieldFormattedText(GetObjId(text), "");
    }
    // Both casts give null when the field is absent or of another type, which is why every use of
    // m_stats and m_preview tests the pointer first.
    m_stats = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Planet_Details_Stats_ListBox")));
    m_preview = dynamic_cast<CSceneViewWnd*>(GetField(GetObjId("Planet_Details_Model_Window")));
    if (m_preview != nullptr) {
        m_preview->Show();
        m_preview->SetupCamera();
        // No turning by itself; the view stays where SetupCamera put it until something moves it.
        m_preview->SetRotationSpeed(0.0f);
        if (CStarbox* sky = CreateStarbox(m_preview->GetScene(), kPreviewSkyStars, kPreviewSkyNebulae, false)) {
            // The sky becomes the background node, under which BuildPreviewScene later hangs the
            // star. This code's own reference is given up only after that.
            m_preview->SetBackgroundNode(sky);
            sky->Release();
        }
    }
}

void CPlanetDetailsWnd::ClearPreview() {
    if (m_preview != nullptr) {
        m_preview->ClearScene();
    }
    // Cleared even without a preview control, so the next Refresh calls BuildPreviewScene again.
    m_previewBuilt = false;
}

// Places star, planet and orbiting ships in the preview. The star comes first, because the side it
// lands on decides where the planet's light comes from, and the ships need that light in turn.
// Leaving early keeps m_previewBuilt false, so a later Refresh tries again.
void CPlanetDetailsWnd::BuildPreviewScene() {
    IScene* scene = m_preview != nullptr ? m_preview->GetScene() : nullptr;
    if (scene == nullptr || m_planet == nullptr) {
        return;
    }
    // The camera orbits the origin: its eye, its forward and right in the view.
    gfx::Vec3 toEye{0.0f, 0.0f, -1.0f};
    // Without a camera, or with its eye at the origin, the direction (0, 0, -1) set above stands
    // in; a zero vector could not be normalised.
    if (ICamera* camera = m_preview->GetCamera()) {
        gfx::Vec3 eye;
        camera->GetEyePoint(&eye);
        if (gfx::Vec3Length(&eye) > 0.0f) {
            gfx::Vec3Normalize(&toEye, &eye);
        }
    }
    // The level direction at right angles to toEye, since their dot product is -z * x + x * z = 0.
    // For the default eye (0, 0, -1) it is (1, 0, 0).
    gfx::Vec3 right{-toEye.z, 0.0f, toEye.x};
    if (gfx::Vec3Length(&right) > 0.0f) {
        gfx::Vec3Normalize(&right, &right);
    } else {
        // An eye straight above or below the origin leaves no level part, so the x axis is taken.
        right = {1.0f, 0.0f, 0.0f};
    }
    // The star stands off to one side, up and behind, in the sky that follows the eye; the planet
    // is lit from that side and a little from the front, so the half the camera sees shows its
    // surface.
    float side = -1.0f;
    if (const classStar* star = m_planet->GetStar()) {
        const std::array<float, 4> c = star->GetStarColour();
        if (CStarGraphic* graphic = CreatePlanetSceneStar(scene, *star, kPreviewStarSize, {c[0], c[1], c[2], c[3]})) {
            // An even chance of either side, at unequal distances: x falls between -15 and -12.5,
            // or between 50 and 60.
            const float across = RandomRange(0.0f, 100.0f) < 50.0f ? -0.5f : 2.0f;
            const gfx::Vec3 offset{RandomRange(25.0f, 30.0f) * across, 7.5f, 25.0f};
            gfx::Matrix place;
            gfx::MatrixTranslation(&place, offset.x, offset.y, offset.z);
            graphic->SetLocalTransform(&place);
            // Hung under the background node, not the root, so the offset is measured from the eye
            // and the star keeps its place in the sky.
            m_preview->AddSceneNode(graphic, m_preview->GetBackgroundNode());
            graphic->Release();
            // The sign of the dot product tells on which side of the view the star stands, so that
            // the light comes from the star the player sees. Without a star the side stays -1.
            side = gfx::Vec3Dot(&offset, &right) < 0.0f ? -1.0f : 1.0f;
        }
    }
    // With the eye at (0, 0, -1) and the star on the left this sums to (-1, 0.5, -0.8), and
    // normalised to about (-0.73, 0.36, -0.58).
    gfx::Vec3 fromLight = right * side + gfx::Vec3(0.0f, kPreviewLightRise, 0.0f) + toEye * kPreviewLightFront;
    gfx::Vec3Normalize(&fromLight, &fromLight);
    PlanetSceneLook look;
    look.radius = kPreviewPlanetRadius;
    // Negated because the planet's look wants the direction in which the light travels, not the
    // direction towards its source.
    look.lightDirection = -fromLight;
    // The planet stands at the origin the camera looks at, under the root: the star box is moved to
    // the eye at every tick, and what hangs under it is drawn around the eye.
    if (ISceneNode* planet = CreatePlanetSceneGraphic(scene, *m_planet, look)) {
        planet->SetName(m_planet->GetName().c_str());
        gfx::Matrix turn;
        // A random turn about the vertical axis, anywhere in the full circle, so the same face
        // does not greet the player each time.
        gfx::MatrixRotationY(&turn, RandomRange(-std::numbers::pi_v<float>, std::numbers::pi_v<float>));
        planet->SetLocalTransform(&turn);
        if (Shell().switches.showShipsInOrbit != 0) {
            // The ships become children of the planet's node and so share its turn. They are added
            // before the planet itself joins the scene.
            AddShipsInOrbit(scene, planet, look.lightDirection);
        }
        // A null parent puts the planet under the root, as the comment above requires.
        m_preview->AddSceneNode(planet, nullptr);
        planet->Release();
    }
    // The view keeps the orbit camera SetupCamera aimed at the origin: a fixed eye and direction on
    // that camera smears the star box's points into streaks.
    if (ISceneNode* root = scene->GetRoot()) {
        CBoundBox everything;
        everything.Set({-kPreviewSceneExtent, -kPreviewSceneExtent, -kPreviewSceneExtent},
                       {kPreviewSceneExtent, kPreviewSceneExtent, kPreviewSceneExtent});
        // The box reaches 10000 either way from the origin on each axis, so all that is placed
        // here lies well inside the root's bounds.
        root->SetLocalBounds(&everything);
    }
    // Set even if the star or planet graphic could not be made, so such a scene is not tried again
    // until ClearPreview.
    m_previewBuilt = true;
}

// Gives each ship in the planet's orbit slots its own orbit around the planet's node. m_planet
// must be set, which BuildPreviewScene has checked.
void CPlanetDetailsWnd::AddShipsInOrbit(IScene* scene, ISceneNode* planetGraphic, const gfx::Vec3& lightDirection) {
    // 30 / 10 = 3, which carries heights given for a planet of radius 10 over to the preview's
    // planet.
    const float scale = kPreviewPlanetRadius / kOrbitReferenceRadius;
    const gfx::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    for (int32_t slot = 0; slot < kOrbitSlots; ++slot) {
        classStarShip* ship = m_planet->GetOrbitingShip(slot);
        CShipGraphic* model = ship != nullptr ? CreatePlanetSceneShip(scene, *ship) : nullptr;
        if (model == nullptr) {
            // An empty slot and a ship whose model could not be made are passed over alike.
            continue;
        }
        model->FitToSize(kOrbitShipSize, false);
        // Lit by the planet's light: the ships' effect takes the direction towards the light, the
        // planet's the direction the light travels.
        const gfx::Vec3 towardsLight = -lightDirection;
        model->SetLightDirection(&towardsLight);
        model->SetLightColor(&white);
        // Between 30 + 2.5 * 3 = 37.5 and 30 + 12.5 * 3 = 67.5 from the planet's centre, which is
        // the 1.25 to 2.25 radii named above. Each ship draws its own height.
        const float radius = kPreviewPlanetRadius + RandomRange(kOrbitLowest, kOrbitHighest) * scale;
        if (COrbitingShipGraphic* orbit = CreateOrbitingShipGraphic(model, radius, kOrbitSpeed)) {
            planetGraphic->AddChild(orbit);
            orbit->Release();
        }
        // Given up whether or not an orbit was made, so a failed orbit does not leak the model.
        model->Release();
    }
}

// Makes a planet the one shown. A null planet changes nothing, which lets the paging methods pass
// on whatever the galaxy returns. Without refresh only the planet, the sound and the buttons
// change, and texts and preview wait for a later Refresh.
void CPlanetDetailsWnd::ShowPlanet(classPlanet* planet, bool refresh) {
    if (planet == nullptr) {
        return;
    }
    // Effective quality 5 and up plays the first sound, 4 and below the second.
    const char* sound = planet->GetEffectiveQuality() > 4 ? "PlanetScreen_ClassA" : "PlanetScreen_ClassE";
    InterfaceHooks().PlaySound(sound);
    m_planet = planet;
    m_planetId = planet->GetId();
    // This is the value for "disabled", so it is 0 for the current player's planet and 1 for
    // others.
    const int32_t own = planet->GetOwner() == g_currentPlayer ? 0 : 1;
    for (const char* button :
         {"Planet_Details_Homeworld_Button", "Planet_Details_Rename_Button", "Planet_Details_Destroy_Button"}) {
        SetFieldDisabled(GetObjId(button), own, 1);
    }
    if (refresh) {
        if (!m_created) {
            Create();
        }
        // Must come before Refresh, which builds a preview only when none stands; otherwise the
        // previous planet would stay in view.
        ClearPreview();
        Refresh();
    }
}

void CPlanetDetailsWnd::Show() {
    if (!m_created) {
        ApplyTint();
    }
    Refresh();
    classEditFieldWin::Show();
}

// Refills the texts on each call but leaves a standing preview alone, so its random star, turn and
// orbits do not jump when only the numbers change.
void CPlanetDetailsWnd::Refresh() {
    RefreshContents();
    if (!m_previewBuilt) {
        BuildPreviewScene();
    }
    SetFieldDisabled(GetObjId("Planet_Details_Homeworld_Button"), 1, 1);
    const bool own = m_planet != nullptr && m_planet->GetOwner() == g_currentPlayer;
    // Set here as well as on a change of planet, so the button follows a change of owner at the
    // next refresh.
    SetFieldDisabled(GetObjId("Planet_Details_Gov_Button"), own ? 0 : 1, 1);
}

// Shows the colony's street remark, first drawing a new one if pick is set. A null colony means
// the shown planet's; a colony passed in is used as it is, without a check that it belongs to the
// shown planet.
void CPlanetDetailsWnd::UpdateWordOnStreet(classColony* colony, bool pick) {
    if (colony == nullptr) {
        // These tests guard only the fallback to the shown planet: no galaxy, an id outside 0 to
        // kMaxPlanets - 1 or no planet leaves the text as it was.
        if (GameView::Galaxy() == nullptr || m_planetId < 0 || m_planetId >= kMaxPlanets || m_planet == nullptr) {
            return;
        }
        colony = m_planet->GetColony();
    }
    if (colony == nullptr) {
        return;
    }
    if (pick) {
        // Must precede reading the remark below, or the old one would be shown.
        colony->PickWordOnStreet();
    }
    SetFieldFormattedText(GetObjId("Planet_Details_Word_Text"), colony->GetRemarkText().c_str());
}

// Finds the planet anew by its id and refills all text areas. If the planet is missing or has no
// colony it leaves the fields as they are, and the methods called below may therefore count on a
// colony.
void CPlanetDetailsWnd::RefreshContents() {
    const classPlanet* planet = GameView::Planet(m_planetId);
    classColony* colony = planet != nullptr ? planet->GetColony() : nullptr;
    if (colony == nullptr) {
        return;
    }
    SetFieldText(GetObjId("Planet_Details_Screen_Title"), planet->GetName().c_str());
    SetFieldText(GetObjId("Planet_Details_Class_Title"),
                 FormatPlanetText(kDetailsTexts, "ClassValue", planet->GetEffectiveQuality()).c_str());
    FillStatistics();
    ShowStarbaseBonuses(colony);
    SetFieldFormattedText(GetObjId("Planet_Details_Word_Text"), colony->GetRemarkText().c_str());
    ShowBonuses(colony);
    ShowDescription(planet, colony);
}

// Builds the descriptive paragraph from catalogue phrases: one tells how the colony was acquired,
// another what kind of world it is, and the first is set into the second at its [ACQUIREDTEXT]
// mark. A planet without an owner gets an empty text.
void CPlanetDetailsWnd::ShowDescription(const classPlanet* planet, classColony* colony) {
    const classGalaxy* galaxy = GameView::Galaxy();
    const classCivilization* owner = GameView::Civ(planet->GetOwner());
    if (owner == nullptr) {
        SetFieldFormattedText(GetObjId("Planet_Details_Discription_Text"), "");
        return;
    }
    // May be null, for instance when there was no previous owner; the name then becomes an empty
    // text below.
    const classCivilization* from = GameView::Civ(colony->previousOwner);
    const int32_t score = owner->alignmentScore;

    // How the colony was acquired.
    const char* acquiredTopic = "PlanetPara_AcquireText_Default";
    switch (colony->acquiredHow) {
    case kAcquiredColonised:
        acquiredTopic = "PlanetPara_AcquireText_Colonized";
        break;
    case kAcquiredAttack:
        acquiredTopic = "PlanetPara_AcquireText_Attack";
        break;
    case kAcquiredTrade:
        acquiredTopic = "PlanetPara_AcquireText_Trade";
        break;
    case kAcquiredSurrender:
        acquiredTopic = "PlanetPara_AcquireText_Surrender";
        break;
    case kAcquiredRevolt:
        acquiredTopic = "PlanetPara_AcquireText_Revolt";
        break;
    default:
        break;
    }
    std::string acquired;
    // One of the phrase's texts is drawn at random, so the wording can differ between refreshes.
    // No phrase leaves the text empty.
    if (CTopicPhrase* phrase = FindConversationPhrase(acquiredTopic, -1, -1, score)) {
        acquired = phrase->GetRandomText(GraphicsRandom());
    }
    std::string year;
    FormatString(year, "%d", colony->GetAcquisitionYear());
    ReplaceAllInString(acquired, "[DATEOFACQUIRE]", year.c_str());
    ReplaceAllInString(acquired, "[EMPIRENAME]", owner->displayName.c_str());
    ReplaceAllInString(acquired, "[ACQUIREDFROMEMPIRENAME]", from != nullptr ? from->displayName.c_str() : "");

    // What kind of world it is: a world close to revolt, the homeworld, or by its class.
    const int32_t band = score <= 40 ? 2 : score < 60 ? 1 : 0;
    const int32_t quality = planet->GetEffectiveQuality();
    // The first test that holds wins, so a homeworld close to revolt gets the revolt text. By
    // class the steps are up to 1, 2 to 3, 4 to 6, 7 to 15, and 16 and above.
    const char* worldTopic = planet->GetDefectionWarning() != 0 ? "PlanetPara_Revolt"
                             : planet->IsHomeworld() != 0       ? "PlanetPara_OriginalHomeworld"
                             : quality <= 1                     ? "PlanetPara_VeryLowQuality"
                             : quality <= 3                     ? "PlanetPara_LowQuality"
                             : quality <= 6                     ? "PlanetPara_MidQuality"
                             : quality <= 15                    ? "PlanetPara_HighQuality"
                                                                : "PlanetPara_VeryHighQuality";
    // A phrase written for the owner's race comes first; if there is none, or it has no text, the
    // one for any race (-1) is taken. Should that be missing too, the description starts out
    // empty.
    CTopicPhrase* phrase = FindTopicPhrase(worldTopic, -1, owner->raceID, band);
    if (phrase == nullptr || !phrase->HasText()) {
        phrase = FindTopicPhrase(worldTopic, -1, -1, band);
    }
    std::string text = phrase != nullptr ? phrase->GetText() : std::string();
    if (colony->IsDavudiVizuzidHeadquarters()) {
        text += std::string("\n\n") + GameString("DVLaws", "PlanetDescription_UPHQ");
    }
    if (colony->IsDavudiVizuzidPrison()) {
        text += std::string("\n\n") + GameString("DVLaws", "PlanetDescription_UPPrision");
    }

    // The culture leader is whoever holds the planet's tile by influence; without one, nothing.
    const classCivilization* cultureLeader = GameView::Civ(galaxy->GetZocOwner(planet->GetTileX(), planet->GetTileY()));
    ReplaceAllInString(text, "[CULTUREHIGHEMPIRENAME]",
                       cultureLeader != nullptr ? cultureLeader->displayName.c_str() : "");
    // Set in before the marks below are replaced, so any [PLANETNAME] or [LEADERNAME] inside the
    // acquired text is filled in as well. Moving it to the end would leave such marks visible.
    ReplaceAllInString(text, "[ACQUIREDTEXT]", acquired.c_str());
    ReplaceAllInString(text, "[EMPIRENAME]", owner->displayName.c_str());
    ReplaceAllInString(text, "[LEADERNAME]", owner->raceLeader.c_str());
    ReplaceAllInString(text, "[PLANETNAME]", planet->GetName().c_str());
    ReplaceAllInString(text, "[LEADERHISHER]", owner->GetLeaderPossessive());
    // Not touched by the earlier [EMPIRENAME] replacement, because that mark includes its opening
    // bracket and so does not match inside this one.
    ReplaceAllInString(text, "[SHORTEMPIRENAME]", owner->shortEmpireName.c_str());
    SetFieldFormattedText(GetObjId("Planet_Details_Discription_Text"), text.c_str());
}

// Rebuilds the list with one row for each statistic, showing the planet's value and its two ranks.
// Nothing is removed unless list, planet and galaxy are all there.
void CPlanetDetailsWnd::FillStatistics() {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (m_stats == nullptr || m_planet == nullptr || galaxy == nullptr) {
        return;
    }
    const bool hasSurface = m_planet->GetSurfaceInterface() != nullptr;
    m_stats->RemoveAllEntries();
    // All rows of one filling share this layout cache, and it is emptied with the old rows.
    m_rowLayout.clear();
    m_allPlanets.clear();
    m_playerPlanets.clear();
    for (int32_t id = 0; id < kMaxPlanets; ++id) {
        classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (planet == nullptr) {
            // The first empty place ends the search, so the galaxy's planets must fill the array
            // from the front without gaps.
            break;
        }
        if (const classColony* colony = planet->GetColony()) {
            // Only colonised planets take part. The second list is the current player's, not the
            // shown planet's owner's.
            m_allPlanets.push_back(planet);
            if (colony->owner == g_currentPlayer) {
                m_playerPlanets.push_back(planet);
            }
        }
    }
    for (int32_t kind = 0; kind < kStatisticKinds; ++kind) {
        // The maintenance row appears only for a planet that has a surface interface.
        if (kind == 9 && !hasSurface) {
            continue;
        }
        auto* row = new CPlanetDetailsStatsEntryWnd(m_stats, &m_rowLayout);
        // Indexed by planet id, so every id must lie below kMaxPlanets.
        m_quantities.assign(static_cast<size_t>(kMaxPlanets), 0.0);
        for (classPlanet* planet : m_allPlanets) {
            // Worked out once for each planet, because the two rankings below would otherwise run
            // the colony calculations again for the player's planets.
            m_quantities[static_cast<size_t>(planet->GetId())] = kDetailsStatistics[kind].quantity(*planet);
        }
        const auto known = [this](classPlanet& p) { return m_quantities[static_cast<size_t>(p.GetId())]; };
        // Both calls reorder their lists, which does no harm to the stored quantities since those
        // are found by id and not by position.
        const int32_t galaxyRank = RankPlanetsBy(m_allPlanets, m_planet, known);
        const int32_t civRank = RankPlanetsBy(m_playerPlanets, m_planet, known);
        row->SetData("", GameString(kDetailsTexts, kDetailsStatistics[kind].name), DetailsValue(kind, *m_planet),
                     DetailsRankText(civRank, m_playerPlanets.size()), DetailsRankText(galaxyRank, m_allPlanets.size()),
                     civRank, galaxyRank);
        m_stats->AppendEntry(row, 0, 0);
    }
    // One layout pass after all rows are in, rather than one for each row.
    m_stats->Layout();
}

// Writes two sections, the starbases' production bonus and the mining bases' bonuses. Each has a
// line of its own for having none, so neither heading stands alone.
void CPlanetDetailsWnd::ShowStarbaseBonuses(classColony* colony) {
    std::string text = GameString(kDetailsTexts, "FromStarbases");
    text += "\n";
    const int32_t starbase = colony->CalcStarbaseAssist(100);
    if (starbase != 0) {
        std::string line;
        // The plus flag prints the sign of positive values too: 15 reads "(+15%)".
        FormatString(line, "%s (%+ld%%)\n", GameString(kDetailsTexts, "QVProduction"), static_cast<int64_t>(starbase));
        text += line;
    } else {
        text += GameString(kDetailsTexts, "NoStarbaseBonuses");
        text += "\n";
    }
    text += "\n";
    text += GameString(kDetailsTexts, "FromAsteroidFieldMiningBases");
    text += "\n";
    // The mining bases' bonuses of each kind for this planet, scaled by their distance; the
    // industry line also names the full bonus the bases would give at hand.
    const std::pair<const char*, int32_t> kinds[] = {
        {"AFMBMorale", colony->GetMiningBaseBonus(kMiningMorale, true)},
        {"AFMBPopGrowth", colony->GetMiningBaseBonus(kMiningPopulation, true)},
        {"AFMBResearch", colony->GetMiningBaseBonus(kMiningResearch, true)},
    };
    // Remembers whether any percentage line was written, as the "none" text below depends on it.
    bool shown = false;
    for (const auto& [key, value] : kinds) {
        if (value != 0) {
            std::string line;
            FormatString(line, "%s (%+ld%%)\n", GameString(kDetailsTexts, key), static_cast<int64_t>(value));
            text += line;
            shown = true;
        }
    }
    // Kept out of the list above because it is an amount and not a percentage. With 3 arriving out
    // of a full 5 the line reads +3, then in brackets the "Of" text and 5.
    const int32_t industry = colony->GetMiningBaseBonus(kMiningIndustrial, true);
    if (industry != 0) {
        std::string line;
        FormatString(line, "+%ld (%s %ld) %s\n", static_cast<int64_t>(industry), GameString(kDetailsTexts, "Of"),
                     static_cast<int64_t>(colony->GetMiningBaseBonus(kMiningIndustrial, false)),
                     GameString(kDetailsTexts, "AFMBIndustrial"));
        // The "none" text is left for the case where this bonus and the three above are all 0.
        text += line;
    } else if (!shown) {
        text += GameString(kDetailsTexts, "NoAFMBBonuses");
        text += "\n";
    }
    SetFieldFormattedText(GetObjId("Planet_Details_Starbase_Text"), text.c_str());
}

// Lists the colony's bonuses as signed percentages, leaving out those that are 0. With none at all
// the field is emptied, which also clears the previous planet's lines.
void CPlanetDetailsWnd::ShowBonuses(classColony* colony) {
    const std::pair<const char*, int32_t> lines[] = {
        {"Planet_Details_Production_Bonus_Title", colony->GetProductionBonusTotal() - colony->CalcStarbaseAssist(100)},
        {"Planet_Details_Morale_Bonus_Title", colony->GetMoraleBonus()},
        {"Planet_Details_Research_Bonus_Title", colony->GetResearchBonus()},
        {"Planet_Details_Economic_Bonus_Title", colony->GetEconomicBonus()},
        {"Planet_Details_Planet_Quality_Bonus_Title", colony->GetPlanetClassBonus()},
        {"Planet_Details_Population_Growth_Bonus_Title", colony->GetGrowthBonus()},
        {"Planet_Details_Starship_Bonus_Title", colony->GetStarshipQualityBonus()},
        {"Planet_Details_Starship_HP_Bonus_Title", colony->GetStarshipHPBonus()},
    };
    std::string text;
    for (const auto& [key, value] : lines) {
        if (value != 0) {
            std::string line;
            FormatString(line, "%s %+ld%%\n", GameString(kDetailsTexts, key), static_cast<int64_t>(value));
            text += line;
        }
    }
    SetFieldFormattedText(GetObjId("Planet_Details_Events_Text"), text.c_str());
}

void CPlanetDetailsWnd::ShowNextPlanet() {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy != nullptr && m_planet != nullptr) {
        // Pages through the planets of the shown planet's owner, so from an alien planet it goes
        // on to that empire's next one. A null result leaves the screen as it is.
        ShowPlanet(galaxy->GetNextPlanetOfCivilization(m_planet->GetId(), m_planet->GetOwner(), 0), true);
    }
}

void CPlanetDetailsWnd::ShowPreviousPlanet() {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy != nullptr && m_planet != nullptr) {
        // The counterpart of ShowNextPlanet, again within the planets of the shown planet's owner.
        ShowPlanet(galaxy->GetPreviousPlanetOfCivilization(m_planet->GetId(), m_planet->GetOwner(), 0), true);
    }
}

// Makes the shown planet its owner's capital and gives the homeworld's name that of the planet.
// Only the current player's own planet qualifies; the test is repeated here and does not rely on
// the button being disabled.
void CPlanetDetailsWnd::MakeHomeworld() {
    if (m_planet == nullptr || m_planet->GetOwner() != g_currentPlayer) {
        return;
    }
    classCivilization* owner = GameActions::Civ(m_planet->GetOwner());
    if (owner == nullptr) {
        return;
    }
    owner->SetCapitalPlanet(m_planet, 1);
    owner->SetHomeworldName(m_planet->GetName().c_str());
    // The description has a text of its own for a homeworld, so the texts are built again.
    Refresh();
}

// Flips the column's own toggle and sorts by it: from 0 the first click gives direction 1, the
// next -1. Each column keeps a separate toggle, so sorting by another column in between does not
// change its turn.
void CPlanetDetailsWnd::SortBy(uint8_t& toggle, const CCustomListBox::EntryComparison& comparison) {
    toggle = toggle == 0 ? 1 : 0;
    if (m_stats != nullptr) {
        m_stats->SortEntries(comparison, toggle == 1 ? 1 : -1);
        // The list has to be laid out again for the rows to take their new places.
        m_stats->Layout();
    }
}

// Returns 1 for an event dealt with here and 0 for one left to others. Mouse moves, clicks and row
// activation are taken without any action, and every button click counts as dealt with, even from
// a control not named below.
int32_t CPlanetDetailsWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    // The low 16 bits of the code carry the control's id, which is compared with the ids looked up
    // by name.
    const uint32_t control = code & 0xFFFF;
    switch (kind) {
    case wevent::MouseMove:
    case wevent::LeftClick:
    case wevent::RightClick:
    case wevent::EntryActivated:
        return 1;
    case wevent::ButtonClicked:
        break;
    default:
        return 0;
    }
    const auto is = [&](const char* name) { return control == GetObjId(name); };
    if (is("Planet_Details_Stat_Name_Button")) {
        SortBy(m_nameToggle, &CPlanetDetailsStatsEntryWnd::CompareStatName);
        return 1;
    }
    if (is("Planet_Details_CivRank_Button")) {
        SortBy(m_civRankToggle, &CPlanetDetailsStatsEntryWnd::CompareCivRank);
        return 1;
    }
    if (is("Planet_Details_GalRank_Button")) {
        SortBy(m_galaxyRankToggle, &CPlanetDetailsStatsEntryWnd::CompareGalaxyRank);
        return 1;
    }
    if (is("Planet_Details_Gov_Button")) {
        // Ownership is tested again at the click, as in the homeworld and destroy actions.
        if (m_planet != nullptr && m_planet->GetOwner() == g_currentPlayer) {
            OpenGovernorFor(m_planet);
        }
        return 1;
    }
    if (const classGalaxy* galaxy = GameView::Galaxy()) {
        // Reached only by buttons that did not return above, so sorting and the governor button do
        // not play this click.
        galaxy->PlayAlignmentClick(2);
    }
    if (is("Planet_Details_Done_Button")) {
        // The scene is dropped before the window hides, and the next Refresh builds a fresh one.
        ClearPreview();
        Hide(1);
        if (m_returnPanelMode == panelmode::CivManager && m_planet != nullptr) {
            // Back to the civilization manager: its own refresh waits while the colony screens
            // refresh; only the planet's row of its colony list is refreshed.
            CivManagerLink().SetRefreshSuppressed(true);
            SwitchMainPanel(panelmode::CivManager);
            RefreshVisibleColonyWindows(true);
            CivManagerLink().UpdatePlanetInList(m_planet->GetId());
            // Nothing may return between the two suppression calls, or the manager's own refresh
            // would stay switched off.
            CivManagerLink().SetRefreshSuppressed(false);
        } else {
            // Any other return mode, or no planet, simply switches the panel back and refreshes
            // the colony windows that are visible.
            SwitchMainPanel(m_returnPanelMode);
            RefreshVisibleColonyWindows(false);
        }
    } else if (is("Planet_Details_Back_Button")) {
        ClearPreview();
        // Leaves by way of the colony screen instead of a main panel mode, handing over the shown
        // planet and this window.
        ReturnToColonyScreen(m_planet, this);
    } else if (is("Planet_Details_Rename_Button")) {
        // Another empire's planet shown here may be renamed too, as on the side panel.
        if (m_planet != nullptr) {
            AskNamePlanet(m_planet, false, true);
        }
    } else if (is("Planet_Details_Destroy_Button")) {
        if (m_planet != nullptr && m_planet->GetOwner() == g_currentPlayer) {
            AskDestroyColony(m_planet);
        }
    } else if (is("Planet_Details_Next_Button")) {
        ShowNextPlanet();
    } else if (is("Planet_Details_Previous_Button")) {
        ShowPreviousPlanet();
    } else if (is("Planet_Details_Homeworld_Button")) {
        MakeHomeworld();
    }
    return 1;
}
