// The catalogue's text helper: a template of the string table through the checked formatter.
#pragma once

#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"

template <class... Args> std::string CatalogueText(const char* section, const char* key, const Args&... args) {
    std::string text;
    if constexpr (sizeof...(Args) == 0) {
        text = GameString(section, key);
    } else {
        FormatString(text, GameString(section, key), args...);
    }
    return text;
}
