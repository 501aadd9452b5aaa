#!/usr/bin/env python3
"""The same match and rewrite as `zarvo import prices`, in plain Python, to
compare speeds: read the price list, match each row to an active ingredient
by description (case and blanks ignored), set PURCCOST, COSTDATE and
UNITCOST, and replace INGRED.DAT through a synced temporary file."""
import csv
import datetime
import os
import struct
import sys

REC = 257


def key(text):
    return " ".join(text.split()).upper()


def day_number(d):
    return (d - datetime.date(1979, 12, 31)).days


def main(prices="prices.csv", name="INGRED.DAT"):
    data = bytearray(open(name, "rb").read())
    index = {}
    for n in range(len(data) // REC):
        at = n * REC
        if struct.unpack_from("<i", data, at + 245)[0] == 0:
            continue
        index.setdefault(key(data[at:at + 25].decode("cp437")), []).append(n)
    today = day_number(datetime.date.today())
    with open(prices, newline="", encoding="utf-8") as f:
        rows = csv.DictReader(f)
        for row in rows:
            found = index.get(key(row["description"]), [])
            if len(found) != 1:
                sys.exit("line %d: no single ingredient" % rows.line_num)
            cost = round(float(row["price"].replace("$", "").replace(",", "")), 2)
            at = found[0] * REC
            pack, cnt, yld = struct.unpack_from("<fff", data, at + 57)[0], \
                struct.unpack_from("<f", data, at + 68)[0], struct.unpack_from("<f", data, at + 72)[0]
            try:
                unit = cost / pack / cnt / (yld / 100.0)
            except ZeroDivisionError:
                unit = 0.0
            struct.pack_into("<dh", data, at + 76, cost, today)
            struct.pack_into("<d", data, at + 249, unit)
    tmp = name + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
        f.flush()
        os.fsync(f.fileno())
    os.rename(tmp, name)


if __name__ == "__main__":
    main(*sys.argv[1:])
