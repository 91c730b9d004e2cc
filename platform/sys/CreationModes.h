#pragma once
// The modes of the folders and files the platform creates. The user data folder holds the user's
// settings and remembered passwords, so it and everything created in it are the user's alone:
// folders 0700, files 0600. Elsewhere folders are 0777 and files 0666, less the umask, which
// `mkdir` and `open` apply themselves.

#include <string_view>
#include <sys/types.h>

namespace platform {

// The mode to create a folder (a Linux path) with.
mode_t FolderCreationMode(std::string_view linuxPath);
// The mode to create a file (a Linux path) with.
mode_t FileCreationMode(std::string_view linuxPath);
// When `linuxPath` is the user data folder or lies in it, takes the group's and others' rights off
// the user data folder itself, so that a folder made by an earlier version is narrowed too.
void NarrowUserDataFolder(std::string_view linuxPath);

} // namespace platform
