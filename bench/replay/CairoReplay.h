#pragma once
// A paint's pixel work replayed through plain cairo and pango: the fills, copies, blends and lines
// of text the drawing layer carried out while the paint ran, each redone on a surface of the
// recorded target's size, from a source of the recorded size. The least the same drawing costs
// without the Windows layer; a benchmark divides its paint's time by the replay's.

#include "platform/gdi/DrawRecording.h"

#include <cairo.h>
#include <pango/pango.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class CairoReplay {
public:
    CairoReplay() = default;
    ~CairoReplay();
    CairoReplay(const CairoReplay&) = delete;
    CairoReplay& operator=(const CairoReplay&) = delete;

    // Records what `paint` draws (replacing an earlier recording) and replays it once, so that the
    // replay's surfaces are in memory before it is timed.
    void Record(const std::function<void()>& paint);
    std::size_t Operations() const { return m_operations.size(); }
    void Replay();

private:
    struct Target {
        cairo_surface_t* surface = nullptr;
        cairo_t* cr = nullptr;
    };
    void Clear();
    Target& TargetOf(const platform::gdi::DrawOperation& op);
    cairo_surface_t* SourceOf(int width, int height);
    const PangoFontDescription* FontOf(const std::string& description);

    std::vector<platform::gdi::DrawOperation> m_operations;
    std::map<const void*, Target> m_targets;
    std::map<std::pair<int, int>, cairo_surface_t*> m_sources;
    std::map<std::string, PangoFontDescription*> m_fonts;
};

} // namespace bench
