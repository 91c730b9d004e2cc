#pragma once
// Bitmaps: device bitmaps, DIB sections with their bits, and transfers of DIB rows.

#include "platform/gdi/GdiTypes.h"

// A bitmap like the device's: 32-bit for a window or screen device, like the selected bitmap for a
// memory device (black and white while the default 1 by 1 bitmap is selected).
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// A device bitmap of 1 or 32 bits a pixel, with initial rows (16-bit aligned) when `bits` is given.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPixel, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bitmap);
// A DIB section: `*bits` receives memory in the header's layout that the program reads and writes;
// drawings on the bitmap show in it, and what the program writes shows in the next drawing.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits);
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage);
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage);
UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors);
UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors);
// Draws DIB rows scaled onto the device by a raster operation.
int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop);
int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
BOOL GdiFlush();
