#!/usr/bin/python3
"""Rewrites a 32-bit DLL in place so that its import directory keeps no table of the names it
imports, as Borland's linker leaves it: each import descriptor's OriginalFirstThunk is zeroed. The
loader then reads the names from the import address table itself, which holds only the
addresses once the DLL is loaded.

    drop_import_names.py DLL
"""

import struct
import sys


def main():
    path = sys.argv[1]
    with open(path, "rb") as file:
        image = bytearray(file.read())
    headers = struct.unpack_from("<I", image, 0x3C)[0]
    if image[:2] != b"MZ" or image[headers:headers + 4] != b"PE\0\0":
        sys.exit(f"drop_import_names: {path} is no PE file")
    section_count, optional_size = struct.unpack_from("<H12xH", image, headers + 6)
    optional = headers + 24
    if struct.unpack_from("<H", image, optional)[0] != 0x10B:
        sys.exit(f"drop_import_names: {path} is no 32-bit DLL")
    imports = struct.unpack_from("<I", image, optional + 96 + 8)[0]
    sections = [struct.unpack_from("<8xIIII", image, optional + optional_size + 40 * i)
                for i in range(section_count)]

    def offset(rva):
        for size, address, raw_size, raw in sections:
            if address <= rva < address + max(size, raw_size):
                return raw + rva - address
        sys.exit(f"drop_import_names: address {rva:#x} of {path} lies in no section")

    descriptor = offset(imports)
    while any(image[descriptor:descriptor + 20]):
        struct.pack_into("<I", image, descriptor, 0)
        descriptor += 20
    with open(path, "wb") as file:
        file.write(image)


if __name__ == "__main__":
    main()
