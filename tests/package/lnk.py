"""Prints the target and the working folder of a Windows shortcut (.lnk), one
per line, as the shell link format stores them.

Usage: python3 lnk.py SHORTCUT.lnk
"""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR = 0x1, 0x2, 0x4, 0x8, 0x10
IS_UNICODE = 0x80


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
        info_size, header_size, info_flags, _, _, base_offset = struct.unpack_from("<6I", data, offset)
        if info_flags & 0x1:  # a local path
            if header_size >= 0x24:
                unicode_offset = struct.unpack_from("<I", data, offset + 0x1C)[0]
                end = data.index(b"\0\0", offset + unicode_offset)
                end += (end - offset - unicode_offset) % 2
                target = data[offset + unicode_offset:end].decode("utf-16-le")
            else:
                end = data.index(b"\0", offset + base_offset)
                target = data[offset + base_offset:end].decode("cp932")
        offset += info_size
    strings = {}
    for flag in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR):
        if flags & flag:
            count = struct.unpack_from("<H", data, offset)[0]
            offset += 2
            width = 2 if flags & IS_UNICODE else 1
            raw = data[offset:offset + count * width]
            strings[flag] = raw.decode("utf-16-le" if width == 2 else "cp932")
            offset += count * width
    return target, strings.get(HAS_WORKING_DIR, "")


if __name__ == "__main__":
    target, working = read(sys.argv[1])
    print(target)
    print(working)
