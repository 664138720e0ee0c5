"""monitor(): the samples of tavrel-cli's monitor command, from its CSV."""

import csv
import os
import tempfile


def _cell(text):
    if text == "":
        return None
    try:
        return int(text)
    except ValueError:
        try:
            return float(text)
        except ValueError:
            return text


def monitor_samples(module, adc, pins, interval, count, seconds):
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
    with tempfile.TemporaryDirectory(prefix="tavrel-") as folder:
        path = os.path.join(folder, "monitor.csv")
        module.run("monitor", *words, "--csv", path)
        with open(path, newline="", encoding="utf-8") as f:
            rows = [{key: _cell(value) for key, value in row.items()}
                    for row in csv.DictReader(f)]
    return iter(rows)
