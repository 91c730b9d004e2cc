#pragma once
// Whether a downloaded file may replace code or be run: a detached signature (SHA-256, as
// `openssl dgst -sha256 -sign` writes it) checks out against the service's public key, a PEM file
// the install names. No key, no signature or a wrong one: not trusted. Both programs check what
// they download with it.

#include "platform/base/Types.h"

#include <string>

// The folder of the program folder, and its settings file, that the install writes and nothing
// else does: no download reaches it (the frame's and the lobby's downloads take plain file names
// of a folder of their own, never a folder part).
inline constexpr const char* kTrustFolder = "Trust";
inline constexpr const char* kTrustSettings = "Trust.ini";

// The service's public key, from TrustKey of [Frame] in "<program folder>\Trust\Trust.ini": a path,
// or a plain file name of the Trust folder; empty when none is named. Never from the service
// options INI: the lobby writes that file and a server's orders reach it, and a key named there
// would let whoever can plant a file run code or replace the settings.
std::string InstalledTrustKey();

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
