# Test script: answers with the request's method, body length and body digest, then the body
# lines. Shows what the client sent, byte for byte.
import hashlib
import os
import sys

length = int(os.environ.get("CONTENT_LENGTH") or 0)
body = sys.stdin.buffer.read(length) if length else b""
out = sys.stdout.buffer
out.write(b"Content-Type: text/plain\r\n\r\n")
out.write(b"Y %s %d %s\r\n" % (os.environ.get("REQUEST_METHOD", "").encode(), len(body),
                               hashlib.md5(body).hexdigest().encode()))
out.write(("query=" + os.environ.get("QUERY_STRING", "") + "\r\n").encode("latin-1"))
out.flush()
