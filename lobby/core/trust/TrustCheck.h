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

// The file against the signature in `signatureFile`: the bytes alone, for files the lobby reads
// back under a name of its own (the fetched service options). Code never takes this form.
BOOL IsTrustedFile(const char* file, const char* signatureFile, const char* publicKeyFile);

// What a signature of code vouches for besides the bytes: the file's place under the program
// folder ("Tictac/Tictac.so", "setup.exe"; '/' between folders) and its version, so that a signed
// file can only ever become itself, and never an older version of itself. The signing tool
// (tools/sign) writes it as three lines, "name <place>", "version <decimal>" and "signature <hex>",
// the signature (SHA-256) over the first two lines as they stand followed by the file's bytes.
struct tagSignedFor {
    std::string strPlace;
    DWORD dwVersion = 0;
};

// TRUE when `signatureFile` is such a signature and checks out for the file: `signedFor` gets
// what it vouches for. A bare signature of the bytes, or anything else, is refused.
BOOL ReadSignedFor(const char* file, const char* signatureFile, const char* publicKeyFile,
                   tagSignedFor& signedFor);

// The place of a path under a folder (both in Windows form): the rest after "<folder>\", its
// backslashes as '/'; empty when the path does not lie inside the folder.
std::string PlaceUnder(const std::string& path, const std::string& folder);

// The version a place of the program folder holds now: the higher of the install's record (the
// place as a key of [Versions] in the Trust folder's settings, which only the install writes) and
// the version of the signature kept beside the file ("<file>.sig") when it checks out for the file
// as it is and for that place. 0 when neither says.
DWORD InstalledVersion(const std::string& file, const std::string& place, const std::string& programFolder,
                       const char* publicKeyFile);

// Whether the download may become `target`: its signature checks out, names the target's place
// under the program folder and a version no older than the one installed there.
BOOL IsSignedFor(const char* download, const char* signatureFile, const std::string& target,
                 const std::string& programFolder, const char* publicKeyFile);

// Whether a file is code the frame or a program of the program folder would load or run: a
// library, a game module or a program by its name (".dll", ".so", ".exe", a versioned ".so.N", a
// shell script), an existing file that is executable, or bytes that are an ELF object or a script.
// Such a file only ever replaces another when its signature checks out.
bool IsCodeFile(const char* file);

// Starts a file as a program (its whole path the program's name, never split at blanks), shown
// normally. Only for a file whose signature was checked before it took its place.
BOOL StartVerifiedProgram(const char* file);
