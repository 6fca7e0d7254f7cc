"""The engine line served over RFC 2217, checked with a client nobody here wrote: Debian's
pyserial (its rfc2217:// URLs). It opens the line at 9600 baud, raises RTS and sees CTS, sends a
revision request it frames itself and reads the engine's answer, then switches the engine and
the port to 115200 baud (the rate parameter, then the port's rate) and talks again. The page's
wire trace shows the same packets.

    pyserial_engine_line.py TALVIK_SIM
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.request

import serial

WAIT = 10.0  # seconds, for anything the test waits for


def frame(opcode, data=b""):
    """A host packet: length, opcode, source 0x04, status 0x00, data, then the check word, the
    two's complement of the 16-bit sum of the bytes before it, high byte first."""
    body = bytes([4 + len(data), opcode, 0x04, 0x00]) + bytes(data)
    check = (0x10000 - sum(body)) & 0xFFFF
    return body + bytes([check >> 8, check & 0xFF])


def valid(packet):
    length = packet[0]
    return len(packet) == length + 2 and \
        (sum(packet[:length]) + (packet[length] << 8 | packet[length + 1])) & 0xFFFF == 0


REQUEST_REVISION = frame(0xA3)
RATE_115200 = frame(0xC6, bytes([0xFF, 0x9C, 0x0B]))  # beep code, parameter 0x9C, value 11
CMD_ACK = 0xD0


def wait_for(condition, what):
    deadline = time.monotonic() + WAIT
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.002)


def send_packet(port, packet):
    """The host's handshake: RTS up, wait for CTS, write, RTS down again (the engine still takes
    the bytes that are on the wire when RTS drops)."""
    port.rts = True
    wait_for(lambda: port.cts, "CTS after RTS")
    port.write(packet)
    port.flush()
    port.rts = False


def read_packet(port):
    length = port.read(1)
    assert len(length) == 1, "no packet came back"
    rest = port.read(length[0] + 1)
    packet = length + rest
    assert valid(packet), "a bad packet came back: " + packet.hex(" ")
    return packet


def revision_text(port):
    send_packet(port, REQUEST_REVISION)
    packet = read_packet(port)
    text = packet[4:packet[0]].decode("ascii")
    assert text and text.isprintable(), "revision text: %r" % text
    return text


def main():
    assert REQUEST_REVISION == bytes.fromhex("04 A3 04 00 FF 55")
    assert RATE_115200 == bytes.fromhex("07 C6 04 00 FF 9C 0B FD 89")
    work = tempfile.mkdtemp(prefix="talvik-pyserial-")
    simulator = None
    try:
        simulator = subprocess.Popen(
            [sys.argv[1], "--engine-port", "0", "--port", "0", "--factory",
             "--state", os.path.join(work, "state")],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        addresses = {}
        deadline = time.monotonic() + WAIT
        while len(addresses) < 2 and time.monotonic() < deadline:
            line = simulator.stdout.readline()
            if not line:
                break
            print(line, end="")
            for name, pattern in (("engine", r"(rfc2217://127\.0\.0\.1:\d+)"),
                                  ("page", r"(http://127\.0\.0\.1:\d+/)")):
                found = re.search(pattern, line)
                if found:
                    addresses[name] = found.group(1)
        assert len(addresses) == 2, "the simulator printed no addresses"

        port = serial.serial_for_url(addresses["engine"], baudrate=9600, timeout=2)
        port.rts = False
        wait_for(lambda: not port.cts, "CTS to drop with RTS")

        first = revision_text(port)
        print("revision at 9600 baud:", first)

        send_packet(port, RATE_115200)
        answer = read_packet(port)
        assert answer[1] == CMD_ACK, "the rate parameter was answered " + answer.hex(" ")
        port.baudrate = 115200
        assert port.baudrate == 115200

        second = revision_text(port)
        print("revision at 115200 baud:", second)
        assert second == first
        port.close()

        with urllib.request.urlopen(addresses["page"] + "api/handheld/wire", timeout=WAIT) as reply:
            trace = reply.read().decode()
        assert trace.count("H> 04 A3 04 00 FF 55") == 2, trace
        assert "H> 07 C6 04 00 FF 9C 0B FD 89" in trace, trace
        print("pyserial engine line: passed")
        return 0
    finally:
        if simulator is not None:
            simulator.send_signal(signal.SIGINT)
            try:
                simulator.wait(timeout=WAIT)
            except subprocess.TimeoutExpired:
                simulator.kill()
                simulator.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
