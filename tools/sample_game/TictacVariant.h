#pragma once
// Which sample game this module is: "Tictac" plays in the frame's own panel; its variant
// "TictacOwn" brings its own panel (panel mode 2). Each is built with one of the two definitions.

extern const bool kTictacBringsPanel;
