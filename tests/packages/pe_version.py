# SPDX-License-Identifier: MIT
"""Reads the resources of a Windows binary (PE32 or PE32+), the version resource above all:
its fixed part with the numbers, file type and OS, its string tables by language and code
page, and the translations listed. Explorer's Properties, Details shows what is there."""
import struct

RT_ICON = 3
RT_VERSION = 16
FIXED_SIGNATURE = 0xFEEF04BD


class VersionError(ValueError):
    pass


class Binary:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise VersionError("not a Windows binary")
        pe, = struct.unpack_from("<I", data, 0x3C)
        if data[pe:pe + 4] != b"PE\0\0":
            raise VersionError("no PE header")
        self.machine, sections, _, _, _, optional_size, _ = struct.unpack_from(
            "<HHIIIHH", data, pe + 4)
        optional = pe + 24
        magic, = struct.unpack_from("<H", data, optional)
        directories = {0x10B: optional + 96, 0x20B: optional + 112}.get(magic)
        if directories is None:
            raise VersionError(f"unknown optional header {magic:#x}")
        self.resources_rva, self.resources_size = struct.unpack_from("<II", data,
                                                                     directories + 2 * 8)
        self.sections = []
        table = optional + optional_size
        for index in range(sections):
            name, virtual_size, address, raw_size, raw_at = struct.unpack_from(
                "<8sIIII", data, table + 40 * index)
            self.sections.append((name.rstrip(b"\0"), address, max(virtual_size, raw_size),
                                  raw_at, raw_size))

    def offset(self, rva):
        for _, address, size, raw_at, raw_size in self.sections:
            if address <= rva < address + size and rva - address < raw_size:
                return raw_at + rva - address
        raise VersionError(f"address {rva:#x} lies in no section")

    def resource_entries(self, at):
        """(id or name, is a folder, offset from the resource section's start)."""
        base = self.offset(self.resources_rva)
        named, numbered = struct.unpack_from("<HH", self.data, base + at + 12)
        for index in range(named + numbered):
            name, target = struct.unpack_from("<II", self.data, base + at + 16 + 8 * index)
            key = name if not name & 0x80000000 else ("name", name & 0x7FFFFFFF)
            yield key, bool(target & 0x80000000), target & 0x7FFFFFFF

    def resources(self, wanted):
        """(name, language, bytes) of every resource of the type `wanted` (RT_*)."""
        if not self.resources_rva:
            return []
        base = self.offset(self.resources_rva)
        found = []
        for kind, folder, at in self.resource_entries(0):
            if kind != wanted or not folder:
                continue
            for name, _, named_at in self.resource_entries(at):
                for language, leaf_folder, leaf_at in self.resource_entries(named_at):
                    if leaf_folder:
                        raise VersionError("a resource nested too deep")
                    rva, size, _, _ = struct.unpack_from("<IIII", self.data, base + leaf_at)
                    start = self.offset(rva)
                    found.append((name, language, self.data[start:start + size]))
        return found


def _align(value):
    return (value + 3) & ~3


def _node(block, at):
    """One node of the version tree: (key, value bytes, text?, children, end)."""
    length, value_length, kind = struct.unpack_from("<HHH", block, at)
    if length < 6 or at + length > len(block):
        raise VersionError(f"a node at {at} of length {length} does not fit")
    end = at + length
    key_at = at + 6
    key_end = key_at
    while block[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = block[key_at:key_end].decode("utf-16-le")
    value_at = _align(key_end + 2)
    # Text values count UTF-16 units, binary ones bytes.
    value_bytes = value_length * 2 if kind == 1 else value_length
    value = block[value_at:value_at + value_bytes]
    children = []
    child = _align(value_at + value_bytes)
    while child < end:
        node = _node(block, child)
        children.append(node)
        child = _align(node[4])
    return key, value, kind == 1, children, end


def read(path):
    """A dict for the binary's one version resource:
      language         the resource's language (0x804 for Simplified Chinese)
      file_version     (a, b, c, d) from the fixed part; product_version likewise
      file_type, file_os, file_flags
      strings          {"080404B0": {"CompanyName": ..., ...}, ...}
      translations     [(language, code page), ...]"""
    with open(path, "rb") as file:
        binary = Binary(file.read())
    resources = binary.resources(RT_VERSION)
    if len(resources) != 1:
        raise VersionError(f"{path}: {len(resources)} version resources")
    _, language, block = resources[0]
    key, fixed, _, children, _ = _node(block, 0)
    if key != "VS_VERSION_INFO":
        raise VersionError(f"{path}: the resource starts with {key!r}")
    signature, _, file_ms, file_ls, product_ms, product_ls, _, flags, os_, file_type = \
        struct.unpack_from("<10I", fixed)
    if signature != FIXED_SIGNATURE:
        raise VersionError(f"{path}: no fixed version part")
    result = {
        "language": language,
        "file_version": (file_ms >> 16, file_ms & 0xFFFF, file_ls >> 16, file_ls & 0xFFFF),
        "product_version": (product_ms >> 16, product_ms & 0xFFFF, product_ls >> 16,
                            product_ls & 0xFFFF),
        "file_type": file_type, "file_os": os_, "file_flags": flags,
        "strings": {}, "translations": [],
    }
    for name, _, _, grandchildren, _ in children:
        if name == "StringFileInfo":
            for table, _, _, entries, _ in grandchildren:
                result["strings"][table] = {
                    entry: value.decode("utf-16-le").rstrip("\0")
                    for entry, value, _, _, _ in entries}
        elif name == "VarFileInfo":
            for var, value, _, _, _ in grandchildren:
                if var == "Translation":
                    result["translations"] += [struct.unpack_from("<HH", value, i)
                                               for i in range(0, len(value) - 3, 4)]
    return result
