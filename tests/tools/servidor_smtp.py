"""SMTP server on loopback for the e-mail tests.

Prints "PORTA <n>" once listening; writes every message it accepts to the folder given as
<n>.json (envelope, decoded headers, body, attachments in base64 with their names); stops when
its standard input closes.
--auth user:password requires that login; recipients starting with "recusado@" are refused.
"""
import argparse
import base64
import email
import email.policy
import json
import os
import socket
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Guarda:
    def __init__(self, pasta):
        self.pasta = pasta
        self.n = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith("recusado@"):
            return "550 5.1.1 <%s>: Recipient address rejected" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.n += 1
        dados = envelope.original_content or envelope.content
        msg = email.message_from_bytes(dados, policy=email.policy.default)
        corpo = msg.get_body(preferencelist=("plain",))
        resumo = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": list(envelope.rcpt_tos),
            "from": str(msg["from"]),
            "to": str(msg["to"]),
            "subject": str(msg["subject"]),
            "body": corpo.get_content() if corpo is not None else "",
            "anexos": [{"nome": a.get_filename(),
                        "dados": base64.b64encode(a.get_payload(decode=True)).decode()}
                       for a in msg.iter_attachments()],
        }
        with open(os.path.join(self.pasta, "%d.json" % self.n), "w", encoding="utf-8") as f:
            json.dump(resumo, f, ensure_ascii=False)
        return "250 Message accepted"


def porta_livre():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("pasta")
    p.add_argument("--auth")
    a = p.parse_args()
    extra = {}
    if a.auth:
        usuario, senha = a.auth.split(":", 1)

        def autentica(server, session, envelope, mechanism, auth_data):
            ok = isinstance(auth_data, LoginPassword) and auth_data.login.decode() == usuario \
                and auth_data.password.decode() == senha
            return AuthResult(success=ok, handled=False)

        extra = dict(authenticator=autentica, auth_required=True, auth_require_tls=False)
    porta = porta_livre()
    c = Controller(Guarda(a.pasta), hostname="127.0.0.1", port=porta, **extra)
    c.start()
    print("PORTA %d" % porta, flush=True)
    sys.stdin.read()
    c.stop()


if __name__ == "__main__":
    main()
