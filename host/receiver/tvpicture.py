# SPDX-License-Identifier: GPL-2.0-or-later
"""The picture the tuner would show under the on-screen display: a
generated test card (colour bars over a grey ramp), made once per size."""
from PIL import Image, ImageDraw

BARS = [(192, 192, 192), (192, 192, 0), (0, 192, 192), (0, 192, 0),
        (192, 0, 192), (192, 0, 0), (0, 0, 192)]

_made = {}


def tv_picture(size):
    """An RGBA image of `size` (width, height); callers must not change it."""
    if size not in _made:
        width, height = size
        picture = Image.new("RGBA", size, (16, 16, 16, 255))
        draw = ImageDraw.Draw(picture)
        bars_end = height * 2 // 3
        for i, colour in enumerate(BARS):
            draw.rectangle((i * width // len(BARS), 0, (i + 1) * width // len(BARS) - 1, bars_end - 1),
                           fill=colour + (255,))
        ramp = Image.linear_gradient("L").rotate(90).resize((width, height // 6))
        ramp = ramp.transpose(Image.Transpose.FLIP_LEFT_RIGHT)
        picture.paste(Image.merge("RGBA", (ramp, ramp, ramp, Image.new("L", ramp.size, 255))),
                      (0, bars_end))
        _made[size] = picture
    return _made[size]
