#!/usr/bin/env python3
"""A small SMTP server for the e-mail tests: implicit TLS on 127.0.0.1, one user login.

Every accepted message is saved as N.eml (the raw bytes) and N.json (what Python's own mail
parser reads from it: envelope, headers, text body and attachments in base64), so the C++ test
checks the message with a decoder independent of the client. The chosen port is written to the
port file once the server listens; the server ends when its standard input closes.
"""
import argparse
import asyncio
import base64
import email
import email.policy
import json
import os
import logging
import ssl
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class SaveHandler:
    def __init__(self, out_dir):
        self.out_dir = out_dir
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.out_dir, str(self.count))
        raw = envelope.original_content or envelope.content
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        body = msg.get_body(preferencelist=("plain",))
        summary = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "login": session.auth_data.login.decode()
            if isinstance(session.auth_data, LoginPassword) else "",
            "from": str(msg["From"] or ""),
            "from_name": msg["From"].addresses[0].display_name if msg["From"] else "",
            "from_addr": msg["From"].addresses[0].addr_spec if msg["From"] else "",
            "to": str(msg["To"] or ""),
            "subject": str(msg["Subject"] or ""),
            "body": body.get_content() if body is not None else None,
            "attachments": [
                {
                    "filename": part.get_filename(),
                    "content_type": part.get_content_type(),
                    "data": base64.b64encode(part.get_payload(decode=True)).decode(),
                }
                for part in msg.iter_attachments()
            ],
        }
        with open(base + ".eml", "wb") as f:
            f.write(raw)
        # The summary is written last, through a rename, so a reader never sees half of it.
        with open(base + ".json.tmp", "w", encoding="utf-8") as f:
            json.dump(summary, f, ensure_ascii=False)
        os.replace(base + ".json.tmp", base + ".json")
        return "250 OK"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cert", required=True)
    ap.add_argument("--key", required=True)
    ap.add_argument("--port-file", required=True)
    ap.add_argument("--out-dir", required=True)
    ap.add_argument("--user", required=True)
    ap.add_argument("--password", required=True)
    args = ap.parse_args()
    # Login without STARTTLS is what implicit TLS means; the library warns about it on every
    # connection.
    warnings.simplefilter("ignore")
    logging.getLogger("mail.log").setLevel(logging.ERROR)

    ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    ctx.load_cert_chain(args.cert, args.key)

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login.decode() == args.user
              and auth_data.password.decode() == args.password)
        return AuthResult(success=ok, handled=False, auth_data=auth_data if ok else None)

    handler = SaveHandler(args.out_dir)

    async def serve():
        loop = asyncio.get_running_loop()
        # The TLS context on the listening socket gives TLS from the first byte; login is then
        # allowed without STARTTLS, and required before MAIL.
        server = await loop.create_server(
            lambda: SMTP(handler, hostname="127.0.0.1", authenticator=authenticator,
                         auth_required=True, auth_require_tls=False),
            host="127.0.0.1", port=0, ssl=ctx)
        port = server.sockets[0].getsockname()[1]
        tmp = args.port_file + ".tmp"
        with open(tmp, "w") as f:
            f.write(str(port))
        os.replace(tmp, args.port_file)
        # The test keeps our standard input open; when it ends (the test finished or died) so
        # does the server, so no server outlives its test.
        stop = loop.create_future()

        def on_input():
            if not os.read(0, 4096) and not stop.done():
                stop.set_result(None)

        loop.add_reader(0, on_input)
        async with server:
            await stop

    asyncio.run(serve())


if __name__ == "__main__":
    main()
