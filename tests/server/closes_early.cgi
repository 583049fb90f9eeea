# Test script: declares a body of 100000 bytes, writes the first few and exits, so the server
# closes the connection before the answer is complete.
import sys

out = sys.stdout.buffer
out.write(b"Content-Type: application/octet-stream\r\nContent-Length: 100000\r\n\r\n")
out.write(b"only the beginning of the body")
out.flush()
