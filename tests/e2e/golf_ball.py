#!/usr/bin/env python3
"""Reads a screenshot (binary PPM on standard input) for the golf runs of games_e2e.sh.
  golf_ball.py TOP BOTTOM SCALE        prints "x y" (screen pixels) of the centre of the golf ball seen between the
                                       rows TOP and BOTTOM, or nothing when no ball is seen there;
  golf_ball.py TOP BOTTOM SCALE flag   prints "x y" of the middle of the red flag seen between those rows.
The ball is a white disc 7 points across with a grey rim; at SCALE pixels a point it is a patch of light neutral
grey to white pixels about 7·SCALE across, as wide as it is high and nearly full (the flowers' petals are not
neutral). Thin white marks (the aim's ring and tick) and
large white areas do not pass."""
import sys

from ppm import read_ppm


def main():
    top, bottom, scale = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
    picture = read_ppm(sys.stdin.buffer.read())
    if picture is None:
        return
    width, height, data = picture
    pos = 0
    top, bottom = max(top, 0), min(bottom, height)
    if "flag" in sys.argv:
        # Red, however dark the aim window's veil over it makes it.
        n = sx = sy = 0
        for y in range(top, bottom):
            row = data[pos + y * width * 3:pos + (y + 1) * width * 3]
            for x in range(width):
                r, g, b = row[3 * x], row[3 * x + 1], row[3 * x + 2]
                if r > 150 and g < 90 and b < 90:
                    n, sx, sy = n + 1, sx + x, sy + y
        if n > 20 * scale * scale:
            print(f"{sx / n:.1f} {sy / n:.1f}")
        return
    white = set()
    for y in range(top, bottom):
        row = data[pos + y * width * 3:pos + (y + 1) * width * 3]
        for x in range(width):
            r, g, b = row[3 * x], row[3 * x + 1], row[3 * x + 2]
            if r == g == b and r >= 128:
                white.add((x, y))
    lo, hi = 4.5 * scale, 9.5 * scale
    found = []
    while white:
        stack = [white.pop()]
        patch = []
        while stack:
            x, y = stack.pop()
            patch.append((x, y))
            for q in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if q in white:
                    white.remove(q)
                    stack.append(q)
        xs = [p[0] for p in patch]
        ys = [p[1] for p in patch]
        w, h = max(xs) - min(xs) + 1, max(ys) - min(ys) + 1
        if lo <= w <= hi and lo <= h <= hi and abs(w - h) <= 2 * scale and len(patch) >= 0.55 * w * h:
            found.append((sum(xs) / len(xs), sum(ys) / len(ys)))
    if "-v" in sys.argv:
        print(found, file=sys.stderr)
    if len(found) == 1:
        print(f"{found[0][0]:.1f} {found[0][1]:.1f}")


if __name__ == "__main__":
    main()
