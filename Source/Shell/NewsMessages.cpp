// The war, peace and surrender news: texts of the "GNNWnd" table through the checked formatter.
#include "Shell/NewsMessages.h"

#include "Civs/CivMessage.h"
#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/Limits.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"

#include <string>

namespace {
// Turns a war, a peace or a surrender into messages for the civilizations. Each public function
// checks its two parties and hands PostNews a set of text keys; PostNews words the event once for
// each party and once for the other living civilizations, and PostNewsTo builds and posts each
// message.
struct NewsKeys {
    int32_t kind;
    const char* ours;
    const char* theirs;
    const char* others;
};
const NewsKeys kWarNews{kNewsWarDeclared, "WeDeclareWar", "TheyDeclareWar", "OtherDeclareWar"};
const NewsKeys kPeaceNews{kNewsPeaceMade, "WeMakePeace", "TheyMakePeace", "OtherMakePeace"};
const NewsKeys kSurrenderNews{kNewsSurrender, "WeSurrender", "TheySurrender", "OtherSurrender"};

// An empty slot counts as not alive, so callers can pass the result of a slot lookup unchecked.
bool IsCivAlive(const classCivilization* civ) {
    return civ != nullptr && civ->dead == 0;
}

// The slot is separate from the pictured civilization because the two can differ: the winner of a
// surrender sees the loser's portrait on a message that carries its own slot.
void PostNewsTo(classCivilization& to, int32_t kind, int32_t slot, classCivilization& pictured,
                const std::string& text) {
    classCivMessage message;
    message.type = kind;
    message.sender = slot;
    const char* portrait = pictured.GetPortraitImage(0);
    message.SetPicture(portrait != nullptr ? portrait : "");
    message.SetText(text.c_str());
    to.PostMessage(message);
}

// If slot 2 surrenders to slot 5, every message carries sender 5. If slot 2 declares war on slot
// 5, the message to 2 carries 5, while those to 5 and to the others carry 2.
void PostNews(const NewsKeys& keys, classCivilization& first, classCivilization& second) {
    const bool surrender = keys.kind == kNewsSurrender;
    std::string text;
    FormatString(text, GameString("GNNWnd", keys.ours), second.displayName);
    PostNewsTo(first, keys.kind, second.GetSlot(), second, text);
    text.clear();
    FormatString(text, GameString("GNNWnd", keys.theirs), first.displayName);
    PostNewsTo(second, keys.kind, surrender ? second.GetSlot() : first.GetSlot(), first, text);
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return;
    }
    const int32_t aboutSlot = surrender ? second.GetSlot() : first.GetSlot();
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        classCivilization* other = galaxy->GetCivilization(slot);
        // The two parties already have their own wording, so they are skipped along with empty
        // slots and dead civilizations.
        if (other == &first || other == &second || !IsCivAlive(other)) {
            continue;
        }
        text.clear();
        FormatString(text, GameString("GNNWnd", keys.others), first.displayName, second.displayName);
        PostNewsTo(*other, keys.kind, aboutSlot, first, text);
    }
}
} // namespace

void PostDeclareWarNews(classCivilization* declarer, classCivilization* target) {
    if (IsCivAlive(declarer) && IsCivAlive(target)) {
        PostNews(kWarNews, *declarer, *target);
    }
}

void PostMakePeaceNews(classCivilization* first, classCivilization* second) {
    if (IsCivAlive(first) && IsCivAlive(second)) {
        PostNews(kPeaceNews, *first, *second);
    }
}

void PostSurrenderNews(classCivilization* first, classCivilization* second) {
    // A dead first party passes, since its name and portrait are still needed for the others'
    // news.
    if (first != nullptr && IsCivAlive(second)) {
        PostNews(kSurrenderNews, *first, *second);
    }
}
