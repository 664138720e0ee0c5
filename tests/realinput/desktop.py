"""A private X desktop for one case: Xvfb, openbox, and the programs the case
starts, each ended when the case ends, however it ends."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time


class CaseFailed(Exception):
    pass


def wait_for(what, probe, timeout, interval=0.1):
    """Polls probe() until it gives something true; fails after timeout s."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise CaseFailed(f"{what}: not within {timeout} s")
        time.sleep(interval)


def run(args, env, timeout=10):
    done = subprocess.run(args, env=env, capture_output=True, text=True, timeout=timeout)
    return done.stdout if done.returncode == 0 else None


class Desktop:
    def __init__(self, width, height, scale=1):
        """A screen of width x height pixels; the programs started on it draw
        at `scale` (QT_SCALE_FACTOR) when it is not 1."""
        self.width, self.height = width, height
        self.scale = scale
        # Screen pixels per unit of the accessibility bus's extents: 1 where
        # the programs report screen pixels, the scale where they report
        # their own scaled coordinates. Learnt from the first window.
        self.atspi_scale = 1.0
        self.home = tempfile.mkdtemp(prefix="tavrel-realinput-")
        self.procs = []
        self.env = None

    # --- start and end -------------------------------------------------
    def __enter__(self):
        try:
            self._start_x()
            self._start_wm()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _private_env(self):
        runtime = os.path.join(self.home, "run")
        os.makedirs(runtime, mode=0o700)
        env = dict(os.environ)
        for name in ("QT_NO_GLIB", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_QPA_PLATFORMTHEME"):
            env.pop(name, None)
        env.update({
            "HOME": self.home,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_DATA_HOME": os.path.join(self.home, "data"),
            "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
            "XDG_CACHE_HOME": os.path.join(self.home, "cache"),
            "TMPDIR": self.home,
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "NO_AT_BRIDGE": "0",
        })
        env.pop("QT_SCALE_FACTOR", None)
        if self.scale != 1:
            env["QT_SCALE_FACTOR"] = str(self.scale)
        return env

    def _start_x(self):
        self.env = self._private_env()
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
             f"{self.width}x{self.height}x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        self.procs.append(xvfb)
        os.close(write_fd)
        number = b""
        deadline = time.monotonic() + 10
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read_fd, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_fd)
        if not number.strip():
            raise CaseFailed("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number.decode().strip()
        os.environ["DISPLAY"] = self.env["DISPLAY"]

    def _start_wm(self):
        self.start(["openbox", "--sm-disable"])
        wait_for("openbox running", lambda: "window id #" in
                 (run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], self.env) or ""), 10)

    def start(self, args):
        proc = subprocess.Popen(args, env=self.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, start_new_session=True)
        self.procs.append(proc)
        return proc

    def _own_programs(self):
        """Processes started in this desktop's private folders (the emulator
        the console started detached), by id."""
        mark = ("XDG_RUNTIME_DIR=" + self.env["XDG_RUNTIME_DIR"]).encode() if self.env else None
        pids = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit() or mark is None:
                continue
            try:
                with open(f"/proc/{entry}/environ", "rb") as f:
                    if mark in f.read().split(b"\0"):
                        pids.append(int(entry))
            except OSError:
                continue
        return [p for p in pids if p != os.getpid()]

    def close(self):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
        for proc in reversed(self.procs):
            try:
                proc.wait(timeout=3)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait(timeout=3)
        for pid in self._own_programs():
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        shutil.rmtree(self.home, ignore_errors=True)

    # --- windows, frames and X input ----------------------------------
    def xdotool(self, *args):
        out = run(["xdotool", *args], self.env)
        if out is None:
            raise CaseFailed("xdotool " + " ".join(args) + " failed")
        return out

    def click(self, x, y):
        self.xdotool("mousemove", str(x), str(y))
        time.sleep(0.1)
        self.xdotool("click", "1")

    def key(self, *keys):
        self.xdotool("key", "--clearmodifiers", *keys)

    def type_text(self, text):
        self.xdotool("type", "--delay", "5", text)

    def windows_named(self, pattern):
        """The mapped windows whose title matches."""
        out = run(["xdotool", "search", "--name", pattern], self.env)
        return [w for w in (out.split() if out else [])
                if "IsViewable" in (run(["xwininfo", "-id", w], self.env) or "")]

    def active_window(self):
        out = run(["xdotool", "getactivewindow"], self.env)
        return out.strip() if out else None

    def window_name(self, wid):
        out = run(["xdotool", "getwindowname", wid], self.env)
        return out.strip() if out else ""

    def frame(self, wid):
        """The window's frame on the screen: (x, y, w, h), the window manager's
        decorations counted."""
        info = run(["xwininfo", "-id", wid], self.env) or ""
        fields = {}
        for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
            m = re.search(r"^\s*" + key + r":\s+(-?\d+)", info, re.M)
            if not m:
                return None
            fields[key] = int(m.group(1))
        extents = run(["xprop", "-id", wid, "_NET_FRAME_EXTENTS"], self.env) or ""
        m = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", extents)
        left, right, top, bottom = map(int, m.groups()) if m else (0, 0, 0, 0)
        return (fields["Absolute upper-left X"] - left, fields["Absolute upper-left Y"] - top,
                fields["Width"] + left + right, fields["Height"] + top + bottom)

    def client_size(self, wid):
        """The window's own width and height in screen pixels, without the
        window manager's decorations."""
        info = run(["xwininfo", "-id", wid], self.env) or ""
        sizes = [re.search(r"^\s*" + key + r":\s+(\d+)", info, re.M)
                 for key in ("Width", "Height")]
        return tuple(int(m.group(1)) for m in sizes) if all(sizes) else None

    def learn_atspi_scale(self, wid, extent):
        """Compares a window's size on the screen with its extent on the
        accessibility bus (x, y, w, h), to turn extents into screen pixels."""
        size = self.client_size(wid)
        if not size or extent[2] <= 0:
            raise CaseFailed("the window's size on the screen cannot be read")
        # Rounded to a quarter: a window's size is whole pixels at every scale.
        self.atspi_scale = round(size[0] / extent[2] * 4) / 4

    def settled_frame(self, wid, timeout=5):
        """The frame once it has stayed put for a moment (the window manager
        may still be placing it)."""
        last = [None, 0.0]

        def steady():
            now = self.frame(wid)
            if now != last[0]:
                last[0], last[1] = now, time.monotonic()
                return None
            return now if now and time.monotonic() - last[1] > 0.4 else None
        return wait_for("window frame settles", steady, timeout)
