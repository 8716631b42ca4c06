#!/usr/bin/env python3
"""Stand-in of the publisher's news service (SOAP 1.1 RPC) on loopback, for tests and demos.

Prints "PORTA <n>" once listening. Controlled over HTTP:
  POST /controle/mensagens  JSON list of messages (id, tipo, arquivo base64, hint, validade,
                            prioridade, intervalo; or "bruto": the TRetorno members as XML)
  POST /controle/modo       JSON {"modo": normal|407|407uma|lento|gotejando|xmlquebrado|dtd|grande|
                            falha, "segundos": n}; "gotejando" sends a whole valid answer one
                            byte every n seconds (n may be a fraction)
  GET  /controle/recebidos  JSON list of the calls received, each checked against the contract
  --exemplos serves a neutral news page and a neutral text (for demonstrations).
"""
import base64
import io
import json
import sys
import threading
import time
import xml.etree.ElementTree as ET
import zipfile
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlparse

ENV = "http://schemas.xmlsoap.org/soap/envelope/"
XSI = "http://www.w3.org/2001/XMLSchema-instance"
INTERFACES = {
    "/dalvex.dll/soap/IMsgs": "urn:untRegistroIntf-IMsgs",
    "/dalvex.dll/soap/IConU": "urn:untRegistroIntf-IConU",
}
OPERACOES = {
    "urn:untRegistroIntf-IMsgs": {"VerificaConexao", "PegaMensagem", "SetaMensagem", "PegaEstatisticas",
                                  "PegaMensagemPorID"},
    "urn:untRegistroIntf-IConU": {"LogConU", "Estim", "CountFisc"},
}

estado = {"mensagens": [], "modo": "normal", "segundos": 0, "recebidos": []}
trava = threading.Lock()


def zip_de(arquivos):
    saida = io.BytesIO()
    with zipfile.ZipFile(saida, "w", zipfile.ZIP_DEFLATED) as z:
        for nome, dados in arquivos.items():
            z.writestr(nome, dados)
    return base64.b64encode(saida.getvalue()).decode()


def exemplos():
    pagina = ("<html><body><h1>Novidades</h1><p>Uma página de exemplo do serviço de novidades, "
              "com uma imagem local:</p><img src='ponto.png'></body></html>")
    png = base64.b64decode("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==")
    rtf = r"{\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\fs28 {\b Texto de exemplo}\par Uma mensagem de texto do servi\'e7o.\par}"
    return [
        {"id": 1, "tipo": "taNews", "arquivo": zip_de({"index.html": pagina, "ponto.png": png}), "hint": "Notícia"},
        {"id": 2, "tipo": "taMensagem", "arquivo": zip_de({"texto.rtf": rtf}), "hint": "Texto"},
    ]


def parametros(operacao_el):
    return {filho.tag.split("}")[-1]: (filho.text or "") for filho in operacao_el}


def retorno_xml(m):
    if "bruto" in m:
        membros = m["bruto"]
    else:
        membros = (
            '<Software xsi:type="xsd:int">4</Software><Solucao xsi:type="xsd:string">Sem Banner</Solucao>'
            '<Arquivo xsi:type="SOAP-ENC:base64">%s</Arquivo><TipoAviso xsi:type="NS2:TTipoAviso">%s</TipoAviso>'
            '<Hint xsi:type="xsd:string">%s</Hint><Validade xsi:type="xsd:dateTime">%s</Validade>'
            '<Prioridade xsi:type="xsd:string">%s</Prioridade><Versao xsi:type="xsd:string">3.0</Versao>'
            '<Cognitivo xsi:type="xsd:string"></Cognitivo><Intervalo xsi:type="xsd:int">%d</Intervalo>'
            '<UF xsi:type="xsd:string"></UF><ID xsi:type="xsd:int">%d</ID>'
            '<UsaNFe xsi:type="xsd:string">0</UsaNFe><UsaNFCe xsi:type="xsd:string">0</UsaNFCe>'
            '<UsaNFS xsi:type="xsd:string">0</UsaNFS><UsaCF xsi:type="xsd:string">0</UsaCF>'
            '<CNPJ xsi:type="xsd:string"></CNPJ>'
        ) % (m.get("arquivo", ""), m.get("tipo", "taNews"), m.get("hint", ""),
             m.get("validade", "2030-01-01T00:00:00"), m.get("prioridade", "1"), m.get("intervalo", 0), m["id"])
    return ('<NS2:TRetorno id="1" xsi:type="NS2:TRetorno" xmlns:NS2="urn:untRegistroIntf">%s</NS2:TRetorno>'
            % membros)


def envelope(corpo):
    return ('<?xml version="1.0" encoding="utf-8"?><SOAP-ENV:Envelope xmlns:SOAP-ENV="%s" '
            'xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xsi="%s" '
            'xmlns:SOAP-ENC="http://schemas.xmlsoap.org/soap/encoding/"><SOAP-ENV:Body '
            'SOAP-ENV:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/">%s</SOAP-ENV:Body>'
            '</SOAP-ENV:Envelope>' % (ENV, XSI, corpo)).encode()


class Servico(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def responde(self, status, corpo, tipo="text/xml; charset=utf-8"):
        self.send_response(status)
        self.send_header("Content-Type", tipo)
        self.send_header("Content-Length", str(len(corpo)))
        self.end_headers()
        try:
            self.wfile.write(corpo)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def goteja(self, corpo, intervalo):
        self.send_response(200)
        self.send_header("Content-Type", "text/xml; charset=utf-8")
        self.send_header("Content-Length", str(len(corpo)))
        self.end_headers()
        try:
            self.wfile.flush()
            for i in range(len(corpo)):
                time.sleep(intervalo)
                self.wfile.write(corpo[i:i + 1])
                self.wfile.flush()
        except (BrokenPipeError, ConnectionResetError):
            pass

    def do_GET(self):
        if urlparse(self.path).path == "/controle/recebidos":
            with trava:
                self.responde(200, json.dumps(estado["recebidos"]).encode(), "application/json")
        else:
            self.responde(404, b"")

    def do_POST(self):
        caminho = urlparse(self.path).path
        corpo = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        if caminho.startswith("/controle/"):
            dados = json.loads(corpo or b"null")
            with trava:
                if caminho == "/controle/mensagens":
                    estado["mensagens"] = dados
                elif caminho == "/controle/modo":
                    estado["modo"] = dados.get("modo", "normal")
                    estado["segundos"] = dados.get("segundos", 0)
            self.responde(200, b"{}", "application/json")
            return
        self.soap(caminho, corpo)

    def soap(self, caminho, corpo):
        acao = self.headers.get("SOAPAction", "").strip('"')
        registro = {"caminho": caminho, "soapaction": acao, "operacao": "", "parametros": {}, "valido": False,
                    "proxy": self.path.startswith("http://")}
        ns = next((v for k, v in INTERFACES.items() if caminho.endswith(k)), None)
        try:
            raiz = ET.fromstring(corpo)
            body = raiz.find("{%s}Body" % ENV)
            op = list(body)[0]
            op_ns, op_nome = op.tag[1:].split("}")
            registro["operacao"] = op_nome
            registro["parametros"] = parametros(op)
            esperada = op_ns + ("#LogConU" if op_ns.endswith("IConU") else "#" + op_nome)
            registro["valido"] = (raiz.tag == "{%s}Envelope" % ENV and ns == op_ns and acao == esperada
                                  and op_nome in OPERACOES.get(op_ns, ()))
        except Exception as erro:  # noqa: BLE001 - what arrived is recorded, not trusted
            registro["erro"] = str(erro)
        with trava:
            estado["recebidos"].append(registro)
            modo, segundos = estado["modo"], estado["segundos"]
            if modo == "407uma":
                estado["modo"] = "normal"
        if modo in ("407", "407uma"):
            self.responde(407, b"Proxy Authentication Required")
            return
        if modo == "lento":
            time.sleep(segundos)
        if modo == "gotejando":
            self.goteja(envelope('<NS1:VerificaConexaoResponse xmlns:NS1="urn:untRegistroIntf-IMsgs">'
                                 '<return xsi:type="xsd:string">Servidor OK</return>'
                                 '</NS1:VerificaConexaoResponse>'), segundos)
            return
        if modo == "xmlquebrado":
            self.responde(200, b"<SOAP-ENV:Envelope><abc")
            return
        if modo == "dtd":
            self.responde(200, b'<?xml version="1.0"?><!DOCTYPE x [<!ENTITY a "aaaa">]><x>&a;</x>')
            return
        if modo == "grande":
            self.responde(200, b"<x>" + b"a" * (50 * 1024 * 1024) + b"</x>")
            return
        if modo == "falha" or not registro["valido"]:
            self.responde(500, envelope('<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode>'
                                        '<faultstring>Falha de teste do servidor</faultstring></SOAP-ENV:Fault>'))
            return
        nome = registro["operacao"]
        ns_op = "urn:untRegistroIntf-IMsgs" if caminho.endswith("IMsgs") else "urn:untRegistroIntf-IConU"
        if nome == "VerificaConexao":
            corpo = '<NS1:VerificaConexaoResponse xmlns:NS1="%s"><return xsi:type="xsd:string">Servidor OK</return>' \
                    '</NS1:VerificaConexaoResponse>' % ns_op
        elif nome == "PegaMensagem":
            ultimo = int(registro["parametros"].get("AUltimoRegistro", "0") or 0)
            with trava:
                novas = sorted((m for m in estado["mensagens"] if m["id"] > ultimo), key=lambda m: m["id"])
            if novas:
                corpo = ('<NS1:PegaMensagemResponse xmlns:NS1="%s"><return href="#1"/></NS1:PegaMensagemResponse>'
                         % ns_op) + retorno_xml(novas[0])
            else:
                corpo = '<NS1:PegaMensagemResponse xmlns:NS1="%s"></NS1:PegaMensagemResponse>' % ns_op
        else:
            corpo = '<NS1:%sResponse xmlns:NS1="%s"></NS1:%sResponse>' % (nome, ns_op, nome)
        self.responde(200, envelope(corpo))


def main():
    if "--exemplos" in sys.argv:
        estado["mensagens"] = exemplos()
    servidor = ThreadingHTTPServer(("127.0.0.1", 0), Servico)
    servidor.daemon_threads = True
    print("PORTA %d" % servidor.server_address[1], flush=True)
    servidor.serve_forever()


if __name__ == "__main__":
    main()
