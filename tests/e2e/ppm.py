"""The screenshots the end-to-end helpers read: binary PPM (P6, 8 bits a channel) as `import ... ppm:-` writes."""


def read_ppm(data):
    """(width, height, pixels) of a binary PPM, the pixels three bytes each, row by row; None when the data is not
    a whole 8-bit P6 picture."""
    fields, pos = [], 0
    while len(fields) < 4 and pos < len(data):
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while pos < len(data) and not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1
    if len(fields) < 4 or fields[0] != b"P6" or fields[3] != b"255":
        return None
    w, h = int(fields[1]), int(fields[2])
    px = data[pos:pos + w * h * 3]
    if len(px) < w * h * 3:
        return None
    return w, h, px
