#pragma once
// A listener told of each pixel-moving operation the drawing layer carries out (a fill, a
// transfer, a line of text) with where it landed, so that a benchmark can replay the same work
// through plain cairo and pango as the floor a paint is measured against. Without a listener the
// layer pays one test of a flag per operation.

#include "platform/base/Types.h"
#include "platform/gdi/Pixel.h"

#include <functional>
#include <string>
#include <vector>

namespace platform::gdi {

struct DrawOperation {
    enum class Kind { Fill, Copy, Blend, Text };
    Kind kind = Kind::Fill;
    const void* target = nullptr; // the surface's first pixel, which names it
    int targetWidth = 0;
    int targetHeight = 0;
    std::vector<RECT> rects; // the pixels written or the clip, surface coordinates
    Pixel colour = 0;        // fill and text
    // Copy and Blend (colour-keyed and alpha-blended transfers): the source's size and where its
    // (0, 0) lies on the target.
    int sourceWidth = 0;
    int sourceHeight = 0;
    int offsetX = 0;
    int offsetY = 0;
    // Text: pango's font description, the line's characters and the start of its baseline.
    std::string font;
    std::string utf8;
    double x = 0;
    double y = 0;
};

using DrawListener = std::function<void(const DrawOperation&)>;

// Sets the listener (an empty one stops the telling). Drawing threads must be idle meanwhile.
void SetDrawListener(DrawListener listener);
bool DrawListened();
void TellDrawn(const DrawOperation& operation);

} // namespace platform::gdi
