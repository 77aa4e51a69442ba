# SPDX-License-Identifier: MIT
"""Reads what a Windows shortcut (.lnk) points at: the header, the target's path from the
link-info block, and the string fields (working folder, arguments, icon). Only what the tests
look at; the shell-item list is stepped over."""
import struct

HAS_ID_LIST = 0x01
HAS_LINK_INFO = 0x02
HAS_NAME = 0x04
HAS_RELATIVE_PATH = 0x08
HAS_WORKING_DIR = 0x10
HAS_ARGUMENTS = 0x20
HAS_ICON_LOCATION = 0x40
IS_UNICODE = 0x80
# The link's class identifier, as its bytes lie in the file.
SHELL_LINK_CLASS = bytes.fromhex("0114020000000000c000000000000046")
# In the link-info block: the target lies on a local volume.
VOLUME_ID_AND_LOCAL_BASE_PATH = 0x01


class ShortcutError(ValueError):
    pass


def _c_string(data, offset, encoding):
    end = data.index(b"\0", offset)
    return data[offset:end].decode(encoding)


def _wide_string(data, offset):
    end = offset
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[offset:end].decode("utf-16-le")


def read(path, code_page="gbk"):
    """A dict: target, working_dir, arguments, icon_location, icon_index, name."""
    with open(path, "rb") as file:
        data = file.read()
    if len(data) < 0x4C or struct.unpack_from("<I", data, 0)[0] != 0x4C or \
            data[4:20] != SHELL_LINK_CLASS:
        raise ShortcutError(f"{path}: not a shortcut")
    flags, = struct.unpack_from("<I", data, 0x14)
    icon_index, = struct.unpack_from("<i", data, 0x38)
    at = 0x4C
    if flags & HAS_ID_LIST:
        size, = struct.unpack_from("<H", data, at)
        at += 2 + size

    link = {"target": None, "icon_index": icon_index}
    if flags & HAS_LINK_INFO:
        size, header_size, info_flags, _, local_base, _, suffix = struct.unpack_from(
            "<7I", data, at)
        if info_flags & VOLUME_ID_AND_LOCAL_BASE_PATH:
            base = _c_string(data, at + local_base, code_page)
            rest = _c_string(data, at + suffix, code_page)
            if header_size >= 0x24:
                wide_base, wide_suffix = struct.unpack_from("<2I", data, at + 0x1C)
                if wide_base:
                    base = _wide_string(data, at + wide_base)
                if wide_suffix:
                    rest = _wide_string(data, at + wide_suffix)
            link["target"] = base + rest
        at += size

    unit = 2 if flags & IS_UNICODE else 1
    for key, flag in (("name", HAS_NAME), ("relative_path", HAS_RELATIVE_PATH),
                      ("working_dir", HAS_WORKING_DIR), ("arguments", HAS_ARGUMENTS),
                      ("icon_location", HAS_ICON_LOCATION)):
        if not flags & flag:
            link[key] = None
            continue
        count, = struct.unpack_from("<H", data, at)
        raw = data[at + 2:at + 2 + count * unit]
        if len(raw) != count * unit:
            raise ShortcutError(f"{path}: the field {key} runs past the end")
        # Wine counts the terminating NUL in, Windows does not.
        link[key] = raw.decode("utf-16-le" if unit == 2 else code_page).rstrip("\0")
        at += 2 + count * unit
    return link
