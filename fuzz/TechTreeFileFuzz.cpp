// The tech tree editor's reader over a whole file (the first byte chooses a tech tree or a
// technologies file): ability names stay bounded, and what the writer makes of the records reads
// back with the same technologies.
#include "FuzzSupport.h"

#include "TechTreeFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const TechFileKind kind = data[0] & 1 ? TechFileKind::Technologies : TechFileKind::TechTree;
    TechRecordList list;
    if (!ReadTechText(list, reinterpret_cast<const char*>(data + 1), size - 1, kind)) {
        FUZZ_CHECK(list.Records.empty());
        return 0;
    }
    size_t written = 0;
    for (const TechRecord& record : list.Records) {
        FUZZ_CHECK(!record.ID.empty());
        for (const AbilityRecord& ability : record.Abilities) {
            FUZZ_CHECK(ability.Name.size() <= kMaxAbilityNameLength);
        }
        written += record.Branch.empty() ? 0 : 1;
    }
    list.InternalName = "Fuzz";
    list.DisplayName = "Fuzz";
    const std::string text = BuildTechTreeText(list, TechRecordList());
    TechRecordList again;
    FUZZ_CHECK(ReadTechText(again, text.data(), text.size(), TechFileKind::TechTree));
    FUZZ_CHECK(again.Records.size() == written);
    size_t index = 0;
    for (const TechRecord& record : list.Records) {
        if (!record.Branch.empty()) {
            FUZZ_CHECK(again.Records[index].ID == record.ID);
            FUZZ_CHECK(again.Records[index].Branch == record.Branch);
            ++index;
        }
    }
    return 0;
}
