// The treaty classes, their saved images and the availability and price rules.
#include "Civs/Treaty.h"

#include "Civs/Alliance.h"
#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/SavedImage.h"
#include "Galaxy/Galaxy.h"

#include <cmath>

// Implements treaties as reference-counted objects whose effect comes from SetActive. One-shot
// kinds act on the two civilizations at once and stay inactive, while share kinds compute a bonus
// from the source and remain active until switched off. A saved treaty is rebuilt by creating an
// object of the right kind and then loading its image, which resolves slot indexes to
// civilizations and recounts the bonus. The free functions at the end decide which kinds may be
// offered and what they cost.
CTreaty::CTreaty(int32_t kind, classCivilization* source, classCivilization* target)
    : m_kind(kind), m_source(source), m_target(target) {}

// The field order must match Load exactly. The kind is not part of this image, so a reader has to
// know it beforehand to create the right class. A missing civilization is written as -1.
uint32_t CTreaty::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    uint32_t start = out.BeginBlock();
    out.Byte(m_active ? 1 : 0);
    out.Int(m_source ? m_source->slotIndex : -1);
    out.Int(m_target ? m_target->slotIndex : -1);
    SaveExtra(out);
    return out.EndBlock(start);
}

bool CTreaty::Load(const uint8_t* bytes, uint32_t count, int32_t) {
    ImageReader in(bytes, count);
    uint8_t active = 0;
    int32_t source = -1;
    int32_t target = -1;
    if (!in.Byte(active) || !in.Int(source) || !in.Int(target)) {
        return false;
    }
    // The flag is set directly rather than through SetActive, which would carry out a one-shot
    // treaty's action again during loading.
    m_active = active != 0;
    m_source = source == -1 ? nullptr : CivilizationOfSlot(source);
    m_target = target == -1 ? nullptr : CivilizationOfSlot(target);
    if (!LoadExtra(in)) {
        return false;
    }
    // This has to follow LoadExtra, because the share bonus depends on the percentage read there.
    // A caller that wants a saved bonus must call RestoreBonus after Load, or this recount
    // overwrites it.
    Recalculate();
    return true;
}

namespace {

bool BothExist(const ITreaty& treaty) {
    return treaty.GetSourceCiv() != nullptr && treaty.GetTargetCiv() != nullptr;
}

} // namespace

CBreakAllianceTreaty* CBreakAllianceTreaty::Create(classCivilization* source, classCivilization* target) {
    // The reference added here belongs to the caller, who must release it. The other Create
    // methods follow the same rule.
    auto* treaty = new CBreakAllianceTreaty(kTreatyBreakAlliance, source, target);
    treaty->AddRef();
    return treaty;
}

// Clearing the flag first means that activation performs the action without leaving the treaty
// active. Passing false does nothing more, and a missing civilization cancels the action.
void CBreakAllianceTreaty::SetActive(bool on) {
    m_active = false;
    if (!on || !BothExist(*this)) {
        return;
    }
    EndAllianceBetween(*m_source, *m_target);
}

CDeclareWarTreaty* CDeclareWarTreaty::Create(classCivilization* source, classCivilization* target) {
    auto* treaty = new CDeclareWarTreaty(kTreatyDeclareWar, source, target);
    treaty->AddRef();
    return treaty;
}

void CDeclareWarTreaty::SetActive(bool on) {
    m_active = false;
    if (!on || !BothExist(*this)) {
        return;
    }
    // A civilization with a government asks its senate first.
    if (m_source->government != 0) {
        // On this path war is not declared here; only the vote popup is queued, carrying the
        // target's slot.
        PopupHooks().QueueCivilizationPopup(CivilizationPopup::WarVote, m_target->slotIndex, -1);
    } else {
        m_source->DeclareWarOn(m_target->slotIndex);
    }
}

CBreakShareEconomyTreaty* CBreakShareEconomyTreaty::Create(classCivilization* source, classCivilization* target) {
    auto* treaty = new CBreakShareEconomyTreaty(kTreatyBreakShareEconomy, source, target);
    treaty->AddRef();
    return treaty;
}

void CBreakShareEconomyTreaty::SetActive(bool on) {
    m_active = false;
    if (on && BothExist(*this)) {
        // The shared treaty is looked up through the source, and finding none is harmless. It is
        // switched off, not released, so its references stay as they were.
        if (ITreaty* shared = m_source->FindTreaty(kTreatyShareEconomy, m_target->slotIndex, true)) {
            shared->SetActive(false);
        }
    }
}

CBreakShareResearchTreaty* CBreakShareResearchTreaty::Create(classCivilization* source, classCivilization* target) {
    auto* treaty = new CBreakShareResearchTreaty(kTreatyBreakShareResearch, source, target);
    treaty->AddRef();
    return treaty;
}

void CBreakShareResearchTreaty::SetActive(bool on) {
    m_active = false;
    if (on && BothExist(*this)) {
        if (ITreaty* shared = m_source->FindTreaty(kTreatyShareResearch, m_target->slotIndex, true)) {
            shared->SetActive(false);
        }
    }
}

// Activation refreshes the bonus through the subclass's Recalculate. Deactivation leaves the last
// bonus in place, so GetBonus alone does not tell whether the treaty is in force.
void CShareTreaty::SetActive(bool on) {
    if (on) {
        Recalculate();
    }
    m_active = on;
}

// Only the percentage is saved, since Load recounts the bonus from it.
void CShareTreaty::SaveExtra(ImageWriter& out) const {
    out.Int(m_sharePercent);
}

bool CShareTreaty::LoadExtra(ImageReader& in) {
    return in.Int(m_sharePercent);
}

CShareEconomyTreaty* CShareEconomyTreaty::Create(classCivilization* source, classCivilization* target,
                                                 int32_t percent) {
    auto* treaty = new CShareEconomyTreaty(kTreatyShareEconomy, source, target, percent);
    treaty->AddRef();
    return treaty;
}

// Without a target the old bonus is kept, while without a source it becomes 0. The fraction is cut
// off: an income of 255 at 10 percent is 25.5 and gives 25.
void CShareEconomyTreaty::Recalculate() {
    if (m_target == nullptr) {
        return;
    }
    m_shareBonus = m_source ? static_cast<int32_t>(static_cast<float>(m_source->CalcGrossIncome(1)) *
                                                   static_cast<float>(m_sharePercent * 0.01))
                            : 0;
}

CShareResearchTreaty* CShareResearchTreaty::Create(classCivilization* source, classCivilization* target,
                                                   int32_t percent) {
    auto* treaty = new CShareResearchTreaty(kTreatyShareResearch, source, target, percent);
    treaty->AddRef();
    return treaty;
}

// Works like the economy version but on the source's summed colony research: 130 at 25 percent is
// 32.5 and gives 32.
void CShareResearchTreaty::Recalculate() {
    if (m_target == nullptr) {
        return;
    }
    m_shareBonus = m_source ? static_cast<int32_t>(static_cast<float>(m_source->colonyResearchSum) *
                                                   static_cast<float>(m_sharePercent * 0.01))
                            : 0;
}

ITreaty* CreateTreatyOfKind(int32_t kind, classCivilization* source, classCivilization* target) {
    switch (kind) {
    case kTreatyBreakAlliance:
        return CBreakAllianceTreaty::Create(source, target);
    case kTreatyDeclareWar:
        return CDeclareWarTreaty::Create(source, target);
    case kTreatyShareEconomy:
        // Share kinds start at 0 percent, which yields no bonus until Load reads the real
        // percentage.
        return CShareEconomyTreaty::Create(source, target, 0);
    case kTreatyShareResearch:
        return CShareResearchTreaty::Create(source, target, 0);
    case kTreatyBreakShareEconomy:
        return CBreakShareEconomyTreaty::Create(source, target);
    case kTreatyBreakShareResearch:
        return CBreakShareResearchTreaty::Create(source, target);
    default:
        return nullptr;
    }
}

int32_t GetTreatyShareBonus(ITreaty* treaty) {
    IShareBonusTreaty* share = AsShareBonusTreaty(treaty);
    return share ? share->GetBonus() : 0;
}

IShareBonusTreaty* AsShareBonusTreaty(ITreaty* treaty) {
    // The downcast relies on every ITreaty being a CTreaty; a separate implementation of the
    // interface would break it.
    return treaty ? static_cast<CTreaty*>(treaty)->AsShareTreaty() : nullptr;
}

const char* GetTreatyName(int32_t kind) {
    static constexpr const char* kKeys[] = {"BreakAlliance", "DeclareWar",        "ShareEconomy",
                                            "ShareResearch", "BreakShareEconomy", "BreakShareResearch"};
    // Kinds start at 1 and the array at 0, so kind 3 picks the third key, ShareEconomy. The keys
    // must keep the order of TreatyKind.
    const char* key = kind >= 1 && kind <= 6 ? kKeys[kind - 1] : "Generic";
    return GameString("Treaties", key);
}

// The order of the arguments matters: a is the party that would grant or act, and b the one it is
// directed at.
bool IsTreatyAvailable(int32_t kind, classCivilization* a, classCivilization* b) {
    if (kind <= 0 || kind > 6 || a == nullptr || b == nullptr || a == b) {
        return false;
    }
    const int32_t relation = a->GetRelation(b->slotIndex);
    switch (kind) {
    case kTreatyBreakAlliance:
        return a->slotIndex == g_currentPlayer && relation == kRelationAllied;
    case kTreatyDeclareWar:
        // Both bounds are strict, so an ally cannot be attacked directly; the alliance has to be
        // broken first.
        return a->slotIndex == g_currentPlayer && relation > kRelationWar && relation < kRelationAllied;
    case kTreatyShareEconomy:
    case kTreatyShareResearch:
        return a->CountTreatiesBy(kind, nullptr, true) == 0 && relation != kRelationWar;
    default:
        return false;
    }
}

int32_t GetTreatyPrice(int32_t kind, classCivilization* a, classCivilization* b) {
    constexpr int32_t kEarlyTurns = 100;
    constexpr int32_t kEarlyPrice = 50000;
    classGalaxy* galaxy = GetGalaxy();
    if (a == nullptr || b == nullptr || galaxy == nullptr) {
        return 0;
    }
    // This test precedes the kind, so before turn 100 even a one-shot treaty costs 50000 between
    // civilizations below allied level. Turn 99 still pays it, turn 100 does not.
    if (galaxy->turn < kEarlyTurns && a->GetRelation(b->slotIndex) < kRelationAllied) {
        return kEarlyPrice;
    }
    if (kind == kTreatyShareEconomy) {
        int32_t price = 20 * a->CalcTaxIncome();
        // A tax income of 40 gives 800 + 500 = 1300, but with a tax rate of 81 the first part is
        // halved and the price is 900.
        if (a->taxRate > 80) {
            price = static_cast<int32_t>(static_cast<uint32_t>(price) * 0.5);
        }
        return price + 500;
    }
    if (kind == kTreatyShareResearch) {
        // Integer division turns the research share into a step: 0 gives a factor of 2, and 1 to
        // 100 give 1. With a share of 40 and a research sum of 30, r is 130, so the price is 1300
        // when a is the current player and 3900 otherwise.
        const uint32_t factor = static_cast<uint32_t>(200 - a->researchShare) / 100u;
        const int32_t r = static_cast<int32_t>(factor) * a->colonyResearchSum + 100;
        return a->slotIndex == g_currentPlayer ? 10 * r : 30 * r;
    }
    return 0;
}
