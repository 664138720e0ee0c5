"""A production rig for the display module in pytest, as docs/PYTHON.md shows it.

    pytest test_display_rig.py                          a fresh emulated module a test
    pytest --tavrel-port emulator test_display_rig.py   this user's lasting emulator

The tests marked `emulator` set the emulated module's inputs, which a real
module takes from its wiring."""

import struct
import zlib

import pytest

import tavrel

RED, GREEN, BLUE, WHITE, BLACK = (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255), (0, 0, 0)


def png_pixel(png, x, y):
    """The colour at (x, y) of an 8-bit RGB PNG whose rows use no filter or Sub/Up."""
    at, idat, width = 8, b"", 0
    while at < len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        if kind == b"IHDR":
            width = struct.unpack(">I", png[at + 8:at + 12])[0]
        elif kind == b"IDAT":
            idat += png[at + 8:at + 8 + length]
        at += 12 + length
    raw, stride = zlib.decompress(idat), width * 3
    row, previous = bytearray(stride), bytearray(stride)
    for line in range(y + 1):
        kind, row = raw[line * (stride + 1)], bytearray(raw[line * (stride + 1) + 1:
                                                            (line + 1) * (stride + 1)])
        for i in range(stride):
            if kind == 1:
                row[i] = (row[i] + (row[i - 3] if i >= 3 else 0)) & 255
            elif kind == 2:
                row[i] = (row[i] + previous[i]) & 255
            elif kind != 0:
                pytest.skip("a PNG filter this small reader does not undo")
        previous = row
    return tuple(row[x * 3:x * 3 + 3])


# Drawing
def test_clear_screen_is_acknowledged(tavrel_module):
    result = tavrel_module.clear_screen()
    assert (result.answer, result.status, result.exit) == ("ack", 6, 0)


def test_a_pixel_reads_back_in_its_colour(tavrel_module):
    tavrel_module.set_foreground(*RED)
    tavrel_module.set_pixel(10, 20)
    assert tavrel_module.read_pixel(10, 20) == RED


def test_the_cleared_screen_is_the_background(tavrel_module):
    tavrel_module.set_background(*BLUE)
    tavrel_module.clear_screen()
    assert tavrel_module.read_pixel(300, 200) == BLUE


def test_a_line_has_both_ends(tavrel_module):
    tavrel_module.set_foreground(*GREEN)
    tavrel_module.draw_line(0, 0, 50, 0)
    assert tavrel_module.read_pixel(0, 0) == GREEN
    assert tavrel_module.read_pixel(50, 0) == GREEN


def test_a_filled_rectangle_fills_its_corner(tavrel_module):
    tavrel_module.set_foreground(*WHITE)
    tavrel_module.draw_rectangle(100, 100, 131, 115, fill=True)
    assert tavrel_module.read_pixel(120, 110) == WHITE


def test_a_solid_circle_covers_its_centre(tavrel_module):
    tavrel_module.set_foreground(*RED)
    tavrel_module.draw_circle(160, 120, 30, solid=True)
    assert tavrel_module.read_pixel(160, 120) == RED
    assert tavrel_module.read_pixel(160 + 40, 120) == BLACK


def test_text_is_acknowledged(tavrel_module):
    assert tavrel_module.print_text(0, 0, "Rig 1", small=True).status == 6


def test_a_point_off_the_screen_is_refused_and_nothing_is_sent(tavrel_module):
    with pytest.raises(tavrel.Refused) as refused:
        tavrel_module.draw_line(0, 0, 400, 10)
    assert "off the screen" in str(refused.value)
    assert refused.value.result.sent == 0


def test_a_picture_shows_its_first_pixel(tavrel_module, tmp_path):
    bmp = tmp_path / "red.bmp"  # 2 x 1, 24 bits, rows padded to 4 bytes
    pixels = bytes((0, 0, 255, 0, 0, 255)) + b"\0\0"
    bmp.write_bytes(struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54) +
                    struct.pack("<IiiHHIIiiII", 40, 2, 1, 1, 24, 0, len(pixels), 0, 0, 0, 0) +
                    pixels)
    tavrel_module.display_image(bmp, at=(5, 5))
    assert tavrel_module.read_pixel(6, 5) == RED


def test_device_info_names_the_screen(tavrel_module):
    assert "320 x 240" in tavrel_module.device_info()


# ADC and pins
@pytest.mark.emulator
@pytest.mark.parametrize("channel,value", [(0, 0), (1, 512), (3, 1023)])
def test_adc_follows_its_input(tavrel_module, channel, value):
    tavrel_module.emulator_set_adc(channel, value)
    reading = tavrel_module.adc(channel)
    assert reading == value and reading.answer == "ack"


def test_an_adc_channel_past_3_is_refused(tavrel_module):
    with pytest.raises(tavrel.Refused):
        tavrel_module.adc(4)


@pytest.mark.emulator
def test_an_input_pin_reads_its_level(tavrel_module):
    tavrel_module.set_pin(17, "in", "low")
    tavrel_module.emulator_set_pin(17, "high")
    assert tavrel_module.get_pins()[17] == 1


def test_the_pins_read_as_eight_levels(tavrel_module):
    assert sorted(tavrel_module.get_pins()) == list(range(16, 24))


# Card files
def test_a_sent_file_is_listed_with_its_size(tavrel_module, tmp_path):
    (tmp_path / "LOG.TXT").write_text("hello card")
    tavrel_module.sd_send(tmp_path / "LOG.TXT")
    assert ("LOG.TXT", 10) in tavrel_module.sd_ls()


def test_a_sent_file_comes_back_whole(tavrel_module, tmp_path):
    (tmp_path / "DATA.BIN").write_bytes(bytes(range(256)) * 4)
    tavrel_module.sd_send(tmp_path / "DATA.BIN")
    tavrel_module.sd_get("DATA.BIN", tmp_path / "back.bin")
    assert (tmp_path / "back.bin").read_bytes() == bytes(range(256)) * 4


def test_a_file_not_on_the_card_is_a_module_error(tavrel_module, tmp_path):
    with pytest.raises(tavrel.ModuleError) as failed:
        tavrel_module.sd_get("NONE.TXT", tmp_path)
    assert failed.value.result.answer == "nak"


# The screen as a picture
@pytest.mark.emulator
def test_a_capture_shows_what_was_drawn(tavrel_module):
    tavrel_module.set_foreground(*GREEN)
    tavrel_module.draw_rectangle(0, 0, 9, 9, fill=True)
    shot = tavrel_module.emulator_screenshot()
    assert png_pixel(shot, 5, 5) == GREEN
    assert png_pixel(shot, 50, 50) == BLACK
