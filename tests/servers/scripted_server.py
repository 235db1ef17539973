#!/usr/bin/python3
"""An exchange server that misbehaves on purpose, for the tests of what the
download takes from a server: FTP with explicit TLS or SFTP (paramiko),
serving the files below a root folder to one account, except that chosen
files are sent otherwise than announced.

    scripted_server.py CONFIG.json

The configuration (written by the test, tests/servers/TestServers.cpp):
  protocol      "ftps" or "sftp"
  root          the folder served; "/" on the server
  user, password
  cert, key     FTPS: the server's certificate and key (PEM)
  hostkey       SFTP: the host key (OpenSSH format)
  files         {name: how}, name without folder; how is one of
                  "short"    the first half arrives, then a clean end
                  "grow"     SIZE (FTPS) or stat (SFTP) says twice the
                             listed size, and that many bytes arrive
                  "growing"  the listing and SIZE or stat say half the
                             size, and all of the file arrives: a file
                             still being written when it was listed
                  "endless"  the bytes never end (SFTP: listed and
                             stated with size 0, as a device is)
                  "slow"     the first KB, then a byte a second
                  "trickle"  the first KB, then 2 KB a second
                  "stall"    the first KB, then the transfer breaks
  no_size       FTPS: SIZE is refused (502)
  endless_listing  a listing of a folder below the root never ends
  long_name     every listing holds one more file, of a name of 10,000
                characters
  mark          a file that gets a line with the file's name each time a
                "slow", "trickle" or "stall" file begins to be sent

Once it listens it prints "PORT <n>" on a line of its own. It runs until it
is killed."""

import json
import os
import socket
import ssl
import stat
import sys
import threading
import time

CONFIG = {}

LONG_NAME = "L" * 9996 + ".vtd"
FILLER = b"<Eintrag>x</Eintrag>\n" * 64


def local_path(virtual):
    """The local path of a server path, never outside the root."""
    root = CONFIG["root"]
    if virtual.startswith(root):
        virtual = virtual[len(root):]
    parts = [p for p in virtual.replace("\\", "/").split("/") if p not in ("", ".")]
    if ".." in parts:
        return None
    return os.path.join(root, *parts)


def how(name):
    return CONFIG.get("files", {}).get(os.path.basename(name), "")


def endless_bytes(data, offset, length):
    """The file's bytes and filler after them, without end."""
    head = data[offset : offset + length]
    if len(head) == length:
        return head
    start = max(offset - len(data), 0) % len(FILLER)
    tail = FILLER[start:] + FILLER * ((length - len(head)) // len(FILLER) + 1)
    return head + tail[: length - len(head)]


def mark(name):
    if CONFIG.get("mark"):
        with open(CONFIG["mark"], "a") as f:
            f.write(os.path.basename(name) + "\n")


def announced(local):
    """The size the listing and SIZE or stat give for a file."""
    size = os.path.getsize(local)
    return size // 2 if how(local) == "growing" else size


def listing_time(mtime):
    return time.strftime("%b %d %H:%M", time.localtime(mtime))


def long_entry(name, st, size=None):
    kind = "d" if stat.S_ISDIR(st.st_mode) and size is None else "-"
    return "%srw-r--r--    1 club     club     %12d %s %s" % (
        kind, st.st_size if size is None else size, listing_time(st.st_mtime), name)


def endless_names():
    n = 0
    while True:
        n += 1
        yield "datei_%09d.vtd" % n


# --------------------------------------------------------------------------
# FTP with explicit TLS


class FtpSession(threading.Thread):
    def __init__(self, sock, context):
        super().__init__(daemon=True)
        self.sock = sock
        self.context = context
        self.cwd = "/"
        self.passive = None
        self.buffer = b""

    def send(self, line):
        self.sock.sendall((line + "\r\n").encode("utf-8"))

    def readline(self):
        while b"\n" not in self.buffer:
            data = self.sock.recv(4096)
            if not data:
                return None
            self.buffer += data
        line, self.buffer = self.buffer.split(b"\n", 1)
        return line.rstrip(b"\r").decode("utf-8", "replace")

    def resolve(self, arg):
        path = arg if arg.startswith("/") else self.cwd.rstrip("/") + "/" + arg
        return local_path(path), os.path.normpath(path)

    def data_connection(self):
        listener, self.passive = self.passive, None
        if listener is None:
            return None
        listener.settimeout(30)
        conn, _ = listener.accept()
        listener.close()
        return self.context.wrap_socket(conn, server_side=True)

    def close_data(self, conn):
        try:
            conn.settimeout(5)
            conn.unwrap().close()
        except (OSError, ValueError):
            conn.close()

    def send_data(self, chunks):
        self.send("150 Opening BINARY mode data connection")
        conn = self.data_connection()
        try:
            for chunk in chunks:
                conn.sendall(chunk)
        except OSError:
            conn.close()
            self.send("426 Connection closed; transfer aborted")
            return
        self.close_data(conn)
        self.send("226 Transfer complete")

    def listing(self, folder):
        if CONFIG.get("endless_listing") and os.path.normpath(folder) != CONFIG["root"]:
            st = os.stat(folder)
            for name in endless_names():
                yield (long_entry(name, st, 40) + "\r\n").encode("utf-8")
        for name in sorted(os.listdir(folder)):
            entry = os.path.join(folder, name)
            st = os.stat(entry)
            size = announced(entry) if os.path.isfile(entry) else None
            yield (long_entry(name, st, size) + "\r\n").encode("utf-8")
        if CONFIG.get("long_name"):
            yield (long_entry(LONG_NAME, os.stat(folder), 40) + "\r\n").encode("utf-8")

    def content(self, path):
        with open(path, "rb") as f:
            data = f.read()
        kind = how(path)
        if kind == "short":
            yield data[: len(data) // 2]
        elif kind == "grow":
            yield data
            yield data
        elif kind == "endless":
            yield data
            while True:
                yield FILLER
        elif kind == "slow":
            yield data[:1024]
            mark(path)
            for i in range(1024, len(data)):
                time.sleep(1)
                yield data[i : i + 1]
        elif kind == "trickle":
            yield data[:1024]
            mark(path)
            for i in range(1024, len(data), 256):
                time.sleep(0.125)
                yield data[i : i + 256]
        elif kind == "stall":
            mark(path)
            yield data[:1024]
            raise OSError("stalled")
        else:
            yield data

    def run(self):
        try:
            self.serve()
        except (OSError, ValueError, ssl.SSLError):
            pass
        finally:
            self.sock.close()

    def serve(self):
        self.send("220 scripted server")
        logged_in = False
        while True:
            line = self.readline()
            if line is None:
                return
            cmd, _, arg = line.partition(" ")
            cmd = cmd.upper()
            if cmd in ("AUTH",):
                self.send("234 AUTH TLS ok")
                self.sock = self.context.wrap_socket(self.sock, server_side=True)
            elif cmd == "USER":
                self.user = arg
                self.send("331 Password please")
            elif cmd == "PASS":
                logged_in = self.user == CONFIG["user"] and arg == CONFIG["password"]
                self.send("230 Logged in" if logged_in else "530 Login incorrect")
            elif cmd == "QUIT":
                self.send("221 Bye")
                return
            elif not logged_in and cmd not in ("PBSZ", "PROT", "FEAT", "SYST", "NOOP"):
                self.send("530 Please login")
            elif cmd == "PBSZ":
                self.send("200 PBSZ=0")
            elif cmd == "PROT":
                self.send("200 PROT now Private")
            elif cmd == "FEAT":
                self.sock.sendall(b"211-Features:\r\n EPSV\r\n MDTM\r\n PASV\r\n SIZE\r\n211 End\r\n")
            elif cmd == "SYST":
                self.send("215 UNIX Type: L8")
            elif cmd in ("NOOP", "TYPE", "OPTS", "MODE", "STRU"):
                self.send("200 OK")
            elif cmd == "PWD":
                self.send('257 "%s" is the current directory' % self.cwd)
            elif cmd == "CWD":
                local, virtual = self.resolve(arg)
                if local and os.path.isdir(local):
                    self.cwd = virtual
                    self.send("250 Directory changed")
                else:
                    self.send("550 Failed to change directory")
            elif cmd == "CDUP":
                self.cwd = os.path.dirname(self.cwd.rstrip("/")) or "/"
                self.send("250 Directory changed")
            elif cmd in ("EPSV", "PASV"):
                listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
                listener.bind(("127.0.0.1", 0))
                listener.listen(1)
                self.passive = listener
                port = listener.getsockname()[1]
                if cmd == "EPSV":
                    self.send("229 Entering Extended Passive Mode (|||%d|)" % port)
                else:
                    self.send("227 Entering Passive Mode (127,0,0,1,%d,%d)" % (port // 256, port % 256))
            elif cmd == "SIZE":
                local, _ = self.resolve(arg)
                if CONFIG.get("no_size"):
                    self.send("502 SIZE not implemented")
                elif local and os.path.isfile(local):
                    size = announced(local)
                    self.send("213 %d" % (size * 2 if how(local) == "grow" else size))
                else:
                    self.send("550 Could not get file size")
            elif cmd == "MDTM":
                local, _ = self.resolve(arg)
                if local and os.path.isfile(local):
                    self.send("213 " + time.strftime("%Y%m%d%H%M%S", time.gmtime(os.path.getmtime(local))))
                else:
                    self.send("550 Could not get file time")
            elif cmd == "REST":
                self.send("350 Restart position accepted (%s)" % arg)
            elif cmd in ("LIST", "NLST"):
                local, _ = self.resolve("" if arg.startswith("-") else arg)
                if not local or not os.path.isdir(local):
                    self.send("550 No such directory")
                else:
                    self.send_data(self.listing(local))
            elif cmd == "RETR":
                local, _ = self.resolve(arg)
                if not local or not os.path.isfile(local):
                    self.send("550 Failed to open file")
                else:
                    self.send_data(self.content(local))
            else:
                self.send("502 Command not implemented")


def serve_ftps(listener):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(CONFIG["cert"], CONFIG["key"])
    while True:
        sock, _ = listener.accept()
        FtpSession(sock, context).start()


# --------------------------------------------------------------------------
# SFTP


def serve_sftp(listener):
    import paramiko

    class Attributes(paramiko.SFTPAttributes):
        # The long form of a directory entry as OpenSSH writes it.
        def _as_text(self):
            kind = "d" if stat.S_ISDIR(self.st_mode or 0) else "-"
            return "%srw-r--r--    1 club     club     %12d %s %s" % (
                kind, self.st_size or 0, listing_time(self.st_mtime or 0), self.filename)

    def attributes(local, name, size=None, virtual=False):
        attr = Attributes.from_stat(os.stat(local), name)
        if virtual:
            attr.st_mode = stat.S_IFREG | 0o644
        if how(name) == "endless":
            attr.st_size = 0
        elif size is not None:
            attr.st_size = size
        elif how(name) == "grow":
            attr.st_size *= 2
        elif how(name) == "growing":
            attr.st_size = announced(local)
        return attr

    class Endless(list):
        """A listing that never runs out: paramiko takes 16 names at a time."""

        def __init__(self, folder):
            self.names = endless_names()
            self.folder = folder

        def __getitem__(self, part):
            if part.start:
                return self
            return [attributes(self.folder, next(self.names), 40, True) for _ in range(16)]

    class Handle(paramiko.SFTPHandle):
        def __init__(self, local):
            super().__init__()
            self.local = local
            with open(local, "rb") as f:
                self.data = f.read()
            self.kind = how(local)
            self.marked = False

        def begin(self):
            if not self.marked:
                self.marked = True
                mark(self.local)

        def read(self, offset, length):
            data = self.data
            if self.kind == "short":
                data = data[: len(data) // 2]
            elif self.kind == "grow":
                data = data + data
            elif self.kind == "endless":
                # Every read whole: libssh2 takes a short read for the end.
                return endless_bytes(data, offset, length)
            elif self.kind == "slow":
                if offset < 1024:
                    self.begin()
                    return data[offset:min(1024, offset + length)]
                time.sleep(1)
                return data[offset : offset + 1]
            elif self.kind == "trickle":
                # Whole reads, slowly: libssh2 takes a short read for the end.
                if offset < 1024:
                    self.begin()
                else:
                    time.sleep(min(length, max(len(data) - offset, 0)) / 2048.0)
            elif self.kind == "stall":
                self.begin()
                if offset >= 1024:
                    return paramiko.SFTP_FAILURE
                return data[offset:min(1024, offset + length)]
            return data[offset : offset + length]

        def stat(self):
            return attributes(self.local, os.path.basename(self.local))

    class Sftp(paramiko.SFTPServerInterface):
        def canonicalize(self, path):
            if not path.startswith("/"):
                path = CONFIG["root"] + "/" + path
            return os.path.normpath(path)

        def list_folder(self, path):
            local = local_path(path)
            if not local or not os.path.isdir(local):
                return paramiko.SFTP_NO_SUCH_FILE
            if CONFIG.get("endless_listing") and local != CONFIG["root"]:
                return Endless(local)
            entries = []
            for name in sorted(os.listdir(local)):
                entry = os.path.join(local, name)
                entries.append(attributes(entry, name, announced(entry) if os.path.isfile(entry) else None))
            if CONFIG.get("long_name"):
                entries.insert(0, attributes(local, LONG_NAME, 40, True))
            return entries

        def stat(self, path):
            local = local_path(path)
            if not local or not os.path.exists(local):
                return paramiko.SFTP_NO_SUCH_FILE
            return attributes(local, os.path.basename(local))

        lstat = stat

        def open(self, path, flags, attr):
            local = local_path(path)
            if not local or not os.path.isfile(local):
                return paramiko.SFTP_NO_SUCH_FILE
            return Handle(local)

    class Server(paramiko.ServerInterface):
        def check_auth_password(self, username, password):
            ok = username == CONFIG["user"] and password == CONFIG["password"]
            return paramiko.AUTH_SUCCESSFUL if ok else paramiko.AUTH_FAILED

        def get_allowed_auths(self, username):
            return "password"

        def check_channel_request(self, kind, chanid):
            return paramiko.OPEN_SUCCEEDED if kind == "session" else paramiko.OPEN_FAILED_ADMINISTRATIVELY_PROHIBITED

        def check_channel_subsystem_request(self, channel, name):
            return super().check_channel_subsystem_request(channel, name)

    key = paramiko.Ed25519Key(filename=CONFIG["hostkey"])

    def session(sock):
        transport = paramiko.Transport(sock)
        transport.add_server_key(key)
        transport.set_subsystem_handler("sftp", paramiko.SFTPServer, Sftp)
        try:
            transport.start_server(server=Server())
            # The transport is a thread of its own: it ends with the session.
            transport.join()
        except (OSError, EOFError, paramiko.SSHException):
            pass

    while True:
        sock, _ = listener.accept()
        threading.Thread(target=session, args=(sock,), daemon=True).start()


def main():
    global CONFIG
    with open(sys.argv[1]) as f:
        CONFIG = json.load(f)
    CONFIG["root"] = os.path.normpath(CONFIG["root"])
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    print("PORT %d" % listener.getsockname()[1], flush=True)
    if CONFIG["protocol"] == "ftps":
        serve_ftps(listener)
    else:
        serve_sftp(listener)


if __name__ == "__main__":
    main()
