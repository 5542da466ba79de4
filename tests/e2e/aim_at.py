#!/usr/bin/env python3
"""Reads a screenshot (binary PPM on standard input) for games_e2e.sh.
  aim_at.py LEAD       prints "x y" of the lowest balloon of Sky Shooter's colours, LEAD points below its centre
                       (to meet the falling balloon), or nothing when none is seen;
  aim_at.py R G B      prints "x y n": the centre of the pixels of exactly that colour and their number (n > 20),
                       or nothing;
  aim_at.py box R G B T  prints "left top right bottom n": the box round the pixels within T of that colour in
                       each channel and their number (n > 20), or nothing."""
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
    if len(sys.argv) == 6 and sys.argv[1] == "box":
        want = [int(v) for v in sys.argv[2:5]]
        tol = int(sys.argv[5])
        left, top, right, bottom, n = width, height, -1, -1, 0
        for y in range(height):
            row = pos + y * width * 3
            for x in range(width):
                i = row + x * 3
                if all(abs(data[i + k] - want[k]) <= tol for k in range(3)):
                    n += 1
                    left, top, right, bottom = min(left, x), min(top, y), max(right, x + 1), max(bottom, y + 1)
        if n > 20:
            print(left, top, right, bottom, n)
        return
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
    # The lowest balloon pixel is the one at the highest offset: searched from the end, pixel-aligned only.
    top, bottom = pos + 60 * width * 3, pos + (height - 40) * width * 3
    best = -1
    for colour in COLOURS:
        pattern = bytes(colour)
        end = bottom
        while True:
            i = data.rfind(pattern, top, end)
            if i < 0:
                break
            if (i - pos) % 3 == 0:
                best = max(best, i)
                break
            end = i + 2
    if best < 0:
        return
    x, y = ((best - pos) // 3) % width, ((best - pos) // 3) // width
    # The lowest pixel is the knot under the balloon; its centre is about 19 points above.
    print(x, y - 19 + lead)


main()
