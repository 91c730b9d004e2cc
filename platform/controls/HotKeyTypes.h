/*
 * Counts the hot-key messages up from 0x0400 and gives each modifier flag and each modifier
 * combination a bit of its own, so that several can be joined with OR in one WORD.
 */
#pragma once
// The hot-key control's messages and flags, with their Windows values.

#include "platform/base/Types.h"

constexpr const char* HOTKEY_CLASS = "msctls_hotkey32";

constexpr UINT HKM_SETHOTKEY = 0x0400 + 1;
constexpr UINT HKM_GETHOTKEY = 0x0400 + 2;
constexpr UINT HKM_SETRULES = 0x0400 + 3;

constexpr WORD HOTKEYF_SHIFT = 0x01;
constexpr WORD HOTKEYF_CONTROL = 0x02;
constexpr WORD HOTKEYF_ALT = 0x04;
constexpr WORD HOTKEYF_EXT = 0x08;

constexpr WORD HKCOMB_NONE = 0x0001;
constexpr WORD HKCOMB_S = 0x0002;
constexpr WORD HKCOMB_C = 0x0004;
constexpr WORD HKCOMB_A = 0x0008;
constexpr WORD HKCOMB_SC = 0x0010;
constexpr WORD HKCOMB_SA = 0x0020;
constexpr WORD HKCOMB_CA = 0x0040;
constexpr WORD HKCOMB_SCA = 0x0080;
