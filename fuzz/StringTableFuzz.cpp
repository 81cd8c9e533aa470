// String-table files as the loader reads them (the text followed by ten zero bytes) and as exact
// bytes with no terminator: parsing never reads past them, and every name the file defines can
// be looked up.
#include "FuzzSupport.h"

#include "Foundation/StringTable.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 18) {
        return 0;
    }
    const char* text = reinterpret_cast<const char*>(data);
    StringTable exact;
    exact.Parse(text, static_cast<uint32_t>(size));

    std::string loaded(text, size);
    loaded.append(10, '\0');
    StringTable table;
    table.Parse(loaded.data(), static_cast<uint32_t>(loaded.size()));

    // Names and tables as the file spells them, looked up in both tables.
    std::string tableName;
    for (const std::string& line : fuzz::Lines(std::string_view(text, strnlen(text, size)))) {
        size_t open = line.find('[');
        size_t close = line.find(']', open == std::string::npos ? 0 : open);
        if (open == std::string::npos || close == std::string::npos) {
            continue;
        }
        std::string name = line.substr(open + 1, close - open - 1);
        if (name.rfind("TABLEALIAS", 0) == 0) {
            tableName = name.substr(std::min(name.find_first_not_of(' ', 10), name.size()));
            continue;
        }
        const char* found = table.GetString(tableName.c_str(), name.c_str(), true, false);
        const char* again = exact.GetString(tableName.c_str(), name.c_str(), false, false);
        FUZZ_CHECK(again != nullptr);
        if (found != nullptr) {
            FUZZ_CHECK(std::strlen(found) <= size);
        }
    }
    FUZZ_CHECK(table.GetString(nullptr, "", true, false) == nullptr);
    return 0;
}
