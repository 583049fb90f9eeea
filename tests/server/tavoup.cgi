#!/usr/bin/python3
"""Test upload script: the server side of the editor's publishing dialogue, run as CGI.

Every request is a POST whose body is CR LF lines: user=, pass=, base=, actn=, then the
action's arguments (for PUT the remote name, the size, then the raw bytes). Answers are
text/plain; for the yes/no actions the first body line begins with Y or N.

Data (outside the web tree): the fixture folder "tavoup-data" beside the script (or
$TAVOUP_DATA), which holds
  users.txt    one "name password" a line (blank-separated; '#' starts a comment)
  rights.txt   the rights lines as sent: name, write folder, read folder, description
  tavoup.conf  optional "rights-password=..." (default zorb!)
and never changes. What the script writes (its challenges, changed passwords) goes to the
state folder $TAVO_SERVER_STATE (else the fixture folder). Write folders are paths below the
document root; a PUT or DEL reaches only a write folder listed for the user who logged in.

MD5 comes from hashlib; DES is the small implementation below, written from FIPS 46
independently of the editor's own, so each side checks the other.
"""

import fcntl
import hashlib
import json
import os
import secrets
import sys
import tempfile
import time

# ---------------------------------------------------------------------------------------
# DES (FIPS 46), bit by bit: slow and plain, which is all a test server needs.

_IP = [58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
       62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
       57, 49, 41, 33, 25, 17, 9, 1, 59, 51, 43, 35, 27, 19, 11, 3,
       61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7]
_FP = [40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
       38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
       36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
       34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9, 49, 17, 57, 25]
_E = [32, 1, 2, 3, 4, 5, 4, 5, 6, 7, 8, 9, 8, 9, 10, 11, 12, 13, 12, 13, 14, 15, 16, 17,
      16, 17, 18, 19, 20, 21, 20, 21, 22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1]
_P = [16, 7, 20, 21, 29, 12, 28, 17, 1, 15, 23, 26, 5, 18, 31, 10,
      2, 8, 24, 14, 32, 27, 3, 9, 19, 13, 30, 6, 22, 11, 4, 25]
_PC1 = [57, 49, 41, 33, 25, 17, 9, 1, 58, 50, 42, 34, 26, 18,
        10, 2, 59, 51, 43, 35, 27, 19, 11, 3, 60, 52, 44, 36,
        63, 55, 47, 39, 31, 23, 15, 7, 62, 54, 46, 38, 30, 22,
        14, 6, 61, 53, 45, 37, 29, 21, 13, 5, 28, 20, 12, 4]
_PC2 = [14, 17, 11, 24, 1, 5, 3, 28, 15, 6, 21, 10, 23, 19, 12, 4, 26, 8,
        16, 7, 27, 20, 13, 2, 41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48,
        44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32]
_SHIFTS = [1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1]
_S = [
    "14 4 13 1 2 15 11 8 3 10 6 12 5 9 0 7 0 15 7 4 14 2 13 1 10 6 12 11 9 5 3 8 "
    "4 1 14 8 13 6 2 11 15 12 9 7 3 10 5 0 15 12 8 2 4 9 1 7 5 11 3 14 10 0 6 13",
    "15 1 8 14 6 11 3 4 9 7 2 13 12 0 5 10 3 13 4 7 15 2 8 14 12 0 1 10 6 9 11 5 "
    "0 14 7 11 10 4 13 1 5 8 12 6 9 3 2 15 13 8 10 1 3 15 4 2 11 6 7 12 0 5 14 9",
    "10 0 9 14 6 3 15 5 1 13 12 7 11 4 2 8 13 7 0 9 3 4 6 10 2 8 5 14 12 11 15 1 "
    "13 6 4 9 8 15 3 0 11 1 2 12 5 10 14 7 1 10 13 0 6 9 8 7 4 15 14 3 11 5 2 12",
    "7 13 14 3 0 6 9 10 1 2 8 5 11 12 4 15 13 8 11 5 6 15 0 3 4 7 2 12 1 10 14 9 "
    "10 6 9 0 12 11 7 13 15 1 3 14 5 2 8 4 3 15 0 6 10 1 13 8 9 4 5 11 12 7 2 14",
    "2 12 4 1 7 10 11 6 8 5 3 15 13 0 14 9 14 11 2 12 4 7 13 1 5 0 15 10 3 9 8 6 "
    "4 2 1 11 10 13 7 8 15 9 12 5 6 3 0 14 11 8 12 7 1 14 2 13 6 15 0 9 10 4 5 3",
    "12 1 10 15 9 2 6 8 0 13 3 4 14 7 5 11 10 15 4 2 7 12 9 5 6 1 13 14 0 11 3 8 "
    "9 14 15 5 2 8 12 3 7 0 4 10 1 13 11 6 4 3 2 12 9 5 15 10 11 14 1 7 6 0 8 13",
    "4 11 2 14 15 0 8 13 3 12 9 7 5 10 6 1 13 0 11 7 4 9 1 10 14 3 5 12 2 15 8 6 "
    "1 4 11 13 12 3 7 14 10 15 6 8 0 5 9 2 6 11 13 8 1 4 10 7 9 5 0 15 14 2 3 12",
    "13 2 8 4 6 15 11 1 10 9 3 14 5 0 12 7 1 15 13 8 10 3 7 4 12 5 6 11 0 14 9 2 "
    "7 11 4 1 9 12 14 2 0 6 10 13 15 3 5 8 2 1 14 7 4 10 8 13 15 12 9 0 3 5 6 11",
]
_S = [[int(v) for v in box.split()] for box in _S]


def _bits(data):
    return [(byte >> (7 - i)) & 1 for byte in data for i in range(8)]


def _bytes(bits):
    return bytes(sum(bit << (7 - i) for i, bit in enumerate(bits[k:k + 8]))
                 for k in range(0, len(bits), 8))


def _permute(bits, table):
    return [bits[i - 1] for i in table]


def des_subkeys(key):
    cd = _permute(_bits(key[:8]), _PC1)
    c, d = cd[:28], cd[28:]
    keys = []
    for shift in _SHIFTS:
        c, d = c[shift:] + c[:shift], d[shift:] + d[:shift]
        keys.append(_permute(c + d, _PC2))
    return keys


def des_block(block, subkeys):
    bits = _permute(_bits(block), _IP)
    left, right = bits[:32], bits[32:]
    for k in subkeys:
        x = [a ^ b for a, b in zip(_permute(right, _E), k)]
        out = []
        for j in range(8):
            g = x[6 * j:6 * j + 6]
            v = _S[j][(g[0] * 2 + g[5]) * 16 + g[1] * 8 + g[2] * 4 + g[3] * 2 + g[4]]
            out += [(v >> (3 - i)) & 1 for i in range(4)]
        left, right = right, [a ^ b for a, b in zip(left, _permute(out, _P))]
    return _bytes(_permute(right + left, _FP))


def des_ecb(data, key, decipher=False):
    keys = des_subkeys(key)
    if decipher:
        keys = keys[::-1]
    return b"".join(des_block(data[i:i + 8], keys) for i in range(0, len(data), 8))


# ---------------------------------------------------------------------------------------
# The letters form: per byte "A" + low nibble, then "A" + high nibble.

def to_letters(data):
    return bytes(c for b in data for c in (65 + (b & 15), 65 + (b >> 4)))


def from_letters(text):
    if len(text) % 2 or any(c < 65 or c > 80 for c in text):
        raise ValueError("not a letters text")
    return bytes((text[i] - 65) | (text[i + 1] - 65) << 4 for i in range(0, len(text), 2))


def login_answer(challenge, password):
    # The editor digests a string of at most 255 characters.
    return to_letters(hashlib.md5((challenge + password)[:255]).digest())


def password_key(password):
    return bytes(b or 1 for b in hashlib.md5(password[:255]).digest()[:8])


# ---------------------------------------------------------------------------------------
# Data files.

class Refused(Exception):
    """A request the script answers with a no: (status, text of the answer line)."""

    def __init__(self, text, status="200 OK"):
        super().__init__(text)
        self.text = text
        self.status = status


def data_folder():
    return os.environ.get("TAVOUP_DATA") or os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "tavoup-data")


def state_folder():
    folder = os.environ.get("TAVO_SERVER_STATE") or data_folder()
    os.makedirs(folder, exist_ok=True)
    return folder


def document_root():
    """The web tree the write folders live in. Behind an alias the server's DOCUMENT_ROOT
    can name the script's own folder, so the test server's layout comes first: its state
    folder beside its document root "htdocs"."""
    root = os.environ.get("TAVOUP_SITE")
    state = os.environ.get("TAVO_SERVER_STATE")
    if not root and state and os.path.isdir(os.path.join(os.path.dirname(state), "htdocs")):
        root = os.path.join(os.path.dirname(state), "htdocs")
    root = os.path.realpath(root or os.environ.get("DOCUMENT_ROOT", "."))
    here = os.path.dirname(os.path.realpath(__file__))
    if os.path.commonpath([root, here]) == here:
        raise Refused(b"N Il server non ha una cartella per i corsi.", "500 Internal Server Error")
    return root


def read_lines(name, folder=None):
    try:
        with open(os.path.join(folder or data_folder(), name), "rb") as f:
            return f.read().splitlines()
    except FileNotFoundError:
        return []


def read_users():
    # Passwords changed in this run live in the state folder.
    lines = read_lines("users.txt", state_folder()) or read_lines("users.txt")
    users = {}
    for line in lines:
        fields = line.split()
        if len(fields) == 2 and not fields[0].startswith(b"#"):
            users[fields[0]] = fields[1]
    return users


def write_users(users):
    text = b"".join(name + b" " + password + b"\n" for name, password in users.items())
    replace_file(os.path.join(state_folder(), "users.txt"), text)


def rights_password():
    for line in read_lines("tavoup.conf"):
        if line.startswith(b"rights-password="):
            return line[len(b"rights-password="):]
    return b"zorb!"


def write_folders(user):
    folders = set()
    for line in read_lines("rights.txt"):
        fields = line.split()
        if len(fields) >= 2 and fields[0] == user:
            folders.add(fields[1])
    return folders


def replace_file(path, data):
    folder = os.path.dirname(path)
    fd, temp = tempfile.mkstemp(dir=folder, prefix=".tavoup-")
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        os.replace(temp, path)
    except BaseException:
        os.unlink(temp)
        raise


class Challenges:
    """Outstanding challenges per user, kept under a lock; each one is good for one try."""
    LIFETIME = 300

    def __enter__(self):
        self.lock = open(os.path.join(state_folder(), "challenges.lock"), "w")
        fcntl.flock(self.lock, fcntl.LOCK_EX)
        self.path = os.path.join(state_folder(), "challenges.json")
        try:
            with open(self.path) as f:
                self.table = json.load(f)
        except (FileNotFoundError, ValueError):
            self.table = {}
        now = time.time()
        self.table = {u: [c for c in cs if now - c[1] < self.LIFETIME]
                      for u, cs in self.table.items()}
        return self

    def __exit__(self, *exc):
        replace_file(self.path, json.dumps(self.table).encode())
        self.lock.close()

    def issue(self, user):
        challenge = secrets.token_hex(8)
        self.table.setdefault(user.decode("latin-1"), []).append([challenge, time.time()])
        return challenge.encode()

    def take_all(self, user):
        return [c[0].encode() for c in self.table.pop(user.decode("latin-1"), [])]


def check_login(user, answer):
    password = read_users().get(user)
    with Challenges() as challenges:
        issued = challenges.take_all(user)
    if password is None or not any(secrets.compare_digest(answer, login_answer(c, password))
                                   for c in issued):
        raise Refused(b"N Autenticazione fallita: utente o password errati.")
    return password


# ---------------------------------------------------------------------------------------
# Requests.

def plain_name(name):
    """A file name inside a write folder: one component, nothing that leaves the folder."""
    if (name in (b"", b".", b"..") or b"/" in name or b"\\" in name
            or any(c < 32 for c in name)):
        raise Refused(b"N Nome di file non valido.")
    return name


def write_folder_path(user, base):
    if base not in write_folders(user):
        raise Refused(b"N Cartella non permessa a questo utente.")
    root = document_root()
    path = os.path.realpath(os.path.join(root, base.decode("latin-1").lstrip("/")))
    if os.path.commonpath([root, path]) != root:
        raise Refused(b"N Cartella non permessa a questo utente.")
    os.makedirs(path, exist_ok=True)
    return path


def take_line(body, pos, key):
    end = body.find(b"\r\n", pos)
    if end < 0 or not body.startswith(key, pos):
        raise Refused(b"N Richiesta non valida.", "400 Bad Request")
    return body[pos + len(key):end], end + 2


def handle(body):
    """Returns (status, list of answer lines)."""
    pos = 0
    user, pos = take_line(body, pos, b"user=")
    answer, pos = take_line(body, pos, b"pass=")
    base, pos = take_line(body, pos, b"base=")
    action, pos = take_line(body, pos, b"actn=")

    if action == b"AUTHINI":
        take_line(body, pos, b"")
        with Challenges() as challenges:
            return "200 OK", [challenges.issue(user)]

    if action == b"GETMYRIGHTS":
        if not secrets.compare_digest(answer, rights_password()):
            raise Refused(b"N Accesso negato.", "403 Forbidden")
        return "200 OK", [line for line in read_lines("rights.txt")
                          if line.strip() and not line.startswith(b"#")]

    if action == b"PUT":
        name, pos = take_line(body, pos, b"")
        size_text, pos = take_line(body, pos, b"")
        data = body[pos:]
        if not size_text.isdigit() or int(size_text) != len(data):
            raise Refused(b"N Lunghezza del file errata.", "400 Bad Request")
        check_login(user, answer)
        folder = write_folder_path(user, base)
        replace_file(os.path.join(folder, plain_name(name).decode("latin-1")), data)
        return "200 OK", [b"Y File ricevuto: " + name]

    if action == b"DEL":
        name, pos = take_line(body, pos, b"")
        check_login(user, answer)
        folder = write_folder_path(user, base)
        path = os.path.join(folder, plain_name(name).decode("latin-1"))
        if not os.path.isfile(path):
            raise Refused(b"N File non trovato: " + name)
        os.unlink(path)
        return "200 OK", [b"Y File cancellato: " + name]

    if action == b"CHPASS":
        letters, pos = take_line(body, pos, b"")
        password = check_login(user, answer)
        try:
            text = des_ecb(from_letters(letters), password_key(password), decipher=True)
        except ValueError:
            raise Refused(b"N Richiesta non valida.", "400 Bad Request")
        new = text.split(b"\r")[0]
        if len(text) != 16 or not new or any(c <= 32 or c == 127 for c in new):
            raise Refused(b"N La nuova password non e' valida.")
        users = read_users()
        users[user] = new
        write_users(users)
        return "200 OK", [b"Y Password cambiata."]

    raise Refused(b"N Azione sconosciuta.", "400 Bad Request")


def main():
    out = sys.stdout.buffer
    try:
        if os.environ.get("REQUEST_METHOD") != "POST":
            raise Refused(b"N Richiesta non valida.", "405 Method Not Allowed")
        length = os.environ.get("CONTENT_LENGTH", "")
        if not length.isdigit():
            raise Refused(b"N Richiesta non valida.", "411 Length Required")
        body = sys.stdin.buffer.read(int(length))
        if len(body) != int(length):
            raise Refused(b"N Richiesta incompleta.", "400 Bad Request")
        status, lines = handle(body)
    except Refused as refused:
        status, lines = refused.status, [refused.text]
    out.write(b"Status: " + status.encode() + b"\r\nContent-type: text/plain\r\n\r\n")
    out.write(b"".join(line + b"\r\n" for line in lines))
    out.flush()


def self_test():
    """Known answers of the DES above; exit status 0 when they all hold."""
    vectors = [
        # NIST SP 800-17, tables 1 to 4
        ("0101010101010101", "8000000000000000", "95F8A5E5DD31D900"),
        ("8001010101010101", "0000000000000000", "95A8D72813DAA94D"),
        ("1046913489980131", "0000000000000000", "88D55E54F54C97B4"),
        ("7CA110454A1A6E57", "01A1D6D039776742", "690F5B0D9A26939B"),
        # FIPS 81, appendix B (ECB)
        ("0123456789ABCDEF", b"Now is the time for all ".hex(),
         "3FA40E8A984D48156A271787AB8883F9893D51EC4B563B53"),
    ]
    ok = True
    for key, plain, cipher in vectors:
        k, p, c = bytes.fromhex(key), bytes.fromhex(plain), bytes.fromhex(cipher)
        if des_ecb(p, k) != c or des_ecb(c, k, decipher=True) != p:
            print("DES known answer failed:", key, plain, file=sys.stderr)
            ok = False
    if from_letters(to_letters(bytes(range(256)))) != bytes(range(256)):
        print("letters round trip failed", file=sys.stderr)
        ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    if sys.argv[1:] == ["--self-test"]:
        sys.exit(self_test())
    main()
