#!/usr/bin/env python3
"""A second player for the demo's chat: logs in to the game server that
MOBREL_GAME_HOST and MOBREL_GAME_PORT name, welcomes every player who joins
after it and answers every line another player says once. It speaks the
demo's protocol (examples/demo/network/Protocol.xml) and leaves when the
server closes the connection, or after two minutes.
"""

import os
import socket
import struct
import sys

NAME = "chat-bot"
ANSWER = "nice swipe! 好剑法"


def field(text, width):
    data = text.encode("utf-8")[:width]
    return data + b"\0" * (width - len(data))


def frame(mode, action, body):
    return struct.pack(">HBBB", len(body) + 3, mode, action, 0) + body


def text_of(data):
    return data.split(b"\0", 1)[0].decode("utf-8", "replace")


def read_frames(connection):
    pending = b""
    while True:
        data = connection.recv(65536)
        if not data:
            return
        pending += data
        while len(pending) >= 2:
            (length,) = struct.unpack(">H", pending[:2])
            if len(pending) < 2 + length:
                break
            yield pending[2:2 + length]
            pending = pending[2 + length:]


def main():
    port = os.environ.get("MOBREL_GAME_PORT")
    if not port:
        sys.stderr.write("chatbot: no MOBREL_GAME_PORT\n")
        return 2
    host = os.environ.get("MOBREL_GAME_HOST", "127.0.0.1")
    connection = socket.create_connection((host, int(port)), timeout=120)
    connection.sendall(frame(1, 1, field(NAME, 32) + struct.pack(">I", 1)))
    me = None
    answered = set()
    for message in read_frames(connection):
        mode, action, body = message[0], message[1], message[3:]
        if (mode, action) == (1, 1) and len(body) >= 5:
            (me,) = struct.unpack(">I", body[1:5])
        elif (mode, action) == (1, 5) and len(body) >= 4:
            (sender,) = struct.unpack(">I", body[:4])
            text = text_of(body[4:])
            if sender == 0 and " joined" in text and not text.startswith(NAME + " "):
                who = text.split(" joined", 1)[0]
                connection.sendall(frame(1, 4, field("welcome, %s!" % who, 128)))
            elif sender not in (0, me) and sender not in answered:
                answered.add(sender)
                connection.sendall(frame(1, 4, field(ANSWER, 128)))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except OSError as error:
        sys.stderr.write("chatbot: %s\n" % error)
        sys.exit(1)
