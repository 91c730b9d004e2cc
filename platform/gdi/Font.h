#pragma once
// The GDI object behind an HFONT: a LOGFONT and the pango description it maps to through
// fontconfig. The system's face names ("宋体", "新宋体", "MS Shell Dlg") map to the CJK font the
// programs depend on; Latin faces map to installed fonts of their kind, with the CJK font behind
// them for the characters they lack.

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/GdiTypes.h"

#include <pango/pango.h>

#include <memory>
#include <mutex>
#include <string>

namespace platform::gdi {

class Font : public GdiObject {
public:
    // The family that stands for every Chinese face.
    static constexpr const char* kCjkFamily = "WenQuanYi Zen Hei";
    // The em size of a font that asks for none (height 0), in pixels: 9 points at 96 DPI.
    static constexpr int kDefaultEm = 12;

    explicit Font(const LOGFONT& logFont);
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    DWORD Type() const override { return OBJ_FONT; }
    int Describe(int size, void* buffer) const override;

    const LOGFONT& Log() const { return m_log; }
    // The description with its size in pixels, and the metrics: measured at the first use.
    const PangoFontDescription* Description() const {
        std::call_once(m_measured, [this] { Measure(); });
        return m_description;
    }
    const TEXTMETRIC& Metrics() const {
        std::call_once(m_measured, [this] { Measure(); });
        return m_metrics;
    }
    // The fontconfig families a face name maps to, comma-separated (UTF-8).
    static std::string FamiliesFor(const char* faceGbk);

private:
    void Measure() const;

    LOGFONT m_log;
    mutable std::once_flag m_measured;
    PangoFontDescription* m_description = nullptr; // its size is set by Measure
    mutable TEXTMETRIC m_metrics{};
};

// The calling thread's pango context for measuring and drawing text (96 DPI, fixed font options,
// so that what is measured is what is drawn, on every presenter).
PangoContext* TextContext();

} // namespace platform::gdi
