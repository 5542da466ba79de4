#!/usr/bin/env python3
"""Reads a screenshot (binary PPM on standard input) for games_e2e.sh.
  aim_at.py LEAD       prints "x y" of the lowest balloon of Sky Shooter's colours, LEAD points below its centre
                       (to meet the falling balloon), or nothing when none is seen;
  aim_at.py R G B      prints "x y n": the centre of the pixels of exactly that colour and their number (n > 20),
                       or nothing."""
import sys

COLOURS = {(235, 70, 70), (70, 150, 235), (80, 200, 110), (250, 190, 50), (190, 100, 230)}


def main():
    data = sys.stdin.buffer.read()
    # Header: P6, width, height, max value, each separated by whitespace.
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1
    width, height = int(fields[1]), int(fields[2])
    if len(sys.argv) == 4:
        want = tuple(int(v) for v in sys.argv[1:4])
        n = sx = sy = 0
        for y in range(height):
            row = pos + y * width * 3
            for x in range(width):
                i = row + x * 3
                if (data[i], data[i + 1], data[i + 2]) == want:
                    n, sx, sy = n + 1, sx + x, sy + y
        if n > 20:
            print(sx // n, sy // n, n)
        return
    lead = int(sys.argv[1]) if len(sys.argv) > 1 else 45
    best = None
    step = 3
    for y in range(60, height - 40, step):
        row = pos + y * width * 3
        for x in range(0, width, step):
            i = row + x * 3
            if (data[i], data[i + 1], data[i + 2]) in COLOURS:
                if best is None or y > best[1]:
                    best = (x, y)
    if best is None:
        return
    # The lowest pixel found is near the balloon's bottom; its centre is about 15 points above.
    print(best[0], best[1] - 15 + lead)


main()
