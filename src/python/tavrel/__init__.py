"""The display module's commands from Python, as tavrel-cli runs them.

    import tavrel
    with tavrel.open("emulator:new") as module:
        module.clear_screen()
        assert module.adc(1) == 512

Every method runs the command of tavrel-cli with the same name (dashes as
underscores) through the same procedures, on one port opened for the Module.
See docs/PYTHON.md.
"""

import builtins
import os
import pathlib
import shutil
import tempfile

from . import _tavrel
from ._results import (PortError, Refused, ModuleError, ExpectationFailed, LineClosed,
                       TavrelError, Result, result_of)

__version__ = _tavrel.__version__
__all__ = ["open", "Module", "Result", "TavrelError", "PortError", "Refused", "ModuleError",
           "ExpectationFailed", "LineClosed"]


def _helper_folder():
    """Where tavrel-emulator is: TAVREL_EMULATOR_DIR, the build tree the package
    sits in (build/python/tavrel beside build/bin), or the program on PATH."""
    named = os.environ.get("TAVREL_EMULATOR_DIR")
    if named:
        return named
    built = pathlib.Path(__file__).resolve().parent.parent.parent / "bin"
    if (built / "tavrel-emulator").is_file():
        return str(built)
    found = shutil.which("tavrel-emulator")
    return os.path.dirname(found) if found else "/usr/bin"


_tavrel.set_helper_folder(_helper_folder())


def open(port="emulator:new", baud=115200, trace=None, emulator_options=()):
    """Opens `port` as Open Port does and returns a Module (a context manager
    that closes it as Close Port does). `port`: a device path, socket://HOST:PORT,
    emulator (this user's lasting emulated module) or emulator:new (a fresh one
    for this Module only). `trace`: a file for every byte sent and received.
    `emulator_options`: options for the emulator the port starts (such as
    "--fault nak"). Raises PortError when the port cannot be had."""
    return Module(port, baud, trace, emulator_options)


def _words(*items):
    return [str(item) for item in items]


def _flags(**given):
    return ["--" + name.replace("_", "-") for name, on in given.items() if on]


def _fit_depth(fit, depth):
    words = []
    if fit is not None:
        words += ["--fit", fit if isinstance(fit, str) else "%dx%d" % tuple(fit)]
    return words + ["--depth", str(depth)]


class Module:
    """One port and the commands on it; one command at a time (calls from
    several threads wait for each other)."""

    def __init__(self, port="emulator:new", baud=115200, trace=None, emulator_options=()):
        self.port = str(port)
        self.trace = os.fspath(trace) if trace is not None else None
        options = ["--port", self.port, "--baud", str(baud)]
        if self.trace:
            options += ["--trace", self.trace]
        if isinstance(emulator_options, str):
            emulator_options = [emulator_options]
        for option in emulator_options:
            options += ["--emulator-option", str(option)]
        self._session = _tavrel.Session(options)
        exit, text, errors = self._session.opened()
        if exit != 0:
            raise PortError(_said(errors) or "the port %s could not be opened" % self.port,
                            result_of(text, exit, errors))
        self.last = None

    # The context manager and closing.
    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def close(self):
        """Closes the port as Close Port does; a fresh emulator ends with it."""
        self._session.close()

    @property
    def closed(self):
        return not self._session.is_open

    def run(self, command, *args):
        """Runs any tavrel-cli command by its words: run("draw-line", 0, 0, 9, 9).
        Returns its Result; raises as the methods do."""
        exit, text, errors = self._session.run(_words(command, *args))
        result = result_of(text, exit, errors)
        self.last = result
        result.raise_for_exit()
        return result

    def trace_tail(self, lines=20):
        """The last lines of the trace file, or "" without one."""
        if not self.trace:
            return ""
        try:
            with builtins.open(self.trace, encoding="utf-8", errors="replace") as f:
                return "".join(f.readlines()[-lines:])
        except OSError:
            return ""

    # Display.
    def clear_screen(self):
        return self.run("clear-screen")

    def set_background(self, r, g, b):
        return self.run("set-background", r, g, b)

    def set_foreground(self, r, g, b):
        return self.run("set-foreground", r, g, b)

    def set_pixel(self, x, y):
        return self.run("set-pixel", x, y)

    def read_pixel(self, x, y):
        """(r, g, b) of the pixel."""
        result = self.run("read-pixel", x, y)
        v = result.values or {}
        return result.with_value(tuple, (v.get("r"), v.get("g"), v.get("b")))

    def device_info(self, repeat=False):
        result = self.run("device-info", *_flags(repeat=repeat))
        return result.with_value(str, (result.values or {}).get("text", ""))

    def draw_line(self, x1, y1, x2, y2):
        return self.run("draw-line", x1, y1, x2, y2)

    def draw_triangle(self, x1, y1, x2, y2, x3, y3, solid=False, fill_background=False):
        return self.run("draw-triangle", x1, y1, x2, y2, x3, y3,
                        *_flags(solid=solid, fill_background=fill_background))

    def draw_circle(self, x, y, radius, solid=False, fill_background=False):
        return self.run("draw-circle", x, y, radius,
                        *_flags(solid=solid, fill_background=fill_background))

    def draw_rectangle(self, x1, y1, x2, y2, fill=False, fill_background=False):
        return self.run("draw-rectangle", x1, y1, x2, y2,
                        *_flags(fill=fill, fill_background=fill_background))

    def draw_polyline(self, *points):
        """3 to 7 points, each (x, y)."""
        return self.run("draw-polyline", *[c for point in points for c in point])

    def print_char(self, x, y, character, small=False, column_row=False, transparent=False):
        return self.run("print-char", *_flags(small=small, column_row=column_row,
                                              transparent=transparent), x, y, "--", character)

    def print_text(self, x, y, text, small=False, column_row=False, transparent=False):
        return self.run("print-text", *_flags(small=small, column_row=column_row,
                                              transparent=transparent), x, y, "--", text)

    # Pictures.
    def display_image(self, path_or_image, at=(0, 0), fit=None, depth=16):
        """A picture file's path, its bytes (PNG, BMP...), or an object with
        save(file, format) such as a PIL image; `fit` None, "max" or (w, h)."""
        with _picture_file(path_or_image) as path:
            return self.run("display-image", path, "--at", at[0], at[1],
                            *_fit_depth(fit, depth))

    def save_bmp(self, path, out, fit=None, depth=16):
        return self.run("save-bmp", path, out, *_fit_depth(fit, depth))

    def save_data(self, path, out, fit=None, depth=16):
        return self.run("save-data", path, out, *_fit_depth(fit, depth))

    # The card.
    def sd_dir(self):
        return self.run("sd-dir")

    def sd_ls(self):
        """[(name, size), ...]"""
        result = self.run("sd-ls")
        files = (result.values or {}).get("files", [])
        return result.with_value(list, [(f["name"], f["size"]) for f in files])

    def sd_open_write(self, name):
        return self.run("sd-open-write", name)

    def sd_open_read(self, name):
        return self.run("sd-open-read", name)

    def sd_erase(self, name):
        return self.run("sd-erase", name)

    def sd_write(self, text):
        return self.run("sd-write", "--", text)

    def sd_read(self, count):
        result = self.run("sd-read", count)
        return result.with_value(bytes, bytes((result.values or {}).get("bytes", [])))

    def sd_close(self):
        return self.run("sd-close")

    def sd_show_bitmap(self, name, x=0, y=0):
        return self.run("sd-show-bitmap", name, x, y)

    def sd_run(self, name):
        return self.run("sd-run", name)

    def sd_print_screen(self, name):
        return self.run("sd-print-screen", name)

    def sd_send(self, *paths):
        return self.run("sd-send", *[os.fspath(p) for p in paths])

    def sd_get(self, name, to):
        """The card file `name` into `to`: a folder (under its own name) or a file."""
        to = os.fspath(to)
        if os.path.isdir(to):
            return self.run("sd-get", "--to", to, name)
        with tempfile.TemporaryDirectory(prefix="tavrel-") as folder:
            result = self.run("sd-get", "--to", folder, name)
            shutil.move(os.path.join(folder, name), to)
        return result

    def capture(self, keep=False):
        """The module's screen as PNG bytes."""
        return self._picture_bytes("capture", *_flags(keep=keep))

    # Auxiliary input and output.
    def tone(self, frequency=440, duration=500, attenuation=3):
        return self.run("tone", frequency, duration, attenuation)

    def adc(self, channel):
        result = self.run("adc", channel)
        return result.with_value(int, (result.values or {}).get("value"))

    def dac(self, channel, value):
        return self.run("dac", channel, value)

    def set_pin(self, pin, direction, level):
        return self.run("set-pin", pin, direction, level)

    def get_pins(self):
        """{16: level, ..., 23: level}"""
        result = self.run("get-pins")
        pins = (result.values or {}).get("pins", {})
        return result.with_value(dict, {int(pin): level for pin, level in pins.items()})

    def monitor(self, adc=(), pins=False, interval=0, count=None, seconds=None):
        """The samples as monitor takes them: an iterator of dicts (time,
        seconds, adc0..., p16...; None for a failed read). The Module runs no
        other command meanwhile; leaving the loop early stops the monitor."""
        from ._monitor import monitor_samples
        return monitor_samples(self, adc, pins, interval, count, seconds)

    # Rig words.
    def wait(self, duration):
        return self.run("wait", duration if isinstance(duration, str) else "%dms" % duration)

    def expect_pixel(self, x, y, r, g, b, tolerance=0):
        return self.run("expect-pixel", x, y, r, g, b, "--tolerance", tolerance)

    def expect_adc(self, channel, minimum, maximum):
        return self.run("expect-adc", channel, minimum, maximum)

    def expect_pins(self, **levels):
        """expect_pins(P16=1, P17=0)"""
        return self.run("expect-pins", *["%s=%s" % item for item in levels.items()])

    def expect_file(self, name, size=None):
        return self.run("expect-file", name, *([] if size is None else [size]))

    # The emulator's own controls.
    def emulator_set_adc(self, channel, value):
        return self.run("emulator-set", "adc", channel, value)

    def emulator_set_pin(self, pin, level):
        if not isinstance(level, str):
            level = "high" if level else "low"
        return self.run("emulator-set", "pin", pin, level)

    def emulator_screenshot(self):
        """The emulated screen as PNG bytes."""
        return self._picture_bytes("emulator-screenshot")

    def emulator_stop(self):
        return self.run("emulator-stop")

    def _picture_bytes(self, command, *flags):
        with tempfile.TemporaryDirectory(prefix="tavrel-") as folder:
            out = os.path.join(folder, "screen.png")
            result = self.run(command, out, *flags)
            with builtins.open(out, "rb") as f:
                return result.with_value(bytes, f.read())




def _said(errors):
    errors = errors.decode("utf-8", "replace") if isinstance(errors, bytes) else errors
    lines = [line.split("tavrel-cli: ", 1)[-1] for line in errors.splitlines() if line.strip()]
    return "; ".join(lines)


class _picture_file:
    """A picture given as a path, as bytes or as an image object, as a file."""

    def __init__(self, picture):
        self._picture = picture
        self._folder = None

    def __enter__(self):
        if isinstance(self._picture, (str, os.PathLike)):
            return os.fspath(self._picture)
        self._folder = tempfile.TemporaryDirectory(prefix="tavrel-")
        if isinstance(self._picture, (bytes, bytearray, memoryview)):
            data = bytes(self._picture)
            path = os.path.join(self._folder.name, "picture.bmp" if data[:2] == b"BM"
                                else "picture.png")
            with builtins.open(path, "wb") as f:
                f.write(data)
            return path
        path = os.path.join(self._folder.name, "picture.png")
        self._picture.save(path, format="PNG")
        return path

    def __exit__(self, *exc):
        if self._folder:
            self._folder.cleanup()
        return False
