# Test script: the query script that fills dynamic fields. Its query is two words and the
# data, joined by "+"; the first word chooses the answer.
import os
import sys
from urllib.parse import unquote_plus

words = os.environ.get("QUERY_STRING", "").split("+", 2)
while len(words) < 3:
    words.append("")
first, second, data = unquote_plus(words[0], "latin-1"), unquote_plus(words[1], "latin-1"), \
    unquote_plus(words[2], "latin-1")

if first == "citta":
    answer = "Roma\r\nrm\r\n\r\nMilano\r\nmi\r\nX\r\nNapoli\r\nna\r\n\r\n"
elif first == "lunga":
    answer = "x" * 400 + "\r\nfine\r\n"
else:
    answer = "%s|%s|%s\r\n" % (first, second, data)
sys.stdout.buffer.write(b"Content-Type: text/plain\r\n\r\n")
sys.stdout.buffer.write(answer.encode("latin-1"))
