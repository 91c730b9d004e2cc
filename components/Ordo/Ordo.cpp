// The stand-in of a game's ranking component: GetRank turns a player's score and counts into a
// level and its title. The room's title resolver loads it from the game's folder.

#include "platform/base/Gbk.h"
#include "platform/base/Types.h"

#include <cstring>

namespace {

struct Step {
    LONG lowest;
    const char* title;
};

// Ascending: the last step whose lowest score the player reached.
constexpr Step kSteps[] = {{0, "新手"}, {100, "棋手"}, {1000, "高手"}, {5000, "大师"}};

} // namespace

// The arguments in the component's order: score, wins, losses, draws, flees, games, the level out,
// the title buffer and its size. A player without games is a beginner whatever his score.
extern "C" __attribute__((visibility("default"))) int GetRank(LONG score, LONG, LONG, LONG, LONG, LONG games,
                                                              LONG* level, char* text, int size) {
    int reached = 0;
    for (int i = 0; i < static_cast<int>(std::size(kSteps)); ++i) {
        if (games > 0 && score >= kSteps[i].lowest) {
            reached = i;
        }
    }
    if (level != nullptr) {
        *level = reached;
    }
    if (text != nullptr && size > 0) {
        platform::CopyGbk(text, static_cast<std::size_t>(size), kSteps[reached].title);
    }
    return reached;
}
