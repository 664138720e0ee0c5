"""The built console as an operator meets it: started as a program on the
private desktop, its controls found by accessible name and pressed by real
X input, its status window read back through the accessibility bus."""

import os
import re
import time

import tree
from desktop import CaseFailed, wait_for

TITLE = "Corvane System Module Serial Control Test Interface"
# The beginning of every emulator window's title; the line it serves follows.
EMULATOR_TITLE = "Corvane System Module (emulator)"
EMULATOR_TITLE_PATTERN = "^" + re.escape(EMULATOR_TITLE)
STOPPED = "Stopped by the operator"
FILE_DIALOG_TITLE = "Open"


class Console:
    def __init__(self, desktop, bin_dir, port="emulator", baud="115200"):
        self.desktop = desktop
        self.bin_dir = bin_dir
        self.proc = desktop.start([os.path.join(bin_dir, "tavrel-interface"),
                                   "--port", port, "--baud", baud])
        self.app = wait_for("the console on the accessibility bus",
                            lambda: tree.application_of(self.proc.pid), 20)
        self.window = wait_for("the console's window", self._main_window, 10)
        self.wid = wait_for("the console's X window",
                            lambda: (desktop.windows_named("^" + re.escape(TITLE) + "$") or
                                     [None])[0], 20)
        desktop.learn_atspi_scale(self.wid, tree.extents(self.window))

    def _main_window(self):
        for win in tree.children(self.app):
            if win.name == TITLE and tree.showing(win):
                return win
        return None

    # --- what the operator sees ---------------------------------------
    def alive(self):
        return self.proc.poll() is None

    def control(self, name, timeout=10):
        return tree.wait_control(lambda: self.window, name, timeout)

    def press(self, name, timeout=10):
        self.require_alive(f'pressing "{name}"')
        tree.press(self.desktop, self.control(name, timeout))

    def status(self):
        node = tree.find_role(self.window, tree.ROLE_TEXTS)
        return tree.text_of(node) if node else None

    def wait_status(self, what, predicate, timeout):
        def probe():
            self.require_alive(what)
            text = self.status() or ""
            return text if predicate(text) else None
        try:
            return wait_for(what, probe, timeout)
        except CaseFailed as e:
            raise CaseFailed(f"{e}; the status window says {self.status()!r}") from None

    def stop_showing(self):
        return tree.find(self.window, "Stop", (tree.pyatspi.ROLE_PUSH_BUTTON,))

    def require_alive(self, what):
        if not self.alive():
            raise CaseFailed(f"the console ended (exit {self.proc.returncode}) while {what}")

    def dialog(self, title, timeout=10):
        return wait_for(f'the "{title}" window', lambda: tree.top_window(title), timeout)

    def activate(self):
        """Gives the console the keyboard the way an operator would: a click
        on a part of it that does nothing (the status window)."""
        node = tree.find_role(self.window, tree.ROLE_TEXTS)
        tree.press(self.desktop, node)

    # --- the port -----------------------------------------------------
    def open_port(self):
        """Open Port, then OK in its dialog: the port given on the command
        line (the emulator, started beside the console)."""
        self.open_line()
        return wait_for("the emulator's window",
                        lambda: tree.top_window(EMULATOR_TITLE, prefix=True), 20)

    def open_line(self):
        """Open Port, then OK in its dialog, until the status says it opened."""
        self.press("Open Port")
        dlg = self.dialog("Open Com Port")
        tree.press(self.desktop, tree.wait_control(lambda: dlg, "OK"))
        self.wait_status("the port opens", lambda t: "COM Port open successful." in t, 20)

    def emulator_at_line_rate(self, emulator):
        radio = tree.wait_control(lambda: emulator, "at the line's rate")
        tree.press(self.desktop, radio)
        wait_for("the line's rate chosen", lambda: tree.is_checked(radio), 5)

    def emulator_wid(self):
        return wait_for("the emulator's X window",
                        lambda: (self.desktop.windows_named(EMULATOR_TITLE_PATTERN) or
                                 [None])[0], 10)

    # --- long commands ------------------------------------------------
    def send_file(self, path):
        self.press("Send File to SD")
        self._choose_file(path)

    def display_image(self):
        """Display Image with the picture the dialog opens with (320 x 240,
        16-bit: 153,612 bytes on the line)."""
        self.press("Display Image")
        dlg = self.dialog("Display Image")
        tree.press(self.desktop, tree.wait_control(lambda: dlg, "OK"))

    def _choose_file(self, path):
        """Types the path into the file dialog's name field and presses Return."""
        dlg = self.dialog(FILE_DIALOG_TITLE)
        field = tree.wait_control(lambda: dlg, "File name:", roles=tree.ROLE_TEXTS)
        tree.press(self.desktop, field)
        self.desktop.type_text(path)
        time.sleep(0.3)
        for _ in range(2):  # a first Return may only close the name completer
            self.desktop.key("Return")
            try:
                wait_for("the file dialog closes",
                         lambda: not tree.top_window(FILE_DIALOG_TITLE), 2)
                return
            except CaseFailed:
                continue
        raise CaseFailed("the file dialog did not take " + path)

    def wait_running(self, timeout=10):
        """Until the Stop button shows beside the progress bar."""
        return wait_for("the command runs (Stop shown)",
                        lambda: self.require_alive("waiting for the command") or
                        self.stop_showing(), timeout)
