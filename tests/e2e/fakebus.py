"""Accessibility buses of a test's own that misbehave, each a socket for AT_SPI_BUS_ADDRESS
(`address`) that serves one connection from a thread of its own:

    SilentBus("authentication")  reads and never answers
    SilentBus("hello")           agrees to the authentication, then never answers Hello
    StalledBus()                 greets the program and answers its Embed as the registry would,
                                 then reads nothing more until it is closed
    FakeRegistry(keys)           greets the program, answers its Embed and the keys it is sent
                                 (NotifyListenersSync): "consume" and "pass" answer whether a
                                 listener consumed the key, "silent" never answers; a key in a
                                 layout the registry refuses is neither seen nor answered

`hung_up()` says whether the program has closed its connection.
"""

import os
import socket
import struct
import tempfile
import threading

METHOD_RETURN = 2
MEMBER = 3
REPLY_SERIAL = 5
DESTINATION = 6
SENDER = 7
SIGNATURE = 8


def _pad(data, boundary):
    return data + b"\0" * (-len(data) % boundary)


def _string(text):
    encoded = text.encode()
    return struct.pack("<I", len(encoded)) + encoded + b"\0"


def _signature(text):
    return bytes([len(text)]) + text.encode() + b"\0"


def _so(name, path):
    """A struct of a string and an object path, at an 8-byte boundary."""
    return _pad(_string(name), 4) + _string(path)


def method_return(serial, reply_serial, sender, destination, signature, body):
    """A little-endian method return, marshalled. Each header field starts at an 8-byte boundary
    and its value, after the code and a one-letter signature, at a 4-byte one."""
    fields = b""
    for code, kind, value in ((REPLY_SERIAL, "u", struct.pack("<I", reply_serial)),
                              (SENDER, "s", _string(sender)),
                              (DESTINATION, "s", _string(destination)),
                              (SIGNATURE, "g", _signature(signature))):
        fields = _pad(fields, 8) + bytes([code]) + _signature(kind) + value
    header = b"l" + bytes([METHOD_RETURN, 0, 1]) + struct.pack("<III", len(body), serial,
                                                               len(fields)) + fields
    return _pad(header, 8) + body


def read_call(data):
    """(serial, member, signature, body, the bytes after it) of the first whole little-endian
    message in `data`, or None while it is not all there."""
    if len(data) < 16:
        return None
    body_length, serial, fields_length = struct.unpack_from("<III", data, 4)
    header_end = 16 + fields_length
    body_start = header_end + (-header_end % 8)
    total = body_start + body_length
    if len(data) < total:
        return None
    member = None
    signature = ""
    at = 16
    while at < header_end:
        at += -at % 8
        code, kind = data[at], chr(data[at + 2])
        at += 4
        if kind in "so":
            (length,) = struct.unpack_from("<I", data, at)
            if code == MEMBER:
                member = data[at + 4:at + 4 + length].decode()
            at += 5 + length
        elif kind == "g":
            if code == SIGNATURE:
                signature = data[at + 1:at + 1 + data[at]].decode()
            at += 2 + data[at]
        else:
            at += 4
    return serial, member, signature, data[body_start:total], data[total:]


class FakeBus:
    def __init__(self):
        self._directory = tempfile.TemporaryDirectory()
        self.path = os.path.join(self._directory.name, "bus")
        self._listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._listener.bind(self.path)
        self._listener.listen(1)
        self._closing = threading.Event()
        self._hung_up = threading.Event()
        self._thread = threading.Thread(target=self._serve, daemon=True)
        self._thread.start()

    @property
    def address(self):
        return f"unix:path={self.path}"

    def hung_up(self):
        return self._hung_up.is_set()

    def _serve(self):
        connection, _ = self._listener.accept()
        with connection:
            if self.talk(connection):
                while connection.recv(65536):
                    pass
                self._hung_up.set()

    def talk(self, connection):
        """Says what this bus says; true to read on until the program hangs up."""
        return True

    def close(self):
        self._closing.set()
        self._listener.close()
        self._thread.join(5)
        self._directory.cleanup()


def _answer(words):
    """The server's line to one of the client's: EXTERNAL without an initial response asks for
    DATA, which is then accepted."""
    if words[0] == b"AUTH" and len(words) == 2:
        return b"DATA\r\n"
    if words[0] in (b"AUTH", b"DATA"):
        return b"OK 0123456789abcdef0123456789abcdef\r\n"
    if words[0] == b"NEGOTIATE_UNIX_FD":
        return b"AGREE_UNIX_FD\r\n"
    return b"ERROR\r\n"


def authenticate(connection):
    """Agrees to the program's authentication, line by line; the bytes it sent after it, or
    None if it hung up."""
    received = b""
    while True:
        while b"\r\n" in received:
            line, received = received.split(b"\r\n", 1)
            words = line.lstrip(b"\0").split(b" ")
            if words[0] == b"BEGIN":
                return received
            connection.sendall(_answer(words))
        data = connection.recv(4096)
        if not data:
            return None
        received += data


class SilentBus(FakeBus):
    def __init__(self, stage):
        self.stage = stage
        super().__init__()

    def talk(self, connection):
        if self.stage == "hello":
            authenticate(connection)
        return True


class Registry(FakeBus):
    """Greets the program and answers its Embed as the registry would, and any other call
    `_reply` answers."""

    UNIQUE_NAME = ":1.7"
    REGISTRY = ":1.1"

    def __init__(self):
        self._embedded = threading.Event()
        super().__init__()

    def embedded(self):
        return self._embedded.is_set()

    def _answer_calls(self, connection, stop):
        """Answers the program's calls until it hangs up or `stop()` holds."""
        data = authenticate(connection)
        serial = 1
        while data is not None and not stop():
            call = read_call(data)
            if call is None:
                more = connection.recv(65536)
                data = data + more if more else None
                continue
            call_serial, member, signature, body, data = call
            reply = self._reply(member, signature, body)
            if reply is not None:
                sender = "org.freedesktop.DBus" if member == "Hello" else self.REGISTRY
                connection.sendall(method_return(serial, call_serial, sender, self.UNIQUE_NAME,
                                                 *reply))
                serial += 1

    def _reply(self, member, signature, body):
        """The (signature, body) that answers a call, or None to leave it unanswered."""
        if member == "Hello":
            return "s", _string(self.UNIQUE_NAME)
        if member == "Embed":
            self._embedded.set()
            return "(so)", _so(self.REGISTRY, "/org/a11y/atspi/accessible/root")
        return None


class StalledBus(Registry):
    def talk(self, connection):
        self._answer_calls(connection, stop=self.embedded)
        self._closing.wait()
        return False


class FakeRegistry(Registry):
    def __init__(self, keys):
        self.keys = keys
        self._lock = threading.Lock()
        self._seen = []
        super().__init__()

    def seen(self):
        """The (type, key symbol) of each key sent, in order: type 0 a press, 1 a release."""
        with self._lock:
            return list(self._seen)

    def talk(self, connection):
        self._answer_calls(connection, stop=lambda: False)
        self._hung_up.set()
        return False

    def _reply(self, member, signature, body):
        # at-spi2-registryd reads a key's code and modifiers as 32-bit or as 16-bit numbers only.
        if member == "NotifyListenersSync" and signature in ("(uiiiisb)", "(uinnisb)"):
            with self._lock:
                self._seen.append(struct.unpack_from("<Ii", body))
            if self.keys != "silent":
                return "b", struct.pack("<I", int(self.keys == "consume"))
        return super()._reply(member, signature, body)
