"""SMTP server on loopback for the e-mail tests.

Prints "PORTA <n>" once listening; writes every message it accepts to the folder given as
<n>.json (envelope, decoded headers, body, the raw message, attachments in base64 with their
names) and every command line it reads to comandos.txt; stops when its standard input closes.
--auth user:password requires that login; recipients starting with "recusado@" are refused.
--tls offers STARTTLS with a self-signed certificate for 127.0.0.1 made now (certificado.pem
in the folder) and requires it before any other command.
"""
import argparse
import base64
import email
import email.policy
import json
import logging
import os
import socket
import ssl
import subprocess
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
            "from_enderecos": [e.addr_spec for e in msg["from"].addresses],
            "to_enderecos": [e.addr_spec for e in msg["to"].addresses],
            "cabecalhos": [k for k in msg.keys()],
            "subject": str(msg["subject"]),
            "body": corpo.get_content() if corpo is not None else "",
            "bruto": dados.decode("latin-1"),
            "anexos": [{"nome": a.get_filename(),
                        "dados": base64.b64encode(a.get_payload(decode=True)).decode()}
                       for a in msg.iter_attachments()],
        }
        with open(os.path.join(self.pasta, "%d.json" % self.n), "w", encoding="utf-8") as f:
            json.dump(resumo, f, ensure_ascii=False)
        return "250 Message accepted"


class Comandos(logging.Handler):
    """Every command line the server reads (aiosmtpd logs each one as '%r >> %r')."""

    def __init__(self, arquivo):
        super().__init__(logging.INFO)
        self.arquivo = arquivo

    def emit(self, record):
        if record.msg == "%r >> %r" and len(record.args) == 2:
            linha = record.args[1]
            if isinstance(linha, bytes):
                linha = linha.decode("latin-1")
            with open(self.arquivo, "a", encoding="utf-8") as f:
                f.write(repr(linha)[1:-1] + "\n")


def certificado(pasta):
    cert = os.path.join(pasta, "certificado.pem")
    chave = os.path.join(pasta, "chave.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                    "-nodes", "-keyout", chave, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
                    "-addext", "subjectAltName=IP:127.0.0.1"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    contexto = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    contexto.load_cert_chain(cert, chave)
    return contexto


def porta_livre():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("pasta")
    p.add_argument("--auth")
    p.add_argument("--tls", action="store_true")
    a = p.parse_args()
    log = logging.getLogger("mail.log")
    log.setLevel(logging.INFO)
    log.addHandler(Comandos(os.path.join(a.pasta, "comandos.txt")))
    extra = {}
    if a.auth:
        usuario, senha = a.auth.split(":", 1)

        def autentica(server, session, envelope, mechanism, auth_data):
            ok = isinstance(auth_data, LoginPassword) and auth_data.login.decode() == usuario \
                and auth_data.password.decode() == senha
            return AuthResult(success=ok, handled=False)

        extra = dict(authenticator=autentica, auth_required=True, auth_require_tls=a.tls)
    if a.tls:
        extra.update(tls_context=certificado(a.pasta), require_starttls=True)
    porta = porta_livre()
    c = Controller(Guarda(a.pasta), hostname="127.0.0.1", port=porta, **extra)
    c.start()
    print("PORTA %d" % porta, flush=True)
    sys.stdin.read()
    c.stop()


if __name__ == "__main__":
    main()
