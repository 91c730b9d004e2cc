#pragma once
// The frame's numbered bitmaps (the message board's strip, the fall-backs of skinned buttons),
// drawn with the default skin into "<program folder>\FrameResources\<number>.bmp" and registered at
// start-up for every module, where LoadBitmap and the skinned buttons find them.

#include <string>

namespace frame {

// The numbers that have a file; the rest stay unregistered.
void RegisterFrameResources(const std::string& programFolder);

} // namespace frame
