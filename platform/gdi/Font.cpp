/*
 * Turns a LOGFONT into a Pango font description and, when asked, into text metrics in pixels. The
 * constructor maps the face name to a list of families and sets weight and style, but no size;
 * Measure finds the size that fits lfHeight, leaves it in the description and fills m_metrics.
 * Text laid out with the description therefore needs Measure to have run first. Measuring uses the
 * calling thread's context from TextContext.
 */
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

// Each thread gets its own context, made at the first call and released when the thread ends, so
// no lock is needed. Callers only borrow the pointer and must not release it or pass it to another
// thread.
PangoContext* TextContext() {
    struct Holder {
        PangoContext* context;
        Holder() {
            context = pango_font_map_create_context(pango_cairo_font_map_get_default());
            pango_cairo_context_set_resolution(context, 96);
            cairo_font_options_t* options = cairo_font_options_create();
            cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
            cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
            // Hinted metrics round character advances to whole pixels.
            cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
            pango_cairo_context_set_font_options(context, options);
            cairo_font_options_destroy(options);
        }
        ~Holder() { g_object_unref(context); }
    };
    thread_local Holder holder;
    return holder.context;
}

// The first match in the table wins, regardless of case. A null name counts as empty, which has an
// entry of its own.
std::string Font::FamiliesFor(const char* faceGbk) {
    std::string face(faceGbk ? faceGbk : "");
    for (const FaceMapping& m : kFaces) {
        if (GbkEqualsNoCase(face, m.face)) {
            return m.families;
        }
    }
    // Another face: fontconfig finds it or its nearest, and the CJK font fills in.
    std::string families = GbkToUtf8(face);
    // Pango separates families by commas, so one inside the name would split it in two.
    families.erase(std::remove(families.begin(), families.end(), ','), families.end());
    return families + "," + kCjkFamily;
}

Font::Font(const LOGFONT& logFont) : m_log(logFont) {
    // A name may fill the whole array without a terminator, and it is read as a C string next.
    m_log.lfFaceName[LF_FACESIZE - 1] = '\0';
    m_description = pango_font_description_new();
    pango_font_description_set_family(m_description, FamiliesFor(m_log.lfFaceName).c_str());
    // An unset weight becomes normal, and others are held to the range Pango takes. Measure
    // repeats this so that tmWeight agrees with the description.
    const int weight = m_log.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp<int>(m_log.lfWeight, 100, 1000);
    pango_font_description_set_weight(m_description, static_cast<PangoWeight>(weight));
    pango_font_description_set_style(m_description, m_log.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
}

// Measured when first asked for, not when made: measuring needs the fonts that fontconfig lists,
// which it reads in on a thread of its own at start-up, and a program makes its fonts before its
// first window; until the first text the program goes on beside that reading.
void Font::Measure() const {
    const int weight = m_log.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp<int>(m_log.lfWeight, 100, 1000);
    // A negative height is the em size, a positive one the cell height (ascent plus descent).
    long height = m_log.lfHeight;
    // Height -16 is an em of 16 and 0 the default em; a positive 16 is only a first guess,
    // corrected after measuring.
    double em =
        height < 0 ? -static_cast<double>(height) : (height == 0 ? kDefaultEm : static_cast<double>(height));
    em = std::clamp(em, 1.0, 2000.0);
    PangoContext* context = TextContext();
    auto measure = [&](double size) {
        // An absolute size is in device units, so the context's resolution does not scale it. The
        // last size set here stays in the description.
        pango_font_description_set_absolute_size(m_description, size * PANGO_SCALE);
        PangoFontMetrics* m = pango_context_get_metrics(context, m_description, nullptr);
        int ascent = pango_font_metrics_get_ascent(m);
        int descent = pango_font_metrics_get_descent(m);
        int average = pango_font_metrics_get_approximate_char_width(m);
        int digit = pango_font_metrics_get_approximate_digit_width(m);
        pango_font_metrics_unref(m);
        m_metrics.tmAscent = PANGO_PIXELS_CEIL(ascent);
        m_metrics.tmDescent = PANGO_PIXELS_CEIL(descent);
        // The narrower of the two widths is taken, and never less than one pixel.
        m_metrics.tmAveCharWidth = std::max(1, PANGO_PIXELS(std::min(average, digit)));
        m_metrics.tmMaxCharWidth = std::max(1, PANGO_PIXELS(average) * 2);
    };
    measure(em);
    if (height > 0) {
        int cell = m_metrics.tmAscent + m_metrics.tmDescent;
        if (cell > 0 && cell != height) {
            // Scales the em by the cell wanted over the cell found: for height 16, an em of 16
            // with a cell of 20 is measured again at 12.8. Rounding may still miss by a little, so
            // tmHeight is taken from the result, not from the request.
            measure(em * height / cell);
        }
    }
    m_metrics.tmHeight = m_metrics.tmAscent + m_metrics.tmDescent;
    // Read back from the description, since the second measuring may have changed the size.
    double emUsed = pango_font_description_get_size(m_description) / static_cast<double>(PANGO_SCALE);
    // The part of the cell beyond the em, held at zero or above: a cell of 20 with an em of 16
    // gives 4.
    m_metrics.tmInternalLeading = std::max(0L, static_cast<long>(m_metrics.tmHeight - std::lround(emUsed)));
    m_metrics.tmExternalLeading = 0;
    m_metrics.tmWeight = weight;
    m_metrics.tmDigitizedAspectX = 96;
    m_metrics.tmDigitizedAspectY = 96;
    m_metrics.tmFirstChar = 0x20;
    m_metrics.tmLastChar = 0xFF;
    m_metrics.tmDefaultChar = '?';
    m_metrics.tmBreakChar = ' ';
    m_metrics.tmItalic = m_log.lfItalic;
    m_metrics.tmUnderlined = m_log.lfUnderline;
    m_metrics.tmStruckOut = m_log.lfStrikeOut;
    m_metrics.tmPitchAndFamily =
        static_cast<BYTE>((m_log.lfPitchAndFamily & 0xF0) | 0x06); // TrueType, vector
    m_metrics.tmCharSet = m_log.lfCharSet;
}

Font::~Font() {
    pango_font_description_free(m_description);
}

// A null buffer asks for the size needed. Otherwise at most size bytes are copied and their count
// returned, so a short buffer gets the start of the structure and a size of zero or less gets
// nothing.
int Font::Describe(int size, void* buffer) const {
    if (buffer == nullptr) {
        return sizeof(LOGFONT);
    }
    int n = std::min<int>(size, sizeof(LOGFONT));
    if (n <= 0) {
        return 0;
    }
    std::memcpy(buffer, &m_log, static_cast<std::size_t>(n));
    return n;
}

} // namespace platform::gdi
