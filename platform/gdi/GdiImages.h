#pragma once
// Images, icons and cursors: from files and from the store of numbered resources.

#include "platform/gdi/GdiTypes.h"

// The system icons, as LoadIcon(nullptr, ...) takes them.
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDI_WINLOGO MAKEINTRESOURCE(32517)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

// A bitmap (HBITMAP), icon or cursor (HICON) from a file (LR_LOADFROMFILE, `name` a Windows path)
// or from the resource store. A bitmap file may be BMP, PNG, JPEG or GIF (its first frame);
// LR_CREATEDIBSECTION keeps a BMP's own depth and colour table. Icons and cursors are scaled to
// `width` by `height` when given (LR_DEFAULTSIZE: 32 by 32).
HANDLE LoadImage(HINSTANCE module, LPCSTR name, UINT type, int width, int height, UINT flags);
#define LoadImageA LoadImage
HBITMAP LoadBitmap(HINSTANCE module, LPCSTR name);
#define LoadBitmapA LoadBitmap
HICON LoadIcon(HINSTANCE module, LPCSTR name);
#define LoadIconA LoadIcon
HICON CreateIconIndirect(PICONINFO info);
// New copies of the icon's bitmaps, which the caller deletes.
BOOL GetIconInfo(HICON icon, PICONINFO info);
HICON CopyIcon(HICON icon);
BOOL DestroyIcon(HICON icon);
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFree,
                UINT flags);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
