// The treaty diagram page of the foreign affairs screen.
#include "Screens/Diplomacy/ForeignTreatiesWnd.h"

#include "Civs/Civilization.h"
#include "Civs/CivilizationLogo.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/Limits.h"
#include "Foundation/FormatString.h"
#include "Foundation/Helpers.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/Galaxy.h"
#include "Screens/Diplomacy/ForeignPageEvents.h"
#include "Shell/Preferences.h"

#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"
#include "Screens/Diplomacy/PlayerTint.h"

#include <cmath>

namespace {
// Draws the treaty diagram and keeps the side panel in step with the chosen civilization. Create
// loads the layout once, then PlaceLogos measures it, puts the logos on a circle and fills
// m_civilizations, m_logoIds and m_centres, three vectors that share one index. Clicks, the step
// buttons and the screen's frame change the selection through ChooseCivilization, which rewrites
// the panel and tells the owner. Render asks BuildSegments for the lines on each frame. m_ring is
// a cache: clearing it is how the other methods ask for a ring at a new place.
constexpr const char* kTreatyTexts = "ForeignTreatiesWnd";
// The legend texts, the preference keys below and m_colours go by the same index, so a reordering
// has to touch them all: entry 1 is the War text, LineColorWar and the second swatch.
constexpr const char* kTreatyLegendKeys[kDiagramColourCount] = {"Alliances", "War",          "Trade",
                                                                "Team",      "ShareEconomy", "ShareResearch"};
constexpr const char* kTreatyColourKeys[kDiagramColourCount] = {"LineColorAlliance",     "LineColorWar",
                                                                "LineColorTrade",        "LineColorTeam",
                                                                "LineColorShareEconomy", "LineColorShareResearch"};

std::string TreatyControlName(const char* pattern, int32_t number) {
    std::string name;
    FormatString(name, pattern, number);
    return name;
}

// Adds the left and top of each ancestor to the window's own rectangle. A left edge of 10 inside a
// parent at 100 inside a root at 5 comes out as 115. A null window gives an all-zero rectangle.
WindowRect TreatyScreenRect(MWin* window) {
    WindowRect r{};
    if (window != nullptr) {
        r = window->GetRect();
        int32_t x = 0;
        int32_t y = 0;
        for (MWin* parent = window->GetParent(); parent != nullptr; parent = parent->GetParent()) {
            const WindowRect p = parent->GetRect();
            x += p.left;
            y += p.top;
        }
        r.left = static_cast<int16_t>(r.left + x);
        r.right = static_cast<int16_t>(r.right + x);
        r.top = static_cast<int16_t>(r.top + y);
        r.bottom = static_cast<int16_t>(r.bottom + y);
    }
    return r;
}

bool IsMetOrOwn(int32_t slot) {
    const classCivilization* human = GameView::Player();
    const classCivilization* civ = slot >= 0 && slot < kMaxMajorCivs ? GameView::Civ(slot) : nullptr;
    return IsLiving(civ) && (slot == g_currentPlayer || (human != nullptr && human->GetRelation(slot) != 0));
}
} // namespace

CForeignTreatiesWnd::CForeignTreatiesWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("ForeignTreatiesWnd");
    Hide(0);
}

CForeignTreatiesWnd::~CForeignTreatiesWnd() = default;

void CForeignTreatiesWnd::ReadColours() {
    IniSettings& preferences = ShellPreferences();
    // LineColorWar doubles as the sign that colours were saved before. When it is missing or 0,
    // the defaults are written for the whole set; otherwise each key is read, and a missing one
    // falls back to its own default.
    if (preferences.GetInt(kTreatyTexts, "LineColorWar", 0) != 0) {
        for (int32_t i = 0; i < kDiagramColourCount; ++i) {
            const char* key = kTreatyColourKeys[i];
            m_colours[static_cast<size_t>(i)] = static_cast<uint32_t>(preferences.GetInt(
                kTreatyTexts, key, static_cast<int32_t>(kDefaultDiagramColours[static_cast<size_t>(i)])));
        }
        return;
    }
    for (int32_t i = 0; i < kDiagramColourCount; ++i) {
        const char* key = kTreatyColourKeys[i];
        preferences.SetInt(kTreatyTexts, key, static_cast<int32_t>(kDefaultDiagramColours[static_cast<size_t>(i)]));
    }
    m_colours = kDefaultDiagramColours;
}

int32_t CForeignTreatiesWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    // The layout has a flag of its own besides IsCreated, so creating the page again does not load
    // the package a second time.
    if (!m_layoutLoaded) {
        m_layoutLoaded = true;
        ReadColours();
        LoadPackage(*this, "screens\\ForeignTreatiesWnd.dxpack", "Foreign_Treaties_Page_Back",
                    {.cache = &m_layoutCache, .fit = BackFit::AtOrigin});
        SetFormattedTextByName("Foreign_Treatie_Discription", "");
        const classCivilization* human = GameView::Player();
        std::string title;
        if (human != nullptr) {
            FormatString(title, GameString(kTreatyTexts, "ScreenTitleFmt"), human->displayName.c_str());
        }
        SetFieldText(GetObjId("Foreign_Treaties_Page_Title"), title.c_str());
        SetFieldText(GetObjId("Foreign_Treaties_Summary_Tile"), GameString(kTreatyTexts, "TreatySummary"));
        SetFieldText(GetObjId("Foreign_Treatie_Speek_Button"), GameString(kTreatyTexts, "SpeakTo"));
        // The control names count from 1 and the arrays from 0: i = 0 writes the Alliances text
        // into Foreign_Treaties_Legend_Title_1 and tints swatch 1 with m_colours[0].
        for (int32_t i = 0; i < kDiagramColourCount; ++i) {
            SetFieldText(GetObjId(TreatyControlName("Foreign_Treaties_Legend_Title_%d", i + 1).c_str()),
                         GameString(kTreatyTexts, kTreatyLegendKeys[i]));
            if (MWin* swatch =
                    GetField(GetObjId(TreatyControlName("Foreign_Treaties_Legend_Color_Swatch_%d", i + 1).c_str()))) {
                swatch->SetTint(m_colours[static_cast<size_t>(i)]);
                swatch->SetHueShift(0);
            }
        }
    }
    const int32_t result = classEditFieldWin::Create();
    PlaceLogos();
    return result;
}

void CForeignTreatiesWnd::PlaceLogos() {
    MWin* lines = GetField(GetObjId("Foreign_Treaties_Lines_Window"));
    MWin* eighth = GetField(GetObjId("Foreign_Treaties_Race_Logo_8"));
    // A width of 0 means not measured yet. The eighth logo has to be read where the layout put it,
    // since the loop below may move that same control. Without that logo the width stays 0 and the
    // measuring repeats on the next call.
    if (lines != nullptr && m_logoWidth == 0.0f) {
        const WindowRect box = TreatyScreenRect(lines);
        m_linesOrigin = {static_cast<float>(box.left), static_cast<float>(box.top)};
        m_linesCentre = {(box.right - box.left) / 2.0f, (box.bottom - box.top) / 2.0f};
        if (eighth != nullptr) {
            const WindowRect logo = TreatyScreenRect(eighth);
            m_logoWidth = static_cast<float>(logo.right - logo.left);
            m_logoHeight = static_cast<float>(logo.bottom - logo.top);
            // m_linesCentre is relative to the lines window, so the window's screen corner is
            // added first: a box from 100 to 500 has its centre at 200, and a logo from 430 to 470
            // gives dx = 450 - 300 = 150.
            const float dx = (logo.left + logo.right) / 2.0f - (box.left + m_linesCentre.x);
            const float dy = (logo.top + logo.bottom) / 2.0f - (box.top + m_linesCentre.y);
            m_radius = std::sqrt(dx * dx + dy * dy);
        }
        m_ringTemplate = DiagramRingTemplate(m_logoWidth);
    }
    for (int32_t k = 1; k <= kLogos; ++k) {
        SetFieldHidden(GetObjId(TreatyControlName("Foreign_Treaties_Race_Logo_%d", k).c_str()), 1, 0);
    }
    std::vector<int32_t> slots;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        if (IsMetOrOwn(slot)) {
            slots.push_back(slot);
        }
    }
    // The three vectors are emptied and filled together, since a position in one has to mean the
    // same logo in the others. The ring goes too, because its logo may stand elsewhere now.
    m_centres.clear();
    m_civilizations.clear();
    m_logoIds.clear();
    m_ring.clear();
    const int32_t n = static_cast<int32_t>(slots.size());
    for (int32_t k = 0; k < n && k < kLogos; ++k) {
        const classCivilization* civ = GameView::Civ(slots[static_cast<size_t>(k)]);
        const uint32_t id = GetObjId(TreatyControlName("Foreign_Treaties_Race_Logo_%d", k + 1).c_str());
        MWin* logo = GetField(id);
        // A skipped civilization gets no entry in the vectors, yet k and n still count it, so the
        // others keep their places on the circle.
        if (civ == nullptr || logo == nullptr) {
            continue;
        }
        const DiagramPoint local = DiagramLogoCentre(m_linesCentre, m_radius, k, n);
        m_civilizations.push_back(civ->slotIndex);
        m_logoIds.push_back(id);
        // Two coordinate systems meet here: m_centres holds screen positions for the lines, while
        // SetPosition takes the logo's corner inside the lines window. With the window at (100,
        // 50), a 40 by 40 logo centred at (200, 80) is placed at (180, 60) and stored as (300,
        // 130).
        m_centres.push_back({m_linesOrigin.x + local.x, m_linesOrigin.y + local.y});
        // The logos are children of the lines window.
        logo->SetPosition(static_cast<int16_t>(std::lround(local.x - m_logoWidth / 2.0f)),
                          static_cast<int16_t>(std::lround(local.y - m_logoHeight / 2.0f)));
        SetFieldHidden(id, 0, 0);
        const std::string picture = CivilizationLogoPicture(civ);
        SetPictureFrame(id, picture.empty() ? nullptr : picture.c_str());
        logo->SetToolTip(civ->displayName.c_str());
    }
}

bool CForeignTreatiesWnd::ChooseCivilization(int32_t slot) {
    if (slot == g_currentPlayer || !IsMetOrOwn(slot)) {
        return false;
    }
    // Set before UpdateSidePanel, which reads m_chosen and would otherwise fill in the former
    // civilization.
    m_chosen = slot;
    for (size_t k = 0; k < m_civilizations.size(); ++k) {
        if (m_civilizations[k] == slot) {
            m_selected = static_cast<int32_t>(k);
        }
    }
    m_ring.clear();
    UpdateSidePanel();
    NotifyOwner(EventCode(kEventChosenCivilization), static_cast<EventParam>(slot), 0);
    return true;
}

// This method and ChooseCivilization call each other. The chain ends because a slot that
// ChooseCivilization accepts is a living one, so the nested call skips the search and writes the
// panel; that is why the loop returns right after a success.
void CForeignTreatiesWnd::UpdateSidePanel() {
    const classCivilization* chosen = m_chosen >= 0 && m_chosen < kMaxCivs ? GameView::Civ(m_chosen) : nullptr;
    if (!IsLiving(chosen)) {
        m_chosen = -1;
        for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
            if (slot != g_currentPlayer && ChooseCivilization(slot)) {
                return;
            }
        }
    }
    chosen = m_chosen >= 0 ? GameView::Civ(m_chosen) : nullptr;
    const uint32_t speak = GetObjId("Foreign_Treatie_Speek_Button");
    if (chosen != nullptr && IsMetOrOwn(m_chosen)) {
        SetFieldText(GetObjId("Foreign_Treatie_Name_Title"), chosen->displayName.c_str());
        SetFieldText(GetObjId("Foreign_Treatie_Leader_Title"), chosen->raceLeader.c_str());
        const std::string logo = CivilizationLogoPicture(chosen);
        SetPictureFrame(GetObjId("Foreign_Treatie_Logo"), logo.empty() ? nullptr : logo.c_str());
        const bool portrait = !chosen->portrait.empty() && IsSafeDataPath(chosen->portrait);
        SetPictureFrame(GetObjId("Foreign_Treatie_Picture"), portrait ? chosen->portrait.c_str() : nullptr);
        SetFieldDisabled(speak, m_chosen == g_currentPlayer ? 1 : 0, 1);
        std::string text;
        FormatString(text, "%s %s\n\n", chosen->shortEmpireName.c_str(), GameString(kTreatyTexts, "RelationsWith"));
        // The list gives the others' view of the chosen civilization, the player's included, not
        // its view of them.
        for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
            const classCivilization* other = GameView::Civ(slot);
            if (slot == m_chosen || !IsMetOrOwn(slot) || other == nullptr) {
                continue;
            }
            std::string key;
            // Negative relations count as 0, since the unsigned cast would turn -1 into a huge
            // number: 3 gives the key Relations_3, -1 gives Relations_0.
            FormatString(key, "Relations_%lu", static_cast<unsigned long>(std::max(other->GetRelation(m_chosen), 0)));
            std::string line;
            FormatString(line, "%s: %s\n", other->shortEmpireName.c_str(), GameString("Common", key.c_str()));
            text += line;
        }
        SetFormattedTextByName("Foreign_Treatie_Discription", text.c_str());
        return;
    }
    SetFieldText(GetObjId("Foreign_Treatie_Name_Title"), "");
    SetFieldText(GetObjId("Foreign_Treatie_Leader_Title"), "");
    SetPictureFrame(GetObjId("Foreign_Treatie_Logo"), nullptr);
    SetPictureFrame(GetObjId("Foreign_Treatie_Picture"), nullptr);
    SetFormattedTextByName("Foreign_Treatie_Discription", "");
    SetFieldDisabled(speak, 1, 1);
    m_selected = 0;
    m_ring.clear();
}

void CForeignTreatiesWnd::Refresh() {
    UpdateSidePanel();
    PlaceLogos();
    classEditFieldWin::Refresh();
}

void CForeignTreatiesWnd::ApplyTint() {
    if (!TintInPlayerColour(*this)) {
        return;
    }
    // The swatches get their line colours again after the page took the player's colour; otherwise
    // the legend could stop matching the diagram.
    for (int32_t i = 0; i < kDiagramColourCount; ++i) {
        if (MWin* swatch =
                GetField(GetObjId(TreatyControlName("Foreign_Treaties_Legend_Color_Swatch_%d", i + 1).c_str()))) {
            swatch->SetTint(m_colours[static_cast<size_t>(i)]);
        }
    }
    SetTintPending(0);
}

std::vector<DiagramSegment> CForeignTreatiesWnd::BuildSegments() {
    std::vector<DiagramSegment> segments =
        BuildTreatyDiagram(m_civilizations, m_centres, m_logoWidth, m_colours, g_currentPlayer);
    // The selected position can point past a diagram that shrank since the last choice.
    if (m_ring.empty() && m_selected >= 0 && m_selected < static_cast<int32_t>(m_centres.size())) {
        const DiagramPoint at = m_centres[static_cast<size_t>(m_selected)];
        for (const DiagramPoint& p : m_ringTemplate) {
            m_ring.push_back({at.x + p.x, at.y + p.y});
        }
    }
    // Joins neighbouring points, so 5 points give 4 segments and an empty ring gives none. Nothing
    // joins the last point to the first: the template has to end where it starts for the ring to
    // close.
    for (size_t i = 1; i < m_ring.size(); ++i) {
        segments.push_back({m_ring[i - 1], m_ring[i], kDiagramRingColour, kDiagramThinWidth});
    }
    return segments;
}

gfx::Result CForeignTreatiesWnd::Render(gfx::Device* device, FontManager* fonts) {
    const gfx::Result base = classEditFieldWin::Render(device, fonts);
    if (device == nullptr || IsHiddenInTree() != 0) {
        return base;
    }
    // The batch is emptied first, or the lines of earlier frames would pile up in it.
    m_lines.Empty();
    for (const DiagramSegment& s : BuildSegments()) {
        m_lines.AddThickLine(s.from.x, s.from.y, 0.0f, s.to.x, s.to.y, 0.0f, static_cast<uint32_t>(s.width), s.colour);
    }
    if (!m_lines.Vertices().empty()) {
        m_lines.Render(device);
    }
    return base;
}

void CForeignTreatiesWnd::StepCivilization(int32_t step) {
    if (m_chosen < 0 || m_chosen >= kMaxMajorCivs) {
        return;
    }
    // Adding kMaxMajorCivs keeps the remainder from going negative: with 10 slots, a step of -1
    // from 0 gives 9. The walk ends back at m_chosen, which stays as it was until
    // ChooseCivilization accepts a slot.
    for (int32_t slot = (m_chosen + step + kMaxMajorCivs) % kMaxMajorCivs; slot != m_chosen;
         slot = (slot + step + kMaxMajorCivs) % kMaxMajorCivs) {
        if (ChooseCivilization(slot)) {
            return;
        }
    }
}

int32_t CForeignTreatiesWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    const uint32_t id = code & 0xFFFFu;
    if (kind < wevent::MouseMove || kind > wevent::ButtonClicked) {
        return 0;
    }
    if (kind == wevent::LeftClick) {
        for (size_t k = 0; k < m_logoIds.size(); ++k) {
            // The event code carries the low 16 bits of a control id, so the stored id is cut to
            // the same bits before comparing.
            if ((m_logoIds[k] & 0xFFFFu) == id) {
                // The click counts as handled even when the choice is refused, as on the player's
                // own logo.
                ChooseCivilization(m_civilizations[k]);
                return 1;
            }
        }
        return 0;
    }
    if (kind == wevent::ButtonClicked) {
        if (id == (GetObjId("Foreign_Treatie_Race_Next") & 0xFFFFu)) {
            StepCivilization(1);
        } else if (id == (GetObjId("Foreign_Treatie_Race_Prev") & 0xFFFFu)) {
            StepCivilization(-1);
        } else if (id == (GetObjId("Foreign_Treatie_Speek_Button") & 0xFFFFu)) {
            classCivilization* human = GameActions::Player();
            if (human != nullptr && m_chosen >= 0) {
                human->RequestTalks(m_chosen);
            }
        }
        return 1;
    }
    (void)sender;
    (void)p1;
    (void)p2;
    return kind == wevent::MouseMove || kind == wevent::RightClick ? 1 : 0;
}
