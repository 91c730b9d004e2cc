#include "platform/gdi/Font.h"

#include "platform/base/Gbk.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::gdi {

namespace {

struct FaceMapping {
    const char* face; // GBK, as the programs write it
    const char* families;
};

const FaceMapping kFaces[] = {
    {"宋体", Font::kCjkFamily},
    {"新宋体", Font::kCjkFamily},
    {"黑体", Font::kCjkFamily},
    {"楷体_GB2312", Font::kCjkFamily},
    {"仿宋_GB2312", Font::kCjkFamily},
    {"微软雅黑", Font::kCjkFamily},
    {"SimSun", Font::kCjkFamily},
    {"NSimSun", Font::kCjkFamily},
    {"SimHei", Font::kCjkFamily},
    {"Microsoft YaHei", Font::kCjkFamily},
    {"MS Shell Dlg", Font::kCjkFamily},
    {"MS Shell Dlg 2", Font::kCjkFamily},
    {"System", Font::kCjkFamily},
    {"", Font::kCjkFamily},
    {"Arial", "sans-serif,WenQuanYi Zen Hei"},
    {"Tahoma", "sans-serif,WenQuanYi Zen Hei"},
    {"Verdana", "sans-serif,WenQuanYi Zen Hei"},
    {"MS Sans Serif", "sans-serif,WenQuanYi Zen Hei"},
    {"Segoe UI", "sans-serif,WenQuanYi Zen Hei"},
    {"Times New Roman", "serif,WenQuanYi Zen Hei"},
    {"Courier New", "monospace,WenQuanYi Zen Hei Mono"},
    {"Courier", "monospace,WenQuanYi Zen Hei Mono"},
    {"Fixedsys", "monospace,WenQuanYi Zen Hei Mono"},
    {"Terminal", "monospace,WenQuanYi Zen Hei Mono"},
};

} // namespace

PangoContext* TextContext() {
    struct Holder {
        PangoContext* context;
        Holder() {
            context = pango_font_map_create_context(pango_cairo_font_map_get_default());
            pango_cairo_context_set_resolution(context, 96);
            cairo_font_options_t* options = cairo_font_options_create();
            cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
            cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
            cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
            pango_cairo_context_set_font_options(context, options);
            cairo_font_options_destroy(options);
        }
        ~Holder() { g_object_unref(context); }
    };
    thread_local Holder holder;
    return holder.context;
}

std::string Font::FamiliesFor(const char* faceGbk) {
    std::string face(faceGbk ? faceGbk : "");
    for (const FaceMapping& m : kFaces) {
        if (GbkEqualsNoCase(face, m.face)) {
            return m.families;
        }
    }
    // Another face: fontconfig finds it or its nearest, and the CJK font fills in.
    std::string families = GbkToUtf8(face);
    families.erase(std::remove(families.begin(), families.end(), ','), families.end());
    return families + "," + kCjkFamily;
}

Font::Font(const LOGFONT& logFont) : log_(logFont) {
    log_.lfFaceName[LF_FACESIZE - 1] = '\0';
    description_ = pango_font_description_new();
    pango_font_description_set_family(description_, FamiliesFor(log_.lfFaceName).c_str());
    int weight = log_.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp<int>(log_.lfWeight, 100, 1000);
    pango_font_description_set_weight(description_, static_cast<PangoWeight>(weight));
    pango_font_description_set_style(description_, log_.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);

    // A negative height is the em size, a positive one the cell height (ascent plus descent).
    long height = log_.lfHeight;
    double em =
        height < 0 ? -static_cast<double>(height) : (height == 0 ? kDefaultEm : static_cast<double>(height));
    em = std::clamp(em, 1.0, 2000.0);
    PangoContext* context = TextContext();
    auto measure = [&](double size) {
        pango_font_description_set_absolute_size(description_, size * PANGO_SCALE);
        PangoFontMetrics* m = pango_context_get_metrics(context, description_, nullptr);
        int ascent = pango_font_metrics_get_ascent(m);
        int descent = pango_font_metrics_get_descent(m);
        int average = pango_font_metrics_get_approximate_char_width(m);
        int digit = pango_font_metrics_get_approximate_digit_width(m);
        pango_font_metrics_unref(m);
        metrics_.tmAscent = PANGO_PIXELS_CEIL(ascent);
        metrics_.tmDescent = PANGO_PIXELS_CEIL(descent);
        metrics_.tmAveCharWidth = std::max(1, PANGO_PIXELS(std::min(average, digit)));
        metrics_.tmMaxCharWidth = std::max(1, PANGO_PIXELS(average) * 2);
    };
    measure(em);
    if (height > 0) {
        int cell = metrics_.tmAscent + metrics_.tmDescent;
        if (cell > 0 && cell != height) {
            measure(em * height / cell);
        }
    }
    metrics_.tmHeight = metrics_.tmAscent + metrics_.tmDescent;
    double emUsed = pango_font_description_get_size(description_) / static_cast<double>(PANGO_SCALE);
    metrics_.tmInternalLeading = std::max(0L, static_cast<long>(metrics_.tmHeight - std::lround(emUsed)));
    metrics_.tmExternalLeading = 0;
    metrics_.tmWeight = weight;
    metrics_.tmDigitizedAspectX = 96;
    metrics_.tmDigitizedAspectY = 96;
    metrics_.tmFirstChar = 0x20;
    metrics_.tmLastChar = 0xFF;
    metrics_.tmDefaultChar = '?';
    metrics_.tmBreakChar = ' ';
    metrics_.tmItalic = log_.lfItalic;
    metrics_.tmUnderlined = log_.lfUnderline;
    metrics_.tmStruckOut = log_.lfStrikeOut;
    metrics_.tmPitchAndFamily = static_cast<BYTE>((log_.lfPitchAndFamily & 0xF0) | 0x06); // TrueType, vector
    metrics_.tmCharSet = log_.lfCharSet;
}

Font::~Font() {
    pango_font_description_free(description_);
}

int Font::Describe(int size, void* buffer) const {
    if (buffer == nullptr) {
        return sizeof(LOGFONT);
    }
    int n = std::min<int>(size, sizeof(LOGFONT));
    if (n <= 0) {
        return 0;
    }
    std::memcpy(buffer, &log_, static_cast<std::size_t>(n));
    return n;
}

} // namespace platform::gdi
