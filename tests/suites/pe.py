"""Windows programs, for the wine suites and the windows suite: what a
program's headers say, paths as a Windows program names them, and the
small programs the wine suites build to run murv.exe as wine's loader
never does, each for the machine a header names."""

import os
import struct
import subprocess

# For each machine a header names, by platforms/windows.txt: the compiler
# that builds programs for it (mingw-w64's gcc, or clang: see build_probe),
# and the wine prefix (WINEARCH) it runs in, a 32-bit Windows for i386; the
# clang build's under the arm64 wine that tests/wine/arm64_wine.sh unpacks.
def windows_machines():
    table = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platforms",
                         "windows.txt")
    machines = {}
    with open(table) as f:
        for row in (line.split() for line in f if line[0].isalpha()):
            processor, compiler, machine, wine_arch = row[1], row[2], row[5], row[6]
            gcc = "clang" if compiler == "clang" else processor + "-w64-mingw32-gcc"
            machines[int(machine, 16)] = (gcc, wine_arch)
    return machines


WINDOWS_MACHINES = windows_machines()


def windows_path(path):
    """The path on drive Z:, which a wine prefix maps to /."""
    return "Z:" + path.replace("/", "\\")


def pe_header(path):
    """What the headers of the Windows program at `path` say: (its
    machine, its subsystem version as (major, minor), the functions it
    imports by the name of each DLL)."""
    with open(path, "rb") as f:
        data = f.read()
    pe = int.from_bytes(data[0x3c:0x40], "little")
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError(path + " is not a Windows program")
    machine, sections, optional_size = struct.unpack_from("<HH12xH", data, pe + 4)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    version = struct.unpack_from("<HH", data, optional + 48)
    # The import directory, the second data directory, and the width of
    # an entry in its tables: PE32+ (64-bit) has wider fields before them.
    width = 8 if magic == 0x20b else 4
    imports_at = struct.unpack_from("<I", data, optional + (112 if width == 8 else 96) + 8)[0]
    table = [struct.unpack_from("<8xIIII", data, optional + optional_size + 40 * i)
             for i in range(sections)]

    def at(address):
        for size, start, raw_size, raw in table:
            if start <= address < start + max(size, raw_size):
                return raw + address - start
        raise ValueError("%s: address %#x in no section" % (path, address))

    def name(offset):
        return data[offset:data.index(b"\0", offset)].decode("ascii")

    imports = {}
    entry = at(imports_at) if imports_at else None
    while entry is not None:
        lookup, dll, thunks = struct.unpack_from("<I8xII", data, entry)
        if dll == 0:
            break
        functions = imports.setdefault(name(at(dll)), [])
        item = at(lookup or thunks)
        while value := int.from_bytes(data[item:item + width], "little"):
            by_ordinal = value >> (8 * width - 1)
            functions.append("#%d" % (value & 0xffff) if by_ordinal else name(at(value) + 2))
            item += width
        entry += 20
    return machine, version, imports


def build_probe(name, directory, exe):
    """tests/wine/NAME.c built with mingw-w64 for the machine of the program
    `exe` as DIRECTORY/NAME.exe; its path."""
    probe = os.path.join(directory, name + ".exe")
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wine", name + ".c")
    machine = pe_header(exe)[0]
    if machine == 0xaa64:
        build_arm64_probe(source, probe, directory)
    else:
        subprocess.run([WINDOWS_MACHINES[machine][0], "-O2", "-Wall", "-Wextra", "-pedantic",
                        "-Werror", "-o", probe, source], check=True)
    return probe


def build_arm64_probe(source, probe, directory):
    """Builds `source` for ARM64 Windows with clang and lld, which Debian has
    neither a C runtime nor import libraries for: its entry is
    probe_start.c, and llvm-dlltool makes import libraries of the functions
    it calls, from kernel32.dll or msvcrt.dll, as mingw-w64's x86-64 import
    libraries name them."""
    flags = ["--target=aarch64-w64-mingw32", "-O2", "-Wall", "-Wextra", "-pedantic", "-Werror",
             "-nostdlibinc", "-isystem", "/usr/x86_64-w64-mingw32/include",
             # msvcrt's printf, not mingw-w64's own, which is in its library.
             "-D__USE_MINGW_ANSI_STDIO=0"]
    objects = []
    for c in (source, os.path.join(os.path.dirname(source), "probe_start.c")):
        objects.append(os.path.join(directory, os.path.basename(c) + ".o"))
        subprocess.run(["clang"] + flags + ["-c", "-o", objects[-1], c], check=True)

    def symbols(*options):
        return {n.removeprefix("__imp_") for o in objects for n in subprocess.run(
            ["llvm-nm", "-j"] + list(options) + [o], capture_output=True, text=True,
            check=True).stdout.split()}
    wanted = symbols("-u") - symbols("--defined-only")
    libraries = []
    for dll in ("kernel32", "msvcrt"):
        found = subprocess.run(["llvm-nm", "--defined-only", "-j",
                                "/usr/x86_64-w64-mingw32/lib/lib%s.a" % dll],
                               capture_output=True, text=True, check=True).stdout.split()
        names = sorted(wanted & {n.removeprefix("__imp_") for n in found if
                                 n.startswith("__imp_")})
        wanted -= set(names)
        definition = probe[:-len(".exe")] + "-" + dll + ".def"
        with open(definition, "w") as f:
            f.write("LIBRARY %s.dll\nEXPORTS\n%s\n" % (dll, "\n".join(names)))
        libraries.append(probe[:-len(".exe")] + "-" + dll + ".a")
        subprocess.run(["llvm-dlltool", "-m", "arm64", "-d", definition, "-l", libraries[-1]],
                       check=True)
    if wanted:
        raise RuntimeError("%s calls what neither kernel32 nor msvcrt has: %s"
                           % (source, " ".join(sorted(wanted))))
    subprocess.run(["clang", "--target=aarch64-w64-mingw32", "-fuse-ld=lld", "-nostdlib",
                    "-Wl,--entry=probe_start", "-o", probe] + objects + libraries, check=True)
