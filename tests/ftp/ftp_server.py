#!/usr/bin/python3
"""A test FTP server on 127.0.0.1 for the FTP exchange tests.

Prints "PORT <n>" on its first line once it listens, then serves until it is killed, its parent
ends, or --lifetime seconds have passed. Switches make the faults the client must survive.
"""
import argparse
import os
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True, help="the user's home folder")
    parser.add_argument("--user", default="user")
    parser.add_argument("--password", default="secret")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--tls-cert", help="PEM with certificate and key: offer AUTH TLS")
    parser.add_argument("--drop-after", type=int, default=-1,
                        help="close a data connection after this many bytes")
    parser.add_argument("--stall-after", type=int, default=-1,
                        help="stop moving data after this many bytes, keeping the connection")
    parser.add_argument("--fail-dele", action="append", default=[], help="answer 550 to DELE of this name")
    parser.add_argument("--fail-rnfr", action="append", default=[], help="answer 550 to RNFR of this name")
    parser.add_argument("--no-mlsd", action="store_true", help="answer 500 to MLSD")
    parser.add_argument("--lifetime", type=float, default=600)
    args = parser.parse_args()

    class FaultyDTP(DTPHandler):
        def use_sendfile(self):
            return False

        def _budget(self):
            limits = [n for n in (args.drop_after, args.stall_after) if n >= 0]
            return min(limits) if limits else -1

        def send(self, data):
            budget = self._budget()
            if budget >= 0:
                left = budget - self.tot_bytes_sent
                if left <= 0:
                    self._limit_reached()
                    return 0
                data = data[:left]
            return super().send(data)

        def handle_read(self):
            budget = self._budget()
            if budget >= 0 and self.tot_bytes_received >= budget:
                self._limit_reached()
                return
            super().handle_read()

        handle_read_event = handle_read

        def writable(self):
            if args.stall_after >= 0 and not self.receive and self.tot_bytes_sent >= args.stall_after:
                return False
            return super().writable()

        def readable(self):
            if args.stall_after >= 0 and self.receive and self.tot_bytes_received >= args.stall_after:
                return False
            return super().readable()

        def _limit_reached(self):
            if args.drop_after >= 0:
                self.transfer_finished = False
                self._resp = ("426 Connection dropped.", lambda *a: None)
                self.close()

    faulty = args.drop_after >= 0 or args.stall_after >= 0
    base = FTPHandler
    dtp = FaultyDTP if faulty else DTPHandler
    if args.tls_cert:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

        class PatientTlsDTP(TLS_DTPHandler):
            # A client may start the data connection's handshake before it sends STOR; the
            # stock handler closes a connection that speaks before its command arrived.
            def readable(self):
                return self._ssl_accepting or super().readable()

        class FaultyTlsDTP(FaultyDTP, PatientTlsDTP):
            pass

        base = TLS_FTPHandler
        dtp = FaultyTlsDTP if faulty else PatientTlsDTP

    class Handler(base):
        def ftp_DELE(self, path):
            if os.path.basename(path) in args.fail_dele:
                self.respond("550 Refused by the test server.")
                return
            return super().ftp_DELE(path)

        def ftp_RNFR(self, path):
            if os.path.basename(path) in args.fail_rnfr:
                self.respond("550 Refused by the test server.")
                return
            return super().ftp_RNFR(path)

        def ftp_MLSD(self, path):
            if args.no_mlsd:
                self.respond("500 Command \"MLSD\" not understood.")
                return
            return super().ftp_MLSD(path)

    Handler.dtp_handler = dtp
    if args.tls_cert:
        Handler.certfile = args.tls_cert
        Handler.tls_control_required = False
        Handler.tls_data_required = False
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")
    authorizer.add_anonymous(args.root, perm="elr")
    Handler.authorizer = authorizer
    Handler.banner = "test server ready"
    Handler.passive_ports = None
    Handler.auth_failed_timeout = 0.1

    server = FTPServer(("127.0.0.1", args.port), Handler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    parent = os.getppid()
    deadline = time.monotonic() + args.lifetime
    while time.monotonic() < deadline and os.getppid() == parent:
        server.serve_forever(timeout=0.2, blocking=False)
    server.close_all()


if __name__ == "__main__":
    import logging
    logging.basicConfig(level=logging.ERROR, stream=sys.stderr)
    main()
