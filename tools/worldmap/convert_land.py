#!/usr/bin/env python3
"""Turns the Natural Earth 1:110m land outlines into the world map's small resource.

The outlines come as land-110m.json of the npm package world-atlas (a TopoJSON file with
quantized, delta-encoded arcs in degrees). Run once, by hand, after fetching that package:

    npm pack world-atlas && tar xzf world-atlas-*.tgz
    python3 tools/worldmap/convert_land.py package/land-110m.json platform/widgets/worldmap/land-110m.txt

The output is committed; nothing is fetched or converted at build or run time. Each line of
the output that does not start with "#" is one closed ring of a land polygon: longitude and
latitude pairs in tenths of a degree, separated by blanks ("lon,lat lon,lat ..."); a ring that
crosses the date line may reach past 180 degrees and comes twice, a whole turn apart. Holes
(lakes of the land outline) are rings of their own; the map fills with the odd-even rule.
"""
import json
import sys


def decode_arcs(topology):
    scale_x, scale_y = topology["transform"]["scale"]
    shift_x, shift_y = topology["transform"]["translate"]
    arcs = []
    for arc in topology["arcs"]:
        x = y = 0
        points = []
        for dx, dy in arc:
            x += dx
            y += dy
            points.append((x * scale_x + shift_x, y * scale_y + shift_y))
        arcs.append(points)
    return arcs


def ring_points(ring, arcs):
    points = []
    for index in ring:
        arc = arcs[index] if index >= 0 else list(reversed(arcs[~index]))
        # Consecutive arcs share their joining point.
        points.extend(arc if not points else arc[1:])
    return points


def rings_of(geometry):
    if geometry["type"] == "Polygon":
        return list(geometry["arcs"])
    if geometry["type"] == "MultiPolygon":
        return [ring for polygon in geometry["arcs"] for ring in polygon]
    return []


def flat_rings(points):
    """Lays one ring of the globe out on the flat map (longitudes -180 to 180).

    The ring is first made continuous where it crosses the date line. A ring that then ends a
    whole turn away from its start runs around a pole (Antarctica): it is closed along the
    pole. A ring that reaches past an edge of the map is given a second copy, shifted by a
    whole turn, so that both halves show; the map clips what lies outside."""
    unwrapped = []
    shift = 0
    for i, (x, y) in enumerate(points):
        if i > 0:
            step = x + shift - unwrapped[-1][0]
            if step > 1800:
                shift -= 3600
            elif step < -1800:
                shift += 3600
        unwrapped.append((x + shift, y))
    turn = unwrapped[-1][0] - unwrapped[0][0]
    if abs(turn) >= 1800:
        pole = -900 if sum(y for _, y in unwrapped) < 0 else 900
        unwrapped += [(unwrapped[-1][0], pole), (unwrapped[0][0], pole)]
        low = min(x for x, _ in unwrapped)
        if low < -1800:
            unwrapped = [(x + 3600, y) for x, y in unwrapped]
        return [unwrapped]
    rings = [unwrapped]
    if max(x for x, _ in unwrapped) > 1800:
        rings.append([(x - 3600, y) for x, y in unwrapped])
    if min(x for x, _ in unwrapped) < -1800:
        rings.append([(x + 3600, y) for x, y in unwrapped])
    return rings


def main(source, target):
    with open(source, encoding="utf-8") as f:
        topology = json.load(f)
    arcs = decode_arcs(topology)
    lines = []
    for geometry in topology["objects"]["land"]["geometries"]:
        for ring in rings_of(geometry):
            tenths = []
            for lon, lat in ring_points(ring, arcs):
                point = (round(lon * 10), round(lat * 10))
                if not tenths or tenths[-1] != point:
                    tenths.append(point)
            if len(tenths) < 4:
                continue
            for flat in flat_rings(tenths):
                lines.append(" ".join(f"{x},{y}" for x, y in flat))
    with open(target, "w", encoding="utf-8", newline="\n") as f:
        f.write("# Land outlines of the world map: Natural Earth 1:110m land (public domain),\n")
        f.write("# as redistributed by the npm package world-atlas 2.0.2 (land-110m.json).\n")
        f.write("# Made by tools/worldmap/convert_land.py; see LICENSE beside this file.\n")
        f.write("# One ring per line: longitude,latitude in tenths of a degree.\n")
        for line in lines:
            f.write(line + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: convert_land.py land-110m.json land-110m.txt")
    main(sys.argv[1], sys.argv[2])
