"""The Python package's tests: a home and runtime folder of the run's own, so
no test meets the user's real lasting emulator or card; emulators of the
tests' own on 127.0.0.1 for the fault and pacing cases."""

import os
import shutil
import socket
import subprocess
import tempfile
import time

import pytest

_PRIVATE = tempfile.mkdtemp(prefix="tavrel-pytest-")
os.makedirs(os.path.join(_PRIVATE, "run"), mode=0o700)
os.environ["HOME"] = _PRIVATE
os.environ["XDG_RUNTIME_DIR"] = os.path.join(_PRIVATE, "run")
os.environ.pop("XDG_DATA_HOME", None)
os.environ.pop("TAVREL_PORT", None)

import tavrel  # noqa: E402  (after the folders: the package finds the emulator)


def pytest_unconfigure(config):
    shutil.rmtree(_PRIVATE, ignore_errors=True)


def emulator_program():
    return os.path.join(tavrel._helper_folder(), "tavrel-emulator")


class TcpEmulator:
    """tavrel-emulator on a loopback TCP port, with options of the test's own."""

    def __init__(self, *options):
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            self.tcp = probe.getsockname()[1]
        self.process = subprocess.Popen(
            [emulator_program(), "--tcp", "127.0.0.1:%d" % self.tcp, "--headless", *options],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            try:
                socket.create_connection(("127.0.0.1", self.tcp), timeout=1).close()
                time.sleep(0.1)  # the emulator has let the probe go
                return
            except OSError:
                time.sleep(0.05)
        self.stop()
        raise RuntimeError("the emulator did not listen on 127.0.0.1:%d" % self.tcp)

    @property
    def port(self):
        return "socket://127.0.0.1:%d" % self.tcp

    def stop(self):
        self.process.kill()
        self.process.wait(10)


@pytest.fixture
def tcp_emulator():
    """Starts emulators on loopback ports; each is ended after the test."""
    started = []

    def start(*options):
        emulator = TcpEmulator(*options)
        started.append(emulator)
        return emulator

    yield start
    for emulator in started:
        emulator.stop()
