#pragma once
// What the user card and the seat avatars share: the forced-transformation props' pictures and the
// age titles.

#include <string>

namespace frame {

// The picture of a forced-transformation prop (1042 to 1046) in the program folder:
// "Avatar\强制变样秀\<man|woman><number>-<name>.gif", "man" for sex 1; empty for another prop.
std::string ForcedAvatarFile(const std::string& programFolder, int propId, int sex, int number);
bool IsForcedAvatarProp(int propId);

// The age title of a user: "神" outside 0 to 100, "--" for a sex other than 1 and 2.
const char* AgeTitle(int age, int sex);

} // namespace frame
