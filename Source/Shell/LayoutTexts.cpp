// A screen's fixed labels from the game's texts.
#include "Shell/LayoutTexts.h"

#include "Core/GameTexts.h"
#include "Window/EditFieldWin.h"

void SetLayoutTexts(classEditFieldWin& window, const char* section, std::initializer_list<LayoutText> texts) {
    for (const LayoutText& text : texts) {
        window.SetFieldText(window.GetObjId(text.control), GameString(section, text.key));
    }
}
