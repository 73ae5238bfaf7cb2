#!/usr/bin/python3
"""Writes every SVG picture of Junction Keeper into assets/art and assets/brand.

Run with Debian's python3 (it needs python3-fonttools for the few words that are
drawn as outlines):  /usr/bin/python3 tools/make_art.py

The SVG is kept to what the run-time rasteriser (nanosvg inside SDL_image) draws:
paths, rects, circles, ellipses, polygons, lines, transforms and linear/radial
gradients. No <text>, <use>, <clipPath>, <mask>, <filter> or <style>, so what
rsvg-convert shows in the gallery is what the phone shows.
"""
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
U = 32  # SVG px per world unit

INK = "#1F2428"
GLASS = "#2C3E50"
GLASS_HI = "#8FB8D8"

# Car colours were picked so that all ten pairs stay apart under deuteranopia and
# protanopia simulations (tools/check_assets.sh prints the distances); each car
# also carries its own roof mark so colour is never the only cue.
CARS = {
    "red": "#D83A26",
    "blue": "#1C4FD0",
    "green": "#2ED3A0",
    "yellow": "#FFE04A",
    "purple": "#D078E0",
}


def shade(hexcol, f):
    """f < 1 darkens towards black, f > 1 lightens towards white."""
    h = hexcol.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    if f <= 1:
        r, g, b = (int(c * f) for c in (r, g, b))
    else:
        t = f - 1
        r, g, b = (int(c + (255 - c) * t) for c in (r, g, b))
    return "#%02X%02X%02X" % (r, g, b)


def svg(w, h, body, defs=""):
    d = f"<defs>{defs}</defs>\n" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{d}{body}</svg>\n')


WRITTEN = []


def write(rel, text):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
    WRITTEN.append(rel)


# ---------------------------------------------------------------- text outlines
_FONT = {}


def text_path(s, x, y, size, weight="Bold", anchor="start", fill="#FFFFFF", spacing=0.0):
    """Roboto glyph outlines as one <path>; baseline at y."""
    from fontTools.ttLib import TTFont
    from fontTools.pens.svgPathPen import SVGPathPen
    from fontTools.pens.transformPen import TransformPen
    key = weight
    if key not in _FONT:
        _FONT[key] = TTFont(os.path.join(ROOT, "fonts", f"Roboto-{weight}.ttf"))
    font = _FONT[key]
    gs = font.getGlyphSet()
    cmap = font.getBestCmap()
    scale = size / font["head"].unitsPerEm
    adv = [gs[cmap[ord(c)]].width * scale + spacing * size for c in s]
    total = sum(adv) - spacing * size
    if anchor == "middle":
        x -= total / 2
    elif anchor == "end":
        x -= total
    pen = SVGPathPen(gs)
    cx = x
    for c, a in zip(s, adv):
        tp = TransformPen(pen, (scale, 0, 0, -scale, cx, y))
        gs[cmap[ord(c)]].draw(tp)
        cx += a
    d = pen.getCommands()
    # round numbers so the files stay small and readable
    import re
    d = re.sub(r"-?\d+\.\d+", lambda m: ("%.2f" % float(m.group())).rstrip("0").rstrip("."), d)
    return f'<path fill="{fill}" d="{d}"/>'


# ---------------------------------------------------------------- vehicles
def car_body(col, w=56, h=30, roof=None):
    """Top-down car facing +x, centred in a w*h box. Returns svg body text."""
    dk = shade(col, 0.72)
    lt = shade(col, 1.35)
    o = []
    o.append(f'<rect x="3" y="3.5" width="{w-4}" height="{h-5}" rx="9" fill="#000000" fill-opacity="0.22"/>')
    # mirrors sit behind the windscreen
    o.append(f'<rect x="35" y="0.8" width="4" height="3" rx="1.2" fill="{dk}"/>')
    o.append(f'<rect x="35" y="{h-3.8}" width="4" height="3" rx="1.2" fill="{dk}"/>')
    o.append(f'<rect x="2" y="2" width="{w-4}" height="{h-4}" rx="8.5" fill="{col}" stroke="{dk}" stroke-width="1.5"/>')
    # bonnet highlight and bumper shading
    o.append(f'<path d="M41 6 Q50 6.5 52 10 L52 20 Q50 23.5 41 24 Z" fill="{lt}" fill-opacity="0.45"/>')
    # windscreen, roof, rear window
    o.append(f'<path d="M33 5.5 L40 7.5 Q42 15 40 22.5 L33 24.5 Z" fill="{GLASS}"/>')
    o.append(f'<path d="M35 8.5 L38.5 9.5 Q39.6 12 39.4 13.5 L35 13 Z" fill="{GLASS_HI}" fill-opacity="0.8"/>')
    o.append(f'<rect x="15" y="6" width="18" height="18" rx="3.5" fill="{lt}" stroke="{dk}" stroke-width="0.8"/>')
    o.append(f'<path d="M15 6.5 L10 8 Q8.5 15 10 22 L15 23.5 Z" fill="{GLASS}"/>')
    if roof:
        o.append(roof)
    # lights: warm white at the front, red at the back
    o.append(f'<rect x="{w-5.5}" y="5" width="3" height="5" rx="1.4" fill="#FFF6C8" stroke="{dk}" stroke-width="0.6"/>')
    o.append(f'<rect x="{w-5.5}" y="{h-10}" width="3" height="5" rx="1.4" fill="#FFF6C8" stroke="{dk}" stroke-width="0.6"/>')
    o.append(f'<rect x="2.6" y="5" width="2.4" height="4.5" rx="1" fill="#E0282E"/>')
    o.append(f'<rect x="2.6" y="{h-9.5}" width="2.4" height="4.5" rx="1" fill="#E0282E"/>')
    return "\n".join(o) + "\n"


ROOF_MARKS = {
    # two racing stripes along the car
    "red": '<rect x="15" y="11.5" width="18" height="2.4" fill="#FFFFFF"/><rect x="15" y="16.1" width="18" height="2.4" fill="#FFFFFF"/>'
           '<rect x="41" y="11.5" width="11" height="2.4" fill="#FFFFFF" fill-opacity="0.9"/><rect x="41" y="16.1" width="11" height="2.4" fill="#FFFFFF" fill-opacity="0.9"/>',
    # glass sunroof
    "blue": f'<rect x="19" y="9.5" width="10" height="11" rx="2" fill="{GLASS}"/><rect x="20.5" y="11" width="3" height="4" rx="1" fill="{GLASS_HI}" fill-opacity="0.7"/>',
    # roof rack bars
    "green": '<rect x="18" y="7" width="2.2" height="16" rx="1" fill="#3A4450"/><rect x="27.8" y="7" width="2.2" height="16" rx="1" fill="#3A4450"/>'
             '<rect x="20.2" y="10" width="7.6" height="10" rx="1.5" fill="#F4A23A" stroke="#9A5B12" stroke-width="0.8"/>',
    # taxi sign
    "yellow": '<rect x="20" y="9" width="8" height="12" rx="2" fill="#FFFFFF" stroke="#1F2428" stroke-width="1"/>'
              '<rect x="22" y="11" width="4" height="2" fill="#1F2428"/><rect x="22" y="14" width="4" height="2" fill="#1F2428"/><rect x="22" y="17" width="4" height="2" fill="#1F2428"/>',
    # star decal
    "purple": '<path d="M24 8.6 L25.9 12.7 L30.3 13.2 L27 16.2 L27.9 20.6 L24 18.4 L20.1 20.6 L21 16.2 L17.7 13.2 L22.1 12.7 Z" fill="#FFFFFF" stroke="#8E3FA0" stroke-width="0.8"/>',
}


def truck_body(col, w=90, h=32):
    dk = shade(col, 0.7)
    lt = shade(col, 1.3)
    o = []
    o.append(f'<rect x="3" y="3.5" width="{w-4}" height="{h-5}" rx="5" fill="#000000" fill-opacity="0.22"/>')
    # cargo box: light with a coloured band so the three trucks read apart
    o.append(f'<rect x="2" y="2" width="60" height="{h-4}" rx="3" fill="#F3F1EC" stroke="#9A9A96" stroke-width="1.5"/>')
    for xx in range(10, 60, 8):
        o.append(f'<line x1="{xx}" y1="3" x2="{xx}" y2="{h-3}" stroke="#D6D3CC" stroke-width="1"/>')
    o.append(f'<rect x="2" y="12" width="60" height="8" fill="{col}"/>')
    o.append(f'<rect x="2" y="2" width="60" height="{h-4}" rx="3" fill="none" stroke="#9A9A96" stroke-width="1.5"/>')
    # coupling and cab
    o.append(f'<rect x="61" y="10" width="5" height="12" fill="#4A4F57"/>')
    o.append(f'<rect x="65" y="0.8" width="3.5" height="3" rx="1" fill="{dk}"/><rect x="65" y="{h-3.8}" width="3.5" height="3" rx="1" fill="{dk}"/>')
    o.append(f'<rect x="64" y="2.5" width="24" height="{h-5}" rx="6" fill="{col}" stroke="{dk}" stroke-width="1.5"/>')
    o.append(f'<rect x="66" y="5" width="11" height="{h-10}" rx="2.5" fill="{lt}" stroke="{dk}" stroke-width="0.8"/>')
    o.append(f'<path d="M77 5.5 L83 7.5 Q84.6 16 83 24.5 L77 26.5 Z" fill="{GLASS}"/>')
    o.append(f'<path d="M78.5 8.5 L81.5 9.5 Q82.3 12 82.2 13.5 L78.5 13 Z" fill="{GLASS_HI}" fill-opacity="0.8"/>')
    o.append(f'<rect x="{w-4.8}" y="5" width="2.6" height="5" rx="1.2" fill="#FFF6C8"/><rect x="{w-4.8}" y="{h-10}" width="2.6" height="5" rx="1.2" fill="#FFF6C8"/>')
    o.append(f'<rect x="2.5" y="4" width="2.2" height="4" fill="#E0282E"/><rect x="2.5" y="{h-8}" width="2.2" height="4" fill="#E0282E"/>')
    return "\n".join(o) + "\n"


def police_body(w=56, h=30):
    col = "#F7F7F4"
    o = [car_body(col, w, h)]
    # dark bonnet and boot panels, then the light bar across the roof
    o.append(f'<path d="M41 3.2 L49 3.2 Q53.2 4 53.2 10 L53.2 20 Q53.2 26 49 26.8 L41 26.8 Q42.5 15 41 3.2 Z" fill="#1D2B4F"/>')
    o.append(f'<path d="M3.2 10 Q3.2 4 8 3.2 L10.5 3.2 Q8.5 15 10.5 26.8 L8 26.8 Q3.2 26 3.2 20 Z" fill="#1D2B4F"/>')
    o.append('<rect x="21" y="6.5" width="6" height="17" rx="2" fill="#2A2F36"/>')
    o.append('<rect x="21.8" y="7.3" width="4.4" height="7.2" rx="1.2" fill="#E8322E"/>')
    o.append('<rect x="21.8" y="15.5" width="4.4" height="7.2" rx="1.2" fill="#2F6BFF"/>')
    o.append('<rect x="22.6" y="8.2" width="1.4" height="3" rx="0.6" fill="#FFB3B0"/><rect x="22.6" y="16.4" width="1.4" height="3" rx="0.6" fill="#B8CEFF"/>')
    # the front light bars of the original car body are repainted for contrast
    o.append(f'<rect x="{w-5.5}" y="5" width="3" height="5" rx="1.4" fill="#FFF6C8" stroke="#1D2B4F" stroke-width="0.6"/>')
    o.append(f'<rect x="{w-5.5}" y="{h-10}" width="3" height="5" rx="1.4" fill="#FFF6C8" stroke="#1D2B4F" stroke-width="0.6"/>')
    return "\n".join(o) + "\n"


def smudge(cx, cy, r, op, gid):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#{gid})" fill-opacity="{op}"/>'


SMOKE_DEF = ('<radialGradient id="soot" cx="50%" cy="50%" r="50%">'
             '<stop offset="0" stop-color="#1B1B1B" stop-opacity="0.85"/>'
             '<stop offset="0.6" stop-color="#2B2B2B" stop-opacity="0.45"/>'
             '<stop offset="1" stop-color="#2B2B2B" stop-opacity="0"/></radialGradient>')


def crumple(x0, x1, h):
    """The crushed front: a dark folded panel with light scrape edges, the whole width."""
    m = (x0 + x1) / 2
    folds = (f"M{x1} 2.5 L{m + 1} 4 L{x1 - 1} 8 L{m - 1} 11 L{x1 - 2} 15 L{m} 19 L{x1 - 1} 23 L{m + 1} {h - 4} "
             f"L{x1} {h - 2.5} L{x0} {h - 5} L{m - 2} 15 L{x0} 5 Z")
    return (f'<path d="{folds}" fill="#262626" stroke="#FFFFFF" stroke-opacity="0.85" '
            f'stroke-width="0.7" stroke-linejoin="round"/>'
            f'<path d="M{m} 7 L{x1 - 1.5} 10 M{m - 1} 17 L{x1 - 2} 20" stroke="#101010" stroke-width="1.1" '
            f'stroke-linecap="round"/>')


def car_damage(w=56, h=30):
    o = [crumple(42, 54.5, h)]
    # cracked windscreen: light lines with a dark edge read on every body colour
    crack = "M36.5 15 L39.5 11 M36.5 15 L40 17.5 M36.5 15 L34 9 M36.5 15 L34.5 21.5 M36.5 15 L39 21"
    o.append(f'<path d="{crack}" stroke="#1B1B1B" stroke-width="1.6" stroke-linecap="round" fill="none"/>')
    o.append(f'<path d="{crack}" stroke="#F4FAFF" stroke-width="0.8" stroke-linecap="round" fill="none"/>')
    # dents on the front corner and the side
    o.append('<path d="M47 3.2 Q50 5.5 52.8 5 L52.8 8 Q49.5 8.5 46 5.5 Z" fill="#000000" fill-opacity="0.35"/>')
    o.append('<path d="M20 26.8 Q24 24.2 29 26.8 Z" fill="#000000" fill-opacity="0.4"/>')
    o.append('<path d="M9 3.2 Q12 5.8 15 3.2 Z" fill="#000000" fill-opacity="0.35"/>')
    # scratches
    o.append('<path d="M17 21 L27 19 M19 22.5 L26 21.2" stroke="#FFFFFF" stroke-opacity="0.7" stroke-width="0.7" stroke-linecap="round"/>')
    # soot where the bonnet smokes
    o.append(smudge(44, 12, 8, 0.95, "soot"))
    o.append(smudge(42, 19, 6, 0.8, "soot"))
    o.append(smudge(25, 11, 5.5, 0.6, "soot"))
    return svg(w, h, "\n".join(o) + "\n", SMOKE_DEF)


def truck_damage(w=90, h=32):
    o = [crumple(76, 88.5, h)]
    crack = "M80 16 L83 11 M80 16 L83.5 19 M80 16 L78 9.5 M80 16 L78.5 23"
    o.append(f'<path d="{crack}" stroke="#1B1B1B" stroke-width="1.6" stroke-linecap="round" fill="none"/>')
    o.append(f'<path d="{crack}" stroke="#F4FAFF" stroke-width="0.8" stroke-linecap="round" fill="none"/>')
    o.append('<path d="M82 2.6 Q85 5 87.6 4.6 L87.6 8 Q84 8 81 4.2 Z" fill="#000000" fill-opacity="0.35"/>')
    o.append('<path d="M20 28 Q28 24.5 36 28 Z" fill="#000000" fill-opacity="0.35"/>')
    o.append('<path d="M44 2 Q50 5.5 56 2 Z" fill="#000000" fill-opacity="0.3"/>')
    o.append('<path d="M8 8 L22 6 M10 10 L19 9" stroke="#5A5A5A" stroke-opacity="0.8" stroke-width="0.8" stroke-linecap="round"/>')
    o.append(smudge(76, 13, 8, 0.8, "soot"))
    o.append(smudge(72, 21, 6, 0.6, "soot"))
    o.append(smudge(40, 16, 7, 0.35, "soot"))
    return svg(w, h, "\n".join(o) + "\n", SMOKE_DEF)


def make_vehicles():
    for name, col in CARS.items():
        write(f"art/world/car_{name}.svg", svg(56, 30, car_body(col, roof=ROOF_MARKS[name])))
        write(f"art/world/car_{name}_damage.svg", car_damage())
    for name in ("red", "blue", "green"):
        write(f"art/world/truck_{name}.svg", svg(90, 32, truck_body(CARS[name])))
        write(f"art/world/truck_{name}_damage.svg", truck_damage())
    write("art/world/car_police.svg", svg(56, 30, police_body()))
    write("art/world/car_police_damage.svg", car_damage())


# ---------------------------------------------------------------- hints
def finger(tx, ty, s=1.0, ang=-35):
    """A cartoon hand whose fingertip is at (tx, ty), pointing down-left."""
    g = (f'<g transform="translate({tx} {ty}) rotate({ang}) scale({s})">'
         # index finger from the tip upwards, then the fist
         '<path d="M-4 0 Q-4 -4 0 -4 Q4 -4 4 0 L4 14 L-4 14 Z" fill="#FFFFFF" stroke="#1F2428" stroke-width="1.8" stroke-linejoin="round"/>'
         '<path d="M-5 12 Q-12 12 -11 20 L-9 30 Q-8 36 0 36 L9 36 Q15 36 15 29 L15 18 Q15 14 11 14 L4 14 L-4 14 Z" '
         'fill="#FFFFFF" stroke="#1F2428" stroke-width="1.8" stroke-linejoin="round"/>'
         '<path d="M4 20 L4 16 Q4 14 7 14 Q10 14 10 17 L10 20 M10 18 Q10 15 13 15.5" fill="none" stroke="#1F2428" stroke-width="1.4" stroke-linecap="round"/>'
         '<path d="M-2 -1.5 Q0 -2.5 2 -1.5" fill="none" stroke="#B8C2CC" stroke-width="1.2" stroke-linecap="round"/>'
         '</g>')
    return g


def make_hints():
    # tap hint: the fingertip is the sprite's centre, so it lands on the car
    ripple = ('<circle cx="32" cy="32" r="9" fill="none" stroke="#FFE04A" stroke-width="3"/>'
              '<circle cx="32" cy="32" r="15" fill="none" stroke="#FFE04A" stroke-width="2" stroke-opacity="0.55"/>')
    write("art/world/hint_tap.svg", svg(64, 64, ripple + finger(32, 32, 0.82, 35) + "\n"))
    # swipe hint: arrow along +x (the car's forward axis) with the finger on its tail
    arrow = ('<path d="M8 26 L62 26 L62 16 L90 32 L62 48 L62 38 L8 38 Q4 38 4 32 Q4 26 8 26 Z" '
             'fill="#FFE04A" stroke="#1F2428" stroke-width="2.2" stroke-linejoin="round"/>'
             '<path d="M14 29.5 L58 29.5" stroke="#FFFFFF" stroke-width="2" stroke-linecap="round" stroke-opacity="0.8"/>')
    write("art/world/hint_swipe.svg", svg(96, 64, arrow + finger(26, 34, 0.7, 35) + "\n"))
    # tutorial marker: a glowing dashed ring drawn around the player's car
    defs = ('<radialGradient id="glow" cx="50%" cy="50%" r="50%">'
            '<stop offset="0.55" stop-color="#FFE04A" stop-opacity="0"/>'
            '<stop offset="0.8" stop-color="#FFE04A" stop-opacity="0.45"/>'
            '<stop offset="1" stop-color="#FFE04A" stop-opacity="0"/></radialGradient>')
    body = ('<circle cx="40" cy="40" r="39" fill="url(#glow)"/>'
            '<circle cx="40" cy="40" r="33" fill="none" stroke="#FFFFFF" stroke-width="4" stroke-dasharray="9 6" stroke-linecap="round"/>'
            '<circle cx="40" cy="40" r="33" fill="none" stroke="#FFB020" stroke-width="1.5" stroke-dasharray="9 6" stroke-linecap="round"/>\n')
    write("art/world/tutorial_marker.svg", svg(80, 80, body, defs))


# ---------------------------------------------------------------- pedestrian
# All parts share a 32x32 box (1 unit), centre = pivot, facing +y (the top of
# the picture is the walking direction, i.e. world +y at rotation 0).
PED_W = 32


def ped_head(cy=14.5):
    # seen from above a head is mostly hair: dark grey stays dark under any tint
    return (f'<circle cx="16" cy="{cy}" r="3.6" fill="#5C5C5C" stroke="#2E2E2E" stroke-width="0.9"/>'
            f'<path d="M13.6 {cy-1.6} Q16 {cy-3.4} 18.4 {cy-1.6}" fill="none" stroke="#8A8A8A" stroke-width="0.9" stroke-linecap="round"/>')


PED_HALO = '<g fill="#FFF8E8" fill-opacity="0.92">'


def make_pedestrian():
    stand = ('<ellipse cx="16.5" cy="17" rx="7.5" ry="4.2" fill="#000000" fill-opacity="0.18"/>'
             # arms at the sides, then the shoulders
             '<ellipse cx="8.6" cy="16.3" rx="1.8" ry="2.6" fill="#E6E6E6" stroke="#7A7A7A" stroke-width="0.8"/>'
             '<ellipse cx="23.4" cy="16.3" rx="1.8" ry="2.6" fill="#E6E6E6" stroke="#7A7A7A" stroke-width="0.8"/>'
             '<rect x="9.2" y="12.6" width="13.6" height="7" rx="3.5" fill="#FFFFFF" stroke="#7A7A7A" stroke-width="0.9"/>'
             + ped_head(15.6) + "\n")
    write("art/world/pedestrian_stand.svg", svg(PED_W, PED_W, stand))
    torso = ('<ellipse cx="16.5" cy="16.5" rx="7.5" ry="4.2" fill="#000000" fill-opacity="0.15"/>'
             # one arm swings forward, the other back
             '<ellipse cx="8.8" cy="12.2" rx="1.8" ry="3" fill="#E6E6E6" stroke="#7A7A7A" stroke-width="0.8" transform="rotate(-12 8.8 12.2)"/>'
             '<ellipse cx="23.2" cy="19.4" rx="1.8" ry="3" fill="#E6E6E6" stroke="#7A7A7A" stroke-width="0.8" transform="rotate(-12 23.2 19.4)"/>'
             '<rect x="9.2" y="12.4" width="13.6" height="7" rx="3.5" fill="#FFFFFF" stroke="#7A7A7A" stroke-width="0.9" transform="rotate(-6 16 16)"/>'
             + ped_head(15.2) + "\n")
    write("art/world/pedestrian_torso.svg", svg(PED_W, PED_W, torso))
    legs = ('<rect x="11.2" y="8.5" width="3.8" height="8.5" rx="1.9" fill="#E0E0E0" stroke="#7A7A7A" stroke-width="0.8"/>'
            '<rect x="17" y="15" width="3.8" height="8.5" rx="1.9" fill="#E0E0E0" stroke="#7A7A7A" stroke-width="0.8"/>\n')
    write("art/world/pedestrian_legs.svg", svg(PED_W, PED_W, legs))
    feet = ('<ellipse cx="13.1" cy="8.2" rx="2.3" ry="2.8" fill="#F2F2F2" stroke="#7A7A7A" stroke-width="0.8"/>'
            '<ellipse cx="18.9" cy="23.9" rx="2.3" ry="2.8" fill="#F2F2F2" stroke="#7A7A7A" stroke-width="0.8"/>\n')
    write("art/world/pedestrian_feet.svg", svg(PED_W, PED_W, feet))
    # lying flat after a knock: arms and legs spread, dizzy stars over the head
    dead = ('<ellipse cx="16.5" cy="17" rx="12" ry="9" fill="#000000" fill-opacity="0.16"/>'
            '<rect x="12" y="19" width="3.4" height="9.5" rx="1.7" fill="#D6D6D6" stroke="#6A6A6A" stroke-width="0.8" transform="rotate(14 13.7 19)"/>'
            '<rect x="17" y="19" width="3.4" height="9.5" rx="1.7" fill="#D6D6D6" stroke="#6A6A6A" stroke-width="0.8" transform="rotate(-14 18.7 19)"/>'
            '<rect x="4.5" y="11.5" width="8" height="3.2" rx="1.6" fill="#E6E6E6" stroke="#6A6A6A" stroke-width="0.8" transform="rotate(-25 12 13)"/>'
            '<rect x="19.5" y="11.5" width="8" height="3.2" rx="1.6" fill="#E6E6E6" stroke="#6A6A6A" stroke-width="0.8" transform="rotate(25 20 13)"/>'
            + PED_HALO + '<rect x="9.3" y="9.8" width="13.4" height="12.4" rx="4.6"/></g>'
            '<rect x="10.5" y="11" width="11" height="10" rx="3.5" fill="#F2F2F2" stroke="#6A6A6A" stroke-width="0.9"/>'
            '<circle cx="16" cy="8.2" r="3.6" fill="#5C5C5C" stroke="#2E2E2E" stroke-width="0.9"/>'
            '<path d="M4.5 3.5 l1 2 2 .3 -1.5 1.4 .4 2 -1.9 -1 -1.9 1 .4 -2 -1.5 -1.4 2 -.3 Z" fill="#FFE04A" stroke="#8A6D00" stroke-width="0.5"/>'
            '<path d="M26 2.5 l1 2 2 .3 -1.5 1.4 .4 2 -1.9 -1 -1.9 1 .4 -2 -1.5 -1.4 2 -.3 Z" fill="#FFE04A" stroke="#8A6D00" stroke-width="0.5"/>\n')
    write("art/world/pedestrian_dead.svg", svg(PED_W, PED_W, dead))
    # Untinted parts drawn with the tinted ones, so every outfit reads on the asphalt, black
    # included: a light rim and a shadow under the body and under the legs, and a head of skin
    # and hair (face forward, hair at the back) over the tinted one.
    halo = ('<ellipse cx="16.5" cy="17.2" rx="9.6" ry="5.6" fill="#000000" fill-opacity="0.22"/>'
            + PED_HALO + '<rect x="6.2" y="10.4" width="19.6" height="11.2" rx="5.6"/></g>\n')
    write("art/world/pedestrian_halo.svg", svg(PED_W, PED_W, halo))
    legs_halo = (PED_HALO + '<rect x="10" y="5" width="6.2" height="12.8" rx="3.1"/>'
                 '<rect x="15.8" y="14.2" width="6.2" height="12.8" rx="3.1"/></g>\n')
    write("art/world/pedestrian_legs_halo.svg", svg(PED_W, PED_W, legs_halo))
    head = ('<circle cx="16" cy="15.4" r="4.3" fill="#F1C9A5" stroke="#FFF8E8" stroke-width="1"/>'
            '<path d="M11.8 15.6 A4.2 4.2 0 0 0 20.2 15.6 Q19.8 13.3 16 13.6 Q12.2 13.3 11.8 15.6 Z" fill="#4A3022"/>'
            '<circle cx="14.6" cy="17.2" r="1" fill="#FFFFFF" fill-opacity="0.3"/>\n')
    write("art/world/pedestrian_head.svg", svg(PED_W, PED_W, head))


# ---------------------------------------------------------------- coin, puff
def coin_shape(cx, cy, r):
    defs = (f'<linearGradient id="gold" x1="0%" y1="0%" x2="0%" y2="100%">'
            '<stop offset="0" stop-color="#FFE58A"/><stop offset="1" stop-color="#F5A623"/></linearGradient>')
    star = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r * (0.5 if i % 2 == 0 else 0.22)
        star.append(f"{cx + rr*math.cos(a):.2f},{cy + rr*math.sin(a):.2f}")
    body = (f'<circle cx="{cx}" cy="{cy+r*0.1:.2f}" r="{r}" fill="#000000" fill-opacity="0.2"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#D98A0B"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r*0.86:.2f}" fill="url(#gold)" stroke="#B86F00" stroke-width="{r*0.06:.2f}"/>'
            f'<polygon points="{" ".join(star)}" fill="#FFF4C2" stroke="#C07A00" stroke-width="{r*0.05:.2f}" stroke-linejoin="round"/>'
            f'<path d="M{cx-r*0.55:.2f} {cy-r*0.35:.2f} A{r*0.7:.2f} {r*0.7:.2f} 0 0 1 {cx-r*0.1:.2f} {cy-r*0.68:.2f}" '
            f'fill="none" stroke="#FFFFFF" stroke-width="{r*0.1:.2f}" stroke-linecap="round" stroke-opacity="0.8"/>\n')
    return body, defs


def make_coin_puff():
    b, d = coin_shape(16, 16, 12.5)
    write("art/world/coin.svg", svg(32, 32, b, d))
    b, d = coin_shape(16, 16, 14)
    write("art/ui/coin_icon.svg", svg(32, 32, b, d))
    defs = ('<radialGradient id="puff" cx="50%" cy="50%" r="50%">'
            '<stop offset="0" stop-color="#FFFFFF" stop-opacity="1"/>'
            '<stop offset="0.55" stop-color="#F2F2F2" stop-opacity="0.85"/>'
            '<stop offset="1" stop-color="#E6E6E6" stop-opacity="0"/></radialGradient>')
    write("art/world/exhaust_puff.svg", svg(16, 16, '<circle cx="8" cy="8" r="8" fill="url(#puff)"/>\n', defs))
    # a crash's spark: a four-pointed flash, white at the heart, tinted by the particle colour
    spark = ('<path d="M8 0 L9.6 6.4 L16 8 L9.6 9.6 L8 16 L6.4 9.6 L0 8 L6.4 6.4 Z" fill="#FFFFFF"/>'
             '<circle cx="8" cy="8" r="2.6" fill="#FFFFFF"/>\n')
    write("art/world/impact_spark.svg", svg(16, 16, spark))


# ---------------------------------------------------------------- crossing
def tree(x, y, r, c="#4FA64A"):
    return (f'<circle cx="{x+3}" cy="{y+4}" r="{r}" fill="#000000" fill-opacity="0.18"/>'
            f'<circle cx="{x}" cy="{y}" r="{r}" fill="{c}"/>'
            f'<circle cx="{x-r*0.3:.1f}" cy="{y-r*0.3:.1f}" r="{r*0.55:.1f}" fill="{shade(c,1.25)}"/>'
            f'<circle cx="{x+r*0.35:.1f}" cy="{y+r*0.2:.1f}" r="{r*0.35:.1f}" fill="{shade(c,0.85)}"/>')


def house(x, y, w, h, roof, ridge_vertical=False):
    dk = shade(roof, 0.75)
    s = (f'<rect x="{x+4}" y="{y+5}" width="{w}" height="{h}" rx="3" fill="#000000" fill-opacity="0.2"/>'
         f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="3" fill="{roof}" stroke="{dk}" stroke-width="2"/>')
    if ridge_vertical:
        s += (f'<path d="M{x} {y} L{x+w/2} {y+w/2} L{x+w/2} {y+h-w/2} L{x} {y+h} Z" fill="{dk}" fill-opacity="0.35"/>'
              f'<line x1="{x+w/2}" y1="{y+w/2}" x2="{x+w/2}" y2="{y+h-w/2}" stroke="{dk}" stroke-width="2"/>')
    else:
        s += (f'<path d="M{x} {y+h} L{x+h/2} {y+h/2} L{x+w-h/2} {y+h/2} L{x+w} {y+h} Z" fill="{dk}" fill-opacity="0.35"/>'
              f'<line x1="{x+h/2}" y1="{y+h/2}" x2="{x+w-h/2}" y2="{y+h/2}" stroke="{dk}" stroke-width="2"/>')
    s += f'<rect x="{x+w*0.7:.0f}" y="{y+6}" width="8" height="8" rx="1" fill="#B0A89A" stroke="{dk}" stroke-width="1"/>'
    return s


def make_crossing():
    W, H = 24 * U, 40 * U
    cx, cy = W // 2, H // 2
    R = 4 * U           # half road width
    P = 6 * U           # outer edge of the pavement band
    o = []
    o.append(f'<rect width="{W}" height="{H}" fill="#86C96F"/>')
    # grass texture: a few darker tufts, placed by a fixed rule so the file is stable
    for i in range(70):
        x = (i * 137.5) % W
        y = (i * 311.7 + (i % 7) * 53) % H
        if abs(x - cx) < P + 6 or abs(y - cy) < P + 6:
            continue
        o.append(f'<path d="M{x:.0f} {y:.0f} l3 -7 l3 7 l3 -5 l2 5" fill="none" stroke="#6DB45A" stroke-width="2" stroke-linecap="round"/>')
    # pavement: four corner blocks with rounded kerbs
    for sx in (-1, 1):
        for sy in (-1, 1):
            x0 = cx + sx * R
            y0 = cy + sy * R
            xw = (W / 2 - R) * sx
            yw = (H / 2 - R) * sy
            x1, y1 = x0 + xw, y0 + yw
            # pavement L: a full quadrant rectangle, later covered by the block
            rx, ry = min(x0, x1), min(y0, y1)
            o.append(f'<rect x="{rx}" y="{ry}" width="{abs(xw)}" height="{abs(yw)}" fill="#D8D3CB"/>')
    # paving joints
    for k in range(0, int(W), 16):
        o.append(f'<line x1="{k}" y1="0" x2="{k}" y2="{H}" stroke="#C8C2B8" stroke-width="1"/>')
    for k in range(0, int(H), 16):
        o.append(f'<line x1="0" y1="{k}" x2="{W}" y2="{k}" stroke="#C8C2B8" stroke-width="1"/>')
    # blocks beyond the pavement: grass lawns with rounded corners
    for sx in (-1, 1):
        for sy in (-1, 1):
            bx = cx + sx * P
            by = cy + sy * P
            bw = W / 2 - P + 20
            bh = H / 2 - P + 20
            x = bx if sx > 0 else bx - bw
            y = by if sy > 0 else by - bh
            o.append(f'<rect x="{x}" y="{y}" width="{bw}" height="{bh}" rx="22" fill="#86C96F" stroke="#B9B2A6" stroke-width="4"/>')
    # roads with kerb lines (drawn after the pavement so they cut through it)
    o.append(f'<rect x="{cx-R}" y="0" width="{2*R}" height="{H}" fill="#545A64"/>')
    o.append(f'<rect x="0" y="{cy-R}" width="{W}" height="{2*R}" fill="#545A64"/>')
    # rounded kerb corners of the crossing square
    kr = U
    for sx in (-1, 1):
        for sy in (-1, 1):
            x0, y0 = cx + sx * R, cy + sy * R
            o.append(f'<path d="M{x0} {y0+sy*kr} A{kr} {kr} 0 0 {1 if sx*sy>0 else 0} {x0+sx*kr} {y0} L{x0} {y0} Z" fill="#545A64"/>')
    kerb = "#9C968C"
    for sx in (-1, 1):
        x = cx + sx * R
        for (a, b) in ((0, cy - R - kr), (cy + R + kr, H)):
            o.append(f'<line x1="{x}" y1="{a}" x2="{x}" y2="{b}" stroke="{kerb}" stroke-width="3"/>')
    for sy in (-1, 1):
        y = cy + sy * R
        for (a, b) in ((0, cx - R - kr), (cx + R + kr, W)):
            o.append(f'<line x1="{a}" y1="{y}" x2="{b}" y2="{y}" stroke="{kerb}" stroke-width="3"/>')
    for sx in (-1, 1):
        for sy in (-1, 1):
            x0, y0 = cx + sx * R, cy + sy * R
            o.append(f'<path d="M{x0} {y0+sy*kr} A{kr} {kr} 0 0 {1 if sx*sy>0 else 0} {x0+sx*kr} {y0}" fill="none" stroke="{kerb}" stroke-width="3"/>')
    # asphalt speckle
    for i in range(90):
        x = (i * 97.3) % W
        y = (i * 211.9) % H
        if abs(x - cx) < R - 4 or abs(y - cy) < R - 4:
            o.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="1.6" fill="#606773"/>')
    # markings: edge lines, lane dashes, centre double line, all outside the square
    wl = "#F4F4F0"
    edge = 0.25 * U
    Z0, Z1 = 4.2 * U, 5.8 * U          # zebra band, centred 5 units out
    stop = 6.3 * U                      # stop line just behind the zebra
    for (a, b) in ((0, cy - stop), (cy + stop, H)):
        # vertical road
        for ex in (cx - R + edge, cx + R - edge):
            o.append(f'<line x1="{ex}" y1="{a}" x2="{ex}" y2="{b}" stroke="{wl}" stroke-width="3"/>')
        o.append(f'<line x1="{cx-3}" y1="{a}" x2="{cx-3}" y2="{b}" stroke="#FFD23F" stroke-width="3"/>')
        o.append(f'<line x1="{cx+3}" y1="{a}" x2="{cx+3}" y2="{b}" stroke="#FFD23F" stroke-width="3"/>')
        for lx in (cx - 2 * U, cx + 2 * U):
            o.append(f'<line x1="{lx}" y1="{a}" x2="{lx}" y2="{b}" stroke="{wl}" stroke-width="3" stroke-dasharray="32 32"/>')
    for (a, b) in ((0, cx - stop), (cx + stop, W)):
        for ey in (cy - R + edge, cy + R - edge):
            o.append(f'<line x1="{a}" y1="{ey}" x2="{b}" y2="{ey}" stroke="{wl}" stroke-width="3"/>')
        o.append(f'<line x1="{a}" y1="{cy-3}" x2="{b}" y2="{cy-3}" stroke="#FFD23F" stroke-width="3"/>')
        o.append(f'<line x1="{a}" y1="{cy+3}" x2="{b}" y2="{cy+3}" stroke="#FFD23F" stroke-width="3"/>')
        for ly in (cy - 2 * U, cy + 2 * U):
            o.append(f'<line x1="{a}" y1="{ly}" x2="{b}" y2="{ly}" stroke="{wl}" stroke-width="3" stroke-dasharray="32 32"/>')
    # zebra crossings: stripes run with the traffic, spaced across the road
    stripe = 0.5 * U
    for s in (-1, 1):
        # on the vertical road at y = +-5
        y0 = cy + s * Z0 if s > 0 else cy - Z1
        k = cx - R + 0.25 * U
        while k + stripe <= cx + R - 0.2 * U:
            o.append(f'<rect x="{k:.1f}" y="{y0:.1f}" width="{stripe:.1f}" height="{Z1-Z0:.1f}" fill="{wl}"/>')
            k += 2 * stripe
        # on the horizontal road at x = +-5
        x0 = cx + s * Z0 if s > 0 else cx - Z1
        k = cy - R + 0.25 * U
        while k + stripe <= cy + R - 0.2 * U:
            o.append(f'<rect x="{x0:.1f}" y="{k:.1f}" width="{Z1-Z0:.1f}" height="{stripe:.1f}" fill="{wl}"/>')
            k += 2 * stripe
    # stop lines across the incoming lanes (traffic keeps right)
    sw = 0.22 * U
    o.append(f'<rect x="{cx}" y="{cy+stop-sw}" width="{R-edge}" height="{sw}" fill="{wl}"/>')       # from the bottom, x > 0
    o.append(f'<rect x="{cx-R+edge}" y="{cy-stop}" width="{R-edge}" height="{sw}" fill="{wl}"/>')  # from the top, x < 0
    o.append(f'<rect x="{cx+stop-sw}" y="{cy-R+edge}" width="{sw}" height="{R-edge}" fill="{wl}"/>')  # from the right, y > 0 (up)
    o.append(f'<rect x="{cx-stop}" y="{cy}" width="{sw}" height="{R-edge}" fill="{wl}"/>')           # from the left, y < 0
    # straight-ahead arrows on the incoming lanes, 9 units out
    def arrow(x, y, ang):
        return (f'<path transform="translate({x:.1f} {y:.1f}) rotate({ang})" '
                'd="M-14 -3.5 L4 -3.5 L4 -10 L16 0 L4 10 L4 3.5 L-14 3.5 Z" fill="#F4F4F0" fill-opacity="0.85"/>')
    for lane in (1, 3):
        o.append(arrow(cx + lane * U, cy + 9 * U, -90))   # up (svg -y)
        o.append(arrow(cx - lane * U, cy - 9 * U, 90))    # down
        o.append(arrow(cx + 9 * U, cy - lane * U, 180))   # left
        o.append(arrow(cx - 9 * U, cy + lane * U, 0))     # right
    # manholes
    for (x, y) in ((cx + 2.9 * U, cy - 13 * U), (cx - 9.5 * U, cy + 0.9 * U), (cx - 1.1 * U, cy + 15 * U)):
        o.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="9" fill="#4A4F57" stroke="#3E434A" stroke-width="2"/>'
                 f'<line x1="{x-6:.0f}" y1="{y:.0f}" x2="{x+6:.0f}" y2="{y:.0f}" stroke="#3E434A" stroke-width="1.5"/>')

    # scenery in the four blocks: houses, trees, a pond, benches
    L = cx - P       # left blocks end here
    Rr = cx + P      # right blocks start here
    T = cy - P
    B = cy + P
    # top-left: two houses and trees
    o.append(house(30, T - 150, 110, 80, "#E9795B"))
    o.append(house(40, T - 330, 90, 120, "#5B8DE9", True))
    o.append(house(150, T - 420, 30, 30, "#B7B0A3"))
    for (x, y, r) in ((160, T - 60, 22), (25, T - 420, 18), (150, T - 240, 26), (70, T - 520, 24), (165, T - 520, 16)):
        o.append(tree(x, y, r))
    # top-right: a park with a pond and a path
    o.append(f'<path d="M{Rr+10} {T-40} Q{Rr+100} {T-120} {W+16} {T-107}" fill="none" stroke="#E8DCC0" stroke-width="14" stroke-linecap="round"/>')
    o.append(f'<ellipse cx="{Rr+110}" cy="{T-300}" rx="70" ry="48" fill="#5CC3E8" stroke="#3C9EC4" stroke-width="4"/>')
    o.append(f'<ellipse cx="{Rr+92}" cy="{T-316}" rx="22" ry="10" fill="#A8E4F5" fill-opacity="0.7"/>')
    o.append(f'<ellipse cx="{Rr+140}" cy="{T-290}" rx="9" ry="6" fill="#FFFFFF"/><circle cx="{Rr+148}" cy="{T-294}" r="4" fill="#FFFFFF"/>'
             f'<path d="M{Rr+151} {T-294} l4 1 -4 1 Z" fill="#F5A623"/>')
    for (x, y, r, c) in ((Rr + 40, T - 180, 24, "#4FA64A"), (Rr + 160, T - 190, 20, "#62B85A"), (Rr + 30, T - 420, 26, "#4FA64A"),
                         (Rr + 150, T - 440, 22, "#F08FB0"), (Rr + 90, T - 520, 18, "#62B85A")):
        o.append(tree(x, y, r, c))
    o.append(f'<rect x="{Rr+60}" y="{T-75}" width="36" height="10" rx="2" fill="#A8713A" stroke="#7A4E22" stroke-width="2"/>')
    # bottom-left: a corner shop with a striped awning and a car park
    o.append(house(25, B + 40, 150, 90, "#F4B942"))
    o.append(f'<rect x="25" y="{B+22}" width="150" height="16" fill="#FFFFFF"/>')
    for k in range(25, 175, 20):
        o.append(f'<rect x="{k}" y="{B+22}" width="10" height="16" fill="#E8473B"/>')
    o.append(f'<rect x="25" y="{B+170}" width="160" height="130" rx="6" fill="#9DA3AD"/>')
    for k in range(35, 185, 36):
        o.append(f'<line x1="{k}" y1="{B+175}" x2="{k}" y2="{B+225}" stroke="#F4F4F0" stroke-width="2"/>')
    o.append(tree(60, B + 360, 24))
    o.append(tree(150, B + 400, 28, "#62B85A"))
    o.append(tree(40, B + 450, 18))
    # bottom-right: houses in a row with gardens
    o.append(house(Rr + 30, B + 30, 130, 80, "#8E6FD8"))
    o.append(house(Rr + 30, B + 160, 80, 120, "#2EB8A0", True))
    o.append(f'<rect x="{Rr+125}" y="{B+170}" width="50" height="100" rx="4" fill="#9FD98B" stroke="#6DB45A" stroke-width="2"/>')
    for k in range(B + 185, B + 265, 20):
        o.append(f'<circle cx="{Rr+140}" cy="{k}" r="4" fill="#FF7A9C"/><circle cx="{Rr+160}" cy="{k+8}" r="4" fill="#FFD23F"/>')
    for (x, y, r) in ((Rr + 40, B + 330, 22), (Rr + 150, B + 340, 26), (Rr + 90, B + 440, 24), (Rr + 170, B + 470, 16)):
        o.append(tree(x, y, r))
    write("art/world/crossing.svg", svg(int(W), int(H), "\n".join(o) + "\n"))


# ---------------------------------------------------------------- the town beside the crossing
# A window wider than a phone's shows the town on both sides of the crossing: the east-west
# road runs on to the edges with its pavements, between more blocks. It is drawn once, 40 units
# wide around the crossing, and cut into strips of 4 units a side, so a window loads only the
# strips its view reaches. Each strip reaches a quarter unit under its inner neighbour, which is
# drawn over it, so no seam shows between them.
EDGE_STRIPS = (("west_far", -20, -16), ("west_near", -16, -12), ("east_near", 12, 16), ("east_far", 16, 20))
EDGE_OVERLAP = 0.25


def make_crossing_edges():
    W = H = 40 * U
    cx, cy = W // 2, H // 2
    R, P = 4 * U, 6 * U
    C0, C1 = cx - 12 * U, cx + 12 * U   # the crossing's own picture covers this
    o = [f'<rect width="{W}" height="{H}" fill="#86C96F"/>']
    # pavements along the road, with the crossing's paving joints
    for (a, b) in ((cy - P, cy - R), (cy + R, cy + P)):
        o.append(f'<rect x="0" y="{a}" width="{W}" height="{b-a}" fill="#D8D3CB"/>')
        for k in range(0, W + 1, 16):
            o.append(f'<line x1="{k}" y1="{a}" x2="{k}" y2="{b}" stroke="#C8C2B8" stroke-width="1"/>')
        for k in range(a, b, 16):
            o.append(f'<line x1="0" y1="{k}" x2="{W}" y2="{k}" stroke="#C8C2B8" stroke-width="1"/>')
    # the blocks: lawns edged like the crossing's, running out past the picture's ends
    for (x0, x1) in ((-20, C0 + 40), (C1 - 40, W + 20)):
        o.append(f'<rect x="{x0}" y="-20" width="{x1-x0}" height="{cy-P+20}" rx="22" fill="#86C96F" stroke="#B9B2A6" stroke-width="4"/>')
        o.append(f'<rect x="{x0}" y="{cy+P}" width="{x1-x0}" height="{H-cy-P+20}" rx="22" fill="#86C96F" stroke="#B9B2A6" stroke-width="4"/>')
    for i in range(60):
        x = (i * 151.3) % W
        y = (i * 287.9 + (i % 5) * 61) % H
        if C0 - 10 < x < C1 + 10 or abs(y - cy) < P + 10:
            continue
        o.append(f'<path d="M{x:.0f} {y:.0f} l3 -7 l3 7 l3 -5 l2 5" fill="none" stroke="#6DB45A" stroke-width="2" stroke-linecap="round"/>')
    # the road and its markings, in step with the crossing's
    o.append(f'<rect x="0" y="{cy-R}" width="{W}" height="{2*R}" fill="#545A64"/>')
    for y in (cy - R, cy + R):
        o.append(f'<line x1="0" y1="{y}" x2="{W}" y2="{y}" stroke="#9C968C" stroke-width="3"/>')
    for i in range(80):
        x = (i * 83.7) % W
        y = cy - R + 6 + (i * 53.3) % (2 * R - 12)
        if not C0 < x < C1:
            o.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="1.6" fill="#606773"/>')
    wl = "#F4F4F0"
    edge = 0.25 * U
    stop = 6.3 * U
    for (a, b) in ((0, C0 + 8), (cx + stop, W)):
        for ey in (cy - R + edge, cy + R - edge):
            o.append(f'<line x1="{a}" y1="{ey}" x2="{b}" y2="{ey}" stroke="{wl}" stroke-width="3"/>')
        for yy in (cy - 3, cy + 3):
            o.append(f'<line x1="{a}" y1="{yy}" x2="{b}" y2="{yy}" stroke="#FFD23F" stroke-width="3"/>')
        for ly in (cy - 2 * U, cy + 2 * U):
            # the west dashes start on the crossing's own picture edge, 4 dash periods out
            o.append(f'<line x1="{a}" y1="{ly}" x2="{b}" y2="{ly}" stroke="{wl}" stroke-width="3" stroke-dasharray="32 32"/>')
    for (x, y) in ((cx + 15.2 * U, cy + 1.1 * U), (cx - 17.4 * U, cy - 2.9 * U)):
        o.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="9" fill="#4A4F57" stroke="#3E434A" stroke-width="2"/>'
                 f'<line x1="{x-6:.0f}" y1="{y:.0f}" x2="{x+6:.0f}" y2="{y:.0f}" stroke="#3E434A" stroke-width="1.5"/>')
    # street lamps on the pavements, their heads leaning over the road
    for x in (C0 - 2.5 * U, C0 - 6.5 * U, C1 + 2.5 * U, C1 + 6.5 * U):
        for (y, d) in ((cy - P + 10, 1), (cy + P - 10, -1)):
            o.append(f'<line x1="{x:.0f}" y1="{y}" x2="{x:.0f}" y2="{y+d*22}" stroke="#6B7280" stroke-width="4" stroke-linecap="round"/>'
                     f'<circle cx="{x:.0f}" cy="{y}" r="5" fill="#4B5563"/>'
                     f'<ellipse cx="{x:.0f}" cy="{y+d*24}" rx="7" ry="4" fill="#FFF3B0" stroke="#9CA3AF" stroke-width="1.5"/>')

    E0 = C1 + 16          # east blocks start here (clear of the crossing's edge)
    T, B = cy - P, cy + P  # the blocks' road-side edges
    # north-east: the park goes on, its path to a playground
    o.append(f'<path d="M{C1-20} {T-108} L{C1+16} {T-107} Q{C1+90} {T-104} {E0+76} {T-196}" fill="none" stroke="#E8DCC0" stroke-width="14" stroke-linecap="round"/>')
    o.append(f'<rect x="{E0+70}" y="{T-250}" width="110" height="80" rx="14" fill="#F2D9A0" stroke="#D9BD7C" stroke-width="3"/>')
    o.append(f'<rect x="{E0+86}" y="{T-236}" width="34" height="8" rx="3" fill="#E8473B"/>'
             f'<rect x="{E0+116}" y="{T-240}" width="10" height="46" rx="3" fill="#2EB8A0"/>'
             f'<path d="M{E0+140} {T-232} L{E0+168} {T-232} L{E0+168} {T-190} Z" fill="#FFD23F" stroke="#D9A400" stroke-width="2"/>')
    for (x, y, r, c) in ((E0 + 30, T - 60, 22, "#4FA64A"), (E0 + 200, T - 80, 26, "#62B85A"), (E0 + 40, T - 300, 20, "#F08FB0"),
                         (E0 + 200, T - 320, 18, "#4FA64A"), (E0 + 120, T - 400, 28, "#62B85A")):
        o.append(tree(x, y, r, c))
    o.append(f'<rect x="{E0+90}" y="{T-60}" width="36" height="10" rx="2" fill="#A8713A" stroke="#7A4E22" stroke-width="2"/>')
    # south-east: a block of flats with its own garden
    o.append(house(E0 + 20, B + 40, 200, 130, "#9AA3B5"))
    for k in range(4):
        o.append(f'<rect x="{E0+40+k*44}" y="{B+62}" width="22" height="14" rx="2" fill="#7C8597"/>')
    o.append(f'<rect x="{E0+20}" y="{B+200}" width="200" height="14" rx="7" fill="#4E9A47"/>')
    for (x, y, r) in ((E0 + 50, B + 260, 24), (E0 + 150, B + 280, 20), (E0 + 90, B + 360, 28), (E0 + 200, B + 400, 22)):
        o.append(tree(x, y, r))
    o.append(house(E0 + 20, B + 300, 60, 44, "#E9795B"))
    # north-west: a cafe with parasols, and houses behind it
    W1 = C0 - 16           # west blocks end here
    o.append(house(W1 - 200, T - 120, 150, 90, "#D8A35B"))
    for (x, c) in ((W1 - 30, "#E8473B"), (W1 - 60, "#2EC4B6")):
        o.append(f'<circle cx="{x}" cy="{T-40}" r="16" fill="{c}" stroke="{shade(c,0.75)}" stroke-width="2"/>'
                 f'<circle cx="{x}" cy="{T-40}" r="3" fill="#FFFFFF"/>')
    o.append(house(W1 - 210, T - 330, 90, 120, "#5BB0E9", True))
    o.append(house(W1 - 100, T - 300, 80, 80, "#F4B942"))
    for (x, y, r) in ((W1 - 40, T - 200, 20), (W1 - 60, T - 420, 26), (W1 - 200, T - 420, 18)):
        o.append(tree(x, y, r))
    # south-west: a football pitch behind a hedge
    px0, py0, pw, ph = W1 - 220, B + 60, 200, 300
    o.append(f'<rect x="{px0-14}" y="{B+24}" width="{pw+28}" height="14" rx="7" fill="#4E9A47"/>')
    o.append(f'<rect x="{px0}" y="{py0}" width="{pw}" height="{ph}" fill="#5FB44E" stroke="#F4F4F0" stroke-width="3"/>')
    for k in range(1, 6, 2):
        o.append(f'<rect x="{px0}" y="{py0+k*ph/6:.0f}" width="{pw}" height="{ph/6:.0f}" fill="#58A948"/>')
    o.append(f'<rect x="{px0}" y="{py0}" width="{pw}" height="{ph}" fill="none" stroke="#F4F4F0" stroke-width="3"/>'
             f'<line x1="{px0}" y1="{py0+ph/2}" x2="{px0+pw}" y2="{py0+ph/2}" stroke="#F4F4F0" stroke-width="3"/>'
             f'<circle cx="{px0+pw/2}" cy="{py0+ph/2}" r="30" fill="none" stroke="#F4F4F0" stroke-width="3"/>'
             f'<rect x="{px0+pw/2-40}" y="{py0}" width="80" height="40" fill="none" stroke="#F4F4F0" stroke-width="3"/>'
             f'<rect x="{px0+pw/2-40}" y="{py0+ph-40}" width="80" height="40" fill="none" stroke="#F4F4F0" stroke-width="3"/>')
    for (x, y, r) in ((W1 - 30, B + 420, 22), (W1 - 120, B + 440, 26), (W1 - 200, B + 410, 18)):
        o.append(tree(x, y, r))

    body = "\n".join(o) + "\n"
    for (name, a, b) in EDGE_STRIPS:
        # the overlap reaches towards the crossing
        x0 = (a - (EDGE_OVERLAP if a > 0 else 0) + 20) * U
        x1 = (b + (EDGE_OVERLAP if b < 0 else 0) + 20) * U
        w = x1 - x0
        write(f"art/world/crossing_{name}.svg",
              f'<svg xmlns="http://www.w3.org/2000/svg" width="{w:g}" height="{H}" viewBox="{x0:g} 0 {w:g} {H}">\n{body}</svg>\n')


# ---------------------------------------------------------------- UI kit
PRIMARY, PRIMARY_LIP = "#FF9F1C", "#D97706"
SECOND, SECOND_LIP = "#2EC4B6", "#1A8F85"
PANEL, PANEL_EDGE = "#FFF8EC", "#E6D6BC"


def make_ui():
    # 9-slice panel: 96x96, corner radius 18, slice border 24 on every side
    write("art/ui/panel.svg", svg(96, 96,
          f'<rect x="2" y="5" width="92" height="89" rx="18" fill="#000000" fill-opacity="0.18"/>'
          f'<rect x="2" y="2" width="92" height="88" rx="18" fill="{PANEL}" stroke="{PANEL_EDGE}" stroke-width="3"/>\n'))
    write("art/ui/panel_dark.svg", svg(96, 96,
          '<rect x="2" y="2" width="92" height="92" rx="18" fill="#1F2428" fill-opacity="0.78"/>\n'))
    # header strip for panel titles, slice border 16
    write("art/ui/panel_header.svg", svg(96, 48,
          f'<rect x="0" y="0" width="96" height="48" rx="16" fill="{SECOND}"/>'
          f'<rect x="0" y="36" width="96" height="12" rx="6" fill="{SECOND_LIP}" fill-opacity="0.6"/>\n'))
    # buttons 96x48 with a darker lip at the bottom; slice 20 left/right, 18 top, 22 bottom
    for name, c, lip in (("primary", PRIMARY, PRIMARY_LIP), ("secondary", SECOND, SECOND_LIP),
                         ("disabled", "#C9C4BB", "#9E988E")):
        write(f"art/ui/button_{name}.svg", svg(96, 48,
              f'<rect x="1" y="4" width="94" height="43" rx="16" fill="{lip}"/>'
              f'<rect x="1" y="1" width="94" height="40" rx="16" fill="{c}"/>'
              f'<rect x="9" y="5" width="78" height="11" rx="5.5" fill="#FFFFFF" fill-opacity="0.25"/>\n'))
    # icon buttons, 64x64
    make_icons()
    # toggle: the "on" picture is drawn over the "off" one when checked
    write("art/ui/toggle_off.svg", svg(64, 36,
          '<rect x="1" y="3" width="62" height="32" rx="16" fill="#A9A398"/>'
          '<rect x="1" y="1" width="62" height="32" rx="16" fill="#CFC9BE"/>'
          '<circle cx="18" cy="17" r="12.5" fill="#FFFFFF" stroke="#A9A398" stroke-width="1.5"/>\n'))
    write("art/ui/toggle_on.svg", svg(64, 36,
          '<rect x="1" y="3" width="62" height="32" rx="16" fill="#1E9E55"/>'
          '<rect x="1" y="1" width="62" height="32" rx="16" fill="#34C46E"/>'
          '<path d="M13 17 L17 21 L24 12" fill="none" stroke="#FFFFFF" stroke-width="3.5" stroke-linecap="round" stroke-linejoin="round"/>'
          '<circle cx="46" cy="17" r="12.5" fill="#FFFFFF" stroke="#1E9E55" stroke-width="1.5"/>\n'))
    write("art/ui/toggle_knob.svg", svg(28, 28,
          '<circle cx="14" cy="15" r="12.5" fill="#000000" fill-opacity="0.18"/>'
          '<circle cx="14" cy="13.5" r="12.5" fill="#FFFFFF" stroke="#A9A398" stroke-width="1.5"/>\n'))
    # slider: track and fill are 9-slice (border 8 left/right, 0 top/bottom)
    write("art/ui/slider_track.svg", svg(96, 16,
          '<rect x="0" y="1" width="96" height="14" rx="7" fill="#D6CFC2"/>'
          '<rect x="2" y="2" width="92" height="5" rx="2.5" fill="#000000" fill-opacity="0.08"/>\n'))
    write("art/ui/slider_fill.svg", svg(96, 16,
          f'<rect x="0" y="1" width="96" height="14" rx="7" fill="{SECOND}"/>'
          '<rect x="5" y="3" width="86" height="4" rx="2" fill="#FFFFFF" fill-opacity="0.35"/>\n'))
    write("art/ui/slider_handle.svg", svg(32, 32,
          '<circle cx="16" cy="17.5" r="13" fill="#000000" fill-opacity="0.2"/>'
          f'<circle cx="16" cy="16" r="13" fill="#FFFFFF" stroke="{SECOND_LIP}" stroke-width="2.5"/>'
          f'<circle cx="16" cy="16" r="5" fill="{SECOND}"/>\n'))
    # rating star: white so the dialog tints it lit (#009688) or unlit (#DBDBDB)
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 19 if i % 2 == 0 else 8.2
        pts.append(f"{24 + r*math.cos(a):.2f},{25 + r*math.sin(a):.2f}")
    write("art/ui/star.svg", svg(48, 48,
          f'<polygon points="{" ".join(pts)}" fill="#FFFFFF" stroke="#BDBDBD" stroke-width="2" stroke-linejoin="round"/>\n'))
    # page dots: white, the dialog data gives their colours
    write("art/ui/page_dot.svg", svg(16, 16, '<circle cx="8" cy="8" r="5.5" fill="#FFFFFF" fill-opacity="0.9"/>\n'))
    write("art/ui/page_dot_selected.svg", svg(16, 16,
          '<circle cx="8" cy="8" r="7" fill="#FFFFFF"/><circle cx="8" cy="8" r="3.5" fill="#C8C8C8"/>\n'))
    # previous / next arrows
    for name, flip in (("next", False), ("previous", True)):
        tr = ' transform="translate(48 0) scale(-1 1)"' if flip else ""
        write(f"art/ui/arrow_{name}.svg", svg(48, 48,
              f'<g{tr}><circle cx="24" cy="26" r="21" fill="{SECOND_LIP}"/><circle cx="24" cy="23.5" r="21" fill="{SECOND}"/>'
              '<path d="M19 13 L31 23.5 L19 34" fill="none" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/></g>\n'))
    # a drop-down's arrow: a plain chevron pointing down, white so the field tints it
    write("art/ui/dropdown_arrow.svg", svg(32, 32,
          '<path d="M7 11 L16 21 L25 11" fill="none" stroke="#FFFFFF" stroke-width="4.5" '
          'stroke-linecap="round" stroke-linejoin="round"/>\n'))
    # an open list's scroll cues: a capsule handle (9-slice border 4 top/bottom) and the
    # fades over its ends, white so the list tints them with its own colours
    write("art/ui/scroll_handle.svg", svg(8, 24, '<rect x="0" y="0" width="8" height="24" rx="4" fill="#FFFFFF"/>\n'))
    for name, top, bottom in (("top", 1, 0), ("bottom", 0, 1)):
        defs = (f'<linearGradient id="fade{name}" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="32">'
                f'<stop offset="0" stop-color="#FFFFFF" stop-opacity="{top}"/>'
                f'<stop offset="1" stop-color="#FFFFFF" stop-opacity="{bottom}"/></linearGradient>')
        write(f"art/ui/list_fade_{name}.svg", svg(8, 32, f'<rect x="0" y="0" width="8" height="32" fill="url(#fade{name})"/>\n', defs))
    # progress bars: rectangle (9-slice border 10 left/right) and radial (filled by angle)
    write("art/ui/progress_bar_background.svg", svg(200, 20,
          '<rect x="0" y="0" width="200" height="20" rx="10" fill="#1F2428" fill-opacity="0.35"/>'
          '<rect x="2" y="2" width="196" height="16" rx="8" fill="#FFFFFF" fill-opacity="0.85"/>\n'))
    write("art/ui/progress_bar_fill.svg", svg(200, 20,
          f'<rect x="2" y="2" width="196" height="16" rx="8" fill="{PRIMARY}"/>'
          '<rect x="8" y="4" width="184" height="5" rx="2.5" fill="#FFFFFF" fill-opacity="0.4"/>\n'))
    write("art/ui/progress_radial_background.svg", svg(96, 96,
          '<circle cx="48" cy="48" r="40" fill="none" stroke="#1F2428" stroke-opacity="0.3" stroke-width="14"/>'
          '<circle cx="48" cy="48" r="40" fill="none" stroke="#FFFFFF" stroke-opacity="0.9" stroke-width="10"/>\n'))
    write("art/ui/progress_radial_fill.svg", svg(96, 96,
          f'<circle cx="48" cy="48" r="40" fill="none" stroke="{PRIMARY}" stroke-width="10"/>\n'))
    # lock and notification badge
    write("art/ui/lock.svg", svg(40, 40,
          '<path d="M12 18 L12 13 Q12 5 20 5 Q28 5 28 13 L28 18" fill="none" stroke="#8A8F98" stroke-width="4.5"/>'
          '<rect x="7" y="17" width="26" height="20" rx="4" fill="#F5B82E" stroke="#B47D0A" stroke-width="2"/>'
          '<circle cx="20" cy="25.5" r="3" fill="#6B4A05"/><rect x="18.8" y="26" width="2.4" height="6" rx="1" fill="#6B4A05"/>\n'))
    write("art/ui/badge.svg", svg(24, 24,
          '<circle cx="12" cy="12" r="11" fill="#E8322E" stroke="#FFFFFF" stroke-width="2"/>'
          '<rect x="10.4" y="5.5" width="3.2" height="8.5" rx="1.6" fill="#FFFFFF"/><circle cx="12" cy="17.4" r="1.9" fill="#FFFFFF"/>\n'))
    # the offline banner, 320x50, our own house advert
    body = ('<rect x="0" y="0" width="320" height="50" fill="#2B2F6B"/>'
            '<rect x="0" y="0" width="320" height="50" fill="url(#bannerg)"/>'
            + logo_mark(6, 5, 40) +
            text_path("MORE GAMES BY VESTREL", 54, 23, 15, "Bold", fill="#FFFFFF") +
            text_path("Offline now? Tap to see them later!", 54, 40, 11, "Regular", fill="#CFE3FF") +
            '<rect x="262" y="12" width="50" height="26" rx="13" fill="#FF9F1C"/>' +
            text_path("PLAY", 287, 30, 12, "Bold", anchor="middle", fill="#FFFFFF") + "\n")
    defs = ('<linearGradient id="bannerg" x1="0%" y1="0%" x2="100%" y2="0%">'
            '<stop offset="0" stop-color="#3D44A8"/><stop offset="1" stop-color="#1C8FA8"/></linearGradient>')
    write("art/ui/offline_banner.svg", svg(320, 50, body, defs))
    make_skins()
    make_tutorial_pages()


def icon_bg(c=SECOND, lip=SECOND_LIP):
    return (f'<circle cx="32" cy="34.5" r="29" fill="{lip}"/>'
            f'<circle cx="32" cy="31" r="29" fill="{c}"/>'
            '<ellipse cx="32" cy="14" rx="18" ry="6" fill="#FFFFFF" fill-opacity="0.22"/>')


SLASH = ('<line x1="15" y1="15" x2="49" y2="47" stroke="#E8322E" stroke-width="6" stroke-linecap="round"/>'
         '<line x1="15" y1="15" x2="49" y2="47" stroke="#FFFFFF" stroke-width="2" stroke-linecap="round" stroke-opacity="0.6"/>')


def make_icons():
    W = "#FFFFFF"
    gear = []
    for i in range(8):
        a = i * math.pi / 4
        gear.append(f'<rect x="29" y="12" width="6" height="9" rx="1.5" fill="{W}" transform="rotate({math.degrees(a):.0f} 32 31)"/>')
    glyph = {
        "play": f'<path d="M25 18 L46 31 L25 44 Z" fill="{W}" stroke="{W}" stroke-width="4" stroke-linejoin="round"/>',
        "pause": f'<rect x="21" y="18" width="8" height="26" rx="2.5" fill="{W}"/><rect x="35" y="18" width="8" height="26" rx="2.5" fill="{W}"/>',
        "options": "".join(gear) + f'<circle cx="32" cy="31" r="11" fill="{W}"/><circle cx="32" cy="31" r="4.5" fill="{SECOND}"/>',
        "shop": (f'<path d="M14 19 L20 19 L25 38 L44 38 L48 24 L22 24" fill="none" stroke="{W}" stroke-width="4" stroke-linejoin="round" stroke-linecap="round"/>'
                 f'<circle cx="27" cy="44" r="3.5" fill="{W}"/><circle cx="42" cy="44" r="3.5" fill="{W}"/>'),
        "missions": (f'<rect x="19" y="15" width="26" height="32" rx="3" fill="{W}"/>'
                     f'<rect x="25" y="12" width="14" height="7" rx="2" fill="{SECOND_LIP}"/>'
                     f'<path d="M23 26 L26 29 L31 23" fill="none" stroke="{SECOND}" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round"/>'
                     f'<rect x="33" y="25" width="8" height="2.6" rx="1.3" fill="{SECOND}"/>'
                     f'<path d="M23 36 L26 39 L31 33" fill="none" stroke="{SECOND}" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round"/>'
                     f'<rect x="33" y="35" width="8" height="2.6" rx="1.3" fill="{SECOND}"/>'),
        "credits": (f'<circle cx="32" cy="19" r="4" fill="{W}"/><rect x="28" y="26" width="8" height="19" rx="3" fill="{W}"/>'
                    f'<rect x="25" y="26" width="8" height="4" rx="2" fill="{W}"/><rect x="25" y="41" width="14" height="4" rx="2" fill="{W}"/>'),
        "back": f'<path d="M36 17 L22 31 L36 45" fill="none" stroke="{W}" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>',
        "close": (f'<path d="M21 20 L43 42 M43 20 L21 42" stroke="{W}" stroke-width="6" stroke-linecap="round"/>'),
        "music": (f'<path d="M26 40 L26 19 L44 15 L44 36" fill="none" stroke="{W}" stroke-width="4" stroke-linejoin="round"/>'
                  f'<ellipse cx="22" cy="41" rx="5.5" ry="4.5" fill="{W}"/><ellipse cx="40" cy="37" rx="5.5" ry="4.5" fill="{W}"/>'),
        "sound": (f'<path d="M16 25 L23 25 L32 17 L32 45 L23 37 L16 37 Z" fill="{W}" stroke="{W}" stroke-width="2" stroke-linejoin="round"/>'
                  f'<path d="M37 25 Q41 31 37 37 M41 20 Q48 31 41 42" fill="none" stroke="{W}" stroke-width="3.5" stroke-linecap="round"/>'),
        "vibrate": (f'<rect x="24" y="15" width="16" height="32" rx="4" fill="{W}"/><rect x="27" y="19" width="10" height="20" rx="1.5" fill="{SECOND}"/>'
                    f'<path d="M19 22 L16 26 L19 30 L16 34 L19 38 M45 22 L48 26 L45 30 L48 34 L45 38" fill="none" stroke="{W}" stroke-width="2.8" stroke-linecap="round" stroke-linejoin="round"/>'),
        "tutorial": (f'<path d="M14 19 Q23 15 31 20 L31 45 Q23 40 14 44 Z" fill="{W}"/>'
                     f'<path d="M50 19 Q41 15 33 20 L33 45 Q41 40 50 44 Z" fill="{W}"/>'
                     f'<path d="M18 25 Q23 23 27 26 M18 31 Q23 29 27 32 M37 25 Q41 23 46 25 M37 31 Q41 29 46 31" fill="none" stroke="{SECOND}" stroke-width="1.8" stroke-linecap="round"/>'),
    }
    for name, g in glyph.items():
        if name in ("play",):
            bg = icon_bg(PRIMARY, PRIMARY_LIP)
        elif name == "close":
            bg = icon_bg("#E8473B", "#B02A20")
        else:
            bg = icon_bg()
        write(f"art/ui/icon_{name}.svg", svg(64, 64, bg + g + "\n"))
    for name in ("music", "sound", "vibrate", "tutorial"):
        write(f"art/ui/icon_{name}_on.svg", svg(64, 64, icon_bg() + glyph[name] + "\n"))
        off = icon_bg("#A9A398", "#7E786E") + glyph[name].replace(SECOND, "#A9A398") + SLASH
        write(f"art/ui/icon_{name}_off.svg", svg(64, 64, off + "\n"))


SKINS = [
    # title, colour 1, colour 2, price
    ("Classic Smoke", "F4F4F4FF", "B4B4B4FF", 0),
    ("Candy Floss", "FF9AD5FF", "9AD0FFFF", 40),
    ("Lemonade", "FFF27AFF", "FFB347FF", 60),
    ("Mint Breeze", "B5FFD9FF", "2ED3A0FF", 80),
    ("Sunset", "FF7A45FF", "FFD23FFF", 120),
    ("Ocean Spray", "6FE0FFFF", "1C4FD0FF", 160),
    ("Grape Soda", "D9A6FFFF", "6B2FA8FF", 200),
    ("Fire Trail", "FF3B1FFF", "FFC21FFF", 250),
    ("Forest Walk", "A6E36BFF", "2E7D32FF", 300),
    ("Midnight", "3A3F5CFF", "9AA4D6FF", 400),
    ("Bubblegum", "FF5FA2FF", "FFD1E6FF", 500),
    ("Aurora", "5BFFB0FF", "B45CFFFF", 750),
]


def make_skins():
    for i, (title, c1, c2, _) in enumerate(SKINS, 1):
        a, b = "#" + c1[:6], "#" + c2[:6]
        defs = (f'<linearGradient id="trail" x1="100%" y1="0%" x2="0%" y2="0%">'
                f'<stop offset="0" stop-color="{a}"/><stop offset="1" stop-color="{b}"/></linearGradient>')
        o = ['<rect x="0" y="0" width="128" height="96" rx="14" fill="#EAF6FF"/>',
             '<rect x="0" y="52" width="128" height="30" fill="#545A64"/>',
             '<line x1="0" y1="67" x2="128" y2="67" stroke="#F4F4F0" stroke-width="2" stroke-dasharray="10 8"/>']
        # smoke puffs trail out behind the car, from colour 1 to colour 2
        puffs = ((52, 60, 9), (38, 54, 11), (24, 60, 12), (12, 50, 10), (30, 42, 8))
        for k, (x, y, r) in enumerate(puffs):
            t = k / (len(puffs) - 1)
            col = mix(a, b, t)
            o.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{col}" stroke="{shade(col,0.8)}" stroke-width="1.2"/>')
            o.append(f'<circle cx="{x-r*0.3:.1f}" cy="{y-r*0.35:.1f}" r="{r*0.35:.1f}" fill="#FFFFFF" fill-opacity="0.45"/>')
        o.append(f'<g transform="translate(58 52)">{car_body("#F7F7F4", roof=None)}</g>')
        o.append(f'<rect x="4" y="86" width="120" height="6" rx="3" fill="url(#trail)"/>')
        write(f"art/ui/skins/skin_{i:02d}.svg", svg(128, 96, "\n".join(o) + "\n", defs))


def mix(a, b, t):
    a = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02X%02X%02X" % tuple(int(x + (y - x) * t) for x, y in zip(a, b))


def mini_road(horizontal=True):
    if horizontal:
        return ('<rect x="0" y="0" width="240" height="160" rx="16" fill="#86C96F"/>'
                '<rect x="0" y="44" width="240" height="72" fill="#545A64"/>'
                '<line x1="0" y1="80" x2="240" y2="80" stroke="#FFD23F" stroke-width="3"/>'
                '<line x1="0" y1="62" x2="240" y2="62" stroke="#F4F4F0" stroke-width="2" stroke-dasharray="14 12"/>'
                '<line x1="0" y1="98" x2="240" y2="98" stroke="#F4F4F0" stroke-width="2" stroke-dasharray="14 12"/>')
    return ""


def make_tutorial_pages():
    # page 1: tap to stop
    o = [mini_road(),
         f'<g transform="translate(92 85) scale(1.6)">{car_body(CARS["blue"], roof=ROOF_MARKS["blue"])}</g>',
         f'<g transform="translate(14 50) scale(1.2)">{car_body(CARS["red"], roof=ROOF_MARKS["red"])}</g>',
         '<circle cx="137" cy="109" r="16" fill="none" stroke="#FFE04A" stroke-width="4"/>',
         '<circle cx="137" cy="109" r="26" fill="none" stroke="#FFE04A" stroke-width="2.5" stroke-opacity="0.6"/>',
         finger(137, 109, 1.15, 35)]
    write("art/ui/tutorial/page_tap.svg", svg(240, 160, "\n".join(o) + "\n"))
    # page 2: swipe along to speed up
    o = [mini_road(),
         f'<g transform="translate(40 85) scale(1.6)">{car_body(CARS["green"], roof=ROOF_MARKS["green"])}</g>',
         '<path d="M135 100 L196 100 L196 90 L222 110 L196 130 L196 120 L135 120 Q128 120 128 110 Q128 100 135 100 Z" fill="#FFE04A" stroke="#1F2428" stroke-width="2.2" stroke-linejoin="round"/>',
         '<path d="M118 98 l-10 0 M118 110 l-14 0 M118 122 l-10 0" stroke="#FFFFFF" stroke-width="3" stroke-linecap="round"/>',
         finger(150, 112, 1.0, 35)]
    write("art/ui/tutorial/page_swipe.svg", svg(240, 160, "\n".join(o) + "\n"))
    # page 3: collect coins, mind the people
    cb, cd = coin_shape(170, 98, 14)
    o = [mini_road(),
         "".join(f'<rect x="98" y="{y}" width="32" height="7" fill="#F4F4F0"/>' for y in range(47, 113, 13)),
         f'<g transform="translate(14 85) scale(1.5)">{car_body(CARS["yellow"], roof=ROOF_MARKS["yellow"])}</g>',
         cb,
         '<g transform="translate(74 2) scale(2.5)">'
         + '<ellipse cx="8.6" cy="16.3" rx="1.8" ry="2.6" fill="#FF5FA2" stroke="#7A7A7A" stroke-width="0.8"/>'
         + '<ellipse cx="23.4" cy="16.3" rx="1.8" ry="2.6" fill="#FF5FA2" stroke="#7A7A7A" stroke-width="0.8"/>'
         + '<rect x="9.2" y="12.6" width="13.6" height="7" rx="3.5" fill="#FF5FA2" stroke="#7A7A7A" stroke-width="0.9"/>'
         + ped_head(15.6) + '</g>',
         '<circle cx="206" cy="36" r="20" fill="#E8322E" stroke="#FFFFFF" stroke-width="3"/>',
         '<rect x="203" y="22" width="6" height="17" rx="3" fill="#FFFFFF"/><circle cx="206" cy="46" r="3.5" fill="#FFFFFF"/>']
    write("art/ui/tutorial/page_coins.svg", svg(240, 160, "\n".join(o) + "\n", cd))


# ---------------------------------------------------------------- brand
def logo_mark(x, y, s):
    """The Vestrel mark: a kestrel in a stoop, wings as a V, in a rounded square."""
    k = s / 100.0
    return (f'<g transform="translate({x} {y}) scale({k:.4f})">'
            '<rect x="0" y="0" width="100" height="100" rx="26" fill="#FF9F1C"/>'
            '<rect x="0" y="60" width="100" height="40" rx="26" fill="#F07F0E"/>'
            '<rect x="0" y="60" width="100" height="16" fill="#F07F0E"/>'
            '<path d="M12 26 Q30 30 44 58 L50 72 L56 58 Q70 30 88 26 Q74 44 62 64 L50 86 L38 64 Q26 44 12 26 Z" fill="#FFFFFF"/>'
            '<path d="M50 30 Q58 30 58 40 Q58 48 50 56 Q42 48 42 40 Q42 30 50 30 Z" fill="#2B2F6B"/>'
            '<circle cx="47" cy="39" r="2.4" fill="#FFFFFF"/><circle cx="53" cy="39" r="2.4" fill="#FFFFFF"/>'
            '<path d="M48 45 L50 49 L52 45 Z" fill="#FFD23F"/>'
            '</g>')


def make_brand():
    body = (logo_mark(130, 40, 140)
            + text_path("VESTREL", 200, 250, 64, "Bold", anchor="middle", fill="#2B2F6B", spacing=0.06)
            + text_path("GAMES", 200, 290, 24, "Medium", anchor="middle", fill="#FF9F1C", spacing=0.4) + "\n")
    write("brand/vestrel_logo.svg", svg(400, 320, body))
    # game icon: the crossing from above with two cars about to meet
    defs = ('<linearGradient id="sky" x1="0%" y1="0%" x2="0%" y2="100%">'
            '<stop offset="0" stop-color="#9BE07F"/><stop offset="1" stop-color="#6DBE5A"/></linearGradient>')
    o = ['<rect x="0" y="0" width="512" height="512" rx="112" fill="url(#sky)"/>',
         '<rect x="184" y="0" width="144" height="512" fill="#545A64"/>',
         '<rect x="0" y="184" width="512" height="144" fill="#545A64"/>',
         '<rect x="0" y="0" width="512" height="512" rx="112" fill="none" stroke="#FFFFFF" stroke-opacity="0.25" stroke-width="8"/>']
    for k in range(0, 5):
        o.append(f'<rect x="{192+k*28}" y="120" width="16" height="52" rx="3" fill="#F4F4F0"/>')
        o.append(f'<rect x="340" y="{192+k*28}" width="52" height="16" rx="3" fill="#F4F4F0"/>')
    o.append('<line x1="256" y1="350" x2="256" y2="512" stroke="#FFD23F" stroke-width="8"/>')
    o.append('<line x1="0" y1="256" x2="160" y2="256" stroke="#FFD23F" stroke-width="8"/>')
    o.append(f'<g transform="translate(260 476) rotate(-90) scale(2.2)">{car_body(CARS["red"], roof=ROOF_MARKS["red"])}</g>')
    o.append(f'<g transform="translate(24 259) scale(2.2)">{car_body(CARS["blue"], roof=ROOF_MARKS["blue"])}</g>')
    cb, cd = coin_shape(400, 110, 56)
    o.append(cb)
    o.append(finger(293, 400, 2.3, 35))
    write("brand/game_icon.svg", svg(512, 512, "\n".join(o) + "\n", defs + cd))


def main():
    make_vehicles()
    make_hints()
    make_pedestrian()
    make_coin_puff()
    make_crossing()
    make_crossing_edges()
    make_ui()
    make_brand()
    print(f"wrote {len(WRITTEN)} SVG files")


if __name__ == "__main__":
    sys.exit(main())
