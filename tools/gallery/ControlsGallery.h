#pragma once
// The gallery's window of the framework's controls and dialogs: statics, buttons of every kind,
// edits, combo boxes, the report list and tree (with their scroll bars), tabs, progress bar,
// scroll bar, hot key, tool tip and image list, and buttons that open a popup menu, a message box,
// a modal and a modeless dialog.

// Runs the window until it is closed. With `snapshot` it runs headless instead: it writes the
// window to that PNG file, opens each menu, box and dialog once (answered by responders), and
// prints for every control "painted NAME COLOURS" (the number of distinct colours on its area, 1
// for an area left as the background), then "menu ITEMS", "command ID", "messagebox FLAGS",
// "modal RESULT COLOURS" and "modeless COLOURS".
int RunControlsGallery(const char* snapshot);
