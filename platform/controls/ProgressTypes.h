/*
 * Gives the progress bar's window procedure and the code that drives it the same class name,
 * styles, messages and range structure.
 */
#pragma once
// The progress bar's styles and messages, with their Windows values.

#include "platform/base/Types.h"

constexpr const char* PROGRESS_CLASS = "msctls_progress32";

constexpr DWORD PBS_SMOOTH = 0x01;
constexpr DWORD PBS_VERTICAL = 0x04;

// 0x0400 is WM_USER, where message numbers private to a window class begin.
constexpr UINT PBM_SETRANGE = 0x0400 + 1;
constexpr UINT PBM_SETPOS = 0x0400 + 2;
constexpr UINT PBM_DELTAPOS = 0x0400 + 3;
constexpr UINT PBM_SETSTEP = 0x0400 + 4;
constexpr UINT PBM_STEPIT = 0x0400 + 5;
constexpr UINT PBM_SETRANGE32 = 0x0400 + 6;
constexpr UINT PBM_GETRANGE = 0x0400 + 7;
constexpr UINT PBM_GETPOS = 0x0400 + 8;
constexpr UINT PBM_SETBARCOLOR = 0x0400 + 9;
constexpr UINT PBM_SETBKCOLOR = 0x2001;

// Filled by PBM_GETRANGE with full int limits.
struct PBRANGE {
    int iLow;
    int iHigh;
};
