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
    template <typename OnBad> std::string Run(std::string_view in, OnBad onBad) {
        std::string out;
        out.reserve(in.size() * 3 / 2 + 4);
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char buffer[1024];
        while (srcLeft > 0) {
            char* dst = buffer;
            std::size_t dstLeft = sizeof(buffer);
            std::size_t rc = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            int err = errno;
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (rc != static_cast<std::size_t>(-1)) {
                continue;
            }
            if (err == E2BIG) {
                continue;
            }
            std::size_t skip = onBad(std::string_view(src, srcLeft), out);
            src += skip;
            srcLeft -= skip;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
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

char FoldLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char FoldUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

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
        std::size_t width = (IsGbkLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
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

std::string GbkToLower(std::string_view text) { return FoldCase(text, FoldLower); }

std::string GbkToUpper(std::string_view text) { return FoldCase(text, FoldUpper); }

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
