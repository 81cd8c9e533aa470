// The fleet's saved image: the fleet's own ship image, the member count and each member's ship
// image; and the loader that makes the members again and takes them back in.
#include "Core/FileVersions.h"
#include "Foundation/DebugLog.h"
#include "Foundation/MemPools.h"
#include "Foundation/SavedImage.h"
#include "Galaxy/Galaxy.h"
#include "Ships/Fleet.h"
#include "Ships/ShipWorld.h"

namespace {
// The least a member's image can take: its length word.
constexpr uint32_t kMinMemberImageBytes = 4;
} // namespace

std::string CFleet::GetDesignName() const {
    const std::string text = GameText("Common", "Fleet");
    return text.empty() ? std::string("Fleet") : text;
}

std::string CFleet::GetDesignDisplayName() const {
    return GetDesignName();
}

uint32_t CFleet::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    classStarShip::Save(buffer);
    std::vector<classStarShip*> members;
    for (classStarShip* member : vecMembers) {
        if (member != nullptr && member->nFleetID == nFleetID && !member->IsDestroyed()) {
            members.push_back(member);
        }
    }
    out.UInt(static_cast<uint32_t>(members.size()));
    // Each member as it stands: saving changes nothing, and the loaded fleet merges the same moves
    // from its members as the saved one would.
    for (const classStarShip* member : members) {
        member->Save(buffer);
    }
    // Whether the members changed since the fleet last sorted them: the order stands as written until
    // the fleet's next count sorts them.
    out.Int(bMembersChanged);
    return out.EndBlock(start);
}

bool CFleet::LoadFromBlock(MemBuffer& block, int32_t version) {
    const uint32_t at = block.GetPosition();
    const uint32_t size = block.GetSize() > at ? block.GetSize() - at : 0;
    ImageReader in(block.GetDataPointer() != nullptr ? block.GetDataPointer() + at : nullptr, size);
    auto finish = [&](bool ok) {
        block.SetPosition(at + in.Position());
        return ok;
    };

    const uint8_t* own = nullptr;
    uint32_t ownLength = 0;
    uint32_t consumed = 0;
    if (!in.ReadBlock(own, ownLength) || !LoadImage(own, ownLength, consumed, version)) {
        DebugError("Fleet image: the fleet's own ship image cannot be read.");
        return finish(false);
    }
    nAbilities |= kShipAbilityFleet;
    const int32_t savedMovesLeft = nMovesLeft;
    vecMembers.clear();
    nMemberCount = 0;

    uint32_t count = 0;
    if (!in.ReadCount(count, kMinMemberImageBytes)) {
        DebugError("Fleet image: fleet %s claims more members than its image holds.", GetName().c_str());
        return finish(false);
    }
    classGalaxy* galaxy = GetGalaxy();
    bool ok = true;
    for (uint32_t i = 0; i < count && ok; ++i) {
        const uint8_t* bytes = nullptr;
        uint32_t length = 0;
        if (!in.ReadBlock(bytes, length)) {
            DebugError("Fleet image: member %u of fleet %s is cut short.", i, GetName().c_str());
            ok = false;
            break;
        }
        classStarShip* member = nullptr;
        if (galaxy != nullptr) {
            MemBuffer memberBlock(&GetMemPool(MemPool::UIGame));
            memberBlock.Attach(bytes, length, false);
            member = galaxy->CreateShipForLoad(memberBlock, version);
            memberBlock.Detach();
        }
        if (member == nullptr) {
            continue;
        }
        // A member that cannot join stands on the map on its own rather than staying hidden
        // with the fleet's id and no fleet.
        const int32_t heldId = member->nFleetID;
        member->nFleetID = -1;
        if (!AddShip(member, 0, 0, true)) {
            DebugMessage("Fleet %s: member %s cannot join and stands on its own.", GetName().c_str(),
                         member->GetName().c_str());
            member->SetPosition(GetPosition());
            member->SetActive(!member->IsDestroyed() && member->nHitPoints > 0 ? 1 : 0);
            member->UpdateSector();
        } else if (heldId != nFleetID) {
            DebugMessage("Fleet %s: member %s carried fleet id %d.", GetName().c_str(), member->GetName().c_str(),
                         heldId);
        }
    }
    // The members stand in the order written: the running game sorts them only when its members
    // change, by the values of that moment. An older image, without the mark, sorts them now.
    int32_t membersChanged = 1;
    const bool marked = ok && in.Remaining() >= 4 && in.Int(membersChanged);
    bMembersChanged = marked ? 0 : 1;
    RecalcStats();
    if (marked) {
        UpdateDisplayShips();
        bMembersChanged = membersChanged != 0 ? 1 : 0;
    }
    // The fleet keeps the moves it saved. Its members, off the map, keep the moves they had when
    // they joined while the fleet spends its own, so the moves merged from them would hand a fleet
    // that has moved this turn its moves back.
    nMovesLeft = savedMovesLeft;
    return finish(ok);
}
