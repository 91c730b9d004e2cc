#include "platform/base/Gbk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <stdexcept>

namespace platform {
namespace {

// One converter per thread and direction: iconv descriptors are not safe to share.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {
        if (m_cd == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error("iconv cannot convert between GBK and UTF-8");
        }
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts `in`, calling `onBad(remaining)` for every sequence iconv refuses; it returns how
    // many input bytes to skip and appends its replacement to the output.
    // The output is converted in place into a string sized for the whole input (one pass where
    // the text is good), grown only when a replacement or a wider encoding overruns it.
    template <typename OnBad> std::string Run(std::string_view in, OnBad onBad) {
        std::string out(RoomFor(in.size()), '\0');
        std::size_t used = 0;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        while (srcLeft > 0) {
            char* dst = out.data() + used;
            std::size_t dstLeft = out.size() - used;
            std::size_t rc = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            int err = errno;
            used = static_cast<std::size_t>(dst - out.data());
            if (rc != static_cast<std::size_t>(-1)) {
                continue;
            }
            if (err == E2BIG) {
                out.resize(out.size() + RoomFor(srcLeft));
                continue;
            }
            out.resize(used);
            std::size_t skip = onBad(std::string_view(src, srcLeft), out);
            used = out.size();
            src += skip;
            srcLeft -= skip;
            out.resize(used + RoomFor(srcLeft));
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(used);
        return out;
    }

private:
    // Enough for good text either way: a GBK character of two bytes is three in UTF-8, and a UTF-8
    // sequence is never shorter than its GBK form.
    static std::size_t RoomFor(std::size_t bytes) { return bytes * 3 / 2 + 4; }

    iconv_t m_cd;
};

std::size_t Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        return 4;
    }
    return 1;
}

char FoldLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char FoldUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

template <typename Fold> std::string FoldCase(std::string_view text, Fold fold) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (IsGbkLeadByte(static_cast<unsigned char>(out[i])) && i + 1 < out.size()) {
            ++i;
            continue;
        }
        out[i] = fold(out[i]);
    }
    return out;
}

} // namespace

std::string GbkToUtf8(std::string_view gbk) {
    thread_local Converter converter("UTF-8", "GBK");
    return converter.Run(gbk, [](std::string_view rest, std::string& out) {
        out += "\xEF\xBF\xBD";
        // A lead byte with a bad trail loses only itself, so the trail can start a character.
        return std::min<std::size_t>(1, rest.size());
    });
}

std::string Utf8ToGbk(std::string_view utf8) {
    thread_local Converter converter("GBK", "UTF-8");
    return converter.Run(utf8, [](std::string_view rest, std::string& out) {
        out += '?';
        std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(rest.front()));
        for (std::size_t i = 1; i < length; ++i) {
            // Stop at the first byte that does not continue the sequence.
            if (i >= rest.size() || (static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80) {
                return i;
            }
        }
        return length;
    });
}

std::size_t GbkPrefixLength(std::string_view text, std::size_t maxBytes) {
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t width =
            (IsGbkLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
        if (i + width > maxBytes) {
            break;
        }
        i += width;
    }
    return i;
}

std::size_t CopyGbk(char* dst, std::size_t dstSize, std::string_view src) {
    if (dstSize == 0) {
        return 0;
    }
    std::size_t length = GbkPrefixLength(src.substr(0, src.find('\0')), dstSize - 1);
    std::memcpy(dst, src.data(), length);
    dst[length] = '\0';
    return length;
}

std::string GbkToLower(std::string_view text) {
    return FoldCase(text, FoldLower);
}

std::string GbkToUpper(std::string_view text) {
    return FoldCase(text, FoldUpper);
}

int GbkCompareNoCase(std::string_view a, std::string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    bool inDoubleByte = false;
    for (std::size_t i = 0; i < n; ++i) {
        char ca = a[i];
        char cb = b[i];
        if (!inDoubleByte) {
            ca = FoldLower(ca);
            cb = FoldLower(cb);
        }
        if (ca != cb) {
            return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb) ? -1 : 1;
        }
        inDoubleByte = !inDoubleByte && IsGbkLeadByte(static_cast<unsigned char>(a[i]));
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

} // namespace platform
