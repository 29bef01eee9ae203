#!/usr/bin/env python3
"""Gives each character of the text a key of its own on the display's keyboard.

xdotool types a character that no key bears by binding it to a spare key for
the moment of the press. Wine does not see such a binding change from one
character to the next: every character comes out as the first. With each
character on a key of its own before the program starts, xdotool presses that
key and the map never changes. The lowest spare keys are taken: Wine gives
virtual keys to such keys in the order of their codes, from a short list.

Usage: bindkeys.py TEXT   (on $DISPLAY)
"""

import ctypes
import ctypes.util
import sys


def main() -> int:
    text = sys.argv[1]
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    x11.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int,
                                        ctypes.POINTER(ctypes.c_int)]
    x11.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                           ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
    x11.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                     ctypes.POINTER(ctypes.c_int)]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    display = x11.XOpenDisplay(None)
    if not display:
        print("bindkeys: no display", file=sys.stderr)
        return 1
    low, high = ctypes.c_int(), ctypes.c_int()
    x11.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
    count = high.value - low.value + 1
    per = ctypes.c_int()
    syms = x11.XGetKeyboardMapping(display, low.value, count, ctypes.byref(per))
    spare = [low.value + i for i in range(count)
             if all(syms[i * per.value + j] == 0 for j in range(per.value))]
    x11.XFree(syms)

    # A Unicode character's keysym is 0x1000000 + its code point.
    wanted = sorted({0x1000000 + ord(c) for c in text if ord(c) > 0x7E})
    if len(wanted) > len(spare):
        print(f"bindkeys: {len(wanted)} characters, {len(spare)} spare keys", file=sys.stderr)
        return 1
    for keycode, keysym in zip(spare, wanted):
        row = (ctypes.c_ulong * per.value)(*([keysym] * per.value))
        x11.XChangeKeyboardMapping(display, keycode, per.value, row, 1)
    x11.XSync(display, 0)
    x11.XCloseDisplay(display)
    return 0


if __name__ == "__main__":
    sys.exit(main())
