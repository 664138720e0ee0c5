#!/usr/bin/env python3
"""The RFC 2217 server of python3-serial's examples, on loopback only.

Usage: rfc2217_loopback_server.py EXAMPLE SERIALDEVICE LIFETIME_S

Loads the Redirector of EXAMPLE (Debian's rfc2217_server.py, whose own main
listens on every interface) and serves SERIALDEVICE, a pseudo-terminal, with
it on 127.0.0.1 at a port the system picks, one client at a time. EXAMPLE "-"
(a system without the examples) serves with a redirector of the same shape
built here on serial.rfc2217.PortManager. Prints "PORT n" once it listens;
ends when the process that started it is gone or after LIFETIME_S seconds.
"""
import importlib.util
import os
import socket
import sys
import threading
import time

import serial
import serial.rfc2217


class PtySerial(serial.Serial):
    """A pseudo-terminal has no modem lines: they read as off, and setting
    them does nothing (the system refuses those requests on a terminal of
    that kind). Its UART goes to 115200 baud at most, as many device
    servers' do: a faster rate asked is answered with 115200."""

    cts = dsr = ri = cd = property(lambda self: False)

    @serial.Serial.baudrate.setter
    def baudrate(self, value):
        serial.Serial.baudrate.fset(self, min(value, 115200))

    def _update_dtr_state(self):
        pass

    def _update_rts_state(self):
        pass


class PortManagerRedirector:
    """Socket to serial and back through serial.rfc2217.PortManager."""

    def __init__(self, ser, sock):
        self.serial, self.socket, self.alive = ser, sock, True
        self.lock = threading.Lock()
        self.rfc2217 = serial.rfc2217.PortManager(ser, self)

    def write(self, data):
        with self.lock:
            self.socket.sendall(data)

    def reader(self):
        while self.alive:
            try:
                data = self.serial.read(self.serial.in_waiting or 1)
                if data:
                    self.write(b"".join(self.rfc2217.escape(data)))
            except OSError:
                break
        self.alive = False

    def shortcircuit(self):
        self.thread = threading.Thread(target=self.reader, daemon=True)
        self.thread.start()
        while self.alive:
            try:
                data = self.socket.recv(1024)
            except OSError:
                break
            if not data:
                break
            self.serial.write(b"".join(self.rfc2217.filter(data)))
        self.stop()

    def stop(self):
        if self.alive:
            self.alive = False
            self.thread.join()


def load_redirector(path):
    if path == "-":
        print("the example rfc2217_server.py is not installed; serving with PortManager",
              file=sys.stderr)
        return PortManagerRedirector
    found = importlib.util.spec_from_file_location("rfc2217_example", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module.Redirector


def end_with_parent(lifetime):
    parent, until = os.getppid(), time.monotonic() + lifetime
    while os.getppid() == parent and time.monotonic() < until:
        time.sleep(0.2)
    os._exit(0)


def main():
    example, device, lifetime = sys.argv[1], sys.argv[2], float(sys.argv[3])
    redirector = load_redirector(example)
    ser = PtySerial(device, timeout=1)  # the time-out lets the reader thread end
    settings = ser.get_settings()
    srv = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    srv.bind(("127.0.0.1", 0))
    srv.listen(1)
    threading.Thread(target=end_with_parent, args=(lifetime,), daemon=True).start()
    print("PORT", srv.getsockname()[1], flush=True)
    while True:
        client, _ = srv.accept()
        client.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        r = redirector(ser, client)
        try:
            r.shortcircuit()
        finally:
            r.stop()
            client.close()
            ser.apply_settings(settings)


if __name__ == "__main__":
    main()
