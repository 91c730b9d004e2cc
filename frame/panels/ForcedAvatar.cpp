/*
 * Maps a prop id, sex and number to a picture path, and an age and sex to a title, both by table
 * lookup.
 */
#include "frame/panels/ForcedAvatar.h"

#include "platform/base/Format.h"

namespace frame {

namespace {

constexpr int kFirstForcedProp = 1042;
constexpr const char* kForcedNames[] = {"猪头", "马脸", "牛头", "如花", "骷髅头"};

} // namespace

// The upper bound follows the table's length, so a name added at its end also admits the next id.
bool IsForcedAvatarProp(int propId) {
    return propId >= kFirstForcedProp &&
           propId < kFirstForcedProp + static_cast<int>(std::size(kForcedNames));
}

std::string ForcedAvatarFile(const std::string& programFolder, int propId, int sex, int number) {
    if (!IsForcedAvatarProp(propId)) {
        return {};
    }
    // Prop 1044 has index 2, so sex 1 and number 3 give "man3-牛头.gif".
    return platform::FormatString("%s\\Avatar\\强制变样秀\\%s%d-%s.gif", programFolder.c_str(),
                                  sex == 1 ? "man" : "woman", number,
                                  kForcedNames[propId - kFirstForcedProp]);
}

const char* AgeTitle(int age, int sex) {
    if (age < 0 || age > 100) {
        return "神";
    }
    static constexpr const char* kTitles[2][5] = {
        {"英俊少年", "超酷帅哥", "翩翩君子", "成功男士", "桃源隐士"},
        {"豆蔻少女", "青春靓妹", "窈窕淑女", "风韵女士", "秋水伊人"},
    };
    if (sex != 1 && sex != 2) {
        return "--";
    }
    // The bands end at 15, 25, 35 and 49: age 30 with sex 2 reads row 1, band 2, "窈窕淑女".
    const int band = age <= 15 ? 0 : age <= 25 ? 1 : age <= 35 ? 2 : age <= 49 ? 3 : 4;
    return kTitles[sex - 1][band];
}

} // namespace frame
