#pragma once
// The chat component's two pickers, used by the room's chat bar and the frame's input bar alike.
// The emotion picker is a pop-up grid of the emotion pictures of "ChatEmotion\EMOTIONS.BMP" in
// the program folder (one row of 24 x 24 cells, magenta the key colour): made hidden for its
// caller to place and show; a click or Enter on a cell puts the emotion's code into the caller's
// input, arrows move, Esc or a click elsewhere closes it. The phrase picker is a modal pop-up list
// of the phrases its caller offers (the frame's, those of the game), else of "ChatPhrase.ini" in
// the program folder ([Phrases] 1, 2, ... up to the first missing or empty one; without any, the
// component's own); a click or Enter picks, Esc or a click elsewhere picks nothing.

#include "platform/base/Types.h"

#include <string>
#include <string_view>
#include <vector>

namespace korrin {

constexpr int kEmotionCell = 24;
constexpr int kEmotionColumns = 8;

// The emotions in their picture's order: the code a pick writes, "[微笑]" and so on.
const std::vector<std::string>& EmotionCodes();
// The first emotion code in `text` at or after `from`: its index in EmotionCodes(), its place in
// `*at`; -1 when there is none.
int FindEmotion(const std::string& text, std::size_t from, std::size_t* at);
// The emotion pictures of the program folder (one row of kEmotionCell cells, magenta the key); null
// without them. The caller deletes the bitmap.
HBITMAP LoadEmotionPictures(const std::string& programFolder);
// The phrases a player picks from.
std::vector<std::string> LoadPhrases(const std::string& programFolder);
// The phrases a caller offers, one a line (empty lines skipped, at most as many as a file gives).
std::vector<std::string> SplitPhrases(std::string_view lines);

// The hidden grid owned by `owner`'s top-level window, writing into `input`; null when it cannot
// be made. An earlier grid still open goes.
HWND CreateEmotionPicker(HWND owner, HWND input, const std::string& programFolder);
// The list shown near the cursor until the player picks or leaves; false when nothing was picked.
bool PickPhraseModal(HWND owner, const std::vector<std::string>& phrases, std::string* picked);

} // namespace korrin
