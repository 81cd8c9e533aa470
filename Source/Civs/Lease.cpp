// Saved images of payment plans and payment agreements.
#include "Civs/Lease.h"

#include "Foundation/SavedImage.h"

namespace {

// The field order is the saved format and must stay in step with ReadNode. Callers open the block
// before and close it after.
void WriteNode(ImageWriter& out, int32_t turnsLeft, int32_t cost, int32_t perTurn, const std::string& name) {
    out.Int(turnsLeft);
    out.Int(cost);
    out.Int(perTurn);
    out.Text(name);
}

// Stops at the first number that cannot be read, so on false some of the outputs may already hold
// new values.
bool ReadNode(ImageReader& in, int32_t version, int32_t& turnsLeft, int32_t& cost, int32_t& perTurn,
              std::string& name) {
    bool ok = in.Int(turnsLeft) && in.Int(cost) && in.Int(perTurn);
    // Images before the item name leave it empty.
    name.clear();
    if (ok && version >= kVersionLeaseName) {
        ok = in.Text(name);
    }
    return ok;
}

} // namespace

uint32_t classLease::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    uint32_t start = out.BeginBlock();
    WriteNode(out, turnsLeft, initialCost, paymentPerTurn, itemName);
    return out.EndBlock(start);
}

bool classLease::Load(const uint8_t* bytes, uint32_t count, int32_t version) {
    ImageReader in(bytes, count);
    return ReadNode(in, version, turnsLeft, initialCost, paymentPerTurn, itemName);
}

uint32_t classPayment::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    uint32_t start = out.BeginBlock();
    WriteNode(out, turnsLeft, amount, paymentPerTurn, itemName);
    // Kept last, after the shared fields, so that an image without it can still be read up to the
    // name.
    out.Int(partner);
    return out.EndBlock(start);
}

bool classPayment::Load(const uint8_t* bytes, uint32_t count, int32_t version) {
    ImageReader in(bytes, count);
    if (!ReadNode(in, version, turnsLeft, amount, paymentPerTurn, itemName)) {
        return false;
    }
    // Agreements saved without their partner cannot be matched to a civilization.
    int32_t stored = -1;
    // A missing partner is no failure: the field is set to -1 explicitly, replacing any earlier
    // value, and the load succeeds.
    partner = in.TryInt(stored) ? stored : -1;
    return true;
}
