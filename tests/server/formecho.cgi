# Test script: the page a form is answered with. Shows what a standard CGI program reads of
# the request (method, QUERY_STRING, CONTENT_TYPE, CONTENT_LENGTH and the body) and every
# variable it decodes from it, in order.
import html
import os
import sys
from urllib.parse import parse_qsl

method = os.environ.get("REQUEST_METHOD", "")
query = os.environ.get("QUERY_STRING", "")
ctype = os.environ.get("CONTENT_TYPE", "")
length = os.environ.get("CONTENT_LENGTH", "")
body = sys.stdin.buffer.read(int(length)) if length.isdigit() else b""
encoded = body.decode("latin-1") if method == "POST" else query
pairs = parse_qsl(encoded, keep_blank_values=True, encoding="latin-1")


def shown(text):
    return html.escape(text).replace("\r\n", "<br>")


out = ["<html><head><title>Risposta del modulo</title></head><body>",
       "<h2>Dati ricevuti dal programma</h2>",
       "<p>Metodo: %s<br>" % shown(method),
       "QUERY_STRING: %s<br>" % shown(query),
       "CONTENT_TYPE: %s<br>" % shown(ctype),
       "CONTENT_LENGTH: %s<br>" % shown(length),
       "Corpo: %s</p>" % shown(body.decode("latin-1")),
       "<p>Variabili: %d</p>" % len(pairs),
       "<ul>"]
out += ["<li>%s = %s</li>" % (shown(name), shown(value)) for name, value in pairs]
out += ["</ul>", "</body></html>", ""]
sys.stdout.buffer.write(b"Content-Type: text/html\r\n\r\n")
sys.stdout.buffer.write("\r\n".join(out).encode("latin-1"))
