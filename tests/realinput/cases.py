"""The console under real hands: each case starts the built console (and the
emulator it starts) on a private Xvfb desktop with openbox, presses controls
found by accessible name with real X input, and reads the status window back.

    /usr/bin/python3 cases.py BIN_DIR CASE

Each case runs under a session bus of its own (dbus-run-session), with a
runtime folder of its own: the accessibility bus puts its socket there, and
with none it would take one fixed path in the user's cache that a case still
ending, or one beside it, holds too.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import tree
from console import EMULATOR_TITLE_PATTERN, STOPPED, TITLE, Console
from desktop import CaseFailed, Desktop, wait_for

CASE_LIMIT_S = 100  # a case that is not done by then fails

LINE_CLOSED_TEXT = ("The line was closed at the far end (the module was unplugged or the "
                    "emulator ended).")

PICTURE_BYTES = "153,612"
CHOOSER_TITLE = "Select Color"
CLEAR_SCREEN_LOG = "Erase Screen: 126,71,69 :"  # Clear Screen's log line


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def inside(frame, width, height):
    x, y, w, h = frame
    return x >= 0 and y >= 0 and x + w <= width and y + h <= height


def opened(desktop, bin_dir, line_rate):
    console = Console(desktop, bin_dir)
    emulator = console.open_port()
    if line_rate:
        console.emulator_at_line_rate(emulator)
        console.activate()
    return console, emulator


# --- the emulator's window beside the console -----------------------------
def beside(desktop, bin_dir):
    console, _ = opened(desktop, bin_dir, line_rate=False)
    active = desktop.active_window()
    emulator = console.emulator_wid()

    # The console makes room once the emulator has started, so on a loaded
    # machine the two may overlap for a moment while both are placed.
    def apart():
        frames = desktop.settled_frame(console.wid), desktop.settled_frame(emulator)
        return None if overlap(*frames) else frames
    try:
        ours, theirs = wait_for("the two windows apart", apart, 8)
    except CaseFailed:
        ours, theirs = desktop.settled_frame(console.wid), desktop.settled_frame(emulator)
        raise CaseFailed(f"the emulator's window {theirs} covers the console {ours}")
    for name, frame in (("console", ours), ("emulator", theirs)):
        if not inside(frame, desktop.width, desktop.height):
            raise CaseFailed(f"the {name}'s window {frame} is not whole on the "
                             f"{desktop.width}x{desktop.height} screen")
    if active != console.wid:
        raise CaseFailed("the emulator's window took the keyboard from the console")
    return console, ours, theirs


def headless_lasting_emulator(desktop, bin_dir):
    """The lasting emulator started without its window, as a command line
    starts it; it runs on when the command has ended."""
    done = subprocess.run([os.path.join(bin_dir, "tavrel-cli"), "--port", "emulator",
                           "clear-screen"], env=desktop.env, capture_output=True, text=True,
                          timeout=20)
    if done.returncode != 0:
        raise CaseFailed(f"tavrel-cli clear-screen exited {done.returncode}: "
                         f"{done.stderr.strip()}")


def console_stays(port, before=None):
    """A console in the middle of the screen opening a port that opens no
    emulator window stays where it is."""
    def case(desktop, bin_dir):
        if before:
            before(desktop, bin_dir)
        console = Console(desktop, bin_dir, port=port)
        frame = desktop.settled_frame(console.wid)
        desktop.xdotool("windowmove", console.wid, str((desktop.width - frame[2]) // 2),
                        str(frame[1]))
        middle = wait_for("the console moved to the middle",
                          lambda: (lambda f: f if f[0] > 0 else None)(desktop.settled_frame(
                              console.wid)), 5)
        console.open_line()
        time.sleep(0.5)
        after = desktop.settled_frame(console.wid)
        if after != middle:
            raise CaseFailed(f"the console moved from {middle} to {after} for {port}, "
                             "which opened no emulator window")
        if desktop.windows_named(EMULATOR_TITLE_PATTERN):
            raise CaseFailed(f"an emulator window opened for {port}")
    return case


def beside_scaled(desktop, bin_dir):
    """As beside, with both programs drawing at twice the size: the console's
    Quit button whole on the screen and clear of the emulator's window."""
    console, _, theirs = beside(desktop, bin_dir)
    quit_at = tree.screen_extents(desktop, console.control("Quit"))
    if not inside(quit_at, desktop.width, desktop.height) or overlap(quit_at, theirs):
        raise CaseFailed(f"the console's Quit {quit_at} is not whole: the emulator's window "
                         f"is at {theirs} on the {desktop.width}x{desktop.height} screen")


# --- the emulator's moving ADC channels ------------------------------------
SPIN = (tree.pyatspi.ROLE_SPIN_BUTTON,)
ADC_ANSWER = re.compile(r"Current value for ADC channel #0 is (\d+)")


def read_adc_ch0(desktop, console):
    """Read ADC on CH0 as an operator does it; the value the console reports."""
    console.press("Read ADC")
    dialog = console.dialog("Read ADC Channel")
    tree.press(desktop, tree.wait_control(lambda: dialog, "CH0  Spare Channel"))
    tree.press(desktop, tree.wait_control(lambda: dialog, "OK"))

    def answer():
        for win in tree.children(console.app):
            if not tree.showing(win):
                continue
            for node in tree.walk(win):
                m = ADC_ANSWER.search(node.name or "")
                if m and tree.showing(node):
                    return win, int(m.group(1))
        return None
    box, value = wait_for("the ADC value", answer, 10)
    tree.press(desktop, tree.wait_control(lambda: box, "OK"))
    wait_for("the answer's box closes", lambda: answer() is None, 5)
    return value


def type_over(desktop, emulator, name, value):
    """Clicks a spin box of the emulator's window, types over it, leaves it with Tab."""
    tree.press(desktop, tree.wait_control(lambda: emulator, name, roles=SPIN))
    desktop.key("ctrl+a")
    desktop.type_text(str(value))
    desktop.key("Tab")


def emulator_adc_moves(desktop, bin_dir):
    """CH0's value typed into the emulator's window is what Read ADC answers;
    noise picked with the keyboard, with its amplitude and period typed in,
    makes the answers move within the amplitude."""
    console, emulator = opened(desktop, bin_dir, line_rate=False)
    type_over(desktop, emulator, "CH0 Spare", 321)
    seen = read_adc_ch0(desktop, console)
    if seen != 321:
        raise CaseFailed(f"Read ADC answered {seen} after 321 was typed into the emulator")
    # A closed combo box is named by what it shows on this desktop: the
    # motion box is reached as an operator reaches it, with Tab from the value.
    tree.press(desktop, tree.wait_control(lambda: emulator, "CH0 Spare", roles=SPIN))
    desktop.key("Tab", "Down", "Down")  # from fixed to sine to noise
    tree.wait_control(lambda: emulator, "noise", roles=(tree.pyatspi.ROLE_COMBO_BOX,), timeout=5)
    type_over(desktop, emulator, "CH0 Spare amplitude", 300)
    type_over(desktop, emulator, "CH0 Spare period", 10)
    values = [read_adc_ch0(desktop, console) for _ in range(3)]
    if any(v < 21 or v > 621 for v in values) or len(set(values)) == 1:
        raise CaseFailed(f"with noise of 300 around 321 Read ADC answered {values}")
    console.require_alive("after the reads")


# --- Stop during a long command -------------------------------------------
def start_send_file(desktop, console):
    path = os.path.join(desktop.home, "big.bin")
    with open(path, "wb") as f:
        f.write(os.urandom(300 * 1024))
    console.send_file(path)


def start_display_image(desktop, console):
    console.display_image()


def stop_by_escape(desktop, console):
    desktop.key("Escape")


def stop_by_click(desktop, console):
    # A second command asked for meanwhile is not started.
    console.press("Clear Screen", timeout=2)
    console.press("Stop", timeout=2)


def stop_case(start, stop):
    def case(desktop, bin_dir):
        console, _ = opened(desktop, bin_dir, line_rate=True)
        start(desktop, console)
        console.wait_running()
        time.sleep(1.0)
        stop(desktop, console)
        console.wait_status("the command stops", lambda t: STOPPED in t, 3)
        text = console.status()
        if CLEAR_SCREEN_LOG in text:
            raise CaseFailed(f"a second command ran during the first: {text!r}")
        time.sleep(2.0)
        console.require_alive("waiting after the stop")
        if console.stop_showing():
            raise CaseFailed("Stop still shows after the command ended")
        console.press("Clear Screen")
        console.wait_status("the next command is understood",
                            lambda t: t.startswith(CLEAR_SCREEN_LOG) and
                            t.rstrip().endswith("> Command Acknowledged"), 15)
    return case


# --- what runs, in the status window --------------------------------------
def status_during_upload(desktop, bin_dir):
    console, _ = opened(desktop, bin_dir, line_rate=True)
    console.display_image()
    console.wait_running()
    pattern = re.compile(r"Sending picture\.\.\. ([\d,]+) of " + PICTURE_BYTES + " bytes")
    first = console.wait_status("the status says what runs", pattern.search, 4)
    time.sleep(1.0)
    later = console.wait_status("the count moves on", pattern.search, 2)
    done = [int(pattern.search(t).group(1).replace(",", "")) for t in (first, later)]
    if not done[0] < done[1]:
        raise CaseFailed(f"the count does not move on: {first!r}, then {later!r}")
    console.press("Stop")
    console.wait_status("the command stops", lambda t: STOPPED in t, 3)


# --- a line that ends -----------------------------------------------------
def close_emulator_window(desktop, emulator):
    """Closes the emulator's window as an operator does: it is made active
    (waited for: on a busy machine the window manager may lag behind), then
    alt+F4 is pressed, again if the window is still there and active."""
    def emulator_active():
        active = desktop.active_window()
        return active is not None and int(active) == int(emulator)

    def gone():
        return not desktop.windows_named(EMULATOR_TITLE_PATTERN)

    for _ in range(3):
        desktop.xdotool("windowactivate", "--sync", emulator)
        wait_for("the emulator's window is active", emulator_active, 5)
        desktop.key("alt+F4")
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline and not gone():
            time.sleep(0.1)
        if gone() or not emulator_active():
            break
    wait_for("the emulator's window closes", gone, 10)


def emulator_closed(desktop, bin_dir):
    console, _ = opened(desktop, bin_dir, line_rate=False)
    close_emulator_window(desktop, console.emulator_wid())
    console.press("Clear Screen")
    console.wait_status("Clear Screen answers",
                        lambda t: (t.startswith(CLEAR_SCREEN_LOG) and "\n" in t) or
                        LINE_CLOSED_TEXT in t, 10)
    time.sleep(2.0)
    console.require_alive("after the emulator ended")
    # Said after the command, or already while idle (the command then ran as
    # with no port open).
    console.wait_status("the console says the line closed",
                        lambda t: LINE_CLOSED_TEXT in t or t.endswith("> No response!"), 3)
    wait_for('the port shown "(not open)"', lambda: tree.find(console.window, "(not open)"), 3)


# --- the colour chooser ---------------------------------------------------
def colour_chooser_ok(desktop, bin_dir):
    console = Console(desktop, bin_dir, port="COM5")
    picker = console.control("Foreground Color")
    x, y, _, h = tree.extents(picker)
    console.press("Foreground Color")
    time.sleep(0.5)
    # The palette opens just below its button: 18-pixel cells, the wide
    # "Custom..." button on row 10, below a 2-pixel edge.
    desktop.click(x + 72, y + h + 2 + 10 * 18 + 9)
    chooser = console.dialog(CHOOSER_TITLE)
    others = [w.name for w in tree.children(console.app) if tree.showing(w)
              and w.name not in (TITLE, CHOOSER_TITLE)]
    html = tree.wait_control(lambda: chooser, "HTML:", roles=tree.ROLE_TEXTS)
    tree.press(desktop, html)
    desktop.key("ctrl+a")
    desktop.type_text("#ff8000")
    tree.press(desktop, tree.wait_control(lambda: chooser, "OK"))
    wait_for("the chooser closes", lambda: not tree.top_window(CHOOSER_TITLE), 5)
    if others:
        raise CaseFailed(f"the palette stayed open over the chooser: {others}")
    console.press("Set Foreground Color")
    console.wait_status("the colour goes out", lambda t: re.search(
        r"Set Foreground Color: 126,\s*71,\s*70,\s*255,\s*128,\s*0\b", t), 5)


# --- the card as a folder --------------------------------------------------
CARD_TITLE = "Card"


def card_window_erases(desktop, bin_dir):
    """Ctrl+D lists the card, a click selects a file, Erase and Yes remove it
    from the card (the emulator's card folder) and from the table."""
    card = os.path.join(desktop.home, "data", "tavrel", "card")
    os.makedirs(card)
    for name in ("A.TXT", "B.TXT"):
        with open(os.path.join(card, name), "w") as f:
            f.write(name * 10)
    console, _ = opened(desktop, bin_dir, line_rate=False)
    console.activate()
    desktop.key("ctrl+d")
    window = console.dialog(CARD_TITLE)
    tree.wait_control(lambda: window, "B.TXT")
    tree.press(desktop, tree.wait_control(lambda: window, "A.TXT"))
    tree.press(desktop, tree.wait_control(lambda: window, "Erase"))

    def yes_button():
        for win in tree.children(console.app):
            if tree.showing(win) and win.name == CARD_TITLE:
                button = tree.find(win, "Yes", (tree.pyatspi.ROLE_PUSH_BUTTON,))
                if button:
                    return button
        return None
    tree.press(desktop, wait_for("the question to erase", yes_button, 5))
    wait_for("A.TXT gone from the card", lambda: not os.path.exists(
        os.path.join(card, "A.TXT")), 10)
    wait_for("A.TXT gone from the table", lambda: tree.find(window, "A.TXT") is None, 10)
    if not os.path.exists(os.path.join(card, "B.TXT")) or not tree.find(window, "B.TXT"):
        raise CaseFailed("B.TXT, not selected, went too")
    console.require_alive("after the erase")


# --- one runner owns the line ------------------------------------------------
PUSH = (tree.pyatspi.ROLE_PUSH_BUTTON,)
REFUSED = r"^Refresh was not started: another command is using the line\."


def card_waits_for_send_file(desktop, bin_dir):
    """While a Send File from the main window runs, the Card window's actions
    are greyed; F5 there is refused with a message, and the table stays as it
    was; once the command ends, Refresh lists the card again."""
    card = os.path.join(desktop.home, "data", "tavrel", "card")
    os.makedirs(card)
    for name in ("A.TXT", "B.TXT"):
        with open(os.path.join(card, name), "w") as f:
            f.write(name * 10)
    console, _ = opened(desktop, bin_dir, line_rate=True)
    console.activate()
    desktop.key("ctrl+d")
    window = console.dialog(CARD_TITLE)
    tree.wait_control(lambda: window, "A.TXT")
    # Out of the way of the console's buttons, as an operator would put it.
    card_wid = wait_for("the Card window", lambda: (desktop.windows_named(
        "^" + CARD_TITLE + "$") or [None])[0], 5)
    desktop.xdotool("windowmove", "--sync", card_wid, str(desktop.width - 480),
                    str(desktop.height - 460))
    start_send_file(desktop, console)
    console.wait_running()
    for name in ("Refresh", "Send...", "Erase"):
        button = tree.wait_control(lambda: window, name, roles=PUSH)
        wait_for(f'"{name}" greyed while the line is busy',
                 lambda: not tree.is_enabled(button), 3)
    tree.press(desktop, tree.wait_control(lambda: window, "B.TXT"))
    desktop.key("F5")
    box, _ = wait_for("the refusal", lambda: tree.showing_text(console.app, REFUSED), 5)
    tree.press(desktop, tree.wait_control(lambda: box, "OK", roles=PUSH))
    wait_for("the refusal closes", lambda: tree.showing_text(console.app, REFUSED) is None, 5)
    if not tree.find(window, "A.TXT") or not tree.find(window, "B.TXT"):
        raise CaseFailed("the refused refresh emptied the table")
    if not console.stop_showing():
        raise CaseFailed("the Send File ended before the refresh was asked for")
    console.press("Stop")
    console.wait_status("the command stops", lambda t: STOPPED in t, 5)
    refresh = tree.wait_control(lambda: window, "Refresh", roles=PUSH)
    wait_for("Refresh live again", lambda: tree.is_enabled(refresh), 3)
    tree.press(desktop, refresh)
    console.wait_status("the card listed again", lambda t: STOPPED not in t, 10)
    if not tree.find(window, "A.TXT") or not tree.find(window, "B.TXT"):
        raise CaseFailed("the refresh after the command lost the files")
    console.require_alive("after the refresh")


def buttons_grey_during_command(desktop, bin_dir):
    """The main window's command buttons are greyed while a command runs (Stop
    stays live) and come back when it ends."""
    console, _ = opened(desktop, bin_dir, line_rate=True)
    start_send_file(desktop, console)
    console.wait_running()
    for name in ("Clear Screen", "Display Image", "Open Port", "Quit"):
        button = console.control(name)
        wait_for(f'"{name}" greyed', lambda: not tree.is_enabled(button), 3)
    if not tree.is_enabled(console.stop_showing()):
        raise CaseFailed("Stop is greyed during the command")
    console.press("Stop")
    console.wait_status("the command stops", lambda t: STOPPED in t, 5)
    button = console.control("Clear Screen")
    wait_for('"Clear Screen" live again', lambda: tree.is_enabled(button), 3)


def escape_after_refusal_box(desktop, bin_dir):
    """Draw Line with X1 = 400, OK: the refusal box; Esc closes it, and an Esc
    pressed again for the dialog that went does not end the console."""
    console = Console(desktop, bin_dir, port="COM5")
    console.press("Draw Line")
    console.dialog("Enter Coordinates")
    desktop.type_text("400")
    desktop.key("Return")
    wait_for("the refusal box", lambda: tree.showing_text(console.app, "^Pixel out of bounds!$"), 5)
    desktop.key("Escape")
    wait_for("the box closes",
             lambda: tree.showing_text(console.app, "^Pixel out of bounds!$") is None, 5)
    desktop.key("Escape")
    time.sleep(3.0)
    console.require_alive("3 s after an Esc meant for the refusal box")


def double_escape_after_stop(desktop, bin_dir):
    """Esc stops a Display Image; a second Esc a second later, pressed because
    the first seemed slow, does not end the console."""
    console, _ = opened(desktop, bin_dir, line_rate=True)
    console.display_image()
    console.wait_running()
    time.sleep(1.0)
    desktop.key("Escape")
    console.wait_status("the command stops", lambda t: STOPPED in t, 3)
    wait_for("the command ends (Stop gone)", lambda: not console.stop_showing(), 5)
    time.sleep(1.0)
    desktop.key("Escape")
    time.sleep(3.0)
    console.require_alive("3 s after the second Esc")


def typing_replaces_first_field(desktop, bin_dir):
    """A dialog opens with its first field's text selected: typing 9 into Play
    Tone's frequency (440) gives 9, not 4409."""
    console = Console(desktop, bin_dir, port="COM5")
    console.press("Play Tone")
    dlg = console.dialog("Play Tone")
    field = wait_for("the frequency field", lambda: tree.find_role(dlg, tree.ROLE_TEXTS), 5)
    if tree.text_of(field) != "440":
        raise CaseFailed(f"the frequency opens as {tree.text_of(field)!r}")
    desktop.type_text("9")
    wait_for("the typed 9 replaces 440", lambda: tree.text_of(field) == "9", 3)
    tree.press(desktop, tree.wait_control(lambda: dlg, "Cancel", roles=PUSH))


def emulator_closed_while_idle(desktop, bin_dir):
    """The emulator closed while nothing runs: within 2 s the port shows
    "(not open)" and the status window says the line closed, once."""
    console, _ = opened(desktop, bin_dir, line_rate=False)
    close_emulator_window(desktop, console.emulator_wid())
    wait_for('the port shown "(not open)"', lambda: tree.find(console.window, "(not open)"), 2)
    console.wait_status("the console says the line closed",
                        lambda t: t.count(LINE_CLOSED_TEXT) == 1, 1)
    time.sleep(1.0)
    if (console.status() or "").count(LINE_CLOSED_TEXT) != 1:
        raise CaseFailed(f"the closed line is said more than once: {console.status()!r}")


# --- the monitor -------------------------------------------------------------
MONITOR_TITLE = "Monitor"


def shown_rate(window):
    """The samples a second the Monitor shows ("Rate: 351.2 samples/s")."""
    for node in tree.walk(window):
        try:
            found = re.fullmatch(r"Rate: (\d+\.\d) samples/s", node.name or "")
        except Exception:
            continue
        if found:
            return float(found.group(1))
    return None


def monitor_runs(desktop, bin_dir):
    """Ctrl+M opens the Monitor; Start against an emulator whose accelerometer
    X channel moves in a sine shows a rate above zero; Stop ends it; the status
    window has the line the start wrote and the one the stop wrote."""
    link = os.path.join(desktop.home, "module")
    desktop.start([os.path.join(bin_dir, "tavrel-emulator"), "--pty", "--link", link,
                   "--headless", "--adc-wave", "1:sine:300:2s", "--pin-toggle", "16:500ms"])
    wait_for("the emulator's terminal", lambda: os.path.exists(link), 10)
    console = Console(desktop, bin_dir, port=link)
    console.open_line()
    console.activate()
    desktop.key("ctrl+m")
    window = console.dialog(MONITOR_TITLE)
    tree.press(desktop, tree.wait_control(lambda: window, "Pins P16 to P23"))
    tree.press(desktop, tree.wait_control(lambda: window, "Start"))
    console.wait_status("the start line", lambda t: t.startswith(
        "Monitor started: CH1, CH2, CH3, P16 to P23; as fast as the line allows."), 5)
    wait_for("a rate above zero", lambda: (shown_rate(window) or 0) > 0, 10)
    tree.press(desktop, tree.wait_control(lambda: window, "Stop"))
    console.wait_status("the stop line", lambda t: re.search(
        r"\nMonitor stopped: [1-9]\d* samples?, 0 failed reads\.$", t), 10)
    console.require_alive("after the monitor stopped")


# --- a rig's control client and the emulator's window -----------------------
def emulator_set_shows(desktop, bin_dir):
    """tavrel-cli's emulator-set, while the console holds the line, shows in
    the emulator's window: the ADC channel's box and the pin's box."""
    _, emulator = opened(desktop, bin_dir, line_rate=False)
    for words in (["adc", "1", "321"], ["pin", "P17", "high"]):
        done = subprocess.run([os.path.join(bin_dir, "tavrel-cli"), "--port", "emulator",
                               "emulator-set", *words], env=desktop.env, capture_output=True,
                              text=True, timeout=20)
        if done.returncode != 0:
            raise CaseFailed(f"emulator-set {' '.join(words)} exited {done.returncode}: "
                             f"{done.stderr.strip()}")
    channel = tree.wait_control(lambda: emulator, "CH1 Accel X")
    wait_for("the window shows 321 on CH1",
             lambda: tree.text_of(channel) == "321" or tree.value_of(channel) == 321, 5)
    pin = tree.wait_control(lambda: emulator, "P17 in")
    wait_for("the window shows P17 high", lambda: tree.is_checked(pin), 5)


CASES = {
    "emulator_beside_1600x1000": ((1600, 1000), beside),
    "emulator_beside_1366x768": ((1366, 768), beside),
    "emulator_beside_2560x1440_scale_2": ((2560, 1440, 2), beside_scaled),
    "windowless_emulator_leaves_console": ((1366, 768), console_stays("emulator:new")),
    "running_emulator_leaves_console": ((1366, 768),
                                        console_stays("emulator", headless_lasting_emulator)),
    "escape_stops_send_file": ((1600, 1000), stop_case(start_send_file, stop_by_escape)),
    "stop_click_stops_send_file": ((1600, 1000), stop_case(start_send_file, stop_by_click)),
    "escape_stops_display_image": ((1600, 1000),
                                   stop_case(start_display_image, stop_by_escape)),
    "stop_click_stops_display_image": ((1600, 1000),
                                       stop_case(start_display_image, stop_by_click)),
    "status_during_upload": ((1600, 1000), status_during_upload),
    "emulator_closed_console_lives": ((1600, 1000), emulator_closed),
    "colour_chooser_ok": ((1600, 1000), colour_chooser_ok),
    "card_window_erases": ((1600, 1000), card_window_erases),
    "monitor_runs": ((1600, 1000), monitor_runs),
    "emulator_adc_moves": ((1600, 1000), emulator_adc_moves),
    "emulator_set_shows_in_window": ((1600, 1000), emulator_set_shows),
    "card_waits_for_send_file": ((1600, 1000), card_waits_for_send_file),
    "buttons_grey_during_command": ((1600, 1000), buttons_grey_during_command),
    "escape_after_refusal_box": ((1600, 1000), escape_after_refusal_box),
    "double_escape_after_stop": ((1600, 1000), double_escape_after_stop),
    "typing_replaces_first_field": ((1600, 1000), typing_replaces_first_field),
    "emulator_closed_while_idle": ((1600, 1000), emulator_closed_while_idle),
}


def in_own_session(argv):
    """Runs this case again under a session bus and runtime folder of its own."""
    runtime = tempfile.mkdtemp(prefix="tavrel-realinput-bus-")
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, TAVREL_REALINPUT_SESSION="1")
    try:
        return subprocess.run(["dbus-run-session", "--", sys.executable, *argv],
                              env=env).returncode
    finally:
        shutil.rmtree(runtime, ignore_errors=True)


def main(argv):
    if len(argv) != 3 or argv[2] not in CASES:
        print("usage: cases.py BIN_DIR CASE\ncases: " + " ".join(CASES), file=sys.stderr)
        return 2
    if os.environ.get("TAVREL_REALINPUT_SESSION") != "1":
        return in_own_session(argv)
    bin_dir, name = argv[1], argv[2]
    screen, case = CASES[name]

    def out_of_time(*_):
        raise CaseFailed(f"the case took longer than {CASE_LIMIT_S} s")
    signal.signal(signal.SIGALRM, out_of_time)
    signal.alarm(CASE_LIMIT_S)
    try:
        with Desktop(*screen) as desktop:
            case(desktop, bin_dir)
    except CaseFailed as e:
        print(f"FAIL {name}: {e}", file=sys.stderr)
        return 1
    finally:
        signal.alarm(0)
    print(f"PASS {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
