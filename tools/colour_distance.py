#!/usr/bin/python3
"""Prints how far apart the five car colours are (CIE76 delta E) for normal
vision and under deuteranopia and protanopia (Machado et al. 2009, severity 1,
applied in linear RGB). Fails below MIN_DE: cars must stay tellable apart."""
import itertools
import math
import os
import re
import sys

MIN_DE = 25.0
MATRICES = {
    "normal": None,
    "deuteranopia": [[0.367322, 0.860646, -0.227968], [0.280085, 0.672501, 0.047413], [-0.011820, 0.042940, 0.968881]],
    "protanopia": [[0.152286, 1.052583, -0.204868], [0.114503, 0.786281, 0.099216], [-0.003882, -0.048116, 1.051998]],
}


def lin(c):
    c /= 255
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def unlin(c):
    c = max(0.0, min(1.0, c))
    return 255 * (12.92 * c if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055)


def lab(rgb):
    r, g, b = (lin(c) for c in rgb)
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883
    f = lambda t: t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116
    return (116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z)))


def simulate(rgb, m):
    if m is None:
        return rgb
    v = [lin(c) for c in rgb]
    return [unlin(sum(m[i][j] * v[j] for j in range(3))) for i in range(3)]


def main():
    src = open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "make_art.py")).read()
    block = src[src.index("CARS = {"):]
    block = block[:block.index("}")]
    cars = {k: v for k, v in re.findall(r'"(\w+)": "#([0-9A-Fa-f]{6})"', block)}
    worst = 1e9
    for name, m in MATRICES.items():
        sim = {k: simulate([int(v[i:i + 2], 16) for i in (0, 2, 4)], m) for k, v in cars.items()}
        pairs = sorted((math.dist(lab(sim[a]), lab(sim[b])), a, b) for a, b in itertools.combinations(sim, 2))
        worst = min(worst, pairs[0][0])
        print(f"{name:13s} closest: " + ", ".join(f"{a}/{b} {d:.0f}" for d, a, b in pairs[:3]))
    if worst < MIN_DE:
        print(f"car colours too close: {worst:.1f} < {MIN_DE}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
