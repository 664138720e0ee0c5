"""tavrel from Python against the emulator: values, results, exceptions."""

import os
import signal
import threading
import time

import pytest

import tavrel


def _card_file(tmp_path, name="A.TXT", text="hello world"):
    path = tmp_path / name
    path.write_text(text)
    return path


def _set_and_read_adc(m, tmp_path):
    m.emulator_set_adc(2, 777)
    return m.adc(2), 777


def _set_and_read_pixel(m, tmp_path):
    m.set_foreground(255, 0, 0)
    m.set_pixel(5, 6)
    return m.read_pixel(5, 6), (255, 0, 0)


def _set_and_read_pins(m, tmp_path):
    m.set_pin(18, "in", "low")
    m.emulator_set_pin(17, 1)
    m.emulator_set_pin(18, "high")
    return m.get_pins(), {16: 0, 17: 1, 18: 1, 19: 0, 20: 0, 21: 0, 22: 0, 23: 0}


def _device_info(m, tmp_path):
    info = m.device_info()
    return "Screen: 320 x 240" in info, True


def _card_listing(m, tmp_path):
    m.sd_send(_card_file(tmp_path))
    return m.sd_ls(), [("A.TXT", 11)]


def _card_read(m, tmp_path):
    m.sd_send(_card_file(tmp_path))
    m.sd_open_read("A.TXT")
    return m.sd_read(5), b"hello"


def _card_get(m, tmp_path):
    m.sd_send(_card_file(tmp_path, text="round trip"))
    m.sd_get("A.TXT", tmp_path / "back.txt")
    return (tmp_path / "back.txt").read_text(), "round trip"


READINGS = {
    "adc": _set_and_read_adc,
    "read_pixel": _set_and_read_pixel,
    "get_pins": _set_and_read_pins,
    "device_info": _device_info,
    "sd_ls": _card_listing,
    "sd_read": _card_read,
    "sd_get": _card_get,
}


@pytest.mark.parametrize("reading", READINGS, ids=list(READINGS))
def test_reading_commands_give_their_values(tavrel_module, tmp_path, reading):
    seen, expected = READINGS[reading](tavrel_module, tmp_path)
    assert seen == expected
    result = tavrel_module.last
    assert (result.answer, result.exit) == ("ack", 0)
    if reading != "sd_ls":  # the listing ends with no status byte of its own
        assert result.status == 6
    assert result.ms >= 0 and result.started


def test_monitor_gives_its_samples_as_they_come_and_stops_when_left(tavrel_module):
    tavrel_module.emulator_set_adc(1, 321)
    rows = list(tavrel_module.monitor(adc=(1,), pins=True, count=3))
    assert [row["adc1"] for row in rows] == [321] * 3
    assert all(row["p16"] == 0 for row in rows)
    started = time.monotonic()
    for taken, row in enumerate(tavrel_module.monitor(adc=(1,), interval=10, seconds=30)):
        if taken == 2:
            break
    assert time.monotonic() - started < 5, "the monitor went on after the loop was left"
    assert tavrel_module.adc(1) == 321


def test_a_value_carries_its_result(tavrel_module):
    value = tavrel_module.adc(1)
    assert isinstance(value, int) and value == 512
    assert value.answer == "ack" and value.status == 6
    assert value.values == {"channel": 1, "value": 512}


def test_capture_is_the_emulated_screen():
    with tavrel.open(emulator_options=["--print-screen-ms 0"]) as m:
        m.set_foreground(0, 255, 0)
        m.draw_rectangle(10, 10, 100, 50, fill=True)
        captured = m.capture()
        shot = m.emulator_screenshot()
    assert captured[:8] == b"\x89PNG\r\n\x1a\n"
    assert _png_pixels(captured) == _png_pixels(shot)


def _png_pixels(data):
    """The rows of an 8-bit RGB or RGBA PNG as bytes of RGB, filters undone."""
    import struct
    import zlib
    at, chunks, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks += body
        at += 12 + length
    width, height, depth, colour = header[:4]
    assert depth == 8 and colour in (2, 6)
    step = 3 if colour == 2 else 4
    raw, stride, rows, previous = zlib.decompress(chunks), width * step, [], bytes(width * step)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up, corner = previous[i], previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc
                                      else corner)) & 255
        previous = bytes(line)
        rows.append(bytes(b for x in range(width) for b in line[x * step:x * step + 3]))
    return width, height, rows


FAULTS = [
    ("nak", tavrel.ModuleError, "nak", 15),
    ("silent", tavrel.ModuleError, "silent", None),
    ("garbage", tavrel.ModuleError, "other", None),
]


@pytest.mark.parametrize("fault,error,answer,status", FAULTS, ids=[f[0] for f in FAULTS])
def test_module_faults_raise_with_the_answer(fault, error, answer, status):
    with tavrel.open("emulator:new", emulator_options=["--fault " + fault]) as m:
        with pytest.raises(error) as raised:
            m.clear_screen()
    result = raised.value.result
    assert result.answer == answer and result.exit == 3
    if status is not None:
        assert result.status == status


def test_a_hang_up_closes_the_line_for_every_later_command(tcp_emulator):
    emulator = tcp_emulator("--fault", "hangup-after=4")
    with tavrel.open(emulator.port) as m:
        with pytest.raises(tavrel.LineClosed) as raised:
            for _ in range(5):
                m.clear_screen()
        assert any("closed at the far end" in text for text in raised.value.result.messages)
        with pytest.raises(tavrel.LineClosed):
            m.adc(1)


REFUSALS = [
    ("draw_line", (0, 0, 999, 0), "off the screen"),
    ("sd_open_write", ("MUCH_TOO_LONG_NAME.TXT",), ""),
    ("display_image", ("/nonexistent/picture.png",), ""),
    ("run", ("no-such-command",), "no-such-command"),
    ("adc", (9,), "0 to 3"),
    ("set_pin", (30, "in", "low"), "16 to 23"),
    ("draw_polyline", ((0, 0),), "3 to 7 points"),
]


@pytest.mark.parametrize("method,args,said", REFUSALS, ids=[r[0] for r in REFUSALS])
def test_refusals_send_nothing(tmp_path, method, args, said):
    trace = tmp_path / "trace.txt"
    with tavrel.open(trace=trace) as m:
        m.clear_screen()
        before = trace.read_text()
        with pytest.raises(tavrel.Refused) as raised:
            getattr(m, method)(*args)
        m.close()
        assert trace.read_text() == before
    assert raised.value.result.exit == 2 and raised.value.result.sent in (0, None)
    assert said in str(raised.value)


def test_a_port_that_cannot_be_had_raises_port_error():
    with pytest.raises(tavrel.PortError) as raised:
        tavrel.open("/nonexistent/ttyUSB9")
    assert "/nonexistent/ttyUSB9" in str(raised.value) or str(raised.value)


def test_a_closed_module_sends_nothing():
    m = tavrel.open()
    m.close()
    assert m.closed
    with pytest.raises(tavrel.PortError):
        m.clear_screen()


PICTURE = os.path.join(os.path.dirname(__file__), "..", "data", "pictures", "colours.png")


def _sent_times(trace):
    return [float(line.split()[0]) for line in trace.read_text().splitlines()
            if line.split()[1:2] == ["TX"]]


def test_ctrl_c_stops_display_image_and_the_next_command_is_acknowledged(tcp_emulator,
                                                                         tmp_path):
    emulator = tcp_emulator("--baud", "115200")  # paced: a whole screen takes 13 s
    trace = tmp_path / "trace.txt"
    with tavrel.open(emulator.port, trace=trace) as m:
        opened = time.monotonic()  # the trace's times count from a moment just before
        signalled = []

        def interrupt():
            signalled.append(time.monotonic())
            os.kill(os.getpid(), signal.SIGINT)

        timer = threading.Timer(0.5, interrupt)
        timer.start()
        with pytest.raises(KeyboardInterrupt):
            m.display_image(PICTURE, fit=(320, 240))
        ended = time.monotonic()
        timer.join()
        # The picture stops at the next row (55 ms of line each); the line is
        # then left to go quiet (1.1 s) before the command ends.
        last_row = opened + _sent_times(trace)[-1]
        assert last_row - signalled[0] < 0.25, "rows went on %.2f s" % (last_row - signalled[0])
        assert ended - signalled[0] < 2, "the command ended %.2f s after Ctrl-C" % (
            ended - signalled[0])
        assert m.clear_screen().status == 6


def test_two_threads_on_one_module_never_interleave(tmp_path):
    trace = tmp_path / "trace.txt"
    errors = []
    with tavrel.open(trace=trace) as m:
        m.emulator_set_adc(1, 300)

        def read_adc():
            try:
                for _ in range(25):
                    assert m.adc(1) == 300
            except Exception as e:  # noqa: BLE001  (reported below)
                errors.append(e)

        def draw():
            try:
                for i in range(25):
                    assert m.set_pixel(i, i).status == 6
            except Exception as e:  # noqa: BLE001
                errors.append(e)

        threads = [threading.Thread(target=read_adc), threading.Thread(target=draw)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
    assert errors == []


LASTING_RIG = '''
def test_draws(tavrel_module):
    tavrel_module.set_foreground(0, 0, 255)
    tavrel_module.set_pixel(7, 8)


def test_the_same_module_still_shows_it(tavrel_module):
    assert tavrel_module.read_pixel(7, 8) == (0, 0, 255)


def test_a_failure_shows_the_line(tavrel_module):
    assert tavrel_module.adc(1) == -1
'''


def _package_folder():
    return os.path.dirname(os.path.dirname(os.path.abspath(tavrel.__file__)))


def test_the_fixture_on_a_lasting_emulator(tmp_path):
    """Two tests see one lasting module; a failing one shows its last exchanges."""
    import subprocess
    import sys
    (tmp_path / "test_rig.py").write_text(LASTING_RIG)
    run = subprocess.run([sys.executable, "-m", "pytest", "-q", "-p", "no:cacheprovider",
                          "--tavrel-port", "emulator", str(tmp_path / "test_rig.py")],
                         cwd=tmp_path, capture_output=True, text=True, timeout=120,
                         env=dict(os.environ, PYTHONPATH=_package_folder()))
    try:
        assert "1 failed, 2 passed" in run.stdout, run.stdout + run.stderr
        assert "last exchanges on the line" in run.stdout
        assert "TX 7E 41 41 01" in run.stdout  # the ADC read of the failing test
    finally:
        with tavrel.open("emulator") as m:
            m.emulator_stop()
