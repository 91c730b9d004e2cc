/*
 * Turns a chat line such as "/hug Li" into a sentence from a fixed table. GetEmotion splits off
 * the word, looks it up, takes the rest as the target and fills the matching pattern, with names
 * passed through Called so that the local player reads as "you". SetMyName should come first,
 * since without a name nobody is addressed that way.
 */
#include "platform/skin/GetEmotion.h"

#include "platform/base/Format.h"
#include "platform/base/Gbk.h"

#include <array>
#include <string_view>

namespace {

struct Emotion {
    const char* word;  // the emotion's name after the slash
    const char* alias; // the same in ASCII, any case
    const char* alone; // %s: the sender
    const char* aimed; // %s, %s: the sender, the target
};

// Each `alone` must hold exactly one %s and each `aimed` two, sender before target, because
// GetEmotion passes just those arguments. Find takes the first match, so words and aliases should
// stay unique.
constexpr std::array<Emotion, 8> kEmotions = {{
    {"微笑", "smile", "%s 微笑着看着大家。", "%s 对着 %s 微笑。"},
    {"鼓掌", "clap", "%s 热烈地鼓起掌来！", "%s 为 %s 热烈鼓掌！"},
    {"拥抱", "hug", "%s 张开双臂拥抱大家。", "%s 紧紧地拥抱了 %s。"},
    {"握手", "shake", "%s 和大家一一握手。", "%s 和 %s 热情地握手。"},
    {"谢谢", "thanks", "%s 向大家表示感谢。", "%s 向 %s 表示感谢。"},
    {"加油", "cheer", "%s 大喊：加油！", "%s 为 %s 加油！"},
    {"哭", "cry", "%s 伤心地哭了起来。", "%s 对着 %s 哭了起来。"},
    {"再见", "bye", "%s 挥手向大家告别。", "%s 挥手向 %s 告别。"},
}};

constexpr std::size_t kNameLimit = 63;

const Emotion* Find(std::string_view word) {
    for (const Emotion& emotion : kEmotions) {
        if (word == emotion.word || platform::GbkEqualsNoCase(word, emotion.alias)) {
            return &emotion;
        }
    }
    return nullptr;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

void CGetEmotion::SetMyName(LPCSTR name) {
    const std::string_view given = name != nullptr ? name : "";
    // Cut to the same limit as the sender and target in GetEmotion, so that an overlong own name
    // still compares equal there.
    m_strMyName = std::string(given.substr(0, platform::GbkPrefixLength(given, kNameLimit)));
}

std::string CGetEmotion::Called(const std::string& name) const {
    return !m_strMyName.empty() && name == m_strMyName ? "你" : name;
}

BOOL CGetEmotion::GetEmotion(LPCSTR sender, LPCSTR line, LPSTR out, int size) const {
    if (out == nullptr || size <= 0) {
        return FALSE;
    }
    out[0] = '\0';
    if (sender == nullptr || sender[0] == '\0' || line == nullptr || line[0] != '/') {
        return FALSE;
    }
    const std::string_view rest(line + 1);
    const std::size_t blank = rest.find(' ');
    // Without a blank, the whole rest is the word. "/hug  Li " gives the word "hug" and the target
    // "Li"; "/hug " leaves an empty target and so uses the `alone` sentence.
    const Emotion* emotion = Find(rest.substr(0, blank));
    if (emotion == nullptr) {
        return FALSE;
    }
    const std::string_view target =
        blank == std::string_view::npos ? std::string_view() : Trimmed(rest.substr(blank));
    const std::string from = Called(std::string(sender, platform::GbkPrefixLength(sender, kNameLimit)));
    std::string sentence;
    if (target.empty()) {
        sentence = platform::FormatString(emotion->alone, from.c_str());
    } else {
        const std::string to =
            Called(std::string(target.substr(0, platform::GbkPrefixLength(target, kNameLimit))));
        sentence = platform::FormatString(emotion->aimed, from.c_str(), to.c_str());
    }
    platform::CopyGbk(out, static_cast<std::size_t>(size), sentence.c_str());
    return TRUE;
}
