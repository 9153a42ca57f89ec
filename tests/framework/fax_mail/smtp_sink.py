#!/usr/bin/python3
"""A local SMTP server for the mail tests: every accepted message is written to --dir as
<n>.eml with <n>.json (envelope). --refuse answers 550 to recipients containing the text,
--drop closes the connection at such a recipient, --slow waits before answering DATA.
Prints "PORT <n>" once it listens."""
import argparse
import asyncio
import json
import os
import signal
import socket

from aiosmtpd.controller import Controller

parser = argparse.ArgumentParser()
parser.add_argument("--dir", required=True)
parser.add_argument("--refuse", default="")
parser.add_argument("--drop", default="")
parser.add_argument("--slow", type=float, default=0)
args = parser.parse_args()


class Handler:
    count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if args.refuse and args.refuse in address:
            return "550 5.1.1 mailbox unavailable"
        if args.drop and args.drop in address:
            server.transport.close()
            return "421 4.3.0 closing"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if args.slow:
            await asyncio.sleep(args.slow)
        Handler.count += 1
        base = os.path.join(args.dir, str(Handler.count))
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        with open(base + ".json", "w") as f:
            json.dump({"from": envelope.mail_from, "rcpt": envelope.rcpt_tos}, f)
        return "250 Message accepted"


sock = socket.socket()
sock.bind(("127.0.0.1", 0))
port = sock.getsockname()[1]
sock.close()
controller = Controller(Handler(), hostname="127.0.0.1", port=port)
controller.start()
print("PORT", port, flush=True)
signal.sigwait({signal.SIGTERM, signal.SIGINT})
controller.stop()
