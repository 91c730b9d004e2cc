#pragma once
// Whether a downloaded file may replace code or be run: a detached signature (SHA-256, as
// `openssl dgst -sha256 -sign` writes it) checks out against the service's public key, a PEM file
// named by the frame's settings. No key, no signature or a wrong one: not trusted.

#include "platform/base/Types.h"

namespace frame {

// The file against the signature in `signatureFile`.
BOOL IsTrustedFile(const char* file, const char* signatureFile, const char* publicKeyFile);

// Whether a file is code the frame or a program of the program folder would load or run: a
// library, a game module or a program by its name (".dll", ".so", ".exe", a versioned ".so.N", a
// shell script), an existing file that is executable, or bytes that are an ELF object or a script.
// Such a file only ever replaces another when its signature checks out.
bool IsCodeFile(const char* file);

// Starts a file as a program (its whole path the program's name, never split at blanks), shown
// normally. Only for a file whose signature was checked before it took its place.
BOOL StartVerifiedProgram(const char* file);

} // namespace frame
