#pragma once
// Fonts and text. Text is GBK; it is converted where it is drawn.

#include "platform/gdi/GdiTypes.h"

HFONT CreateFontIndirect(const LOGFONT* font);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCSTR face);
#define CreateFontA CreateFont
#define CreateFontIndirectA CreateFontIndirect

// Draws `text` (`count` bytes, or up to its terminator when -1) formatted in `rect`; with
// DT_CALCRECT only measures, widening or heightening `rect`. Returns the text's height.
int DrawText(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format);
#define DrawTextA DrawText
BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count);
#define TextOutA TextOut
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const INT* dx);
#define ExtTextOutA ExtTextOut
BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, LPSIZE size);
#define GetTextExtentPoint32A GetTextExtentPoint32
#define GetTextExtentPoint GetTextExtentPoint32
// How many characters fit in `maxExtent` (in *fit, counted in bytes as the callers index the text),
// and the extent after each byte in `dx`.
BOOL GetTextExtentExPoint(HDC hdc, LPCSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size);
#define GetTextExtentExPointA GetTextExtentExPoint
BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC metrics);
#define GetTextMetricsA GetTextMetrics
int GetTextFace(HDC hdc, int count, LPSTR face);
#define GetTextFaceA GetTextFace
