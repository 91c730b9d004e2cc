#pragma once
// The gallery's second window: the skinned library's buttons, edit, combo box and images, drawn
// from pictures registered as bitmap resources of our own.

// Runs the window until it is closed; with `snapshot`, writes it headless to that PNG file instead.
int RunSkinGallery(const char* snapshot);
