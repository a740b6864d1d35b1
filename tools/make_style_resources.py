#!/usr/bin/env python3
"""Writes the bright and dark style sheets and their 20 x 20 pictures into resources/.

Run from anywhere: python3 tools/make_style_resources.py
Both sheets fill one template (tools/style_template.qss) with their palette; the dark one starts with rules of its
own. The pictures are drawn in plain Python: shapes are tested per sub-pixel (4 x 4 per pixel) and written as RGBA
PNG files.
"""
import math
import os
import struct
import zlib

SIZE = 20
SUB = 4


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                  + chunk(b"IEND", b""))


def rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def render(layers, fade=1.0):
    """layers: (inside(x, y) -> bool, colour) from bottom to top; returns rows of RGBA."""
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            r = g = b = a = 0.0
            for sy in range(SUB):
                for sx in range(SUB):
                    x = px + (sx + 0.5) / SUB
                    y = py + (sy + 0.5) / SUB
                    colour = None
                    for inside, c in layers:
                        if inside(x, y):
                            colour = c
                    if colour is not None:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        a += 1
            n = SUB * SUB
            if a:
                row.append((round(r / a), round(g / a), round(b / a), round(255 * fade * a / n)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def rounded_box(left, top, right, bottom, radius):
    def inside(x, y):
        if not (left <= x <= right and top <= y <= bottom):
            return False
        cx = min(max(x, left + radius), right - radius)
        cy = min(max(y, top + radius), bottom - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    return inside


def disc(cx, cy, radius):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def polyline(points, width):
    def near(x, y, a, b):
        ax, ay = a
        bx, by = b
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) <= width / 2
    return lambda x, y: any(near(x, y, points[i], points[i + 1]) for i in range(len(points) - 1))


def triangle(a, b, c):
    def side(p, q, x, y):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

    def inside(x, y):
        s1, s2, s3 = side(a, b, x, y), side(b, c, x, y), side(c, a, x, y)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
    return inside


def rect(left, top, right, bottom):
    return lambda x, y: left <= x <= right and top <= y <= bottom


ARROWS = {
    "add_top": ((10, 5.5), (16, 14), (4, 14)),
    "add_bottom": ((4, 6), (16, 6), (10, 14.5)),
    "add_left": ((5.5, 10), (14, 4), (14, 16)),
    "add_right": ((6, 4), (14.5, 10), (6, 16)),
}


def draw_folder(folder, palette):
    os.makedirs(folder, exist_ok=True)
    box_outer = rounded_box(2, 2, 18, 18, 3)
    box_inner = rounded_box(3.2, 3.2, 16.8, 16.8, 2)
    tick = polyline([(5.5, 10.2), (8.7, 13.4), (14.6, 6.6)], 2.4)
    inner_square = rounded_box(6.5, 6.5, 13.5, 13.5, 1)
    boxes = {
        "checkbox_unchecked": [(box_outer, palette["border"]), (box_inner, palette["fill"])],
        "checkbox_checked": [(box_outer, palette["border"]), (box_inner, palette["fill"]), (tick, palette["mark"])],
        "checkbox_parcial": [(box_outer, palette["border"]), (box_inner, palette["fill"]),
                             (inner_square, palette["mark"])],
    }
    ring_outer = disc(10, 10, 8)
    ring_inner = disc(10, 10, 6.6)
    dot = disc(10, 10, 3.4)
    radios = {
        "radiobutton_unchecked": [(ring_outer, palette["border"]), (ring_inner, palette["fill"])],
        "radiobutton_checked": [(ring_outer, palette["ring"]), (ring_inner, palette["fill"]), (dot, palette["mark"])],
    }
    for name, layers in {**boxes, **radios}.items():
        png(os.path.join(folder, name + ".png"), render(layers))
        png(os.path.join(folder, name + "_disable.png"), render(layers, fade=0.4))
    for name, corners in ARROWS.items():
        png(os.path.join(folder, name + ".png"), render([(triangle(*corners), palette["arrow"])]))
    plus = [(rect(4, 8.8, 16, 11.2), palette["sign"]), (rect(8.8, 4, 11.2, 16), palette["sign"])]
    minus = [(rect(4, 8.8, 16, 11.2), palette["sign"])]
    png(os.path.join(folder, "branch_open.png"), render(plus))
    png(os.path.join(folder, "branch_close.png"), render(minus))
    png(os.path.join(folder, "calendar_prevmonth.png"),
        render([(polyline([(12.5, 4.5), (7, 10), (12.5, 15.5)], 2.6), palette["sign"])]))
    png(os.path.join(folder, "calendar_nextmonth.png"),
        render([(polyline([(7.5, 4.5), (13, 10), (7.5, 15.5)], 2.6), palette["sign"])]))


PALETTES = {
    "silvery": {
        "text": "#000000", "panel": "#F5F5F5", "border": "#B2B6B9", "normalTop": "#E1E4E6",
        "normalBottom": "#CCD3D9", "darkTop": "#F2F3F4", "darkBottom": "#E7E9EB", "highlight": "#00BB9E",
        "ownFolder": "silvery", "arrowFolder": "darkblack",
        "headerBackground": "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #F2F3F4, stop:1 #E7E9EB)",
    },
    "darkblack": {
        "text": "#D7E2E9", "panel": "#1F2026", "border": "#111214", "normalTop": "#242629",
        "normalBottom": "#141518", "darkTop": "#007DC4", "darkBottom": "#0074BF", "highlight": "#00BB9E",
        "ownFolder": "darkblack", "arrowFolder": "silvery",
        "headerBackground": "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(35, 35, 35), stop:1 rgb(65, 65, 65))",
    },
}

DARK_PRELUDE = """QWidget {
    background-color: rgb(44, 46, 48);
}
QRadioButton, QCheckBox {
    color: #D7E2E9;
    background-color: #242629;
    border: none;
}
QRadioButton:hover, QCheckBox:hover {
    color: #FFFFFF;
    background-color: #3A3F44;
}
QRadioButton::indicator:checked, QCheckBox::indicator:checked {
    background-color: #4A90E2;
}
QHeaderView::down-arrow {
    image: url(:/add_bottom.png);
    width: 10px;
    height: 10px;
    color: #007DC4;
}
QHeaderView::up-arrow {
    image: url(:/add_top.png);
    width: 10px;
    height: 10px;
    color: #007DC4;
}

"""


def write_sheets(root, template):
    for name, palette in PALETTES.items():
        sheet = template
        for key, value in palette.items():
            sheet = sheet.replace("{" + key + "}", value)
        if name == "darkblack":
            sheet = DARK_PRELUDE + sheet
        with open(os.path.join(root, name + ".css"), "w", encoding="utf-8", newline="\n") as out:
            out.write(sheet)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.join(here, "..", "resources")
    with open(os.path.join(here, "style_template.qss"), encoding="utf-8") as template:
        write_sheets(root, template.read())
    draw_folder(os.path.join(root, "qss", "darkblack"), {
        "border": rgb("#4A4E55"), "fill": rgb("#1C1D22"), "ring": rgb("#5A5F68"), "mark": rgb("#F2F5F7"),
        "arrow": rgb("#000000"), "sign": rgb("#D7E2E9"),
    })
    draw_folder(os.path.join(root, "qss", "silvery"), {
        "border": rgb("#8A9096"), "fill": rgb("#FFFFFF"), "ring": rgb("#8A9096"), "mark": rgb("#111111"),
        "arrow": rgb("#8C9298"), "sign": rgb("#111111"),
    })
    light_blue = rgb("#4FB3F6")
    for name in ("add_top", "add_bottom"):
        png(os.path.join(root, name + ".png"), render([(triangle(*ARROWS[name]), light_blue)]))


if __name__ == "__main__":
    main()
