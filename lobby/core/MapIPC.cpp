/*
 * Writes one fixed error line to stderr and returns nothing.
 */
#include "lobby/core/MapIPC.h"

#include <cstdio>

void CMapIPC::OnOpenError() {
    std::fputs("Error : InitIPc() : error occur 0\n", stderr);
}
