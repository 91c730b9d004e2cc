#pragma once
// Whether a downloaded file may be run: its detached signature "<file>.sig" (SHA-256, as
// `openssl dgst -sha256 -sign` writes it) checks out against the service's public key, a PEM file
// named by the frame's settings. No key, no signature or a wrong one: not trusted.

#include "platform/base/Types.h"

namespace frame {

BOOL IsTrustedDownload(const char* file, const char* publicKeyFile);

// Starts a trusted file as a program (its whole path the program's name, never split at blanks),
// shown normally; FALSE without starting it when it is not trusted or does not start.
BOOL StartTrustedDownload(const char* file, const char* publicKeyFile);

} // namespace frame
