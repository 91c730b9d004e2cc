/*
 * Defines one switch of the game's variant, here turned off.
 */
#include "tools/sample_game/TictacVariant.h"

const bool kTictacBringsPanel = false;
