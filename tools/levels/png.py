"""A small PNG writer for the level tools: 8-bit RGBA, no dependencies beyond zlib and struct."""
import struct
import zlib


def png_bytes(w, h, rows):
    """rows: h byte strings of w * 4 bytes (RGBA), top row first."""
    raw = bytearray()
    for row in rows:
        raw.append(0)  # no filter
        raw.extend(row)

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def write_png_rows(path, w, h, rows):
    with open(path, "wb") as f:
        f.write(png_bytes(w, h, rows))


def write_png_pixels(path, w, h, pixel):
    """pixel(x, y) -> (r, g, b, a) for every pixel, top row first."""
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            row.extend(pixel(x, y))
        rows.append(bytes(row))
    write_png_rows(path, w, h, rows)
