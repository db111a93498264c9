#!/usr/bin/env python3
"""Peak memory, time and disk writes of refusing hostile files.

Usage: bench/hostile_bench.py build/bin/kqclient-cli

Builds each hostile file in a scratch folder (far row numbers, a 200 MiB sheet part that
packs to a few hundred KiB, an oversized ".csv", ZIP bombs with and without a database
header), runs the command that reads it under GNU time and prints the exit code, the peak
memory, the elapsed time and how many bytes the process wrote (/proc/<pid>/io is read by
`time` as "File system outputs", in 512-byte blocks).
"""
import os
import re
import sqlite3
import struct
import subprocess
import sys
import tempfile
import zipfile

cli = os.path.abspath(sys.argv[1])
work = tempfile.mkdtemp(prefix="kq-hostile-")
env = dict(os.environ, KQ_WORK_ROOT=os.path.join(work, "work"))
db = os.path.join(work, "kq.mdb")
subprocess.run([cli, "--db", db, "init"], check=True, stdout=subprocess.DEVNULL)
con = sqlite3.connect(db)
con.execute("insert into mine_prospect_base_apply (APPLY_ID, Mine_ID) values (5, 1)")
con.commit()
con.close()

TITLE = '<row r="1"><c r="A1" t="inlineStr"><is><t>t</t></is></c></row>'


def xlsx(name, sheet_rows):
    path = os.path.join(work, name)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("xl/workbook.xml", '<workbook><sheets><sheet name="a" sheetId="1"/></sheets></workbook>')
        with z.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as f:
            f.write(b'<?xml version="1.0"?><worksheet><sheetData>' + TITLE.encode())
            for chunk in sheet_rows():
                f.write(chunk)
            f.write(b"</sheetData></worksheet>")
    return path


def many_rows():
    row = ('<row><c t="inlineStr"><is><t>1</t></is></c><c><v>1</v></c><c><v>1</v></c>'
           '<c/><c><v>106.3045</v></c><c><v>26.05</v></c></row>').encode()
    block = row * 10000
    for _ in range(200 * 1024 * 1024 // len(block)):
        yield block


def header(pages):
    h = bytearray(4096)
    h[0:16] = b"SQLite format 3\0"
    h[16:18] = struct.pack(">H", 4096)
    h[18] = h[19] = 1
    h[21], h[22], h[23] = 64, 32, 32
    h[24:28] = h[92:96] = struct.pack(">I", 1)
    h[28:32] = struct.pack(">I", pages)
    return bytes(h)


def bomb(name, size, with_header):
    path = os.path.join(work, name)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        with z.open("Main.mdb", "w", force_zip64=True) as f:
            if with_header:
                f.write(header(size // 4096))
            zeros = bytes(1024 * 1024)
            for _ in range(size // len(zeros) - (1 if with_header else 0)):
                f.write(zeros)
            if with_header:
                f.write(bytes(1024 * 1024 - 4096))
    return path


cases = [
    ("far row 2000000000", ["coords", "import", "--apply", "5", "--system", "80"],
     lambda: xlsx("far.xlsx", lambda: [b'<row r="2000000000"/>'])),
    ("200 MiB sheet part", ["coords", "import", "--apply", "5", "--system", "80"],
     lambda: xlsx("huge.xlsx", many_rows)),
    ("100 MiB csv", ["coords", "import", "--apply", "5", "--system", "80"],
     lambda: open(os.path.join(work, "huge.csv"), "wb").write(b"1,1,1,,106.3045,26.05\n" * 4766000)
     and os.path.join(work, "huge.csv")),
    ("3 GiB bomb, no header", ["import", "--business", "050201"],
     lambda: bomb("bomb.dat", 3 * 1024 ** 3, False)),
    ("3 GiB bomb, valid header", ["import", "--business", "050201"],
     lambda: bomb("bomb_header.dat", 3 * 1024 ** 3, True)),
    ("30 MiB bomb, valid header", ["import", "--business", "050201"],
     lambda: bomb("small_bomb.dat", 30 * 1024 ** 2, True)),
]

print("| file | size | exit | peak memory | time | written |")
print("|---|---|---|---|---|---|")
for title, args, make in cases:
    path = make()
    size = os.path.getsize(path)
    r = subprocess.run(["/usr/bin/time", "-v", cli, "--db", db] + args + [path], env=env,
                       capture_output=True, text=True)
    rss = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", r.stderr).group(1))
    elapsed = re.search(r"Elapsed \(wall clock\) time.*: (\S+)", r.stderr).group(1)
    blocks = int(re.search(r"File system outputs: (\d+)", r.stderr).group(1))
    print(f"| {title} | {size / 1024:.0f} KiB | {r.returncode} | {rss / 1024:.1f} MiB | {elapsed} | "
          f"{blocks * 512 / 1024:.0f} KiB |")
    os.remove(path)
