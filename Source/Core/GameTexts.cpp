// The process-wide display string table.
#include "Core/GameTexts.h"

#include "Foundation/StringTable.h"

StringTable& GameStrings() {
    static StringTable table;
    return table;
}

const char* GameString(const char* table, const char* name) {
    return GameStrings().GetString(table, name, false, true);
}
