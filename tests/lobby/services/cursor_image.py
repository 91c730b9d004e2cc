#!/usr/bin/env python3
"""Prints the X server's current cursor as the pointer shows it (XFixes): "WIDTHxHEIGHT HOTX,HOTY
DARK" with DARK the number of opaque dark pixels, for a test to tell the program's own cursor from
a font cursor. The display is $DISPLAY."""
import ctypes
import sys


class CursorImage(ctypes.Structure):
    _fields_ = [('x', ctypes.c_short), ('y', ctypes.c_short), ('width', ctypes.c_ushort),
                ('height', ctypes.c_ushort), ('xhot', ctypes.c_ushort), ('yhot', ctypes.c_ushort),
                ('cursor_serial', ctypes.c_ulong), ('pixels', ctypes.POINTER(ctypes.c_ulong)),
                ('atom', ctypes.c_ulong), ('name', ctypes.c_char_p)]


x11 = ctypes.CDLL('libX11.so.6')
xfixes = ctypes.CDLL('libXfixes.so.3')
x11.XOpenDisplay.restype = ctypes.c_void_p
xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit('no display')
image = xfixes.XFixesGetCursorImage(display).contents
dark = 0
for i in range(image.width * image.height):
    pixel = image.pixels[i] & 0xFFFFFFFF
    if pixel >> 24 >= 128 and (pixel & 0xFFFFFF) < 0x404040:
        dark += 1
print('%dx%d %d,%d %d' % (image.width, image.height, image.xhot, image.yhot, dark))
