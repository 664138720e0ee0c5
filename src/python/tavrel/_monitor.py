"""monitor(): the samples of tavrel-cli's monitor command as they are taken."""

import csv
import os
import shutil
import tempfile
import threading
import time

_POLL_S = 0.02


def _cell(text):
    if text == "":
        return None
    for kind in (int, float):
        try:
            return kind(text)
        except ValueError:
            pass
    return text


def _words(adc, pins, interval, count, seconds, path):
    words = []
    if adc:
        words += ["--adc", ",".join(str(channel) for channel in adc)]
    if pins:
        words.append("--pins")
    words += ["--interval", interval if isinstance(interval, str) else "%dms" % interval]
    if count is not None:
        words += ["--count", count]
    if seconds is not None:
        words += ["--seconds", seconds]
    return words + ["--csv", path]


def monitor_samples(module, adc, pins, interval, count, seconds):
    """Runs monitor in a thread of its own, writing its CSV to a temporary file,
    and yields each row (a dict) once the file holds it whole. Leaving the
    iteration early (break, an exception, Ctrl-C) stops the monitor at its next
    sample; the monitor's own failure is raised after its last sample."""
    folder = tempfile.mkdtemp(prefix="tavrel-")
    path = os.path.join(folder, "monitor.csv")
    ended = {}

    def run():
        try:
            ended["result"] = module.run("monitor", *_words(adc, pins, interval, count, seconds,
                                                           path))
        except BaseException as error:  # noqa: BLE001  (raised in the iterating thread)
            ended["error"] = error

    worker = threading.Thread(target=run, name="tavrel monitor", daemon=True)
    worker.start()
    try:
        header, pending, at = None, "", 0
        while True:
            alive = worker.is_alive()
            if os.path.exists(path):
                with open(path, encoding="utf-8", newline="") as f:
                    f.seek(at)
                    pending += f.read()
                    at = f.tell()
            *lines, pending = pending.split("\n")
            for line in lines:
                cells = next(csv.reader([line.rstrip("\r")]))
                if header is None:
                    header = cells
                else:
                    yield {key: _cell(value) for key, value in zip(header, cells)}
            if not alive:
                break
            time.sleep(_POLL_S)
        if "error" in ended:
            raise ended["error"]
    finally:
        while worker.is_alive():  # left early: the monitor ends at its next sample
            module._session.stop()
            worker.join(0.1)
        shutil.rmtree(folder, ignore_errors=True)
