// A fleet's formation: the ".fleet" reader, slot filling and placing, and the extents.
#include "Graphics/FleetFormation.h"

#include "Graphics/GraphicsUtilities.h"
#include "Battles/BattleGeometry.h"

#include "Core/ModelHooks.h"
#include "Rules/RulesLoader.h"

#include "Rendra/ParticleEmitter.h"

#include "Foundation/RuntimeRandom.h"
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Os/FileIo.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

constexpr std::string_view kFormationHeader = "[VEKRAN2FLEETFORMATION]";
// The header word is read into a buffer of this size; a longer first word is refused.
constexpr size_t kHeaderCapacity = 60;

bool EqualNoCase(std::string_view a, std::string_view b) {
    // The length test comes first because std::equal reads as many characters from b as a holds.
    // The casts to unsigned char are needed since toupper is undefined for negative values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// Formatted input over a text held in memory, as the C library reads a stream: white space
// separates the items, and a conversion that fails leaves the position where it stood.
class FormationScanner {
public:
    explicit FormationScanner(std::string_view text) : m_text(text) {}

    void SkipSpace() {
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at]))) {
            ++m_at;
        }
    }
    bool AtEnd() {
        SkipSpace();
        return m_at >= m_text.size();
    }
    std::string_view Word() {
        SkipSpace();
        size_t start = m_at;
        while (m_at < m_text.size() && !std::isspace(static_cast<unsigned char>(m_text[m_at]))) {
            ++m_at;
        }
        return m_text.substr(start, m_at - start);
    }
    bool Int(int32_t* out) {
        SkipSpace();
        std::string token = Token();
        if (token.empty()) {
            return false;
        }
        char* end = nullptr;
        errno = 0;
        // The token is converted from a terminated copy because a string_view need not end in a
        // null. Only the characters used are consumed: "12.5" yields 12 and leaves ".5" for the
        // next read.
        long value = std::strtol(token.c_str(), &end, 10);
        if (end == token.c_str()) {
            return false;
        }
        m_at += static_cast<size_t>(end - token.c_str());
        *out = static_cast<int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
        return true;
    }
    bool Float(float* out) {
        SkipSpace();
        std::string token = Token();
        if (token.empty()) {
            return false;
        }
        char* end = nullptr;
        float value = std::strtof(token.c_str(), &end);
        if (end == token.c_str()) {
            return false;
        }
        m_at += static_cast<size_t>(end - token.c_str());
        *out = value;
        return true;
    }

private:
    // The characters up to the next white space, as a terminated copy for the C conversions.
    std::string Token() const {
        size_t end = m_at;
        while (end < m_text.size() && !std::isspace(static_cast<unsigned char>(m_text[end]))) {
            ++end;
        }
        return std::string(m_text.substr(m_at, end - m_at));
    }

    std::string_view m_text;
    size_t m_at = 0;
};

int32_t StoredAttribute(int32_t value) {
    // Shifts the file's one-based attributes to zero-based. Zero, negative and missing values all
    // become -1, while 3 becomes 2.
    return std::max(value, 0) - 1;
}

} // namespace

bool CFleetFormation::QueryInterface(const CoreGuid& iid, void** out) {
    if (iid == IID_ILitNode) {
        return AnswerGraphicsInterface(this, static_cast<ILitNode*>(this), out);
    }
    if (iid == IID_CFleetFormation) {
        // The address handed out is that of the CSceneNode base, so the receiver has to take it as
        // a CSceneNode pointer before casting down.
        return AnswerGraphicsInterface(this, static_cast<CSceneNode*>(this), out);
    }
    return CSceneNode::QueryInterface(iid, out);
}

gfx::Result CFleetFormation::SetLocalTransform(const gfx::Matrix* matrix) {
    gfx::Result r = CSceneNode::SetLocalTransform(matrix);
    // Element (3, 0) is the x translation, as the matrices here keep translation in the last row.
    // A null matrix counts as no offset.
    m_translationX = matrix != nullptr ? (*matrix)(3, 0) : 0.0f;
    return r;
}

bool CFleetFormation::SetFormation(int32_t type) {
    if (type == kFormationNone || type == 8) {
        return false;
    }
    m_placed = 0;
    return SetFormationType(type);
}

bool CFleetFormation::SetFormationType(int32_t type) {
    if (type == kFormationRandom) {
        // 1.0 to 6.0 truncated: 6 itself comes out as the first vee.
        type = static_cast<int32_t>(RandomRange(1.0f, 6.0f));
        if (type == kFormationRandom) {
            type = kFormationVee;
        }
    }
    // Stored after the random choice is resolved, so m_type never holds kFormationRandom. It is
    // set before loading and keeps the requested type even when the file cannot be loaded.
    m_type = type;
    switch (type) {
    case kFormationVee:
    case kFormationVee3:
        return LoadFormationByName("std_vee_3");
    case kFormationEchelon:
        return LoadFormationByName("std_ech_3");
    case kFormationPyramid:
        return LoadFormationByName("std_pyr_3");
    case kFormationModPick:
        return LoadFormationByName(GameFolders().ModsEnabled() ? PickRandomFormationFile() : "std_vee_3");
    case kFormationRanks:
        return LoadFormationByName("default_ranks_2");
    default:
        m_type = kFormationNone;
        return false;
    }
}

bool CFleetFormation::LoadFormationByName(std::string_view name) {
    for (const FileRegistry::Entry& entry : FleetFormationFiles()) {
        // The first registered entry with a matching name decides the result; if its file fails to
        // load, no later entry is tried.
        if (EqualNoCase(entry.name, name)) {
            return LoadFromFile(entry.path);
        }
    }
    return false;
}

bool CFleetFormation::LoadFromFile(const std::string& path) {
    m_placed = 0;
    std::string text;
    if (!os::ReadWholeFile(path, text)) {
        return false;
    }
    return LoadFromText(text);
}

bool CFleetFormation::LoadFromText(std::string_view text) {
    m_placed = 0;
    FormationScanner scan(text);
    std::string_view header = scan.Word();
    // A refused header or count returns before m_slots is touched. The earlier slots then remain,
    // with m_placed back at zero.
    if (header.size() >= kHeaderCapacity || !EqualNoCase(header, kFormationHeader)) {
        return false;
    }
    int32_t count = 0;
    // Every slot needs at least one digit and a separator: a larger count cannot be read and is
    // refused before anything is allocated for it.
    if (!scan.Int(&count) || count <= 0 || static_cast<size_t>(count) > text.size() / 2) {
        return false;
    }
    std::vector<FleetFormationSlot> slots(static_cast<size_t>(count));
    for (FleetFormationSlot& slot : slots) {
        int32_t number = 0;
        // The slot number must be present but its value is not used: slots are filled in file
        // order. Line breaks are plain white space to the scanner, so each slot except the last
        // needs all six items, or it would take the next line's number as its own.
        if (scan.AtEnd() || !scan.Int(&number)) {
            // A failed load keeps no slots, so the capacity and the slot array stay in step.
            m_slots.clear();
            UpdateExtents();
            return false;
        }
        int32_t a1 = 0;
        int32_t a2 = 0;
        // The line counts from its first number on; what does not convert stays 0.
        if (scan.Float(&slot.position.x) && scan.Float(&slot.position.y) && scan.Float(&slot.position.z) &&
            scan.Int(&a1)) {
            scan.Int(&a2);
        }
        slot.attribute1 = StoredAttribute(a1);
        slot.attribute2 = StoredAttribute(a2);
    }
    // Slots are built in a local vector and moved in only once all have been read. They arrive
    // without nodes, so ships must be added again after each load.
    m_slots = std::move(slots);
    UpdateExtents();
    return true;
}

bool CFleetFormation::AddShip(classStarShip* ship, ISceneNode* node) {
    // Ships take slots in the order they are added, and m_placed is both the count and the next
    // free index. Once the formation is locked or full the call changes nothing.
    if (m_slots.empty() || m_locked || m_placed >= SlotCount()) {
        return false;
    }
    m_slots[m_placed].node = node;
    m_slots[m_placed].ship = ship;
    ++m_placed;
    return true;
}

void CFleetFormation::ApplyPositions() {
    const gfx::Matrix* own = GetLocalTransform(nullptr);
    for (uint32_t i = 0; i < m_placed; ++i) {
        ISceneNode* node = m_slots[i].node;
        if (node == nullptr) {
            continue;
        }
        gfx::Matrix local;
        node->GetLocalTransform(&local);
        gfx::Vec3 at;
        // The slot is carried through the formation's own transform, then only the translation row
        // of the node's matrix is replaced, so its rotation and scale survive. With the formation
        // moved by (10, 0, 0) and not rotated, slot (2, 0, 3) lands at (12, 0, 3).
        gfx::Vec3TransformCoord(&at, &m_slots[i].position, own);
        local(3, 0) = at.x;
        local(3, 1) = at.y;
        local(3, 2) = at.z;
        node->SetLocalTransform(&local);
    }
}

void CFleetFormation::Mirror() {
    for (FleetFormationSlot& slot : m_slots) {
        slot.position.x = -slot.position.x;
    }
    // Negation swaps the roles of the two ends, so the old minimum is saved before it is
    // overwritten: a range of -1 to 4 becomes -4 to 1.
    const float minX = m_minX;
    m_minX = -m_maxX;
    m_maxX = -minX;
}

void CFleetFormation::Scale(float sx, float sy, float sz) {
    m_scale = gfx::Vec3(sx, sy, sz);
    for (FleetFormationSlot& slot : m_slots) {
        // Multiplies the present positions, so repeated calls compound: scaling by 2 twice gives 4
        // times the loaded layout, while m_scale holds just the last factors.
        slot.position.x *= sx;
        slot.position.y *= sy;
        slot.position.z *= sz;
    }
    UpdateExtents();
}

void CFleetFormation::UpdateExtents() {
    // With no slots the previous extents and local bounds stay in place.
    if (m_slots.empty()) {
        return;
    }
    // The extents start at zero rather than at the first box, so they always include the origin.
    // Slots without a node are skipped, which leaves a freshly loaded formation with zero size.
    m_minX = m_maxX = m_width = m_minY = m_maxY = m_height = m_minZ = m_maxZ = m_depth = 0.0f;
    m_slotMin = m_slotMax = gfx::Vec3();
    CBoundBox running;
    running.Set(gfx::Vec3(), gfx::Vec3());
    for (const FleetFormationSlot& slot : m_slots) {
        if (slot.node == nullptr) {
            continue;
        }
        CBoundBox box;
        slot.node->GetBounds(&box);
        // Boxes use the nodes' transforms as they are at this moment, so ships should be placed
        // before the extents are worked out.
        box.TransformBy(slot.node->GetLocalTransform(nullptr));
        if (!box.IsEmpty()) {
            m_minX = std::min({m_minX, box.Lo().x, box.Hi().x});
            m_maxX = std::max({m_maxX, box.Lo().x, box.Hi().x});
            m_minY = std::min({m_minY, box.Lo().y, box.Hi().y});
            m_maxY = std::max({m_maxY, box.Lo().y, box.Hi().y});
            m_minZ = std::min({m_minZ, box.Lo().z, box.Hi().z});
            m_maxZ = std::max({m_maxZ, box.Lo().z, box.Hi().z});
        }
        const gfx::Vec3& p = slot.position;
        m_slotMin = gfx::Vec3(std::min(m_slotMin.x, p.x), std::min(m_slotMin.y, p.y), std::min(m_slotMin.z, p.z));
        m_slotMax = gfx::Vec3(std::max(m_slotMax.x, p.x), std::max(m_slotMax.y, p.y), std::max(m_slotMax.z, p.z));
        running.Union(box);
    }
    if (m_placed > 0) {
        m_width = running.Range(0);
        m_height = running.Range(1);
        m_depth = running.Range(2);
    } else {
        m_width = m_maxX - m_minX;
        m_height = m_maxY - m_minY;
        m_depth = m_maxZ - m_minZ;
    }
    SetLocalBounds(&running);
}

void CFleetFormation::ResetFormation() {
    m_resetValue = 0.0f;
    // The qualified name calls the base class version directly, with no time passing.
    CSceneNode::FrameMove(0.0f);
}

std::string CFleetFormation::PickRandomFormationFile() {
    std::vector<std::string> names;
    for (const FileRegistry::Entry& entry : FleetFormationFiles()) {
        names.push_back(entry.name);
    }
    if (names.empty()) {
        // The fallback is a name, like every other result here; LoadFormationByName still has to
        // find it among the registered files.
        return "std_vee_3";
    }
    // The standard shuffle over the graphics stream; the first name is the pick.
    for (size_t i = names.size() - 1; i > 0; --i) {
        // The cast to unsigned keeps the remainder from being negative. The shuffle draws one
        // number fewer than there are names, so shortening it to a single draw would shift all
        // later values of the shared stream.
        const size_t j = static_cast<size_t>(static_cast<uint32_t>(GraphicsRandom().Next()) % (i + 1));
        std::swap(names[i], names[j]);
    }
    return names.front();
}

void ScaleFormationForHull(CFleetFormation& formation, int32_t hullClass) {
    const float factor = HullScaleFactor(hullClass) + 0.25f;
    formation.Scale(factor, factor, factor);
    if (hullClass > kHullMedium && formation.GetFormationType() == kFormationEchelon) {
        // Loading the vee brings fresh, unscaled positions, so the factor has to be applied again
        // and does not compound with the first call. SetFormation also resets m_placed, so this
        // belongs before ships are added.
        formation.SetFormation(kFormationVee);
        formation.Scale(factor, factor, factor);
    }
}
