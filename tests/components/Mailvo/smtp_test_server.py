#!/usr/bin/python3
"""The mail server of the mail tests, on a free loopback port (printed as the first line).

Every mail it takes is summed up in FOLDER/<n>.txt, one field a line, values in hexadecimal so that
any byte survives: "from", "to" (one line a recipient), "subject" (decoded), "body" (the decoded
text part), "attachment" (file name and content). The summary appears whole (written under another
name first). The server ends when its standard input closes.
"""

import asyncio
import email
import email.header
import email.policy
import os
import sys

from aiosmtpd.smtp import SMTP


class Store:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        message = email.message_from_bytes(envelope.original_content or envelope.content,
                                           policy=email.policy.default)
        lines = ["from " + envelope.mail_from.encode().hex()]
        lines += ["to " + address.encode().hex() for address in envelope.rcpt_tos]
        lines.append("subject " + str(message["subject"]).encode().hex())
        lines.append("headers " + str(len(message.keys())))
        for part in message.walk():
            if part.is_multipart():
                continue
            name = part.get_filename()
            if name:
                lines.append("attachment " + name.encode().hex() + " " + part.get_payload(decode=True).hex())
            else:
                lines.append("body " + part.get_content().encode().hex())
        path = os.path.join(self.folder, "%d.txt" % self.count)
        with open(path + ".part", "w") as out:
            out.write("\n".join(lines) + "\n")
        os.rename(path + ".part", path)
        return "250 OK"


async def main():
    loop = asyncio.get_running_loop()
    store = Store(sys.argv[1])
    server = await loop.create_server(lambda: SMTP(store, hostname="localhost"), "127.0.0.1", 0)
    print(server.sockets[0].getsockname()[1], flush=True)
    await loop.run_in_executor(None, sys.stdin.read)
    server.close()


asyncio.run(main())
