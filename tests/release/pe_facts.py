#!/usr/bin/python3
"""Prints what the release checks need to know of a Windows executable, read from the PE file
itself by pefile (a parser made for PE files, Debian's python3-pefile), so that the answer does
not hang on how one version of a tool prints it. One fact a line:

    machine 014c                  (the COFF header's machine: 014c i386, 8664 x86-64)
    magic PE32                    (PE32 or PE32+)
    subsystem 2                   (2: Windows GUI, 3: console)
    timestamp 1765500000          (the COFF header's time stamp: the build's SOURCE_DATE_EPOCH)
    import KERNEL32.DLL Sleep     (each imported function, by DLL in capitals; "#N" by ordinal)
    version FileVersion 1.0.0     (each string of the version resource; "version fixed 1.0.0.0")
    checksum 0001a2b3             (the optional header's checksum)
    section .text 9f86d0...       (each section's name and the SHA-256 of its bytes in the file)

usage: pe_facts.py PROGRAM.exe   (exit 1 when the file is not a PE executable)
"""
import hashlib
import sys

try:
    import pefile
except ImportError:
    sys.exit("pe_facts: python3-pefile is missing (tools/setup.sh test installs it)")


def main(arguments):
    if len(arguments) != 1 or arguments[0].startswith("-"):
        asked = arguments in (["--help"], ["-h"])
        print(__doc__.strip(), file=sys.stdout if asked else sys.stderr)
        return 0 if asked else 2
    try:
        image = pefile.PE(arguments[0])
    except (OSError, pefile.PEFormatError) as error:
        print(f"pe_facts: {arguments[0]}: {error}", file=sys.stderr)
        return 1

    print(f"machine {image.FILE_HEADER.Machine:04x}")
    magic = image.OPTIONAL_HEADER.Magic
    print("magic " + {0x10B: "PE32", 0x20B: "PE32+"}.get(magic, f"{magic:04x}"))
    print(f"subsystem {image.OPTIONAL_HEADER.Subsystem}")
    print(f"timestamp {image.FILE_HEADER.TimeDateStamp}")
    for library in getattr(image, "DIRECTORY_ENTRY_IMPORT", []):
        dll = library.dll.decode("ascii", "replace").upper()
        for function in library.imports:
            name = function.name.decode("ascii", "replace") if function.name else f"#{function.ordinal}"
            print(f"import {dll} {name}")
    for fixed in getattr(image, "VS_FIXEDFILEINFO", []):
        print("version fixed {}.{}.{}.{}".format(
            fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF,
            fixed.FileVersionLS >> 16, fixed.FileVersionLS & 0xFFFF))
    for information in getattr(image, "FileInfo", []):
        for block in information:
            for table in getattr(block, "StringTable", []):
                for key, value in table.entries.items():
                    print(f"version {key.decode('ascii', 'replace')} "
                          f"{value.decode('utf-8', 'replace')}")
    print(f"checksum {image.OPTIONAL_HEADER.CheckSum:08x}")
    for section in image.sections:
        name = section.Name.rstrip(b"\0").decode("ascii", "replace")
        print(f"section {name} {hashlib.sha256(section.get_data()).hexdigest()}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
