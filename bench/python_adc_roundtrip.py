"""Read ADC round trips on an unpaced lasting emulator: from Python (tavrel),
through tavrel-cli --serve, and a tavrel-cli process a command, each the
median of its runs. In a home and runtime folder of its own, so the user's
lasting emulator is never met.

    PYTHONPATH=build/python python3 bench/python_adc_roundtrip.py build/bin [RUNS]
(cmake --build build --target python_adc_roundtrip does the same)."""

import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def median_ms(samples):
    return statistics.median(samples) * 1000


def from_python(runs, command="adc", args=("1",)):
    import tavrel
    with tavrel.open("emulator") as module:
        module.run(command, *args)  # the emulator is up and the line warm
        times = []
        for _ in range(runs):
            start = time.perf_counter()
            module.run(command, *args)
            times.append(time.perf_counter() - start)
    return times


def through_serve(cli, runs, command="adc", args=("1",)):
    serve = subprocess.Popen([cli, "--port", "emulator", "--serve"], stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, text=True, bufsize=1)
    times = []
    try:
        for i in range(runs + 1):
            start = time.perf_counter()
            serve.stdin.write(json.dumps({"id": i, "command": command, "args": list(args)}) +
                              "\n")
            serve.stdin.flush()
            answer = json.loads(serve.stdout.readline())
            if answer["exit"] != 0:
                raise RuntimeError("%s failed: %s" % (command, answer))
            if i > 0:  # the first opens the port
                times.append(time.perf_counter() - start)
    finally:
        serve.stdin.close()
        serve.wait(10)
    return times


def process_a_command(cli, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run([cli, "--port", "emulator", "adc", "1"], check=True,
                       stdout=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return times


def main():
    bindir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/bin")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    home = tempfile.mkdtemp(prefix="tavrel-bench-")
    os.makedirs(os.path.join(home, "run"), mode=0o700)
    os.environ.update(HOME=home, XDG_RUNTIME_DIR=os.path.join(home, "run"),
                      TAVREL_EMULATOR_DIR=bindir)
    os.environ.pop("XDG_DATA_HOME", None)
    cli = os.path.join(bindir, "tavrel-cli")
    try:
        python = from_python(runs)
        serve = through_serve(cli, runs)
        # Read Pixel Color waits 1 ms for its answer where Read ADC waits 10 ms
        # for its status byte, as the module's procedures do: the rest is ours.
        pixel_python = from_python(runs, "read-pixel", ("0", "0"))
        pixel_serve = through_serve(cli, runs, "read-pixel", ("0", "0"))
        process = process_a_command(cli, max(20, runs // 50))
    finally:
        subprocess.run([cli, "--port", "emulator", "emulator-stop"], stdout=subprocess.DEVNULL)
        shutil.rmtree(home, ignore_errors=True)
    print("Read ADC round trip, unpaced lasting emulator, median of each:")
    print("  from Python (tavrel)       %7.3f ms  (%d runs)" % (median_ms(python), len(python)))
    print("  through tavrel-cli --serve %7.3f ms  (%d runs)" % (median_ms(serve), len(serve)))
    print("  a tavrel-cli process each  %7.3f ms  (%d runs)" % (median_ms(process), len(process)))
    print("Read Pixel Color round trip, the same way:")
    print("  from Python (tavrel)       %7.3f ms" % median_ms(pixel_python))
    print("  through tavrel-cli --serve %7.3f ms" % median_ms(pixel_serve))


if __name__ == "__main__":
    main()
