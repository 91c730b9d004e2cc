#pragma once
// The drawing layer's window seam over the window model's surface store, for a process that shows
// windows through a presenter; installed only when the window model has installed none itself.

namespace platform::display {

void InstallStoreSurfaces();

} // namespace platform::display
