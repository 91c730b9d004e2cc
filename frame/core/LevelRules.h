#pragma once
// The level rules that need nothing but a score: the two rules a game's settings file may write,
// and the built-in title ladders chosen by the game kind.

#include "platform/base/Types.h"

namespace frame {

// The "level" rule, name0[t1]name1[t2]...[tn]namen: the name before the first bracket whose
// number the score is below, or the last name; empty brackets are skipped. FALSE for an empty
// rule. Bracket numbers past 32 bits saturate.
BOOL GetIniLevelName(const char* rule, int score, int* outLevel, char* text, int length);

// The "extlevel" rule: comma-separated names, the scores and the games each needs. FALSE when the
// names are shorter than two characters. A list shorter than the scores reads its missing items as
// empty (names) or 0 (games).
BOOL GetIniExtLevelName(const char* names, const char* scores, const char* games, int score,
                        unsigned gamesPlayed, int* outLevel, char* text, int length);

// The built-in ladder of the game kind, as the frame reads the ladders both programs share. The
// grades rule (kinds 0 and 1) leaves the level alone. Returns the level written, or 0 when nothing
// is asked.
int GetBuiltinLevelName(int gameKind, int score, char* text, int length, int* outLevel);

} // namespace frame
