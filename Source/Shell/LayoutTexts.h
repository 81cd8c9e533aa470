// A screen's fixed labels: each control's text taken from one section of the game's texts.
#pragma once

#include <initializer_list>

class classEditFieldWin;

struct LayoutText {
    const char* control;
    const char* key;
};

// Sets each control's text to its key's text in the section.
void SetLayoutTexts(classEditFieldWin& window, const char* section, std::initializer_list<LayoutText> texts);
