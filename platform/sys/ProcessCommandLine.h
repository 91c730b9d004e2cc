#pragma once
// Windows command lines. The system's code builds a program's command line as one text; a program
// receives it split into arguments by the rules of the original platform's C runtime, which are
// what SplitCommandLine applies:
// - arguments are separated by blanks and tabs outside double quotes;
// - a double quote starts or ends a quoted part and is dropped; inside a quoted part, two double
//   quotes give one literal double quote;
// - 2n backslashes before a double quote give n backslashes (the quote then acts as above), 2n + 1
//   give n backslashes and a literal double quote; backslashes before anything else are literal;
// - the first argument (the program) is simpler: it runs to the first blank outside quotes, the
//   quotes are dropped and backslashes are always literal.
// Texts are GBK: a trail byte that looks like a backslash is part of its character.

#include "platform/base/Types.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// The argument quoted so that SplitCommandLine gives it back unchanged as one argument (not for the
// first argument, which cannot hold a double quote).
std::string QuoteCommandLineArgument(std::string_view argument);

// This process's arguments in GBK, the program first.
const std::vector<std::string>& CommandLineArguments();

} // namespace platform

// This process's command line, rebuilt from its arguments (GBK).
LPSTR GetCommandLineA();
#define GetCommandLine GetCommandLineA
