#!/usr/bin/env python3
"""Reads a capture of the character's window (binary PPM, 8 bits a channel, on standard input) and prints "x y": a
point of the window well inside the figure (every pixel within 5 of it drawn), the nearest such point to the
middle of the drawn pixels, or nothing when the window shows no figure. Where no compositor runs the window takes
the pointer only inside its outline, so a press meant for the character aims there rather than at its box."""
import sys

from ppm import read_ppm

R = 5


def main():
    picture = read_ppm(sys.stdin.buffer.read())
    if picture is None:
        return
    w, h, px = picture
    # Summed counts of drawn (not black) pixels: any square's count in four look-ups.
    s = [[0] * (w + 1) for _ in range(h + 1)]
    n = sx = sy = 0
    for y in range(h):
        row, above, acc = s[y + 1], s[y], 0
        for x in range(w):
            i = (y * w + x) * 3
            on = (px[i] | px[i + 1] | px[i + 2]) != 0
            if on:
                n += 1
                sx += x
                sy += y
            acc += on
            row[x + 1] = above[x + 1] + acc
    if n == 0:
        return
    mx, my = sx / n, sy / n
    full = (2 * R + 1) ** 2
    best = None
    for y in range(R, h - R):
        for x in range(R, w - R):
            if s[y + R + 1][x + R + 1] - s[y - R][x + R + 1] - s[y + R + 1][x - R] + s[y - R][x - R] == full:
                d = (x - mx) ** 2 + (y - my) ** 2
                if best is None or d < best[0]:
                    best = (d, x, y)
    if best:
        print(best[1], best[2])


main()
