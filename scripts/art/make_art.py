#!/usr/bin/env python3
"""Writes every picture of Breachline as SVG into assets/art/.

The art is code so that one palette, one outline weight and one way of shading
hold across the whole game, and so that a tweak (a colour, a thicker outline)
is one edit and one run instead of redrawing a hundred files.

The pictures are rasterised by SDL_image's SVG loader (nanosvg), which draws
paths, basic shapes, linear and radial gradients, strokes, opacity and
transforms, and nothing else: no filters, masks, clip paths, patterns, text or
stylesheets. Everything here sticks to that subset and to plain attributes.
Glows are radial gradients fading to transparent; shadows are flat shapes with
a low opacity.

Usage: python3 scripts/art/make_art.py [--out DIR]
The output is deterministic: the same script writes byte-identical files.
"""

import argparse
import math
import os
import random
import sys

# ---------------------------------------------------------------------------
# Colour helpers
# ---------------------------------------------------------------------------


def _rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def _hex(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(c)))) for c in rgb)


def mix(a, b, t):
    ra, rb = _rgb(a), _rgb(b)
    return _hex(tuple(ra[i] + (rb[i] - ra[i]) * t for i in range(3)))


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#000000", t)


OUTLINE = "#1c2035"      # the one outline colour of the game
WHITE = "#ffffff"
SLATE = "#2b3345"        # locked silhouettes
SLATE_RIM = "#56627d"    # their faint outline


class Mat:
    """A material: the three tones of the soft top-to-bottom shading."""

    def __init__(self, base, light=None, dark=None):
        self.base = base
        self.light = light or lighten(base, 0.3)
        self.dark = dark or darken(base, 0.3)

    def stops(self):
        return ((0.0, self.light, 1.0), (0.3, self.base, 1.0), (1.0, self.dark, 1.0))


# ---------------------------------------------------------------------------
# A tiny SVG tree
# ---------------------------------------------------------------------------


def fmt(v, places=2):
    if isinstance(v, float):
        s = ("%.*f" % (places, v)).rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    return str(v)


class Node:
    """One SVG element. `role` marks art that a silhouette drops:
    "hl" (highlights) and "fx" (glows, sparkles)."""

    __slots__ = ("tag", "attrs", "kids", "role")

    def __init__(self, tag, attrs=None, kids=None, role=None):
        self.tag = tag
        self.attrs = dict(attrs or {})
        self.kids = list(kids or [])
        self.role = role

    def render(self, out, depth):
        pad = "  " * depth
        attrs = "".join(' %s="%s"' % (k, fmt(v)) for k, v in self.attrs.items() if v is not None)
        if self.kids:
            out.append("%s<%s%s>" % (pad, self.tag, attrs))
            for k in self.kids:
                k.render(out, depth + 1)
            out.append("%s</%s>" % (pad, self.tag))
        else:
            out.append("%s<%s%s/>" % (pad, self.tag, attrs))


def _attrs(**kw):
    return {k.replace("_", "-"): v for k, v in kw.items() if v is not None}


def group(kids, transform=None, role=None):
    return Node("g", _attrs(transform=transform), kids, role)


class Doc:
    """One SVG file: a gradient table and a list of top-level nodes."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.items = []
        self._grads = {}

    def _grad(self, key, node):
        if key in self._grads:
            return self._grads[key]
        gid = "g%d" % (len(self._grads) + 1)
        node.attrs = dict([("id", gid)] + list(node.attrs.items()))
        self.defs.append(node)
        self._grads[key] = "url(#%s)" % gid
        return self._grads[key]

    @staticmethod
    def _stops(stops):
        out = []
        for off, col, op in stops:
            a = _attrs(offset=float(off), stop_color=col)
            if op < 1:
                a["stop-opacity"] = float(op)
            out.append(Node("stop", a))
        return out

    @staticmethod
    def _coord(v, user):
        # nanosvg reads bare numbers as user units even for bounding-box
        # gradients, so fractions of the box must be written as percentages.
        if v is None:
            return None
        return float(v) if user else "%s%%" % fmt(float(v) * 100.0)

    def lin(self, stops, x1=0.0, y1=0.0, x2=0.0, y2=1.0, user=False):
        stops = tuple(stops)
        c = lambda v: self._coord(v, user)
        a = _attrs(x1=c(x1), y1=c(y1), x2=c(x2), y2=c(y2),
                   gradientUnits="userSpaceOnUse" if user else None)
        return self._grad(("l", stops, x1, y1, x2, y2, user), Node("linearGradient", a, self._stops(stops)))

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        stops = tuple(stops)
        c = lambda v: self._coord(v, user)
        a = _attrs(cx=c(cx), cy=c(cy), r=c(r), fx=c(fx), fy=c(fy),
                   gradientUnits="userSpaceOnUse" if user else None)
        return self._grad(("r", stops, cx, cy, r, fx, fy, user), Node("radialGradient", a, self._stops(stops)))

    def add(self, *nodes):
        for n in nodes:
            if isinstance(n, list):
                self.items.extend(n)
            else:
                self.items.append(n)

    def svg(self):
        out = ['<?xml version="1.0" encoding="UTF-8"?>',
               '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
               % (self.w, self.h, self.w, self.h)]
        body = []
        for n in self.items:
            n.render(body, 1)
        # drop gradients that no drawn part ended up using
        text = "\n".join(body)
        used = [d for d in self.defs if "url(#%s)" % d.attrs["id"] in text]
        if used:
            out.append("  <defs>")
            for d in used:
                d.render(out, 2)
            out.append("  </defs>")
        out.extend(body)
        out.append("</svg>")
        return "\n".join(out) + "\n"


# ---------------------------------------------------------------------------
# Geometry
# ---------------------------------------------------------------------------


class BBox:
    def __init__(self):
        self.x0 = self.y0 = math.inf
        self.x1 = self.y1 = -math.inf

    def add(self, x0, y0, x1, y1):
        self.x0, self.y0 = min(self.x0, x0), min(self.y0, y0)
        self.x1, self.y1 = max(self.x1, x1), max(self.y1, y1)

    def add_pts(self, pts, pad=0.0):
        for x, y in pts:
            self.add(x - pad, y - pad, x + pad, y + pad)

    @property
    def w(self):
        return self.x1 - self.x0

    @property
    def h(self):
        return self.y1 - self.y0

    @property
    def cx(self):
        return (self.x0 + self.x1) / 2

    @property
    def cy(self):
        return (self.y0 + self.y1) / 2


def P(x, y):
    return "%s %s" % (fmt(float(x)), fmt(float(y)))


def rpoly_d(pts, r):
    """A closed polygon with its corners rounded by quadratic curves."""
    n = len(pts)
    if r <= 0:
        return "M" + " L".join(P(x, y) for x, y in pts) + " Z"
    corners = []
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        v1 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1, l2 = math.hypot(*v1), math.hypot(*v2)
        rr = min(r, l1 / 2, l2 / 2)
        a = (p1[0] + v1[0] / l1 * rr, p1[1] + v1[1] / l1 * rr)
        b = (p1[0] + v2[0] / l2 * rr, p1[1] + v2[1] / l2 * rr)
        corners.append((a, p1, b))
    d = "M%s Q%s %s" % (P(*corners[0][0]), P(*corners[0][1]), P(*corners[0][2]))
    for a, p, b in corners[1:]:
        d += " L%s Q%s %s" % (P(*a), P(*p), P(*b))
    return d + " Z"


def star_pts(cx, cy, r_out, r_in, n=5, rot=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def arc_pt(cx, cy, r, deg):
    a = math.radians(deg)
    return cx + r * math.cos(a), cy + r * math.sin(a)


class Pen:
    """Draws outlined, shaded parts into a list and keeps their bounding box.

    Fills may be a colour or a Mat (turned into the soft gradient). Every part
    gets the dark outline unless stroke=False.
    """

    def __init__(self, doc, ow=5.0, outline=OUTLINE, gdir=(0, 0, 0, 1)):
        self.doc = doc
        self.ow = ow
        self.ol = outline
        self.gdir = gdir
        self.items = []
        self.bb = BBox()

    def paint(self, f):
        if isinstance(f, Mat):
            return self.doc.lin(f.stops(), *self.gdir)
        return f

    def _emit(self, tag, attrs, stroke, role, opacity, sw=None):
        a = dict(attrs)
        if stroke is True:
            a.update(_attrs(stroke=self.ol, stroke_width=float(sw or self.ow), stroke_linejoin="round"))
        elif isinstance(stroke, str):
            a.update(_attrs(stroke=stroke, stroke_width=float(sw or self.ow), stroke_linejoin="round"))
        if opacity is not None and opacity < 1:
            a["fill-opacity"] = float(opacity)
        n = Node(tag, a, role=role)
        self.items.append(n)
        return n

    def _pad(self, stroke, sw=None):
        return (sw or self.ow) / 2 if stroke else 0.0

    def rect(self, x, y, w, h, r=0, fill=WHITE, stroke=True, role=None, opacity=None, sw=None):
        p = self._pad(stroke, sw)
        if role != "fx":
            self.bb.add(x - p, y - p, x + w + p, y + h + p)
        r = min(r, w / 2, h / 2)
        return self._emit("rect", _attrs(x=float(x), y=float(y), width=float(w), height=float(h),
                                         rx=float(r) if r else None, fill=self.paint(fill)),
                          stroke, role, opacity, sw)

    def poly(self, pts, fill=WHITE, r=0, stroke=True, role=None, opacity=None, sw=None):
        if role != "fx":
            self.bb.add_pts(pts, self._pad(stroke, sw))
        return self._emit("path", _attrs(d=rpoly_d(pts, r), fill=self.paint(fill)), stroke, role, opacity, sw)

    def circle(self, cx, cy, r, fill=WHITE, stroke=True, role=None, opacity=None, sw=None):
        p = self._pad(stroke, sw)
        if role != "fx":
            self.bb.add(cx - r - p, cy - r - p, cx + r + p, cy + r + p)
        return self._emit("circle", _attrs(cx=float(cx), cy=float(cy), r=float(r), fill=self.paint(fill)),
                          stroke, role, opacity, sw)

    def ellipse(self, cx, cy, rx, ry, fill=WHITE, stroke=True, role=None, opacity=None, sw=None):
        p = self._pad(stroke, sw)
        if role != "fx":
            self.bb.add(cx - rx - p, cy - ry - p, cx + rx + p, cy + ry + p)
        return self._emit("ellipse", _attrs(cx=float(cx), cy=float(cy), rx=float(rx), ry=float(ry),
                                            fill=self.paint(fill)), stroke, role, opacity, sw)

    def path(self, d, fill=WHITE, bbox=None, stroke=True, role=None, opacity=None, sw=None, extra=None):
        if bbox and role != "fx":
            p = self._pad(stroke, sw)
            self.bb.add(bbox[0] - p, bbox[1] - p, bbox[2] + p, bbox[3] + p)
        a = _attrs(d=d, fill=self.paint(fill))
        if extra:
            a.update(extra)
        return self._emit("path", a, stroke, role, opacity, sw)

    def line(self, pts, colour, width, role=None, opacity=None, cap="round", dash=None, curve=False):
        """An open stroke without outline (details, highlights)."""
        if role != "fx":
            self.bb.add_pts(pts, width / 2)
        a = _attrs(d=self._open_d(pts, curve), fill="none", stroke=colour, stroke_width=float(width),
                   stroke_linecap=cap, stroke_linejoin="round", stroke_dasharray=dash)
        if opacity is not None and opacity < 1:
            a["stroke-opacity"] = float(opacity)
        n = Node("path", a, role=role)
        self.items.append(n)
        return n

    @staticmethod
    def _open_d(pts, curve):
        if curve and len(pts) == 3:
            return "M%s Q%s %s" % (P(*pts[0]), P(*pts[1]), P(*pts[2]))
        return "M" + " L".join(P(x, y) for x, y in pts)

    def tube(self, pts, width, colour):
        """A thick outlined bar along a polyline (wire stocks, handles, legs)."""
        self.line(pts, self.ol, width + 2 * self.ow)
        self.line(pts, self.paint(colour) if not isinstance(colour, Mat) else colour.base, width)

    def star(self, cx, cy, ro, ri, n=5, fill=WHITE, stroke=True, rot=-90.0, role=None, opacity=None, r=0,
             sw=None):
        return self.poly(star_pts(cx, cy, ro, ri, n, rot), fill=fill, stroke=stroke, role=role,
                         opacity=opacity, r=r, sw=sw)

    def hl(self, x, y, w, h, opacity=0.4):
        """The soft white highlight strip along a part's lit edge."""
        return self.rect(x, y, w, h, r=h / 2, fill=WHITE, stroke=False, role="hl", opacity=opacity)

    def glow(self, cx, cy, r, colour, strength=0.7):
        fill = self.doc.rad(((0.0, colour, strength), (0.45, colour, strength * 0.45), (1.0, colour, 0.0)))
        return self.circle(cx, cy, r, fill=fill, stroke=False, role="fx")

    def sparkle(self, cx, cy, r, colour=WHITE):
        self.glow(cx, cy, r * 1.3, colour, 0.55)
        self.poly(star_pts(cx, cy, r, r * 0.22, 4, -90.0), fill=colour, stroke=False, role="fx")


def silhouette(nodes, rim=SLATE_RIM, body=SLATE, rim_extra=5.0):
    """The locked look: every part flat slate, one faint rim around the whole."""

    def convert(n, colour, widen):
        if n.role in ("hl", "fx"):
            return None
        a = {}
        for k, v in n.attrs.items():
            if k in ("fill-opacity", "stroke-opacity", "opacity"):
                continue
            if k == "fill":
                a[k] = "none" if v == "none" else colour
            elif k == "stroke":
                a[k] = colour
            elif k == "stroke-width":
                a[k] = float(v) + widen
            else:
                a[k] = v
        if widen and n.tag != "g" and "stroke" not in n.attrs and a.get("fill", "none") != "none":
            a.update(_attrs(stroke=colour, stroke_width=widen, stroke_linejoin="round"))
        kids = [c for c in (convert(k, colour, widen) for k in n.kids) if c is not None]
        return Node(n.tag, a, kids)

    rim_pass = [c for c in (convert(n, rim, rim_extra) for n in nodes) if c is not None]
    body_pass = [c for c in (convert(n, body, 0.0) for n in nodes) if c is not None]
    return rim_pass + body_pass


# ---------------------------------------------------------------------------
# Weapons
# ---------------------------------------------------------------------------
#
# Forty levels: eight archetypes inside each of five rarity tiers, using the
# ladder players already read at a glance (steel, green, blue, purple, gold).
# Within a tier the archetype grows from pistol to plasma cannon; each tier
# bolts more on (sights, scopes, brakes, under-barrels, glow rings, spikes,
# gems) and from blue up a glow of the tier colour sits behind the gun.
#
# Each archetype is drawn in a side view with the muzzle to the right (+x) and
# the grip hanging down (+y), lit from the top; the whole piece is then turned
# a quarter so the muzzle points up at the wall and the light comes from the
# left. Archetype functions return anchors where tier parts go.


class Tier:
    def __init__(self, name, body, parts, grip, stock, accent, glow, lens, camo=None, aura=None):
        self.name = name
        self.body = body
        self.parts = parts
        self.grip = grip
        self.stock = stock
        self.accent = accent
        self.glow = glow
        self.lens = lens
        self.camo = camo
        self.aura = aura


TIERS = [
    Tier("steel",
         body=Mat("#a3b0c2", "#d5dce6", "#66728a"),
         parts=Mat("#616c82", "#8e99ae", "#3f475a"),
         grip=Mat("#505664", "#7b8190", "#333742"),
         stock=Mat("#b36d32", "#dc9a5a", "#7a4418"),
         accent="#ff9b2f", glow="#6ff3ff", lens="#59c8ff"),
    Tier("camo",
         body=Mat("#6a9a36", "#9dcb58", "#3f611d"),
         parts=Mat("#5c6444", "#868f68", "#3b4029"),
         grip=Mat("#8c7446", "#b89e68", "#5c4a28"),
         stock=Mat("#a88c58", "#d1b67e", "#6f5a32"),
         accent="#ffd23f", glow="#b8ff4a", lens="#7ae0ff",
         camo=("#3f5c1f", "#98c452", "#c8b57c", "#2d4216")),
    Tier("blue",
         body=Mat("#2f8cf0", "#7cc4ff", "#1a4fae"),
         parts=Mat("#3c5078", "#6680ad", "#25324d"),
         grip=Mat("#34426a", "#5a6b98", "#1f2840"),
         stock=Mat("#2d4f86", "#5a84c4", "#1a2f55"),
         accent="#7ff4ff", glow="#7ff4ff", lens="#a6f6ff",
         aura="#46a8ff"),
    Tier("purple",
         body=Mat("#9c45ec", "#cf8dff", "#5a1ea4"),
         parts=Mat("#47356b", "#6f5aa0", "#2b2042"),
         grip=Mat("#523b7a", "#7a62a8", "#30224a"),
         stock=Mat("#5a2f91", "#8a5cc6", "#361a5c"),
         accent="#ff5cf0", glow="#66f6ff", lens="#ff7df5",
         aura="#b25cff"),
    Tier("gold",
         body=Mat("#ffb81c", "#ffe47a", "#c06a00"),
         parts=Mat("#45404f", "#716a80", "#27232e"),
         grip=Mat("#b8283f", "#ee6077", "#741428"),
         stock=Mat("#b8283f", "#ee6077", "#741428"),
         accent="#ff3b6b", glow="#fff2a8", lens="#5af0ff",
         aura="#ffd23a"),
]

RUBY = Mat("#ff3b5c", "#ff9aaa", "#b0102e")
DIAMOND = Mat("#5af0ff", "#e2fdff", "#1aa2c8")
BRASS = Mat("#e8b54a", "#ffe59a", "#a8741a")
WARHEAD = Mat("#ff5a3c", "#ffab8a", "#b3241a")
SILVER = Mat("#dfe6ef", "#ffffff", "#8e9aab")


def _trigger(p, x0, y0, x1, t):
    """Trigger guard and trigger below a receiver, from x0 to x1 at y0."""
    p.tube([(x0, y0), (x0 + 2, y0 + 24), (x1, y0 + 22), (x1 + 8, y0)], 6, t.parts.base)
    p.line([(x0 + 14, y0), (x0 + 18, y0 + 12), (x0 + 12, y0 + 17)], OUTLINE, 5)


def arch_pistol(p, t, tier):
    p.rect(-92, -40, 14, 18, 4, t.parts)                       # hammer
    p.rect(-78, -56, 14, 12, 3, t.parts)                       # rear sight
    p.rect(62, -56, 10, 12, 3, t.parts)                        # front sight
    p.rect(78, -42, 12, 24, 3, t.parts)                        # barrel tip
    p.poly([(-76, -6), (-30, -6), (-36, 72), (-84, 66)], t.grip, r=10)
    p.poly([(-68, 6), (-40, 6), (-44, 58), (-74, 54)], lighten(t.grip.base, 0.12), r=6, stroke=False)
    for i in range(4):
        y = 14 + i * 11
        p.line([(-66 + i * 0.5, y), (-45 - i * 0.6, y)], darken(t.grip.base, 0.35), 3)
    p.rect(-88, 60, 50, 12, 4, t.parts)                        # magazine base
    _trigger(p, -30, 6, 6, t)
    p.rect(-72, -16, 142, 24, 6, t.parts)                      # frame
    p.rect(-82, -48, 164, 38, 9, t.body)                       # slide
    p.hl(-75, -44, 150, 7)
    for i in range(4):
        p.line([(-70 + i * 7, -38), (-70 + i * 7, -20)], darken(t.body.base, 0.4), 3)
    p.rect(-10, -40, 34, 14, 3, t.parts, sw=p.ow * 0.6)        # ejection port
    return dict(rail=(-40, 40, -48), barrel=(34, 82, -29, 19), muzzle=(90, -30, 13),
                under=(8, 64, 8),
                zones=[(-46, -42, 34, 28), (28, -42, 46, 28)],
                spine=[(-56, -48, 0, -1), (-28, -48, 0, -1), (46, -48, 0, -1)],
                butt=[(-92, -31, -1, 0)])


def arch_smg(p, t, tier):
    p.tube([(-52, -24), (-102, -24), (-102, 16), (-52, 4)], 7, t.parts)   # wire stock
    p.rect(-116, -34, 16, 60, 5, t.parts)
    p.rect(-26, -48, 18, 14, 3, t.parts)                       # charging handle
    p.rect(-54, -48, 12, 12, 3, t.parts)
    p.rect(46, -46, 9, 10, 3, t.parts)
    p.poly([(-44, 2), (-14, 2), (-20, 60), (-50, 56)], t.grip, r=9)
    p.poly([(8, 2), (32, 2), (40, 86), (14, 88)], t.parts, r=6)           # magazine
    p.hl(14, 12, 6, 60, 0.25)
    _trigger(p, -14, 6, 4, t)
    p.rect(98, -26, 18, 12, 3, t.parts)                        # barrel
    p.rect(58, -31, 42, 22, 6, t.parts)                        # shroud
    for x in (68, 79, 90):
        p.circle(x, -20, 3.2, OUTLINE, stroke=False)
    p.poly([(-60, -38), (52, -38), (64, -26), (64, 10), (-60, 10)], t.body, r=9)
    p.hl(-54, -34, 100, 7)
    p.rect(-2, -30, 28, 12, 3, t.parts, sw=p.ow * 0.6)
    return dict(rail=(-46, 44, -38), barrel=(60, 100, -20, 11), muzzle=(116, -20, 10),
                under=(62, 96, -8),
                zones=[(-54, -32, 48, 36), (30, -16, 28, 20)],
                spine=[(-36, -38, 0, -1), (-8, -38, 0, -1), (34, -38, 0, -1)],
                butt=[(-116, -4, -1, 0)])


def arch_shotgun(p, t, tier):
    p.poly([(-126, -28), (-68, -32), (-54, -6), (-60, 16), (-84, 20), (-126, 42)], t.stock, r=12)
    p.rect(-134, -30, 12, 74, 5, t.parts)                      # butt pad
    p.hl(-118, -24, 44, 6, 0.3)
    for i in range(3):                                          # spare shells
        x = -112 + i * 12
        p.rect(x, -10, 9, 20, 2, "#e8453c", sw=p.ow * 0.6)
        p.rect(x, 8, 9, 6, 1, BRASS, sw=p.ow * 0.6)
    _trigger(p, -52, 8, -24, t)
    p.rect(-4, -40, 120, 20, 6, t.body)                        # barrel
    p.hl(2, -37, 108, 5, 0.45)
    p.rect(-4, -20, 100, 18, 6, t.parts)                       # magazine tube
    p.circle(110, -43, 4.5, t.accent, sw=p.ow * 0.7)            # bead sight
    p.rect(-72, -42, 74, 50, 10, t.body)                       # receiver
    p.hl(-66, -38, 62, 7)
    p.rect(26, -30, 60, 36, 10, t.stock)                       # pump
    for x in (38, 50, 62, 74):
        p.line([(x, -22), (x, -2)], darken(t.stock.base, 0.35), 4)
    return dict(rail=(-66, -6, -42), barrel=(0, 112, -30, 10), muzzle=(116, -30, 12),
                under=None,
                zones=[(-66, -36, 60, 40)],
                spine=[(-56, -42, 0, -1), (-24, -42, 0, -1), (14, -40, 0, -1), (96, -40, 0, -1)],
                butt=[(-134, 8, -1, 0)])


def arch_rifle(p, t, tier):
    p.poly([(-124, -26), (-70, -30), (-70, 8), (-124, 34)], t.stock, r=9)
    p.rect(-134, -30, 12, 68, 5, t.parts)
    p.hl(-118, -22, 44, 6, 0.3)
    p.poly([(-48, 2), (-22, 2), (-30, 56), (-56, 52)], t.grip, r=9)
    p.path("M 0 4 L 26 4 Q 34 40 52 66 L 28 78 Q 10 46 0 4 Z", t.parts, bbox=(0, 4, 52, 78))
    p.line([(10, 22), (18, 44), (30, 64)], lighten(t.parts.base, 0.25), 4, role="hl", curve=True)
    _trigger(p, -22, 6, -2, t)
    p.poly([(86, -26), (94, -26), (92, -48), (88, -48)], t.parts, r=2)  # front sight
    p.rect(80, -25, 30, 12, 3, t.parts)                        # barrel
    p.rect(106, -28, 14, 18, 4, t.parts)                       # muzzle
    p.rect(26, -42, 52, 9, 3, t.parts)                         # gas tube
    p.rect(26, -34, 60, 32, 9, t.stock)                        # handguard
    for x in (40, 54, 68):
        p.rect(x - 3, -26, 6, 16, 3, darken(t.stock.base, 0.45), stroke=False)
    p.rect(-60, -48, 72, 14, 5, t.parts)                       # carry rail
    p.poly([(-74, -36), (30, -36), (30, 8), (-74, 8)], t.body, r=9)
    p.hl(-68, -32, 92, 7)
    p.rect(-22, -28, 24, 11, 3, t.parts, sw=p.ow * 0.6)
    return dict(rail=(-56, 10, -48), barrel=(30, 84, -18, 17), muzzle=(120, -19, 10),
                under=(34, 80, -2),
                zones=[(-68, -30, 44, 36), (4, -30, 22, 36)],
                spine=[(-46, -48, 0, -1), (-12, -48, 0, -1), (44, -42, 0, -1), (66, -42, 0, -1)],
                butt=[(-134, 4, -1, 0)])


def arch_sniper(p, t, tier):
    p.poly([(-130, -24), (-62, -28), (-48, -4), (-60, 20), (-86, 24), (-102, 10), (-130, 38)], t.stock, r=11)
    p.ellipse(-80, 6, 9, 6, OUTLINE, stroke=False)            # thumbhole
    p.rect(-122, -36, 50, 12, 5, t.parts)                      # cheek rest
    p.rect(-138, -28, 12, 70, 5, t.parts)
    p.hl(-118, -22, 44, 6, 0.3)
    p.rect(58, -6, 14, 12, 3, t.parts)                          # folded bipod
    p.tube([(66, 8), (104, 8)], 6, t.parts)
    p.rect(-42, 0, 24, 24, 4, t.parts)                         # magazine
    p.tube([(-22, -4), (-16, 14)], 6, t.parts)                 # bolt
    p.circle(-14, 18, 7, t.parts)
    p.rect(10, -24, 124, 13, 4, t.body)                        # barrel
    p.hl(14, -22, 112, 4, 0.45)
    p.rect(130, -28, 18, 21, 5, t.parts)                       # muzzle brake
    p.rect(138, -26, 4, 17, 1, OUTLINE, stroke=False)
    p.rect(6, -32, 60, 28, 8, t.stock)                         # forend
    p.rect(-64, -32, 76, 32, 8, t.body)                        # receiver
    p.hl(-58, -28, 64, 6)
    # the sniper's own scope grows with the tier
    g = 1.0 + 0.1 * tier
    y = -50 - 4 * tier
    p.rect(-38, y, 10, -y - 30, 2, t.parts)
    p.rect(6, y, 10, -y - 30, 2, t.parts)
    p.rect(-70, y - 24 * g, 18, 28 * g, 6, t.parts)            # eyepiece
    p.rect(26, y - 28 * g, 24, 34 * g, 7, t.parts)             # objective bell
    p.rect(-58, y - 18 * g, 88, 20 * g, 9 * g, t.body if tier else t.parts)
    p.hl(-52, y - 15 * g, 76, 5, 0.45)
    p.ellipse(50, y - 11 * g, 4, 14 * g, t.lens, sw=p.ow * 0.6)
    p.ellipse(49, y - 15 * g, 1.5, 5 * g, WHITE, stroke=False, role="hl", opacity=0.8)
    return dict(rail=None, barrel=(66, 130, -17, 9), muzzle=None, under=None,
                zones=[(-58, -26, 64, 22)],
                spine=[(80, -24, 0, -1), (106, -24, 0, -1), (-110, -36, 0, -1), (-86, -36, 0, -1)],
                butt=[(-138, 8, -1, 0)])


def arch_minigun(p, t, tier):
    p.rect(-110, -48, 26, 20, 7, t.grip)                       # spade grips
    p.rect(-110, -6, 26, 20, 7, t.grip)
    p.rect(-84, 14, 62, 52, 7, t.parts)                        # ammo box
    p.rect(-88, 10, 70, 14, 5, t.body)
    p.line([(-30, 34), (-8, 34), (4, 12)], OUTLINE, 16, curve=True)   # ammo belt
    p.line([(-30, 34), (-8, 34), (4, 12)], BRASS.base, 11, curve=True)
    p.line([(-30, 34), (-8, 34), (4, 12)], darken(BRASS.base, 0.45), 11, dash="3 4", curve=True)
    for i, y in enumerate((-44, -28, -12)):                    # barrel cluster
        p.rect(-6, y, 130, 12, 5, t.parts)
        p.hl(0, y + 2, 116, 3, 0.3)
    p.rect(52, -50, 12, 54, 4, t.body)
    p.rect(104, -50, 12, 54, 4, t.body)
    p.rect(120, -48, 8, 50, 3, t.parts)
    p.tube([(-70, -54), (-62, -76), (-28, -76), (-20, -54)], 9, t.parts)   # carry handle
    p.rect(-86, -56, 90, 74, 18, t.body)                       # housing
    p.hl(-78, -51, 74, 8)
    p.circle(-40, -18, 18, t.parts)                            # motor
    p.circle(-40, -18, 8, t.accent, sw=p.ow * 0.6)
    return dict(rail=None, barrel=(10, 104, -22, 26), muzzle=None, under=None,
                zones=[(-80, -48, 20, 60), (-18, -48, 18, 60)],
                spine=[(-80, -56, 0, -1), (22, -44, 0, -1), (84, -44, 0, -1)],
                butt=[])


def arch_rocket(p, t, tier):
    p.poly([(-132, -48), (-106, -36), (-106, 14), (-132, 26)], t.parts, r=6)   # rear flare
    p.poly([(-34, 10), (-8, 10), (-14, 60), (-40, 56)], t.grip, r=9)
    p.poly([(36, 10), (58, 10), (54, 50), (34, 48)], t.grip, r=8)
    _trigger(p, -8, 10, 12, t)
    p.path("M 90 -30 L 106 -30 Q 136 -24 140 -11 Q 136 2 106 8 L 90 8 Z", WARHEAD,
           bbox=(90, -30, 140, 8))                             # warhead
    p.hl(100, -25, 26, 5, 0.5)
    # the sight grows with the tier
    sg = 1.0 + 0.15 * tier
    p.rect(-12, -46, 12, 14, 2, t.parts)
    p.rect(-26, -46 - 20 * sg, 40 * sg, 22 * sg, 6, t.parts)
    p.circle(-26 + 40 * sg - 6, -46 - 9 * sg, 5 * sg, t.lens, sw=p.ow * 0.6)
    p.rect(-112, -38, 200, 50, 14, t.body)                     # tube
    p.hl(-104, -34, 182, 8)
    p.rect(56, -38, 14, 50, 2, "#ffd23f", stroke=False)        # hazard band
    for i in range(3):
        x = 56 + i * 6
        p.poly([(x, -38), (x + 3, -38), (x + 3 + 0.1, 12), (x + 0.1, 12)], OUTLINE, stroke=False, opacity=0.7)
    p.line([(56, -38), (56, 12)], OUTLINE, p.ow * 0.6)
    p.line([(70, -38), (70, 12)], OUTLINE, p.ow * 0.6)
    p.rect(80, -42, 14, 58, 5, t.parts)                        # front ring
    return dict(rail=None, barrel=(-70, 44, -13, 25), muzzle=None, under=None,
                zones=[(-96, -30, 56, 36), (6, -30, 44, 36)],
                spine=[(-90, -38, 0, -1), (-60, -38, 0, -1), (34, -38, 0, -1), (62, -38, 0, -1)],
                butt=[])


def arch_plasma(p, t, tier):
    p.poly([(-88, -36), (-46, -36), (-78, -72)], t.parts, r=5)    # top fin
    p.poly([(-112, -16), (-96, -4), (-112, 10), (-128, -4)], t.parts, r=4)
    p.poly([(-46, 26), (-18, 26), (-24, 74), (-52, 70)], t.grip, r=9)
    _trigger(p, -18, 28, 2, t)
    p.poly([(-14, -38), (100, -26), (100, 16), (-14, 28)], t.body, r=9)   # emitter
    p.hl(-6, -32, 96, 6)
    p.rect(96, -32, 16, 54, 6, t.parts)
    p.glow(124, -5, 24, t.glow, 0.9)
    p.circle(120, -5, 10, lighten(t.glow, 0.5), sw=p.ow * 0.7)
    p.ellipse(-54, -5, 60, 46, t.body)                            # body
    p.hl(-92, -40, 60, 8)
    p.circle(-54, -5, 26, t.parts)                                # core window
    p.glow(-54, -5, 34, t.glow, 0.6)
    p.circle(-54, -5, 18, t.glow, stroke=False)
    p.circle(-58, -9, 9, lighten(t.glow, 0.75), stroke=False)
    for i, x in enumerate((14, 42, 70)):                           # coils
        hh = 33 - (x + 14) * 12.0 / 114 + 6
        p.rect(x - 6, -5 - hh, 12, 2 * hh, 4, t.parts)
        p.rect(x - 2, -5 - hh + 5, 4, 2 * hh - 10, 2, t.glow, stroke=False)
        if tier >= 2:
            p.glow(x, -5, hh + 6, t.glow, 0.35 + 0.1 * tier)
    return dict(rail=None, barrel=None, muzzle=None, under=None,
                zones=[(-104, -22, 22, 34)],
                spine=[(4, -36, 0, -1), (30, -34, 0, -1), (58, -31, 0, -1), (84, -28, 0, -1)],
                butt=[(-128, -4, -1, 0)])


ARCHETYPES = [arch_pistol, arch_smg, arch_shotgun, arch_rifle, arch_sniper, arch_minigun, arch_rocket,
              arch_plasma]
# Final height of each archetype in the 256 box: bigger guns are later levels.
ARCH_HEIGHT = [188, 200, 218, 224, 236, 220, 236, 236]
# Cartoon proportions: every gun is drawn a quarter thicker than life so it
# still reads as a chunky object on a 160 px cell.
WIDEN = 1.42


def _red_dot(p, x, y, t):
    p.rect(x - 4, y - 8, 8, 8, 2, t.parts)
    p.rect(x - 16, y - 26, 32, 20, 7, t.parts)
    p.circle(x + 11, y - 16, 5, "#ff3b3b", sw=p.ow * 0.6)
    p.glow(x + 11, y - 16, 10, "#ff3b3b", 0.6)


def _scope(p, x0, x1, y, t, tier):
    size = 1.0 + 0.14 * (tier - 2)
    h = 18 * size
    top = y - 10 - h
    p.rect(x0 + 8, y - 12, 8, 12, 2, t.parts)
    p.rect(x1 - 20, y - 12, 8, 12, 2, t.parts)
    p.rect(x0 - 6, top - 4, 16, h + 8, 5, t.parts)
    p.rect(x1 - 8, top - 6, 20, h + 12, 6, t.parts)
    p.rect(x0, top, x1 - x0, h, h / 2, t.body if tier < 4 else SILVER)
    p.hl(x0 + 6, top + 3, x1 - x0 - 12, 4, 0.5)
    p.ellipse(x1 + 12, top + h / 2, 3.5, h / 2 + 3, t.lens, sw=p.ow * 0.6)
    if tier >= 3:
        p.glow(x1 + 14, top + h / 2, h, t.lens, 0.6)


def _camo(p, zones, t, rng):
    for (zx, zy, zw, zh) in zones:
        n = max(2, int(zw * zh / 260))
        for i in range(n):
            r = rng.uniform(3.5, min(9.0, zw / 4, zh / 3))
            cx = rng.uniform(zx + r + 1, zx + zw - r - 1)
            cy = rng.uniform(zy + r + 1, zy + zh - r - 1)
            pts = []
            for k in range(7):
                a = 2 * math.pi * k / 7
                rr = r * rng.uniform(0.7, 1.15)
                pts.append((cx + rr * math.cos(a) * 1.4, cy + rr * math.sin(a) * 0.8))
            pts = [(min(max(x, zx + 1), zx + zw - 1), min(max(y, zy + 1), zy + zh - 1)) for x, y in pts]
            p.poly(pts, t.camo[i % len(t.camo)], r=3, stroke=False)


def _stripe(p, zones, colour):
    for (zx, zy, zw, zh) in zones:
        p.rect(zx + 2, zy + zh * 0.55, zw - 4, 5, 2.5, colour, stroke=False)


def _vents(p, zones, t):
    for (zx, zy, zw, zh) in zones:
        n = max(1, min(3, int(zw // 14)))
        gap = zw / (n + 1)
        for i in range(n):
            x = zx + gap * (i + 1)
            p.rect(x - 3, zy + zh * 0.25, 6, zh * 0.5, 3, t.glow, sw=p.ow * 0.5)
            p.glow(x, zy + zh * 0.5, zh * 0.45, t.glow, 0.45)


def _gems(p, zones, t):
    for i, (zx, zy, zw, zh) in enumerate(zones):
        cx, cy = zx + zw / 2, zy + zh / 2
        r = min(zw, zh) * 0.32
        mat = RUBY if i % 2 == 0 else DIAMOND
        p.poly([(cx, cy - r), (cx + r * 0.85, cy), (cx, cy + r), (cx - r * 0.85, cy)], mat, r=1.5,
               sw=p.ow * 0.7)
        p.poly([(cx - r * 0.2, cy - r * 0.6), (cx + r * 0.15, cy - r * 0.2), (cx - r * 0.35, cy - r * 0.05)],
               WHITE, stroke=False, role="hl", opacity=0.75)


def _rings(p, barrel, t, count, colour):
    x0, x1, yc, hh = barrel
    for i in range(count):
        x = x0 + (x1 - x0) * (i + 1) / (count + 1)
        p.glow(x, yc, hh + 14, colour, 0.55)
        p.rect(x - 5, yc - hh - 5, 10, 2 * hh + 10, 4, t.parts)
        p.rect(x - 2, yc - hh - 1, 4, 2 * hh + 2, 2, colour, stroke=False)


def _brake(p, muzzle, t):
    x, yc, hh = muzzle
    p.rect(x - 4, yc - hh - 4, 18, 2 * hh + 8, 5, t.parts)
    p.rect(x + 3, yc - hh, 4, 2 * hh, 1.5, OUTLINE, stroke=False)


def _under(p, under, t, tier):
    x0, x1, y = under
    p.rect(x0, y, x1 - x0, 14, 5, t.parts)
    p.rect(x0 + 6, y + 14, 10, 6, 2, t.parts)
    p.circle(x1 - 2, y + 7, 4.5, t.glow if tier >= 3 else "#ff3b3b", sw=p.ow * 0.6)
    p.glow(x1 + 2, y + 7, 12, t.glow if tier >= 3 else "#ff3b3b", 0.6)


def _spikes(p, spine, butt, mat):
    for (x, y, dx, dy) in spine + butt:
        ln, half = 16, 6
        nx, ny = -dy, dx
        p.poly([(x + nx * half - dx * 3, y + ny * half - dy * 3), (x + dx * ln, y + dy * ln),
                (x - nx * half - dx * 3, y - ny * half - dy * 3)], mat, r=1.5, sw=p.ow * 0.8)


def weapon_piece(doc, level, ow_px=5.5):
    """The weapon of `level` (1..40) as nodes in the 256 box, muzzle up."""
    arch, tier = divmod(level - 1, 5)  # a bigger gun every five levels, finer within them
    t = TIERS[tier]
    draw = ARCHETYPES[arch]

    # Scale from the plain silhouette so tier parts add presence, not shrink the gun.
    probe = Pen(Doc(1, 1), ow=ow_px)
    draw(probe, TIERS[0], 0)
    base = probe.bb
    scale = min(ARCH_HEIGHT[arch] / base.w, 200.0 / (base.h * WIDEN))

    for _ in range(3):
        behind = Pen(doc, ow=ow_px / (scale * (1 + WIDEN) / 2))
        pen = Pen(doc, ow=ow_px / (scale * (1 + WIDEN) / 2))
        front = Pen(doc, ow=ow_px / (scale * (1 + WIDEN) / 2))
        anchors = draw(pen, t, tier)
        rng = random.Random(1000 + level)
        if tier >= 4:
            _spikes(behind, anchors["spine"], anchors["butt"], SILVER)
        if tier == 1:
            _camo(front, anchors["zones"], t, rng)
        elif tier == 2:
            _stripe(front, anchors["zones"], WHITE)
        elif tier == 3:
            _vents(front, anchors["zones"], t)
        elif tier == 4:
            _gems(front, anchors["zones"], t)
        if tier >= 2 and anchors["muzzle"]:
            _brake(front, anchors["muzzle"], t)
        if tier >= 3 and anchors["under"]:
            _under(front, anchors["under"], t, tier)
        if tier >= 3 and anchors["barrel"]:
            _rings(front, anchors["barrel"], t, 2 if tier == 3 or arch == 5 else 3, t.glow)
        if anchors["rail"]:
            x0, x1, y = anchors["rail"]
            if tier == 1:
                _red_dot(front, (x0 + x1) / 2, y, t)
            elif tier >= 2:
                _scope(front, x0, x1, y, t, tier)
        full = BBox()
        for b in (behind.bb, pen.bb, front.bb):
            if b.w > 0:
                full.add(b.x0, b.y0, b.x1, b.y1)
        # final box: height = local x extent, width = local y extent; keep 6 px clear
        fit = min(244.0 / full.w, 244.0 / (full.h * WIDEN))
        if scale <= fit + 1e-6:
            break
        scale = fit

    cx, cy = full.cx, full.cy
    transform = "translate(128 128) rotate(-90) scale(%s %s) translate(%s %s)" % (
        fmt(scale, 4), fmt(scale * WIDEN, 4), fmt(-cx), fmt(-cy))
    gun = group(behind.items + pen.items + front.items, transform)

    halo = Pen(doc)
    if t.aura:
        strength = {2: 0.35, 3: 0.5, 4: 0.6}[tier]
        if tier == 4:
            for i in range(12):
                a0 = -90 + i * 30
                pa, pb = arc_pt(128, 128, 126, a0 - 6), arc_pt(128, 128, 126, a0 + 6)
                halo.poly([(128, 128), pa, pb], doc.rad(((0.0, t.aura, 0.55), (1.0, t.aura, 0.0)),
                                                        cx=128, cy=128, r=126, user=True),
                          stroke=False, role="fx")
        halo.glow(128, 128, 124, t.aura, strength)
    sparkles = Pen(doc)
    if tier == 4:
        for (x, y, r) in ((52, 58, 13), (206, 84, 10), (196, 206, 12), (60, 196, 8)):
            sparkles.sparkle(x, y, r)
    return halo.items, gun, sparkles.items


def write_weapons(out):
    for level in range(1, 41):
        doc = Doc(256, 256)
        halo, gun, sparkles = weapon_piece(doc, level)
        doc.add(halo, gun, sparkles)
        save(out, "weapon_%02d.svg" % level, doc)

        locked = Doc(256, 256)
        _, gun, _ = weapon_piece(locked, level)
        locked.add(silhouette([gun]))
        save(out, "weapon_locked_%02d.svg" % level, locked)


# ---------------------------------------------------------------------------
# Crates
# ---------------------------------------------------------------------------


class CrateLook:
    def __init__(self, body, lid, frame, emblem, seam, glow=None):
        self.body, self.lid, self.frame, self.emblem, self.seam, self.glow = body, lid, frame, emblem, seam, glow


CRATES = [
    CrateLook(Mat("#c7843f", "#e8af6c", "#8a521f"), Mat("#d8985a", "#f2c48c", "#9c6030"),
              Mat("#6d7688", "#a3adbf", "#454c5c"), "#7a4818", "#8e5524"),
    CrateLook(Mat("#8795ab", "#bfcadb", "#56627a"), Mat("#9aa8bd", "#d3dcea", "#637089"),
              Mat("#3f495e", "#68748c", "#262d3b"), "#ffcf33", "#4d586e"),
    CrateLook(Mat("#ffb520", "#ffe27a", "#c26a00"), Mat("#ffc845", "#fff0a6", "#cf7c05"),
              Mat("#a8233a", "#e25570", "#6a1022"), "#ff3b5c", "#c47a0a", glow="#ffd23a"),
    CrateLook(Mat("#7d42e6", "#b685ff", "#4a1ea3"), Mat("#8f56f0", "#c79dff", "#5427b0"),
              Mat("#2a1f4d", "#4b3b80", "#171029"), "#6ff6ff", "#63f0ff", glow="#b35cff"),
]


def draw_crate(p, look, band, x=0.0, y=0.0, s=1.0):
    """A military crate in the 256 box (offset/scale for reuse)."""

    def X(v):
        return x + v * s

    def Y(v):
        return y + v * s

    if look.glow:
        p.glow(X(128), Y(140), 128 * s, look.glow, 0.55)
    p.ellipse(X(128), Y(230), 100 * s, 14 * s, "#000000", stroke=False, opacity=0.25)
    p.rect(X(34), Y(84), 188 * s, 140 * s, 14 * s, look.body)
    if band == 0:   # wood planks
        for yy in (130, 176):
            p.line([(X(40), Y(yy)), (X(216), Y(yy))], OUTLINE, 4 * s)
        rng = random.Random(7)
        for i in range(9):
            yy = rng.choice((104, 150, 198)) + rng.uniform(-6, 6)
            xx = rng.uniform(56, 180)
            p.line([(X(xx), Y(yy)), (X(xx + rng.uniform(14, 30)), Y(yy))], look.seam, 3 * s)
        p.line([(X(48), Y(96)), (X(208), Y(212))], look.seam, 12 * s, cap="butt")
        p.line([(X(208), Y(96)), (X(48), Y(212))], look.seam, 12 * s, cap="butt")
    elif band == 1:  # steel panel with rivets and hazard stripes
        p.rect(X(52), Y(100), 152 * s, 108 * s, 10 * s, Mat("#7a889e", "#a6b2c4", "#5c687e"), sw=p.ow * 0.6)
        for i in range(6):
            xx = 60 + i * 26
            p.poly([(X(xx), Y(196)), (X(xx + 12), Y(196)), (X(xx + 22), Y(186)), (X(xx + 10), Y(186))],
                   "#ffcf33", stroke=False)
    elif band == 2:  # gold with ornate panel
        p.rect(X(52), Y(100), 152 * s, 108 * s, 12 * s, Mat("#ffc940", "#fff0a0", "#d98a0c"), sw=p.ow * 0.6)
        p.rect(X(62), Y(110), 132 * s, 88 * s, 8 * s, "none", stroke=look.seam, sw=3 * s)
    else:            # epic: dark panel with glowing seams
        p.rect(X(52), Y(100), 152 * s, 108 * s, 12 * s, Mat("#3a2670", "#5a3fa0", "#22154a"), sw=p.ow * 0.6)
        for pts in (((60, 120), (90, 120), (100, 110)), ((196, 188), (166, 188), (156, 198)),
                    ((60, 188), (84, 188)), ((196, 120), (172, 120))):
            p.line([(X(a), Y(b)) for a, b in pts], look.seam, 4 * s)
        p.glow(X(128), Y(154), 70 * s, look.seam, 0.45)
    # corner brackets
    for (cx, cy, sx, sy) in ((34, 84, 1, 1), (222, 84, -1, 1), (34, 224, 1, -1), (222, 224, -1, -1)):
        pts = [(cx, cy), (cx + sx * 44, cy), (cx + sx * 44, cy + sy * 16), (cx + sx * 16, cy + sy * 16),
               (cx + sx * 16, cy + sy * 44), (cx, cy + sy * 44)]
        p.poly([(X(a), Y(b)) for a, b in pts], look.frame, r=5 * s)
        p.circle(X(cx + sx * 9), Y(cy + sy * 9), 3.5 * s, lighten(look.frame.base, 0.5), stroke=False)
    # emblem plate
    p.circle(X(128), Y(154), 36 * s, look.frame)
    p.circle(X(128), Y(154), 28 * s, darken(look.frame.base, 0.25), stroke=False)
    if band == 2:
        p.poly([(X(128), Y(130)), (X(150), Y(152)), (X(128), Y(178)), (X(106), Y(152))], RUBY, r=2 * s)
        p.poly([(X(120), Y(140)), (X(130), Y(150)), (X(116), Y(154))], WHITE, stroke=False, role="hl",
               opacity=0.7)
    else:
        p.star(X(128), Y(155), 22 * s, 9 * s, fill=look.emblem, stroke=False if band == 0 else True,
               r=1.5 * s)
        if band == 3:
            p.glow(X(128), Y(155), 34 * s, look.emblem, 0.5)
    # lid
    p.rect(X(24), Y(54), 208 * s, 42 * s, 12 * s, look.lid)
    p.hl(X(34), Y(59), 188 * s, 7 * s, 0.45)
    p.rect(X(24), Y(74), 208 * s, 6 * s, 0, darken(look.lid.base, 0.25), stroke=False)
    for xx in (50, 206):
        p.rect(X(xx - 12), Y(48), 24 * s, 52 * s, 6 * s, look.frame)
    p.rect(X(110), Y(66), 36 * s, 34 * s, 7 * s, look.frame)                 # latch
    p.circle(X(128), Y(80), 5 * s, OUTLINE, stroke=False)
    p.rect(X(126), Y(82), 4 * s, 9 * s, 1, OUTLINE, stroke=False)
    p.hl(X(42), Y(92), 6 * s, 120 * s, 0.22)
    if band >= 2:
        for (sx_, sy_, r) in ((40, 40, 11), (222, 110, 9), (206, 34, 7)):
            p.sparkle(X(sx_), Y(sy_), r * s)


def write_crates(out):
    for band, look in enumerate(CRATES):
        doc = Doc(256, 256)
        p = Pen(doc, ow=6)
        draw_crate(p, look, band)
        doc.add(p.items)
        save(out, "crate_%d.svg" % (band + 1), doc)


# ---------------------------------------------------------------------------
# Currencies
# ---------------------------------------------------------------------------

GOLD = Mat("#ffbf1f", "#ffe680", "#d7830a")


def draw_coin(p, cx, cy, r, detail=True):
    p.ellipse(cx, cy + r * 0.1, r, r, Mat("#e08a0b", "#f2a319", "#a85c00"))         # edge
    p.circle(cx, cy, r, GOLD)
    p.circle(cx, cy, r * 0.74, Mat("#f6a514", "#ffd24a", "#ffe680"), stroke=darken(GOLD.dark, 0.15),
             sw=p.ow * 0.5)
    p.star(cx, cy + r * 0.02, r * 0.46, r * 0.2, fill=Mat("#fff1a8", "#fffbe0", "#ffc93a"),
           stroke=darken(GOLD.dark, 0.1), r=r * 0.03)
    p.path("M%s A%s %s 0 0 1 %s" % (P(cx - r * 0.78, cy - r * 0.12), fmt(r * 0.8), fmt(r * 0.8),
                                     P(cx - r * 0.1, cy - r * 0.8)),
           "none", stroke=WHITE, sw=r * 0.1, role="hl", extra={"stroke-linecap": "round", "stroke-opacity": 0.75})
    if detail:
        p.sparkle(cx + r * 0.62, cy - r * 0.62, r * 0.28)


def draw_ruby(p, cx, cy, s):
    def T(pts):
        return [(cx + x * s, cy + y * s) for x, y in pts]

    outline = T([(-30, -34), (30, -34), (52, -12), (0, 48), (-52, -12)])
    p.poly(outline, "#d3163c", r=2 * s)
    tone = {"a": "#ff6b86", "b": "#ff3b5c", "c": "#e01f46", "d": "#b0102e", "e": "#ff9aaa", "f": "#c4123a"}
    facets = [
        ("e", [(-30, -34), (-14, -34), (-22, -12), (-52, -12)]),
        ("a", [(-14, -34), (14, -34), (22, -12), (-22, -12)]),
        ("b", [(14, -34), (30, -34), (52, -12), (22, -12)]),
        ("a", [(-52, -12), (-22, -12), (0, 48)]),
        ("c", [(-22, -12), (22, -12), (0, 48)]),
        ("d", [(22, -12), (52, -12), (0, 48)]),
    ]
    for k, pts in facets:
        p.poly(T(pts), tone[k], stroke=darken("#b0102e", 0.35), sw=p.ow * 0.35)
    p.poly(outline, "none", r=2 * s)
    p.poly(T([(-24, -28), (-12, -28), (-18, -16), (-38, -16)]), WHITE, stroke=False, role="hl", opacity=0.7)
    p.poly(T([(-40, -6), (-28, -6), (-6, 30)]), WHITE, stroke=False, role="hl", opacity=0.35)


def gear_pts(cx, cy, r_out, r_in, teeth, rot=0.0):
    pts = []
    step = 360.0 / teeth
    for i in range(teeth):
        a = rot + i * step
        for da, r in ((-0.28, r_in), (-0.16, r_out), (0.16, r_out), (0.28, r_in)):
            pts.append(arc_pt(cx, cy, r, a + da * step))
    return pts


def bolt_pts(cx, cy, s):
    return [(cx + x * s, cy + y * s) for x, y in
            ((6, -46), (-26, 6), (-2, 6), (-10, 46), (26, -8), (2, -8), (12, -46))]


def draw_speed_point(p, cx, cy, s):
    p.poly(gear_pts(cx, cy, 56 * s, 46 * s, 10, -90), Mat("#2fb8ff", "#8fe0ff", "#1672c9"), r=3 * s)
    p.circle(cx, cy, 36 * s, Mat("#125aa8", "#1d7fd6", "#0c3f7a"), sw=p.ow * 0.7)
    p.poly(bolt_pts(cx, cy + 1 * s, 0.72 * s), Mat("#ffe14a", "#fff6b0", "#ffae00"), r=1.5 * s)
    p.path("M%s A%s %s 0 0 1 %s" % (P(cx - 42 * s, cy - 16 * s), fmt(44 * s), fmt(44 * s),
                                     P(cx - 12 * s, cy - 44 * s)),
           "none", stroke=WHITE, sw=5 * s, role="hl", extra={"stroke-linecap": "round", "stroke-opacity": 0.6})


def write_currencies(out):
    doc = Doc(128, 128)
    p = Pen(doc, ow=5)
    draw_coin(p, 64, 62, 52)
    doc.add(p.items)
    save(out, "coin.svg", doc)

    doc = Doc(64, 64)
    p = Pen(doc, ow=3.5)
    draw_coin(p, 32, 31, 26, detail=False)
    doc.add(p.items)
    save(out, "coin_small.svg", doc)

    doc = Doc(128, 128)
    p = Pen(doc, ow=5)
    draw_ruby(p, 64, 60, 1.08)
    p.sparkle(100, 26, 11)
    doc.add(p.items)
    save(out, "ruby.svg", doc)

    doc = Doc(128, 128)
    p = Pen(doc, ow=5)
    draw_speed_point(p, 64, 64, 1.0)
    doc.add(p.items)
    save(out, "speed_point.svg", doc)


# ---------------------------------------------------------------------------
# Walls (1000 x 400) and their crack overlays
# ---------------------------------------------------------------------------

WW, WH = 1000, 400


def _wall_frame(p, cap, top=0):
    """Coping along the top and a shadowed foot, shared by every wall."""
    p.rect(0, WH - 34, WW, 34, 0, "#000000", stroke=False, opacity=0.28)
    p.rect(-6, top, WW + 12, 40, 0, cap)
    p.rect(-6, top + 34, WW + 12, 6, 0, "#000000", stroke=False, opacity=0.25)
    p.rect(0, top + 6, WW, 8, 0, WHITE, stroke=False, role="hl", opacity=0.3)
    p.line([(0, WH - 2), (WW, WH - 2)], OUTLINE, 6)


def wall_brick(p, rng):
    p.rect(0, 0, WW, WH, 0, "#d9cbb4", stroke=False)                 # mortar
    bw, bh = 100, 44
    y = 44
    row = 0
    while y < WH:
        off = -bw / 2 if row % 2 else 0
        x = off
        while x < WW:
            base = mix("#c0583a", "#a94330", rng.random())
            p.rect(x + 4, y + 3, bw - 8, bh - 6, 5, Mat(base, lighten(base, 0.22), darken(base, 0.22)),
                   sw=3.5)
            p.rect(x + 10, y + 7, bw - 26, 5, 2.5, WHITE, stroke=False, role="hl", opacity=0.25)
            x += bw
        y += bh
        row += 1
    _wall_frame(p, Mat("#b9b3a8", "#dcd7cd", "#8b857b"))


def wall_stone(p, rng):
    p.rect(0, 0, WW, WH, 0, "#5f646e", stroke=False)
    y = 44
    while y < WH:
        h = rng.uniform(62, 76)
        x = -rng.uniform(0, 60)
        while x < WW:
            w = rng.uniform(90, 170)
            base = mix("#9aa1ad", "#7d8491", rng.random())
            pts = [(x + 5 + rng.uniform(0, 6), y + 4 + rng.uniform(0, 4)),
                   (x + w - 5 - rng.uniform(0, 6), y + 4 + rng.uniform(0, 4)),
                   (x + w - 4 - rng.uniform(0, 4), y + h - 5 - rng.uniform(0, 4)),
                   (x + 4 + rng.uniform(0, 4), y + h - 5 - rng.uniform(0, 4))]
            p.poly(pts, Mat(base, lighten(base, 0.25), darken(base, 0.25)), r=14, sw=4)
            if rng.random() < 0.25:
                p.ellipse(x + w * 0.3, y + h * 0.75, w * 0.18, 6, "#6f9a45", stroke=False, opacity=0.8)
            x += w
        y += h
    _wall_frame(p, Mat("#8d94a0", "#b8bec8", "#646a75"))


def wall_concrete(p, rng):
    p.rect(0, 0, WW, WH, 0, Mat("#b9b8b2", "#d4d3cc", "#9a9992"), stroke=False)
    for i in range(1, 4):
        p.line([(i * 250, 40), (i * 250, WH)], darken("#b9b8b2", 0.35), 6)
    p.line([(0, 220), (WW, 220)], darken("#b9b8b2", 0.35), 6)
    for col in range(4):
        for row in range(2):
            x0, y0 = col * 250, 40 + row * 180
            for (dx, dy) in ((45, 45), (205, 45), (45, 135), (205, 135)):
                p.circle(x0 + dx, y0 + dy, 7, "#7c7b75", sw=2.5)
                p.circle(x0 + dx - 1.5, y0 + dy - 1.5, 3, "#5a5954", stroke=False)
            for _ in range(3):
                sx, sy = x0 + rng.uniform(30, 220), y0 + rng.uniform(20, 150)
                p.ellipse(sx, sy, rng.uniform(10, 28), rng.uniform(4, 9), "#8d8c86", stroke=False, opacity=0.4)
            p.rect(x0 + 12, y0 + 10, 226, 8, 4, WHITE, stroke=False, role="hl", opacity=0.22)
    _wall_frame(p, Mat("#8f8e88", "#b3b2ab", "#6c6b66"))


def _rivets(p, x0, y0, x1, y1, step, r, colour):
    n = max(1, int((x1 - x0) / step))
    for i in range(n + 1):
        x = x0 + (x1 - x0) * i / n
        p.circle(x, y0, r, colour, sw=2.5)
        p.circle(x, y1, r, colour, sw=2.5)
    m = max(1, int((y1 - y0) / step))
    for j in range(1, m):
        y = y0 + (y1 - y0) * j / m
        p.circle(x0, y, r, colour, sw=2.5)
        p.circle(x1, y, r, colour, sw=2.5)


def wall_steel(p, rng):
    p.rect(0, 0, WW, WH, 0, "#3d4656", stroke=False)
    pw, ph = 200, 120
    for row in range(3):
        for col in range(5):
            x, y = col * pw, 40 + row * ph
            p.rect(x + 4, y + 4, pw - 8, ph - 8, 8, Mat("#8a99ae", "#c3cedd", "#5f6c80"), sw=4)
            p.poly([(x + 30, y + 10), (x + 90, y + 10), (x + 40, y + ph - 10), (x + 14, y + ph - 10)], WHITE,
                   stroke=False, role="hl", opacity=0.12)
            _rivets(p, x + 16, y + 16, x + pw - 16, y + ph - 16, 42, 4.5, "#a9b5c6")
    _wall_frame(p, Mat("#5a6578", "#8592a8", "#3b4453"))
    for i in range(26):
        x = i * 40
        p.poly([(x, 0), (x + 20, 0), (x + 4, 34), (x - 16, 34)], "#ffcc2e", stroke=False)
    p.line([(0, 2), (WW, 2)], OUTLINE, 5)
    p.line([(0, 36), (WW, 36)], OUTLINE, 5)


def wall_reinforced(p, rng):
    wall_concrete(p, rng)
    for i in range(6):
        x = 40 + i * 184
        p.rect(x - 20, 30, 40, WH - 30, 4, Mat("#4f5a6d", "#7b879c", "#323a48"))
        p.rect(x - 30, 30, 60, 16, 3, Mat("#4f5a6d", "#7b879c", "#323a48"))
        p.rect(x - 30, WH - 46, 60, 16, 3, Mat("#4f5a6d", "#7b879c", "#323a48"))
        for y in (90, 170, 250, 330):
            p.circle(x, y, 6, "#9aa6b8", sw=2.5)
        p.rect(x - 14, 48, 6, WH - 100, 3, WHITE, stroke=False, role="hl", opacity=0.25)
    for y in (128, 300):
        p.rect(0, y, WW, 18, 0, Mat("#6a7588", "#98a3b6", "#485164"))
    for i in range(34):
        x = i * 30
        p.poly([(x, WH - 28), (x + 15, WH - 28), (x + 3, WH), (x - 12, WH)], "#ffcc2e", stroke=False)
        p.poly([(x + 15, WH - 28), (x + 30, WH - 28), (x + 18, WH), (x + 3, WH)], "#23272f", stroke=False)
    p.line([(0, WH - 28), (WW, WH - 28)], OUTLINE, 4)


def wall_bunker(p, rng):
    p.rect(0, 0, WW, WH, 0, "#2c3322", stroke=False)
    for col in range(4):
        x = col * 250
        for row in range(2):
            y = 40 + row * 180
            p.poly([(x + 8, y + 8), (x + 242, y + 8), (x + 242, y + 172), (x + 8, y + 172)],
                   Mat("#66764a", "#8fa06a", "#465330"), r=16, sw=5)
            p.poly([(x + 26, y + 26), (x + 224, y + 26), (x + 224, y + 154), (x + 26, y + 154)],
                   Mat("#5a6941", "#4d5a37", "#74855a"), r=10, sw=3)
            for (dx, dy) in ((22, 22), (228, 22), (22, 158), (228, 158)):
                p.circle(x + dx, y + dy, 10, Mat("#a1a78f", "#d2d6c4", "#6d725f"), sw=3)
                p.line([(x + dx - 5, y + dy), (x + dx + 5, y + dy)], OUTLINE, 2.5)
            for k in range(3):                                  # vents
                yy = y + 60 + k * 22
                p.rect(x + 85, yy, 80, 10, 5, "#1b2014", sw=2.5)
    _wall_frame(p, Mat("#4e5a38", "#748356", "#343d25"))


def wall_hex(p, rng):
    p.rect(0, 0, WW, WH, 0, "#1d2a3d", stroke=False)
    r = 46
    dx = r * math.sqrt(3)
    row = 0
    y = 52
    while y < WH + r:
        x = (dx / 2 if row % 2 else 0) - dx / 2
        while x < WW + dx:
            pts = [arc_pt(x, y, r - 4, 30 + 60 * k) for k in range(6)]
            base = mix("#5a7ea8", "#46698f", rng.random())
            p.poly(pts, Mat(base, lighten(base, 0.35), darken(base, 0.25)), r=6, sw=4)
            inner = [arc_pt(x, y, r - 18, 30 + 60 * k) for k in range(6)]
            p.poly(inner, "none", r=4, stroke="#9fd4ff", sw=2.5)
            x += dx
        y += r * 1.5
        row += 1
    _wall_frame(p, Mat("#3d5678", "#6d8fbb", "#263852"))


def wall_basalt(p, rng):
    p.rect(0, 0, WW, WH, 0, "#ff7a1a", stroke=False)                 # glowing seams
    p.rect(0, 0, WW, WH, 0, p.doc.lin(((0, "#ffd04a", 1.0), (1, "#ff4d12", 1.0))), stroke=False)
    y = 44
    while y < WH:
        h = rng.uniform(66, 80)
        x = -rng.uniform(0, 80)
        while x < WW:
            w = rng.uniform(110, 190)
            pts = [(x + 6, y + 5 + rng.uniform(0, 6)), (x + w * 0.55, y + 4),
                   (x + w - 6, y + 6 + rng.uniform(0, 6)), (x + w - 5, y + h - 6),
                   (x + w * 0.4, y + h - 4 - rng.uniform(0, 5)), (x + 5, y + h - 7)]
            base = mix("#3b3440", "#2a2430", rng.random())
            p.poly(pts, Mat(base, lighten(base, 0.2), darken(base, 0.3)), r=8, sw=4)
            p.rect(x + 16, y + 12, w * 0.5, 5, 2.5, "#ff9a4a", stroke=False, role="hl", opacity=0.25)
            x += w
        y += h
    _wall_frame(p, Mat("#2f2a35", "#514858", "#1b171f"))
    p.rect(0, 34, WW, 6, 0, "#ff7a1a", stroke=False, opacity=0.8)


def wall_energy(p, rng):
    p.rect(0, 0, WW, WH, 0, Mat("#1e2750", "#2c3a74", "#121838"), stroke=False)
    for col in range(5):
        x = col * 200
        p.rect(x + 8, 48, 184, WH - 96, 14, Mat("#34407a", "#4b5aa2", "#222b58"), sw=4)
        p.line([(x + 30, 80), (x + 30, 200), (x + 70, 240), (x + 150, 240)], "#5ff6ff", 5)
        p.line([(x + 170, WH - 80), (x + 170, 150), (x + 130, 110), (x + 70, 110)], "#ff5cf0", 5)
        for (cx, cy, c) in ((x + 150, 240, "#5ff6ff"), (x + 70, 110, "#ff5cf0")):
            p.circle(cx, cy, 8, c, sw=3)
            p.glow(cx, cy, 26, c, 0.6)
        p.rect(x + 14, 54, 172, 8, 4, WHITE, stroke=False, role="hl", opacity=0.2)
    p.rect(0, 0, WW, WH, 0, p.doc.lin(((0, "#5ff6ff", 0.0), (0.5, "#5ff6ff", 0.14), (1, "#5ff6ff", 0.0)),
                                      0, 0, 1, 0), stroke=False, role="fx")
    for y in (44, WH - 48):
        p.rect(0, y, WW, 6, 0, "#5ff6ff", stroke=False)
        p.rect(0, y - 8, WW, 22, 0, p.doc.lin(((0, "#5ff6ff", 0.0), (0.5, "#5ff6ff", 0.5), (1, "#5ff6ff", 0.0))),
               stroke=False, role="fx")
    _wall_frame(p, Mat("#2a3566", "#46549a", "#171f45"))


def wall_legend(p, rng):
    # the only wall with a crown of spikes: they stand in the top 36 px
    for i in range(20):
        x = 25 + i * 50
        p.poly([(x - 15, 44), (x, 2), (x + 15, 44)], SILVER, r=2, sw=4)
    p.rect(0, 36, WW, WH - 36, 0, "#1a1326", stroke=False)
    for col in range(4):
        x = col * 250
        for row in range(2):
            y = 76 + row * 156
            p.rect(x + 8, y + 4, 234, 148, 18, Mat("#4a2a78", "#6f46a8", "#2e1850"), sw=5)
            p.rect(x + 22, y + 18, 206, 120, 12, "none", stroke="#ffc630", sw=5)
            p.poly([(x + 125, y + 44), (x + 150, y + 78), (x + 125, y + 112), (x + 100, y + 78)], RUBY, r=3,
                   sw=4)
            p.poly([(x + 116, y + 58), (x + 128, y + 70), (x + 110, y + 76)], WHITE, stroke=False, role="hl",
                   opacity=0.7)
            for (dx, dy) in ((22, 18), (228, 18), (22, 138), (228, 138)):
                p.circle(x + dx, y + dy, 9, GOLD, sw=3)
    _wall_frame(p, GOLD, top=36)


WALLS = [wall_brick, wall_stone, wall_concrete, wall_steel, wall_reinforced, wall_bunker, wall_hex, wall_basalt,
         wall_energy, wall_legend]


def _taper(pts, w0):
    """A crack as a filled polygon that narrows from w0 to a point."""
    n = len(pts)
    left, right = [], []
    for i, (x, y) in enumerate(pts):
        if i == 0:
            dx, dy = pts[1][0] - x, pts[1][1] - y
        elif i == n - 1:
            dx, dy = x - pts[i - 1][0], y - pts[i - 1][1]
        else:
            dx, dy = pts[i + 1][0] - pts[i - 1][0], pts[i + 1][1] - pts[i - 1][1]
        ln = math.hypot(dx, dy) or 1
        nx, ny = -dy / ln, dx / ln
        w = w0 * (1 - i / (n - 1)) + 0.6
        left.append((x + nx * w / 2, y + ny * w / 2))
        right.append((x - nx * w / 2, y - ny * w / 2))
    return left + right[::-1]


def _crack_path(rng, x, y, angle, segs, step):
    # zig-zag about a steady heading, so cracks run like fractures, not curls
    pts = [(x, y)]
    heading = angle
    for _ in range(segs):
        angle = heading + rng.uniform(-34, 34)
        heading += rng.uniform(-8, 8)
        ln = rng.uniform(step * 0.7, step * 1.3)
        x += ln * math.cos(math.radians(angle))
        y += ln * math.sin(math.radians(angle))
        # the overlay must stay on the wall face: the tallest wall's crown is see-through
        if not (6 <= x <= WW - 6 and 50 <= y <= WH - 8):
            break
        pts.append((x, y))
    if len(pts) == 1:
        pts.append((pts[0][0] + 1, pts[0][1] + 1))
    return pts


class Crack:
    def __init__(self, seed, x, y):
        self.seed, self.x, self.y = seed, x, y

    def draw(self, p, segs, width):
        rng = random.Random(self.seed)
        rays = rng.randint(2, 3)
        base = rng.uniform(0, 360)
        for k in range(rays):
            ang = base + k * 360.0 / rays + rng.uniform(-30, 30)
            pts = _crack_path(rng, self.x, self.y, ang, segs, 34)
            poly = _taper(pts, width)
            p.poly([(a + 2.5, b + 3) for a, b in poly], WHITE, stroke=False, opacity=0.28)
            p.poly(poly, "#17110f", stroke=False, opacity=0.9)
            if segs >= 4:
                mid = pts[len(pts) // 2]
                bp = _crack_path(rng, mid[0], mid[1], ang + rng.choice((-45, 45)), segs // 2 - 1, 24)
                bpoly = _taper(bp, width * 0.55)
                p.poly([(a + 2, b + 2.5) for a, b in bpoly], WHITE, stroke=False, opacity=0.25)
                p.poly(bpoly, "#17110f", stroke=False, opacity=0.9)


def _hole(p, rng, cx, cy, r):
    pts = []
    n = 11
    for k in range(n):
        a = 360.0 * k / n + rng.uniform(-10, 10)
        rr = r * rng.uniform(0.7, 1.1)
        pts.append(arc_pt(cx, cy, rr, a))
    p.poly([(x + 4, y + 5) for x, y in pts], WHITE, stroke=False, opacity=0.3)
    p.poly([(cx + (x - cx) * 1.12, cy + (y - cy) * 1.12) for x, y in pts], "#3a2c26", stroke=False, opacity=0.55)
    p.poly(pts, "#120c0b", r=4, stroke=False, opacity=0.95)
    p.poly([(cx + (x - cx) * 0.55 + 3, cy + (y - cy) * 0.55 + 4) for x, y in pts], "#000000", r=4,
           stroke=False, opacity=0.6)
    for _ in range(5):                                    # chips lying under the hole
        a = rng.uniform(30, 150)
        d = r * rng.uniform(1.15, 1.6)
        x, y = arc_pt(cx, cy, d, a)
        s = rng.uniform(4, 9)
        p.poly([(x - s, y), (x, y - s * 0.8), (x + s, y + s * 0.2), (x + s * 0.2, y + s)], "#6b625c", r=1.5,
               sw=2)


def write_walls(out):
    for i, fn in enumerate(WALLS):
        doc = Doc(WW, WH)
        p = Pen(doc, ow=5)
        fn(p, random.Random(300 + i))
        doc.add(p.items)
        save(out, "wall_%02d.svg" % (i + 1), doc)

    # crack sites on a jittered grid, in an order that spreads the first ones out
    crack_rng = random.Random(77)
    grid = []
    for row in range(2):
        for col in range(5):
            grid.append(Crack(500 + row * 5 + col, 110 + col * 195 + crack_rng.uniform(-50, 50),
                              120 + row * 170 + crack_rng.uniform(-30, 30)))
    sites = [grid[i] for i in (1, 8, 3, 5, 9, 0, 6, 2, 4, 7)]
    holes = [(330, 200, 52), (720, 250, 62), (520, 110, 40), (150, 300, 44), (900, 130, 42)]
    plan = {1: dict(cracks=4, segs=3, width=10, holes=0),
            2: dict(cracks=7, segs=4, width=13, holes=2),
            3: dict(cracks=10, segs=6, width=16, holes=5)}
    for stage, spec in plan.items():
        doc = Doc(WW, WH)
        p = Pen(doc, ow=3)
        for c in sites[:spec["cracks"]]:
            c.draw(p, spec["segs"], spec["width"])
        hr = random.Random(900)
        for (x, y, r) in holes[:spec["holes"]]:
            Crack(int(x * 7 + y), x, y).draw(p, spec["segs"], spec["width"] + 2)
            _hole(p, hr, x, y, r * (0.75 if stage == 2 else 1.0))
        doc.add(p.items)
        save(out, "wall_crack_%d.svg" % stage, doc)


# ---------------------------------------------------------------------------
# Sockets (200 x 200) and merge cells
# ---------------------------------------------------------------------------


def draw_pad(p, top, side, ring_a, ring_b, rim_bolts):
    p.ellipse(100, 160, 90, 26, "#000000", stroke=False, opacity=0.3)
    p.ellipse(100, 132, 84, 38, side)
    p.rect(16, 100, 168, 32, 0, side, stroke=False)
    p.line([(16, 100), (16, 132)], OUTLINE, p.ow)
    p.line([(184, 100), (184, 132)], OUTLINE, p.ow)
    for a in range(30, 160, 20):
        x, y = 100 + 76 * math.cos(math.radians(a)), 116 + 36 * math.sin(math.radians(a))
        p.circle(x, y, 4.5, lighten(side.base, 0.35), sw=2.5)
    p.ellipse(100, 100, 84, 40, top)
    p.ellipse(100, 100, 64, 29, "none", stroke=ring_a, sw=9)
    if ring_b:
        p.path("M36 100 A64 29 0 1 0 164 100 A64 29 0 1 0 36 100", "none", stroke=ring_b, sw=9,
               extra={"stroke-dasharray": "14 12"})
    p.ellipse(100, 100, 69, 34, "none", stroke=OUTLINE, sw=2.5)
    p.ellipse(100, 100, 59, 24, "none", stroke=OUTLINE, sw=2.5)
    p.ellipse(100, 100, 46, 19, darken(top.base, 0.18), stroke=OUTLINE, sw=3)
    p.ellipse(100, 97, 30, 11, lighten(top.base, 0.12), stroke=False)
    p.path("M30 88 A74 32 0 0 1 120 64", "none", stroke=WHITE, sw=5, role="hl",
           extra={"stroke-linecap": "round", "stroke-opacity": 0.45})
    if rim_bolts:
        for a in (0, 180, 215, 325):
            x, y = 100 + 76 * math.cos(math.radians(a)), 100 + 35.5 * math.sin(math.radians(a))
            p.circle(x, y, 3.5, lighten(top.base, 0.4), sw=2)


STEEL_TOP = Mat("#9aa7bb", "#d0d9e6", "#6a778c")
STEEL_SIDE = Mat("#4f5a6e", "#6a768c", "#343c4c")


def write_sockets(out):
    doc = Doc(200, 200)
    p = Pen(doc, ow=5)
    draw_pad(p, STEEL_TOP, STEEL_SIDE, "#ffcc2e", "#23272f", True)
    doc.add(p.items)
    save(out, "socket.svg", doc)

    doc = Doc(200, 200)
    p = Pen(doc, ow=5)
    draw_pad(p, Mat("#8a6f74", "#b8969a", "#5c4246"), Mat("#4a3236", "#664449", "#2e1e21"), "#ff4b3a", "#23272f",
             True)
    for pts in (((64, 92), (80, 104), (74, 118), (90, 126)), ((128, 84), (140, 98), (156, 96)),
                ((112, 112), (122, 122))):
        p.line(list(pts), "#1a1012", 4)
    p.glow(100, 138, 34, "#ff2a2a", 0.8)
    p.rect(88, 126, 24, 18, 6, Mat("#ff4b3a", "#ffa090", "#b3180e"), sw=3)
    for (x, y, r) in ((46, 62, 14), (152, 58, 11), (166, 104, 8), (60, 36, 7)):
        p.glow(x, y, r * 1.6, "#ffd23a", 0.7)
        p.poly(star_pts(x, y, r, r * 0.3, 4, -60), "#fff3a0", stroke="#ff9b2f", sw=2)
    for (x, y, r, o) in ((114, 46, 15, 0.5), (128, 30, 11, 0.4), (142, 18, 7, 0.3)):
        p.circle(x, y, r, "#5a5f6b", stroke=False, opacity=o, role="fx")
    doc.add(p.items)
    save(out, "socket_broken.svg", doc)

    doc = Doc(200, 200)
    p = Pen(doc, ow=5)
    draw_pad(p, Mat("#6c7384", "#8f96a6", "#4c5261"), Mat("#3a3f4b", "#4b515f", "#282c35"), "#5a6070", None, True)
    draw_padlock(p, 100, 86, 0.95)
    doc.add(p.items)
    save(out, "socket_locked.svg", doc)

    doc = Doc(200, 200)
    p = Pen(doc, ow=5)
    p.glow(100, 100, 100, "#ffd23a", 0.55)
    draw_pad(p, Mat("#ffc23a", "#fff0a0", "#d9860b"), Mat("#b86a06", "#d98a10", "#7a4300"), "#ff6b2e", "#fff3b0",
             True)
    p.star(100, 100, 26, 11, fill=Mat("#fff6c0", "#ffffff", "#ffc93a"), r=2)
    for (x, y, r) in ((30, 50, 11), (172, 44, 9), (178, 136, 7), (22, 132, 8)):
        p.sparkle(x, y, r)
    doc.add(p.items)
    save(out, "socket_bonus.svg", doc)


CELL_TILE = Mat("#4d5a78", "#62708f", "#394460")


def draw_cell(p, lit):
    d = rpoly_d([(10, 10), (190, 10), (190, 190), (10, 190)], 30)
    if lit:
        for w, o in ((22, 0.18), (15, 0.3), (9, 0.55)):
            p.path(d, "none", stroke="#8dff5a", sw=w, role="fx", extra={"stroke-opacity": o})
    p.path(d, CELL_TILE, bbox=(10, 10, 190, 190))
    inner = Mat("#2c3550", "#262e46", "#38425f") if not lit else Mat("#2f4a4a", "#294040", "#3d5c58")
    p.rect(26, 26, 148, 148, 22, inner, stroke=darken(CELL_TILE.dark, 0.3), sw=3)
    p.rect(30, 150, 140, 20, 10, WHITE, stroke=False, role="hl", opacity=0.06)
    p.path("M30 16 L170 16", "none", stroke=WHITE, sw=4, role="hl",
           extra={"stroke-linecap": "round", "stroke-opacity": 0.3})
    for (x, y) in ((18, 18), (182, 18), (18, 182), (182, 182)):
        p.circle(x, y, 3, lighten(CELL_TILE.base, 0.3), stroke=False)
    if lit:
        p.path(d, "none", stroke="#c8ff7a", sw=5)
        p.rect(26, 26, 148, 148, 22, "none", stroke="#8dff5a", sw=3, role="fx")


def write_cells(out):
    for name, lit in (("cell.svg", False), ("cell_highlight.svg", True)):
        doc = Doc(200, 200)
        p = Pen(doc, ow=6)
        draw_cell(p, lit)
        doc.add(p.items)
        save(out, name, doc)


# ---------------------------------------------------------------------------
# Helicopter
# ---------------------------------------------------------------------------
# Body 400 x 200 facing right. The rotor is a separate picture (400 x 40,
# hub at its centre) to be placed with its hub on the mast top at (228, 28)
# and squeezed horizontally to spin; the crate rope hangs from (236, 166).

HELI_BODY = Mat("#5f9a3e", "#8fc566", "#3d6b24")
GLASS = Mat("#9fe3ff", "#e6f8ff", "#4fb3e8")


def write_helicopter(out):
    doc = Doc(400, 200)
    p = Pen(doc, ow=5)
    p.poly([(154, 86), (46, 94), (40, 114), (154, 134)], HELI_BODY, r=8)              # tail boom
    p.poly([(22, 50), (52, 50), (70, 104), (30, 112)], HELI_BODY, r=8)                # tail fin
    p.rect(78, 98, 44, 12, 5, "#ffcc2e", stroke=False)
    p.circle(40, 78, 26, WHITE, stroke=False, role="fx", opacity=0.28)                # tail rotor blur
    p.circle(40, 78, 26, "none", stroke="#c9d3df", sw=2, role="fx")
    p.line([(40, 54), (40, 102)], "#3a3f4b", 6)
    p.circle(40, 78, 6, "#3a3f4b", sw=3)
    p.tube([(196, 150), (184, 178)], 7, Mat("#4a505e"))                              # skids
    p.tube([(292, 150), (302, 178)], 7, Mat("#4a505e"))
    p.tube([(150, 182), (318, 182), (340, 168)], 8, Mat("#4a505e"))
    p.rect(222, 26, 12, 24, 3, Mat("#4a505e", "#737a8a", "#30343e"))                  # mast
    p.rect(170, 44, 124, 30, 13, Mat("#4f7f33", "#75a656", "#35591f"))                # engine hump
    p.rect(180, 52, 34, 8, 4, "#23272f", stroke=False)
    p.rect(222, 52, 34, 8, 4, "#23272f", stroke=False)
    body = "M132 112 C132 72 196 60 266 62 C322 64 350 90 352 114 C354 142 322 158 262 160 " \
           "L172 160 C142 158 132 138 132 112 Z"
    p.path(body, HELI_BODY, bbox=(132, 60, 354, 160))
    p.path("M150 140 C170 154 320 156 340 132", "none", stroke=darken(HELI_BODY.base, 0.3), sw=6, role=None,
           extra={"stroke-linecap": "round"})
    p.path("M272 68 C318 70 342 92 346 114 L290 114 C286 98 280 82 272 68 Z", GLASS, bbox=(272, 68, 346, 114))
    p.path("M286 80 C306 84 322 94 330 106", "none", stroke=WHITE, sw=5, role="hl",
           extra={"stroke-linecap": "round", "stroke-opacity": 0.8})
    p.rect(196, 80, 54, 32, 9, GLASS)
    p.rect(204, 85, 22, 6, 3, WHITE, stroke=False, role="hl", opacity=0.8)
    p.line([(262, 70), (262, 156)], darken(HELI_BODY.base, 0.35), 3)
    p.circle(176, 118, 17, WHITE, sw=3.5)
    p.star(176, 119, 13, 5.5, fill="#3d6b24", stroke=False)
    p.rect(146, 84, 100, 7, 3.5, WHITE, stroke=False, role="hl", opacity=0.35)
    p.rect(228, 158, 16, 8, 3, "#4a505e", sw=3)                                        # hook
    p.circle(348, 118, 5, "#ff4b3a", sw=2.5)
    p.glow(350, 118, 12, "#ff4b3a", 0.6)
    doc.add(p.items)
    save(out, "helicopter.svg", doc)

    doc = Doc(400, 40)
    p = Pen(doc, ow=4)
    p.rect(8, 14, 384, 12, 6, Mat("#4a505e", "#7a8191", "#2c3039"))
    for x in (8, 368):
        p.rect(x + 4, 16, 20, 8, 2, "#ffcc2e", stroke=False)
    p.rect(16, 16, 368, 3, 1.5, WHITE, stroke=False, role="hl", opacity=0.3)
    p.circle(200, 20, 12, Mat("#6a7182", "#959cad", "#444955"))
    p.circle(200, 20, 4, "#23272f", stroke=False)
    doc.add(p.items)
    save(out, "helicopter_rotor.svg", doc)

    doc = Doc(200, 260)
    p = Pen(doc, ow=4)
    for end in (56, 144):
        p.line([(100, 10), (end, 132)], OUTLINE, 8)
        p.line([(100, 10), (end, 132)], "#c9a66b", 4)
    p.circle(100, 10, 7, "#4a505e", sw=3)
    draw_crate(p, CRATES[0], 0, x=100 - 128 * 0.56, y=122 - 48 * 0.56, s=0.56)
    doc.add(p.items)
    save(out, "helicopter_crate_rope.svg", doc)


# ---------------------------------------------------------------------------
# Icons (128 x 128)
# ---------------------------------------------------------------------------

ORANGE = Mat("#ff9b2f", "#ffc274", "#d9620b")
RED = Mat("#ff4b4b", "#ff9090", "#c41e2a")
GREEN = Mat("#4fd04a", "#9aef7a", "#2a9a2e")
BLUE = Mat("#3aa0ff", "#8fd0ff", "#1f66d1")
PURPLE = Mat("#a25cf2", "#d2a6ff", "#6a2cc0")
STEELI = Mat("#a9b6c8", "#e1e8f1", "#6f7c91")
LIGHT = Mat("#f3f6fb", "#ffffff", "#c3ccd9")


def draw_padlock(p, cx, cy, s):
    p.tube([(cx - 22 * s, cy - 2 * s), (cx - 22 * s, cy - 26 * s), (cx - 12 * s, cy - 40 * s),
            (cx + 12 * s, cy - 40 * s), (cx + 22 * s, cy - 26 * s), (cx + 22 * s, cy - 2 * s)], 10 * s,
           Mat("#c3ccd9"))
    p.rect(cx - 34 * s, cy - 8 * s, 68 * s, 54 * s, 12 * s, GOLD)
    p.hl(cx - 28 * s, cy - 3 * s, 56 * s, 7 * s, 0.5)
    p.circle(cx, cy + 14 * s, 8 * s, OUTLINE, stroke=False)
    p.poly([(cx - 4 * s, cy + 16 * s), (cx + 4 * s, cy + 16 * s), (cx + 6 * s, cy + 32 * s),
            (cx - 6 * s, cy + 32 * s)], OUTLINE, stroke=False)


def _slash(p):
    p.line([(22, 106), (106, 22)], OUTLINE, 18)
    p.line([(22, 106), (106, 22)], RED.base, 10)


def _speaker(p):
    p.poly([(16, 48), (36, 48), (64, 22), (64, 106), (36, 80), (16, 80)], LIGHT, r=6)
    p.rect(16, 48, 20, 32, 4, STEELI)


def _note(p):
    p.poly([(44, 30), (104, 16), (104, 30), (44, 44)], PURPLE, r=3)
    p.rect(44, 30, 10, 64, 3, PURPLE)
    p.rect(94, 18, 10, 62, 3, PURPLE)
    p.ellipse(38, 96, 18, 14, PURPLE)
    p.ellipse(88, 82, 18, 14, PURPLE)
    p.ellipse(33, 91, 7, 4, WHITE, stroke=False, role="hl", opacity=0.6)
    p.ellipse(83, 77, 7, 4, WHITE, stroke=False, role="hl", opacity=0.6)


def _phone(p):
    p.rect(40, 14, 48, 100, 12, Mat("#4b5568", "#6f7a90", "#2f3646"))
    p.rect(47, 26, 34, 70, 5, BLUE, sw=3)
    p.circle(64, 104, 4, "#a9b6c8", stroke=False)
    p.hl(52, 30, 6, 40, 0.4)


def write_icons(out):
    def icon(name, fn, ow=5.5):
        doc = Doc(128, 128)
        p = Pen(doc, ow=ow)
        fn(p)
        doc.add(p.items)
        save(out, "icon_%s.svg" % name, doc)

    def shop(p):
        p.tube([(10, 24), (24, 24), (38, 86), (104, 86)], 7, Mat("#5a6478"))
        p.poly([(26, 34), (114, 34), (104, 76), (36, 76)], ORANGE, r=6)
        for x in (48, 66, 84, 100):
            p.line([(x, 38), (x - 4 * (x - 70) / 40, 72)], darken(ORANGE.base, 0.3), 3.5)
        p.line([(30, 55), (108, 55)], darken(ORANGE.base, 0.3), 3.5)
        p.hl(34, 38, 60, 6, 0.5)
        p.circle(46, 104, 10, Mat("#4a505e", "#737a8a", "#2c3039"))
        p.circle(96, 104, 10, Mat("#4a505e", "#737a8a", "#2c3039"))
        p.circle(46, 104, 3.5, "#c3ccd9", stroke=False)
        p.circle(96, 104, 3.5, "#c3ccd9", stroke=False)

    def career(p):
        p.tube([(30, 34), (14, 36), (16, 56), (36, 64)], 7, GOLD)
        p.tube([(98, 34), (114, 36), (112, 56), (92, 64)], 7, GOLD)
        p.rect(38, 100, 52, 16, 5, Mat("#8a4f1e", "#b8753e", "#5c3210"))
        p.rect(54, 74, 20, 28, 4, GOLD)
        p.path("M28 18 L100 18 L98 44 C96 70 80 82 64 82 C48 82 32 70 30 44 Z", GOLD, bbox=(28, 18, 100, 82))
        p.star(64, 47, 17, 7.5, fill=Mat("#fff6c0", "#ffffff", "#ffc93a"), sw=3)
        p.hl(36, 23, 10, 34, 0.5)

    def speed(p):
        p.path("M12 92 A52 52 0 0 1 116 92 Z", LIGHT, bbox=(12, 40, 116, 92))
        for (a0, a1, c) in ((180, 240, "#4fd04a"), (240, 300, "#ffd23f"), (300, 360, "#ff4b4b")):
            x0, y0 = arc_pt(64, 92, 40, a0)
            x1, y1 = arc_pt(64, 92, 40, a1)
            p.path("M%s A40 40 0 0 1 %s" % (P(x0, y0), P(x1, y1)), "none", stroke=c, sw=12,
                   extra={"stroke-linecap": "butt"})
        x, y = arc_pt(64, 92, 44, 318)
        p.tube([(64, 92), (x, y)], 6, RED)
        p.circle(64, 92, 10, Mat("#4a505e", "#737a8a", "#2c3039"))
        p.rect(8, 88, 112, 16, 7, Mat("#4a505e", "#737a8a", "#2c3039"))
        p.poly(bolt_pts(100, 34, 0.5), Mat("#ffe14a", "#fff6b0", "#ffae00"), r=1.5, sw=4)

    def wheel(p):
        draw_wheel(p, 64, 68, 50, bulbs=8)
        p.poly([(52, 6), (76, 6), (64, 30)], RED, r=3, sw=4)

    def ruby_video(p):
        draw_ruby(p, 58, 56, 0.95)
        p.circle(94, 94, 24, Mat("#3aa0ff", "#8fd0ff", "#1f66d1"))
        p.poly([(87, 81), (108, 94), (87, 107)], WHITE, r=3, stroke=False)

    def settings(p):
        p.poly(gear_pts(64, 64, 54, 42, 8, -90), STEELI, r=4)
        p.circle(64, 64, 18, Mat("#4a505e", "#737a8a", "#2c3039"))
        p.path("M24 50 A42 42 0 0 1 52 22", "none", stroke=WHITE, sw=6, role="hl",
               extra={"stroke-linecap": "round", "stroke-opacity": 0.6})

    def trash(p):
        p.poly([(26, 38), (102, 38), (94, 116), (34, 116)], Mat("#8a98ad", "#c0cbdb", "#5e6b80"), r=8)
        for x in (48, 64, 80):
            p.line([(x, 50), (x + (x - 64) * 0.08, 104)], darken("#8a98ad", 0.35), 6)
        p.rect(16, 24, 96, 16, 6, Mat("#6f7d94", "#9eabbf", "#4c586c"))
        p.rect(50, 12, 28, 14, 5, Mat("#6f7d94", "#9eabbf", "#4c586c"))
        p.hl(32, 44, 8, 60, 0.4)

    def video(p):
        p.rect(10, 24, 108, 80, 20, RED)
        p.hl(20, 30, 88, 8, 0.45)
        p.poly([(50, 42), (86, 64), (50, 86)], WHITE, r=5)

    def close(p):
        p.circle(64, 64, 54, RED)
        p.tube([(42, 42), (86, 86)], 14, LIGHT)
        p.tube([(86, 42), (42, 86)], 14, LIGHT)
        p.path("M24 50 A42 42 0 0 1 52 22", "none", stroke=WHITE, sw=6, role="hl",
               extra={"stroke-linecap": "round", "stroke-opacity": 0.5})

    def sound_on(p):
        _speaker(p)
        for r in (18, 34):
            x0, y0 = arc_pt(66, 64, r + 8, -48)
            x1, y1 = arc_pt(66, 64, r + 8, 48)
            p.path("M%s A%s %s 0 0 1 %s" % (P(x0, y0), r + 8, r + 8, P(x1, y1)), "none", stroke=OUTLINE,
                   sw=14, extra={"stroke-linecap": "round"})
            p.path("M%s A%s %s 0 0 1 %s" % (P(x0, y0), r + 8, r + 8, P(x1, y1)), "none", stroke="#4fd04a",
                   sw=7, extra={"stroke-linecap": "round"})

    def sound_off(p):
        _speaker(p)
        p.tube([(80, 46), (112, 82)], 9, RED)
        p.tube([(112, 46), (80, 82)], 9, RED)

    def music_on(p):
        _note(p)

    def music_off(p):
        _note(p)
        _slash(p)

    def vib_on(p):
        _phone(p)
        for sx in (-1, 1):
            x = 64 + sx * 40
            pts = [(x, 34), (x + sx * 10, 46), (x, 58), (x + sx * 10, 70), (x, 82), (x + sx * 10, 94)]
            p.line(pts, OUTLINE, 13)
            p.line(pts, "#ff9b2f", 6)

    def vib_off(p):
        _phone(p)
        _slash(p)

    def lock(p):
        draw_padlock(p, 64, 64, 1.05)

    def hand(p):
        glove = Mat("#ffffff", "#ffffff", "#d5dce8")
        p.rect(38, 104, 56, 20, 6, BLUE)                                  # cuff
        p.rect(50, 8, 22, 66, 11, glove)                                  # index finger
        p.poly([(20, 66), (40, 56), (54, 80), (34, 92)], glove, r=10)     # thumb
        p.rect(36, 54, 66, 56, 18, glove)                                 # palm
        for (x, y, h) in ((70, 50, 30), (84, 56, 28)):
            p.rect(x, y, 18, h, 9, glove)
        p.line([(72, 74), (72, 84)], "#b9c3d3", 3)
        p.line([(86, 78), (86, 88)], "#b9c3d3", 3)
        p.rect(55, 14, 6, 30, 3, "#dfe6f1", stroke=False, role="hl")

    def star(p):
        p.star(64, 68, 58, 26, fill=GOLD, r=4)
        p.poly([(40, 50), (58, 46), (50, 60)], WHITE, stroke=False, role="hl", opacity=0.6)

    def plus(p):
        p.circle(64, 64, 54, GREEN)
        p.rect(54, 30, 20, 68, 6, LIGHT)
        p.rect(30, 54, 68, 20, 6, LIGHT)
        p.rect(56, 56, 16, 16, 0, LIGHT, stroke=False)
        p.path("M24 50 A42 42 0 0 1 52 22", "none", stroke=WHITE, sw=6, role="hl",
               extra={"stroke-linecap": "round", "stroke-opacity": 0.5})

    def back(p):
        p.circle(64, 64, 54, BLUE)
        p.poly([(30, 64), (62, 34), (62, 52), (98, 52), (98, 76), (62, 76), (62, 94)], LIGHT, r=4)
        p.path("M24 50 A42 42 0 0 1 52 22", "none", stroke=WHITE, sw=6, role="hl",
               extra={"stroke-linecap": "round", "stroke-opacity": 0.5})

    for name, fn in (("shop", shop), ("career", career), ("speed", speed), ("wheel", wheel),
                     ("ruby_video", ruby_video), ("settings", settings), ("trash", trash), ("video", video),
                     ("close", close), ("sound_on", sound_on), ("sound_off", sound_off), ("music_on", music_on),
                     ("music_off", music_off), ("vibration_on", vib_on), ("vibration_off", vib_off),
                     ("lock", lock), ("hand", hand), ("star", star), ("plus", plus), ("back", back)):
        icon(name, fn)


# ---------------------------------------------------------------------------
# Wheel of fortune
# ---------------------------------------------------------------------------

WEDGE_COLOURS = ["#ff4b4b", "#ff9b2f", "#ffd23f", "#4fd04a", "#2fd6c8", "#3aa0ff", "#8a5cf6", "#ff5cb8"]


def draw_wheel(p, cx, cy, r, bulbs=16):
    """Wedge i spans clockwise from 12 o'clock + 45*i degrees."""
    rim = r * 1.0
    face = r * 0.84
    p.circle(cx, cy + r * 0.04, rim, "#000000", stroke=False, opacity=0.25)
    p.circle(cx, cy, rim, Mat("#b8283f", "#e25570", "#6a1022"))
    for i, c in enumerate(WEDGE_COLOURS):
        a0, a1 = -90 + 45 * i, -90 + 45 * (i + 1)
        x0, y0 = arc_pt(cx, cy, face, a0)
        x1, y1 = arc_pt(cx, cy, face, a1)
        grad = p.doc.rad(((0.0, lighten(c, 0.35), 1.0), (1.0, c, 1.0)), cx=cx, cy=cy, r=face, user=True)
        p.path("M%s L%s A%s %s 0 0 1 %s Z" % (P(cx, cy), P(x0, y0), fmt(face), fmt(face), P(x1, y1)), grad,
               stroke=darken(c, 0.45), sw=max(1.5, r * 0.012))
    for i in range(8):
        x, y = arc_pt(cx, cy, face, -90 + 45 * i)
        p.line([(cx, cy), (x, y)], "#ffe27a", max(2.0, r * 0.022))
    p.circle(cx, cy, face, "none", stroke=OUTLINE, sw=max(2.5, r * 0.025))
    for i in range(bulbs):
        x, y = arc_pt(cx, cy, (rim + face) / 2, -90 + 360.0 * (i + 0.5) / bulbs)
        br = (rim - face) * 0.3
        c = "#fff6b0" if i % 2 == 0 else "#ffd23f"
        p.glow(x, y, br * 2.2, "#fff3a0", 0.6)
        p.circle(x, y, br, c, sw=max(1.5, r * 0.01))
    p.path("M%s A%s %s 0 0 1 %s" % (P(*arc_pt(cx, cy, face * 0.92, 200)), fmt(face * 0.92), fmt(face * 0.92),
                                     P(*arc_pt(cx, cy, face * 0.92, 250))), "none", stroke=WHITE,
           sw=max(3, r * 0.03), role="hl", extra={"stroke-linecap": "round", "stroke-opacity": 0.45})
    p.circle(cx, cy, r * 0.16, GOLD)
    p.star(cx, cy, r * 0.1, r * 0.045, fill="#fff3b0", stroke=False)


def write_wheel(out):
    doc = Doc(600, 600)
    p = Pen(doc, ow=8)
    draw_wheel(p, 300, 300, 290)
    for i in range(8):
        x, y = arc_pt(300, 300, 246, -90 + 45 * i)
        p.circle(x, y, 8, GOLD, sw=3)
    doc.add(p.items)
    save(out, "wheel.svg", doc)

    doc = Doc(120, 160)
    p = Pen(doc, ow=6)
    p.poly([(26, 60), (94, 60), (60, 152)], RED, r=6)
    p.circle(60, 48, 38, GOLD)
    p.circle(60, 48, 24, RED)
    p.circle(53, 40, 8, WHITE, stroke=False, role="hl", opacity=0.6)
    doc.add(p.items)
    save(out, "wheel_pointer.svg", doc)


# ---------------------------------------------------------------------------
# Home backdrop (1080 x 1920)
# ---------------------------------------------------------------------------
# Zones the scene lays out against: sky and battlefield 0-700 (the wall stands
# on the ground line at y 700; sandy ground to 776), the firing deck 776-1032,
# the workshop floor 1032-1920 (board, then the bottom bar from about 1740).


def write_background(out):
    doc = Doc(1080, 1920)
    p = Pen(doc, ow=6)
    p.rect(0, 0, 1080, 780, 0, doc.lin(((0, "#3a8fe0", 1), (0.55, "#7cc8ff", 1), (1, "#d6f1ff", 1))),
           stroke=False)
    p.glow(860, 150, 260, "#fff6c0", 0.55)
    p.circle(860, 150, 62, "#fff3b0", stroke=False, opacity=0.9)
    rng = random.Random(42)
    for (cx, cy, s) in ((180, 210, 1.0), (620, 120, 0.8), (960, 360, 0.9), (420, 330, 0.6)):
        for k in range(5):
            x = cx + (k - 2) * 46 * s
            y = cy - (30 if k in (1, 2, 3) else 0) * s - (18 if k == 2 else 0) * s
            p.circle(x, y, 46 * s * (1.2 if k == 2 else 1.0), WHITE, stroke=False, opacity=0.75)
        p.rect(cx - 130 * s, cy - 10 * s, 260 * s, 56 * s, 28 * s, WHITE, stroke=False, opacity=0.75)
    # distant hills, two layers
    far = "M0 600 C120 520 240 560 330 530 C430 496 520 560 640 520 C760 480 880 540 1080 500 L1080 780 L0 780 Z"
    p.path(far, doc.lin(((0, "#8fb4cf", 1), (1, "#a9c8dc", 1))), stroke=False)
    for (x, w, h, notch) in ((70, 60, 120, 0.4), (140, 44, 80, 0.7), (880, 70, 140, 0.3), (960, 50, 96, 0.6),
                             (520, 40, 70, 0.5)):
        base_y = 600
        top = base_y - h
        pts = [(x, base_y), (x, top + 10), (x + w * notch, top), (x + w * notch + 8, top + 22),
               (x + w, top + 14), (x + w, base_y)]
        p.poly(pts, "#7f9dba", stroke=False)
        for k in range(int(h // 30)):
            p.rect(x + 10, top + 24 + k * 28, 10, 12, 2, "#6c89a6", stroke=False)
            if w > 50:
                p.rect(x + w - 22, top + 30 + k * 28, 10, 12, 2, "#6c89a6", stroke=False)
    near = "M0 660 C160 610 300 650 420 630 C560 606 700 664 860 628 C960 606 1030 630 1080 620 L1080 780 " \
           "L0 780 Z"
    p.path(near, doc.lin(((0, "#7a9a6a", 1), (1, "#93ae7e", 1))), stroke=False)
    # battlefield ground the wall stands on
    p.rect(0, 700, 1080, 80, 0, doc.lin(((0, "#c2a46c", 1), (1, "#a88a52", 1))), stroke=False)
    for k in range(14):
        x = rng.uniform(0, 1080)
        p.ellipse(x, rng.uniform(716, 770), rng.uniform(20, 50), rng.uniform(4, 8), "#8e7344", stroke=False,
                  opacity=0.5)
    p.line([(0, 700), (1080, 700)], darken("#a88a52", 0.3), 4)
    for (x0, n) in ((-10, 3), (968, 3)):                        # sandbags at the edges
        for row in range(2):
            for k in range(n - row):
                x = x0 + k * 44 + row * 22
                y = 744 - row * 26
                p.rect(x, y, 48, 28, 13, Mat("#c9b07a", "#e6d2a0", "#9a8050"), sw=4)
    # firing deck
    p.rect(0, 776, 1080, 256, 0, doc.lin(((0, "#6d7a90", 1), (0.5, "#5a667b", 1), (1, "#4a5568", 1))),
           stroke=False)
    for i in range(28):
        x = i * 40
        p.poly([(x, 776), (x + 20, 776), (x + 4, 806), (x - 16, 806)], "#ffcc2e", stroke=False)
        p.poly([(x + 20, 776), (x + 40, 776), (x + 24, 806), (x + 4, 806)], "#2b2f38", stroke=False)
    p.line([(0, 776), (1080, 776)], OUTLINE, 6)
    p.line([(0, 806), (1080, 806)], OUTLINE, 5)
    for x in (270, 540, 810):
        p.line([(x, 808), (x, 1030)], "#3e475a", 5)
    p.line([(0, 918), (1080, 918)], "#3e475a", 4)
    for x in range(30, 1080, 90):
        for y in (826, 1010):
            p.circle(x, y, 5, "#8793a8", stroke=False)
    p.rect(0, 812, 1080, 10, 0, WHITE, stroke=False, opacity=0.12)
    p.rect(0, 1024, 1080, 14, 0, "#000000", stroke=False, opacity=0.35)
    p.line([(0, 1032), (1080, 1032)], OUTLINE, 6)
    # workshop floor
    p.rect(0, 1035, 1080, 885, 0, doc.lin(((0, "#323b52", 1), (1, "#1f2536", 1))), stroke=False)
    for y in range(1135, 1920, 130):
        p.line([(0, y), (1080, y)], "#2a3246", 4)
    for x in range(0, 1080, 135):
        p.line([(x + 67, 1035), (x + 67, 1920)], "#2a3246", 4)
    p.glow(540, 1400, 560, "#4d5f88", 0.35)
    p.rect(0, 1035, 1080, 40, 0, doc.lin(((0, "#000000", 0.4), (1, "#000000", 0.0))), stroke=False)
    p.rect(0, 1740, 1080, 180, 0, doc.lin(((0, "#000000", 0.0), (1, "#000000", 0.35))), stroke=False)
    doc.add(p.items)
    save(out, "background.svg", doc)


# ---------------------------------------------------------------------------
# Buttons, panel, particles
# ---------------------------------------------------------------------------

BUTTONS = {
    "green": Mat("#4fd04a", "#93ef74", "#2f9f31"),
    "blue": Mat("#3aa0ff", "#8cd0ff", "#2168d6"),
    "orange": Mat("#ff9b2f", "#ffc777", "#e0660d"),
    "grey": Mat("#9aa3b0", "#c9d0da", "#6f7887"),
}


def write_buttons(out):
    for name, m in BUTTONS.items():
        doc = Doc(400, 140)
        p = Pen(doc, ow=6)
        p.rect(6, 16, 388, 118, 40, darken(m.dark, 0.25))
        p.rect(6, 6, 388, 116, 40, m)
        p.rect(20, 14, 360, 44, 22, WHITE, stroke=False, role="hl", opacity=0.3)
        p.rect(6, 6, 388, 116, 40, "none", stroke=lighten(m.base, 0.35), sw=3)
        p.rect(6, 6, 388, 116, 40, "none")
        doc.add(p.items)
        save(out, "button_%s.svg" % name, doc)

    doc = Doc(900, 1100)
    p = Pen(doc, ow=8)
    p.rect(14, 24, 872, 1068, 52, "#000000", stroke=False, opacity=0.3)
    p.rect(10, 10, 880, 1070, 52, Mat("#33405e", "#46557a", "#232c42"))
    p.rect(38, 170, 824, 874, 34, Mat("#eef2f8", "#ffffff", "#d5dce8"), stroke=darken("#33405e", 0.3), sw=5)
    p.rect(46, 178, 808, 24, 12, "#000000", stroke=False, opacity=0.06)
    head = "M10 62 Q10 10 62 10 L838 10 Q890 10 890 62 L890 150 L10 150 Z"
    p.path(head, Mat("#3aa0ff", "#8cd0ff", "#2168d6"), bbox=(10, 10, 890, 150))
    p.rect(30, 22, 840, 44, 22, WHITE, stroke=False, role="hl", opacity=0.3)
    p.rect(10, 144, 880, 14, 0, darken("#2168d6", 0.3), stroke=False)
    for (x, y) in ((40, 120), (860, 120), (40, 1050), (860, 1050)):
        p.circle(x, y, 9, "#a9b6c8", sw=3)
    doc.add(p.items)
    save(out, "panel.svg", doc)

    doc = Doc(64, 64)
    p = Pen(doc)
    p.glow(32, 32, 32, "#fff3a0", 0.8)
    p.poly(star_pts(32, 32, 28, 6, 4, -90), "#ffffff", stroke=False)
    p.poly(star_pts(32, 32, 16, 4, 4, -45), "#fff6b0", stroke=False, opacity=0.8)
    doc.add(p.items)
    save(out, "spark.svg", doc)

    doc = Doc(128, 128)
    p = Pen(doc)
    p.glow(64, 92, 64, "#ffb020", 0.7)
    outer = []
    for i in range(14):
        a = -90 + i * 360 / 14
        r = 60 if i == 0 else (34 if i % 2 else (46 if i in (2, 12) else 26))
        outer.append(arc_pt(64, 92, r * (1.0 if i % 2 == 0 else 0.55), a))
    p.poly(outer, Mat("#ff7a1a", "#ffb347", "#ff5a12"), r=3, stroke="#d9430b", sw=3)
    inner = [(64 + (x - 64) * 0.62, 92 + (y - 92) * 0.62) for x, y in outer]
    p.poly(inner, "#ffd23f", r=3, stroke=False)
    core = [(64 + (x - 64) * 0.32, 92 + (y - 92) * 0.32) for x, y in outer]
    p.poly(core, "#fffbe0", r=3, stroke=False)
    doc.add(p.items)
    save(out, "muzzle.svg", doc)

    doc = Doc(128, 128)
    p = Pen(doc)
    p.glow(64, 64, 64, "#ffffff", 0.5)
    cols = ["#ff4b4b", "#ffd23f", "#4fd04a", "#3aa0ff", "#a25cf2", "#ff9b2f"]
    for i in range(12):
        a = i * 30
        x0, y0 = arc_pt(64, 64, 14, a - 5)
        x1, y1 = arc_pt(64, 64, 14, a + 5)
        xt, yt = arc_pt(64, 64, 60 if i % 2 == 0 else 46, a)
        p.poly([(x0, y0), (xt, yt), (x1, y1)], cols[i % len(cols)], stroke=False)
        p.circle(xt, yt, 4 if i % 2 == 0 else 3, lighten(cols[i % len(cols)], 0.5), stroke=False)
    p.star(64, 64, 20, 8, fill="#fffbe0", stroke=False)
    doc.add(p.items)
    save(out, "firework.svg", doc)


# ---------------------------------------------------------------------------
# Application icon (256 x 256)
# ---------------------------------------------------------------------------


def write_app_icon(out):
    doc = Doc(256, 256)
    p = Pen(doc, ow=7)
    tile = rpoly_d([(8, 8), (248, 8), (248, 248), (8, 248)], 48)
    p.path(tile, doc.lin(((0, "#d9cbb4", 1), (1, "#a8987e", 1))), bbox=(8, 8, 248, 248))
    # four rows of bricks kept clear of the rounded corners
    for row in range(4):
        y = 34 + row * 48
        x = -44 if row % 2 else 0
        while x < 256:
            xs, xe = max(x + 4, 16), min(x + 84, 240)
            if xe - xs > 14:
                base = ("#c0583a", "#b04a32", "#c86444")[(row + x // 88) % 3]
                p.rect(xs, y + 4, xe - xs, 40, 7, Mat(base, lighten(base, 0.25), darken(base, 0.25)), sw=4)
            x += 88
    # the breach the gun has blown, with cracks running out of it
    hole = [(150, 40), (196, 34), (222, 64), (214, 108), (176, 120), (142, 96), (136, 62)]
    for pts in (((180, 78), (120, 64), (96, 84), (60, 70)), ((180, 78), (226, 150), (214, 196)),
                ((180, 78), (150, 150), (170, 200))):
        p.poly(_taper(list(pts), 12), "#17110f", stroke=False)
    p.poly([(x + 5, y + 6) for x, y in hole], WHITE, r=8, stroke=False, opacity=0.35)
    p.poly(hole, "#17110f", r=8, stroke=False)
    p.poly([(180 + (x - 180) * 0.5, 78 + (y - 78) * 0.5) for x, y in hole], "#000000", r=5, stroke=False)
    p.glow(116, 142, 110, "#ffd23a", 0.65)
    _, gun, _ = weapon_piece(doc, 36)
    p.items.append(group([gun], "translate(116 142) rotate(32) scale(0.7) translate(-128 -128)"))
    mz = [arc_pt(0, 0, 40 if i % 2 == 0 else 16, -58 + i * 36) for i in range(10)]
    flash = [Node("path", _attrs(d=rpoly_d(mz, 2), fill="#ffd23f", stroke="#ff7a1a", stroke_width=5.0,
                                 stroke_linejoin="round")),
             Node("path", _attrs(d=rpoly_d([(x * 0.45, y * 0.45) for x, y in mz], 2), fill="#fffbe0"))]
    p.items.append(group(flash, "translate(166 62)"))
    p.path(tile, "none", bbox=(8, 8, 248, 248), sw=9)
    doc.add(p.items)
    save(out, "icon.svg", doc)


# ---------------------------------------------------------------------------
# Output
# ---------------------------------------------------------------------------

WRITTEN = []


def save(out, name, doc):
    text = doc.svg()
    for banned in ("<filter", "<mask", "<clipPath", "<pattern", "<text", "<style", "<image", "<use"):
        if banned in text:
            raise SystemExit("%s uses %s, which the game's SVG loader cannot draw" % (name, banned))
    path = os.path.join(out, name)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    WRITTEN.append(name)


ARCH_NAMES = ["pistol", "SMG", "shotgun", "assault rifle", "sniper rifle", "minigun", "rocket launcher",
              "plasma cannon"]
TIER_WORDS = ["steel", "green camo", "blue", "purple", "gold"]


def describe():
    """One line per file, in the order the README lists them."""
    lines = []
    for level in range(1, 41):
        arch, tier = divmod(level - 1, 5)  # a bigger gun every five levels, finer within them
        lines.append(("weapon_%02d.svg" % level, "weapon level %d: %s %s, muzzle up, 256 box"
                      % (level, TIER_WORDS[tier], ARCH_NAMES[arch])))
    for level in range(1, 41):
        lines.append(("weapon_locked_%02d.svg" % level, "weapon level %d not yet revealed: slate silhouette" % level))
    for band, word in enumerate(("wood", "steel", "gold", "epic (purple, glowing)")):
        lines.append(("crate_%d.svg" % (band + 1), "military crate, %s; band %d of the weapon levels, 256 box"
                      % (word, band + 1)))
    lines += [
        ("coin.svg", "coin, 128 box"),
        ("coin_small.svg", "small coin for coin-rain particles, 64 box"),
        ("ruby.svg", "ruby, 128 box"),
        ("speed_point.svg", "speed point token (gear with a lightning bolt), 128 box"),
    ]
    for i, word in enumerate(("brick", "stone blocks", "concrete slabs", "riveted steel plates",
                              "reinforced concrete with steel beams", "armoured bunker panels",
                              "titanium hex armour", "basalt blocks with glowing seams", "energy wall with circuits",
                              "gold-trimmed fortress with a crown of spikes (top 36 px partly see-through)")):
        lines.append(("wall_%02d.svg" % (i + 1), "wall of level index %d: %s, 1000 x 400" % (i, word)))
    for stage, word in ((1, "a few hairline cracks"), (2, "more cracks and two holes"),
                        (3, "cracks across the wall and five holes")):
        lines.append(("wall_crack_%d.svg" % stage, "crack overlay stage %d (%s), transparent, 1000 x 400"
                      % (stage, word)))
    lines += [
        ("socket.svg", "firing-line socket pad, 200 box; the pad top centre is at (100, 100)"),
        ("socket_broken.svg", "socket whose weapon is worn out: red warning light, sparks, smoke"),
        ("socket_locked.svg", "socket not yet bought: grey pad with a padlock"),
        ("socket_bonus.svg", "the bonus socket: golden pad with a star"),
        ("cell.svg", "merge cell tile, 200 box (tile spans 10..190)"),
        ("cell_highlight.svg", "merge cell of a merge partner: same tile with a green glowing border"),
        ("helicopter.svg", "helicopter body facing right, 400 x 200; rotor hub on the mast top at (228, 28), "
         "rope hook under the belly at (236, 166)"),
        ("helicopter_rotor.svg", "main rotor blade alone, 400 x 40, hub at its centre; squeeze it horizontally "
         "to spin it"),
        ("helicopter_crate_rope.svg", "wooden crate on two ropes, 200 x 260; the rope knot (100, 10) goes on the "
         "hook"),
    ]
    icon_words = [
        ("shop", "weapon shop (shopping cart)"), ("career", "career statistics (trophy)"),
        ("speed", "speed boost (speedometer)"), ("wheel", "wheel of fortune"),
        ("ruby_video", "rubies for a video (ruby with a play badge)"), ("settings", "settings (gear)"),
        ("trash", "trash bin"), ("video", "watch a video (play button)"), ("close", "close (red round X)"),
        ("sound_on", "sound on"), ("sound_off", "sound off"), ("music_on", "music on"), ("music_off", "music off"),
        ("vibration_on", "vibration on"), ("vibration_off", "vibration off"), ("lock", "padlock"),
        ("hand", "pointing hand of the guide, finger tip at (61, 8)"), ("star", "star"),
        ("plus", "plus (green round)"), ("back", "back (blue round arrow)"),
    ]
    for name, word in icon_words:
        lines.append(("icon_%s.svg" % name, "icon: %s, 128 box" % word))
    lines += [
        ("wheel.svg", "wheel of fortune, 600 box, no labels; wedge i spans clockwise from 12 o'clock + 45*i "
         "degrees (red, orange, yellow, green, teal, blue, violet, pink)"),
        ("wheel_pointer.svg", "pointer for the top of the wheel, tip pointing down at (60, 152), 120 x 160"),
        ("background.svg", "home backdrop, 1080 x 1920: sky and battlefield 0-700 (ground line at y 700, ground "
         "strip to 776), firing deck 776-1032, workshop floor 1032-1920 (darkening from 1740 for the bottom bar)"),
        ("button_green.svg", "wide bevelled button, green, 400 x 140 (face 6..122, lip below)"),
        ("button_blue.svg", "wide bevelled button, blue"),
        ("button_orange.svg", "wide bevelled button, orange"),
        ("button_grey.svg", "wide bevelled button, grey (disabled)"),
        ("panel.svg", "dialog frame, 900 x 1100: header band 10..150 for the title, content area 38..862 x "
         "170..1044"),
        ("spark.svg", "spark/glint particle, 64 box"),
        ("muzzle.svg", "muzzle flash, flame reaching up from its centre at (64, 92), 128 box"),
        ("firework.svg", "firework star-burst particle, 128 box"),
        ("icon.svg", "application icon: a merged gold rifle firing at a cracked brick wall, 256 box"),
    ]
    return lines


def write_readme(out):
    lines = describe()
    names = [n for n, _ in lines]
    if sorted(names) != sorted(WRITTEN):
        missing = sorted(set(WRITTEN) ^ set(names))
        raise SystemExit("README and written files disagree: %s" % ", ".join(missing))
    text = ["# Art", "",
            "Generated by scripts/art/make_art.py; edit the script, not the SVGs, then run "
            "`python3 scripts/art/make_art.py`.",
            "",
            "Style: flat shapes with a soft top-lit gradient, one dark outline colour (#1c2035), white highlights; "
            "no text. Only what SDL_image's SVG loader (nanosvg) draws: paths, basic shapes, linear and radial "
            "gradients (bounding-box coordinates written as percentages), strokes, opacity, transforms.",
            "",
            "Weapon levels run through five rarity tiers of eight archetypes: levels 1-8 steel, 9-16 green, "
            "17-24 blue, 25-32 purple, 33-40 gold; within a tier pistol, SMG, shotgun, assault rifle, sniper, "
            "minigun, rocket launcher, plasma cannon. Each tier adds parts where the gun has room: green a "
            "red-dot sight and camo, blue a scope, muzzle brake and stripe and a faint blue glow, purple glow rings, "
            "an under-barrel module, energy vents and a purple glow, gold spikes, gems, a ray burst and sparkles.",
            ""]
    for name, what in lines:
        text.append("- `%s` — %s" % (name, what))
    with open(os.path.join(out, "README.md"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(text) + "\n")


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.normpath(os.path.join(here, "..", "..", "assets", "art"))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=default_out, help="folder to write the SVG files into")
    args = ap.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    write_weapons(args.out)
    write_crates(args.out)
    write_currencies(args.out)
    write_walls(args.out)
    write_sockets(args.out)
    write_cells(args.out)
    write_helicopter(args.out)
    write_icons(args.out)
    write_wheel(args.out)
    write_background(args.out)
    write_buttons(args.out)
    write_app_icon(args.out)
    write_readme(args.out)
    print("wrote %d files into %s" % (len(WRITTEN), args.out))


if __name__ == "__main__":
    main(sys.argv[1:])
