"""Prints the target and the working folder of a Windows shortcut (.lnk), one
per line, as the shell link format stores them.

Usage: python3 lnk.py SHORTCUT.lnk
"""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR = 0x1, 0x2, 0x4, 0x8, 0x10
IS_UNICODE = 0x80


def ansiz(data, start):
    return data[start:data.index(b"\0", start)].decode("cp932")


def utf16z(data, start):
    end = start
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[start:end].decode("utf-16-le")


def read(path):
    data = open(path, "rb").read()
    if len(data) < 0x4C or struct.unpack_from("<I", data, 0)[0] != 0x4C:
        raise ValueError(f"{path}: not a shell link")
    flags = struct.unpack_from("<I", data, 0x14)[0]
    offset = 0x4C
    if flags & HAS_ID_LIST:
        offset += 2 + struct.unpack_from("<H", data, offset)[0]
    target = ""
    if flags & HAS_LINK_INFO:
        info_size, header_size, info_flags, _, base_offset, _, suffix_offset = struct.unpack_from("<7I", data, offset)
        if info_flags & 0x1:  # a local path: its base and its common suffix
            if header_size >= 0x24:
                base_offset, suffix_offset = struct.unpack_from("<2I", data, offset + 0x1C)
                target = utf16z(data, offset + base_offset) + utf16z(data, offset + suffix_offset)
            else:
                target = ansiz(data, offset + base_offset) + ansiz(data, offset + suffix_offset)
        offset += info_size
    strings = {}
    for flag in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR):
        if flags & flag:
            count = struct.unpack_from("<H", data, offset)[0]
            offset += 2
            width = 2 if flags & IS_UNICODE else 1
            raw = data[offset:offset + count * width]
            # Wine counts the closing NUL too.
            strings[flag] = raw.decode("utf-16-le" if width == 2 else "cp932").rstrip("\0")
            offset += count * width
    return target, strings.get(HAS_WORKING_DIR, "")


if __name__ == "__main__":
    target, working = read(sys.argv[1])
    print(target)
    print(working)
