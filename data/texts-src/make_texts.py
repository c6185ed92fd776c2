#!/usr/bin/env python3
"""Writes the game's texts files (UTF-16LE, byte-order mark, CR LF) from the
UTF-8 sources beside this script.

Source lines are NAME="text"; blank lines and lines starting with # are
skipped. A line starting with "@A-B " is repeated for n = A..B with {n}
replaced by the number.

    python3 data/texts-src/make_texts.py   # rewrites data/menu.txt and data/menu.fr.txt
"""
import argparse
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
OUTPUTS = {"menu.en.utf8": "menu.txt", "menu.fr.utf8": "menu.fr.txt"}
LINE = re.compile(r'^[A-Z0-9_]+="[^"]*"$')
LONGEST = 63  # an element keeps 64 UTF-16 units with the terminator


def expand(source):
    for number, raw in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        repeat = re.match(r"^@(\d+)-(\d+) (.*)$", line)
        lines = [line]
        if repeat:
            first, last, body = int(repeat[1]), int(repeat[2]), repeat[3]
            lines = [body.replace("{n}", str(n)) for n in range(first, last + 1)]
        for record in lines:
            if not LINE.match(record):
                sys.exit(f"{source.name}:{number}: not NAME=\"text\": {record}")
            text = record.split("=", 1)[1][1:-1]
            if len(text.encode("utf-16-le")) // 2 > LONGEST:
                sys.exit(f"{source.name}:{number}: text longer than {LONGEST} units")
            yield record


def main():
    argparse.ArgumentParser(description=__doc__,
                            formatter_class=argparse.RawDescriptionHelpFormatter).parse_args()
    for source, target in OUTPUTS.items():
        records = list(expand(HERE / source))
        data = "\ufeff" + "".join(record + "\r\n" for record in records)
        (HERE.parent / target).write_bytes(data.encode("utf-16-le"))
        print(f"{target}: {len(records)} lines")


if __name__ == "__main__":
    main()
