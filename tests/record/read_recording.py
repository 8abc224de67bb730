#!/usr/bin/env python3
"""Prints the edges of a recording as "<ns> <wire> <0|1>", one a line, in time order and, at one
time, in the file's order of wires: from a VCD (any identifier codes, as other programs write
them, its timescale heeded), with the csv module from our CSV, or from sigrok-cli's CSV output
of a VCD (one row per nanosecond). The data vector prints as "<ns> data <hex>"; the gaps as
"<ns> gap <unseen ns>" for our CSV, "<ns> gap <0|1>" otherwise.
Usage: read_recording.py vcd|csv|sigrok FILE"""
import csv
import sys


def vcd_edges(path):
    names, order, levels, lines = {}, [], {}, []
    time, in_definitions, scale = 0, True, 1
    with open(path) as f:
        tokens = f.read().split()
    i = 0
    while i < len(tokens):
        token = tokens[i]
        if in_definitions:
            if token == "$var":
                code, name = tokens[i + 3], tokens[i + 4]
                names[code] = name
                order.append(code)
                i += 6
                continue
            if token == "$timescale":
                number = tokens[i + 1].rstrip("munpfs")
                unit = tokens[i + 1][len(number):] or tokens[i + 2]
                scale = int(number) * {"s": 10**9, "ms": 10**6, "us": 10**3, "ns": 1}[unit]
            if token == "$enddefinitions":
                in_definitions = False
            i += 1
            continue
        if token.startswith("#"):
            time = int(token[1:]) * scale
        elif token[0] in "bB":
            code, value = tokens[i + 1], "0x%02X" % int(token[1:], 2)
            if code in levels and levels[code] != value:
                lines.append((time, order.index(code), names[code], value))
            levels[code] = value
            i += 1
        elif token[0] in "01xzXZ" and token[1:] in names:
            code, value = token[1:], token[0]
            if code in levels and levels[code] != value:
                lines.append((time, order.index(code), names[code], value))
            levels[code] = value
        elif token.startswith("$"):
            pass  # $dumpvars and its $end
        else:
            raise SystemExit("unexpected token in %s: %r" % (path, token))
        i += 1
    for time, _, name, value in sorted(lines, key=lambda line: (line[0], line[1])):
        print(time, name, value)


def csv_edges(path):
    with open(path, newline="") as f:
        rows = list(csv.DictReader(f, strict=True))
    if not rows:
        raise SystemExit("no rows in " + path)
    pins = [name for name in rows[0] if "_pin" in name]
    before = rows[0]
    for row in rows[1:]:
        nanos = to_nanos(row["time_us"])
        if to_nanos(row["unseen_us"]) > 0:
            print(nanos, "gap", to_nanos(row["unseen_us"]), "lent" if row["lent"] == "1" else "")
        for pin in pins:
            if row[pin] not in ("0", "1"):
                raise SystemExit("bad level %r of %s at %s" % (row[pin], pin, row["time_us"]))
            if row[pin] != before[pin]:
                print(nanos, pin, row[pin])
        if row["data"] != before["data"]:
            print(nanos, "data", row["data"])
        before = row


def to_nanos(micros):
    whole, _, fraction = micros.partition(".")
    return int(whole) * 1000 + int((fraction + "000")[:3])


def sigrok_edges(path):
    names, before, sample = None, None, 0
    with open(path) as f:
        for line in f:
            line = line.strip()
            if line.startswith("; Channels"):
                names = [name.strip() for name in line.split(":", 1)[1].split(",")]
            if not line or line[0] not in "01":
                continue
            row = line.split(",")
            if before is not None:
                for name, was, now in zip(names, before, row):
                    if was != now:
                        print(sample, name, now)
            before, sample = row, sample + 1


if __name__ == "__main__":
    kind, path = sys.argv[1], sys.argv[2]
    {"vcd": vcd_edges, "csv": csv_edges, "sigrok": sigrok_edges}[kind](path)
