#!/usr/bin/python3
"""A small IPFS node for tests: the commands, repository files, HTTP API and
gateway that the browser's IPFS support uses, on loopback only.

Commands (the repository is $IPFS_PATH):
  init                      writes "config" (with an identity) and the store
  daemon [--migrate=..] [--enable-gc] [--agent-version-suffix=..]
                            takes "repo.lock", serves the API and the gateway
                            from the config's addresses
  shutdown                  asks a running daemon of the repository to stop
  key rotate | key export <name> | pin ls [--type=..] [--quiet=..] |
  pin rm [-r=..] <cid> |
  add [--pin=..] <file>     work on the store directly

Test knobs (environment): TEST_NODE_START_DELAY_MS (ports stay closed this
long after the start, default 300), TEST_NODE_PEERS (peers reported),
TEST_NODE_INIT_FAILS (init exits 1).

Content identifiers are CIDv1 in base32: raw blocks (codec 0x55) for files,
dag-json (0x0129) for folders, with SHA-256 multihashes.
"""

import base64
import hashlib
import http.server
import json
import os
import re
import signal
import socketserver
import sys
import threading
import time
import urllib.parse
import urllib.request

MAX_BODY = 64 * 1024 * 1024
REPO = os.environ.get("IPFS_PATH", "")
STORE_LOCK = threading.Lock()


def fail(message, code=1):
    sys.stderr.write("Error: " + message + "\n")
    sys.exit(code)


def path_in_repo(name):
    return os.path.join(REPO, name)


def b32(data):
    return base64.b32encode(data).decode().lower().rstrip("=")


def make_cid(codec, data):
    digest = hashlib.sha256(data).digest()
    return "b" + b32(bytes([1]) + codec + bytes([0x12, 0x20]) + digest)


RAW = bytes([0x55])
DAG_JSON = bytes([0xA9, 0x02])


def peer_id(seed):
    return "12D3KooW" + b32(hashlib.sha256(seed).digest())[:44]


def load_store():
    with open(path_in_repo("store.json")) as f:
        return json.load(f)


def save_store(store):
    tmp = path_in_repo("store.json.tmp")
    with open(tmp, "w") as f:
        json.dump(store, f)
    os.replace(tmp, path_in_repo("store.json"))


def load_config():
    with open(path_in_repo("config")) as f:
        return json.load(f)


def cmd_init(args):
    if os.environ.get("TEST_NODE_INIT_FAILS"):
        fail("init refused by the test")
    if os.path.exists(path_in_repo("config")):
        fail("ipfs configuration file already exists!")
    os.makedirs(REPO, exist_ok=True)
    key = os.urandom(32)
    config = {
        "Identity": {"PeerID": peer_id(key), "PrivKey": base64.b64encode(key).decode()},
        "Addresses": {"API": "/ip4/127.0.0.1/tcp/5001", "Gateway": "/ip4/127.0.0.1/tcp/8080",
                      "Swarm": ["/ip4/0.0.0.0/tcp/4001"]},
        "Bootstrap": ["/dnsaddr/bootstrap.example/p2p/QmBootstrap"],
        "Datastore": {"StorageMax": "10GB", "GCPeriod": "1h"},
        "Swarm": {"ConnMgr": {"Type": "basic"}},
        "Gateway": {"PublicGateways": None},
        "Experimental": {"FilestoreEnabled": False},
    }
    with open(path_in_repo("config"), "w") as f:
        json.dump(config, f, indent=2)
    save_store({"blocks": {}, "pins": {}, "keys": {"self": config["Identity"]["PeerID"]},
                "key_material": {"self": base64.b64encode(key).decode()},
                "mfs": {}, "names": {}})
    print("initializing IPFS node at " + REPO)
    print("peer identity: " + config["Identity"]["PeerID"])


def read_api_address():
    try:
        with open(path_in_repo("api")) as f:
            return f.read().strip()
    except OSError:
        return None


def cmd_shutdown(args):
    address = read_api_address()
    if not address:
        fail("this action must be run in online mode")
    try:
        request = urllib.request.Request(address + "/api/v0/shutdown", method="POST")
        urllib.request.urlopen(request, timeout=5).read()
    except OSError as e:
        fail("shutdown failed: %s" % e)
    # Wait for the lock to go, like the real command does.
    for _ in range(100):
        if not os.path.exists(path_in_repo("repo.lock")):
            break
        time.sleep(0.05)


def cmd_key(args):
    if not args:
        fail("key: missing subcommand")
    with STORE_LOCK:
        store = load_store()
        if args[0] == "rotate":
            key = os.urandom(32)
            config = load_config()
            old = config["Identity"]["PeerID"]
            config["Identity"] = {"PeerID": peer_id(key),
                                  "PrivKey": base64.b64encode(key).decode()}
            with open(path_in_repo("config"), "w") as f:
                json.dump(config, f, indent=2)
            store["keys"]["self"] = config["Identity"]["PeerID"]
            store["key_material"]["self"] = base64.b64encode(key).decode()
            save_store(store)
            print("rotating identity from %s to %s" % (old, config["Identity"]["PeerID"]))
            return
        if args[0] == "export":
            names = [a for a in args[1:] if not a.startswith("-")]
            outputs = [a.split("=", 1)[1] for a in args[1:] if a.startswith("-o=")]
            if not names or names[0] not in store["keys"]:
                fail("key with name '%s' doesn't exist" % (names[0] if names else ""))
            target = outputs[0] if outputs else names[0] + ".key"
            with open(target, "wb") as f:
                f.write(base64.b64decode(store["key_material"][names[0]]))
            return
    fail("key: unknown subcommand " + args[0])


def cmd_add(args):
    files = [a for a in args if not a.startswith("-")]
    pin = flag_value(args, "--pin", "true") == "true"
    if not files:
        fail("argument \"path\" is required")
    with STORE_LOCK:
        store = load_store()
        for name in files:
            with open(name, "rb") as f:
                cid = put_block(store, RAW, f.read())
            if pin:
                store["pins"][cid] = "recursive"
            print("added %s %s" % (cid, os.path.basename(name)))
        save_store(store)


def flag_value(args, name, default):
    for a in args:
        if a.startswith(name + "="):
            return a.split("=", 1)[1]
    return default


def cmd_pin(args):
    if not args:
        fail("pin: missing subcommand")
    with STORE_LOCK:
        store = load_store()
        if args[0] == "ls":
            kind = flag_value(args, "--type", "all")
            quiet = flag_value(args, "--quiet", "false") == "true"
            for cid, pin_type in sorted(store["pins"].items()):
                if kind in ("all", pin_type):
                    print(cid if quiet else "%s %s" % (cid, pin_type))
            return
        if args[0] == "rm":
            cids = [a for a in args[1:] if not a.startswith("-")]
            for cid in cids:
                if cid not in store["pins"]:
                    fail("not pinned or pinned indirectly")
                del store["pins"][cid]
                print("unpinned " + cid)
            save_store(store)
            return
    fail("pin: unknown subcommand " + args[0])


# --- the daemon ------------------------------------------------------------


def tcp_port(multiaddr):
    match = re.match(r"^/ip4/127\.0\.0\.1/tcp/(\d+)$", multiaddr or "")
    if not match:
        fail("address %r is not a loopback TCP address" % multiaddr)
    return int(match.group(1))


def log_request(line):
    with open(path_in_repo("requests.log"), "a") as f:
        f.write(line + "\n")


def parse_multipart(body, content_type):
    match = re.search(r'boundary=("?)([^";]+)\1', content_type or "")
    if not match:
        return None
    boundary = b"--" + match.group(2).encode()
    parts = []
    for chunk in body.split(boundary)[1:]:
        if chunk.startswith(b"--"):
            break
        chunk = chunk[2:] if chunk.startswith(b"\r\n") else chunk
        head, sep, data = chunk.partition(b"\r\n\r\n")
        if not sep:
            return None
        if data.endswith(b"\r\n"):
            data = data[:-2]
        headers = {}
        for line in head.split(b"\r\n"):
            name, _, value = line.decode("utf-8", "replace").partition(":")
            headers[name.strip().lower()] = value.strip()
        disposition = headers.get("content-disposition", "")
        name = re.search(r'filename="((?:[^"\\]|\\.)*)"', disposition)
        if not name:
            return None
        parts.append({"name": urllib.parse.unquote(name.group(1).replace('\\"', '"')),
                      "type": headers.get("content-type", ""), "data": data})
    return parts


class NodeState:
    def __init__(self, config):
        self.config = config
        self.peers = int(os.environ.get("TEST_NODE_PEERS", "0"))
        self.allowed_origins = (config.get("API", {}).get("HTTPHeaders", {})
                                .get("Access-Control-Allow-Origin", []))
        self.stop = threading.Event()


# Larger blocks live in files of their own beside the store.
INLINE_BLOCK_MAX = 1024 * 1024


def put_block(store, codec, data):
    cid = make_cid(codec, data)
    if codec == RAW and len(data) > INLINE_BLOCK_MAX:
        os.makedirs(path_in_repo("blocks"), exist_ok=True)
        with open(path_in_repo(os.path.join("blocks", cid)), "wb") as f:
            f.write(data)
        store["blocks"][cid] = {"codec": "raw", "file": cid, "size": len(data)}
        return cid
    store["blocks"][cid] = {"codec": "raw" if codec == RAW else "dir",
                            "data": base64.b64encode(data).decode()}
    return cid


def block_bytes(block):
    if "file" in block:
        with open(path_in_repo(os.path.join("blocks", block["file"])), "rb") as f:
            return f.read()
    return base64.b64decode(block["data"])


def put_folder(store, entries):
    data = json.dumps(entries, sort_keys=True).encode()
    return put_block(store, DAG_JSON, data)


def block_size(store, cid):
    block = store["blocks"][cid]
    return block["size"] if "file" in block else len(block_bytes(block))


def resolve_path(store, path):
    """ "/ipfs/<cid>/a/b" or "/ipns/<name>/a" to (cid, block) or (None, None)."""
    segments = [s for s in path.split("/") if s]
    if len(segments) < 2:
        return None, None
    if segments[0] == "ipns":
        target = store["names"].get(segments[1])
        if not target:
            return None, None
        segments = [s for s in target.split("/") if s] + segments[2:]
    if segments[0] != "ipfs":
        return None, None
    cid = segments[1]
    for name in segments[2:]:
        block = store["blocks"].get(cid)
        if not block or block["codec"] != "dir":
            return None, None
        entries = json.loads(block_bytes(block))
        cid = entries.get(urllib.parse.unquote(name))
        if not cid:
            return None, None
    return cid, store["blocks"].get(cid)


def referenced(store, cid, seen):
    if cid in seen or cid not in store["blocks"]:
        return
    seen.add(cid)
    block = store["blocks"][cid]
    if block["codec"] == "dir":
        for child in json.loads(block_bytes(block)).values():
            referenced(store, child, seen)


def api_call(state, path, query, headers, body):
    """Answers (status, content type, body bytes)."""
    args = query.get("arg", [])

    def one(name, default=""):
        return query.get(name, [default])[0]

    def ok(value):
        return 200, "application/json", (json.dumps(value) + "\n").encode()

    def error(message, status=500):
        return status, "application/json", json.dumps(
            {"Message": message, "Code": 0, "Type": "error"}).encode()

    with STORE_LOCK:
        store = load_store()
        if path == "id":
            agent = "go-ipfs/0.20.0/" + state.agent_suffix
            return ok({"ID": store["keys"]["self"], "AgentVersion": agent,
                       "Addresses": ["/ip4/127.0.0.1/tcp/4001"]})
        if path == "swarm/peers":
            peers = [{"Addr": "/ip4/127.0.0.%d/tcp/4001" % (i + 2),
                      "Peer": peer_id(bytes([i]))} for i in range(state.peers)]
            return ok({"Peers": peers or None})
        if path == "config/show":
            shown = dict(state.config)
            shown["Identity"] = {"PeerID": state.config["Identity"]["PeerID"]}
            return ok(shown)
        if path == "config" and args == ["Addresses"]:
            return ok({"Key": "Addresses", "Value": state.config.get("Addresses", {})})
        if path == "repo/stat":
            size = sum(block_size(store, c) for c in store["blocks"])
            return ok({"NumObjects": len(store["blocks"]), "RepoSize": size,
                       "StorageMax": 10 * 1000 * 1000 * 1000, "RepoPath": REPO,
                       "Version": "fs-repo@13"})
        if path == "add":
            parts = parse_multipart(body, headers.get("Content-Type"))
            if parts is None:
                return error("file argument was nil", 400)
            lines, folders = [], {}
            for part in parts:
                name = part["name"]
                parent = os.path.dirname(name)
                if part["type"] == "application/x-directory":
                    folders.setdefault(name, {})
                    if parent:
                        folders.setdefault(parent, {})
                    continue
                cid = put_block(store, RAW, part["data"])
                folders.setdefault(parent, {})[os.path.basename(name)] = cid
                lines.append({"Name": name, "Hash": cid, "Size": str(len(part["data"]))})
            # Deepest folders first so that parents see their children.
            for name in sorted(folders, key=lambda n: -n.count("/")):
                if not name:
                    continue
                cid = put_folder(store, folders[name])
                parent = os.path.dirname(name)
                folders.setdefault(parent, {})[os.path.basename(name)] = cid
                lines.append({"Name": name, "Hash": cid, "Size": str(block_size(store, cid))})
            if one("wrap-with-directory") == "true":
                cid = put_folder(store, folders.get("", {}))
                lines.append({"Name": "", "Hash": cid, "Size": str(block_size(store, cid))})
            if one("pin", "true") == "true" and lines:
                store["pins"][lines[-1]["Hash"]] = "recursive"
            save_store(store)
            return 200, "application/json", "".join(json.dumps(l) + "\n" for l in lines).encode()
        if path == "files/mkdir":
            if not args:
                return error("argument \"path\" is required", 400)
            store["mfs"].setdefault(args[0], None)
            save_store(store)
            return 200, "application/json", b""
        if path == "files/cp":
            if len(args) != 2:
                return error("two arguments required", 400)
            cid, block = resolve_path(store, args[0])
            if not block:
                return error("paths must start with /ipfs/ and exist", 400)
            store["mfs"][args[1]] = cid
            save_store(store)
            return 200, "application/json", b""
        if path == "name/publish":
            key = one("key", "self")
            if key not in store["keys"] or not args:
                return error("no key by the given name was found", 400)
            cid, block = resolve_path(store, args[0])
            if not block:
                return error("could not resolve name", 400)
            store["names"][store["keys"][key]] = args[0]
            save_store(store)
            return ok({"Name": store["keys"][key], "Value": args[0]})
        if path == "pin/add":
            recursive = one("recursive", "true") == "true"
            pins = []
            for arg in args:
                cid, block = resolve_path(store, arg if arg.startswith("/") else "/ipfs/" + arg)
                if not block:
                    return error("pin: %s not found" % arg)
                store["pins"][cid] = "recursive" if recursive else "direct"
                pins.append(cid)
            save_store(store)
            return ok({"Pins": pins, "Progress": len(pins)})
        if path == "pin/ls":
            kind = one("type", "all")
            keys = {}
            wanted = args or list(store["pins"])
            for arg in wanted:
                cid = arg.split("/")[-1] if "/" in arg else arg
                pin_type = store["pins"].get(cid)
                if pin_type is None and args:
                    return error("path '%s' is not pinned" % arg)
                if kind in ("all", pin_type):
                    keys[cid] = {"Type": pin_type}
            return ok({"Keys": keys})
        if path == "pin/rm":
            removed = []
            for arg in args:
                cid = arg.split("/")[-1]
                if cid not in store["pins"]:
                    return error("not pinned or pinned indirectly")
                del store["pins"][cid]
                removed.append(cid)
            save_store(store)
            return ok({"Pins": removed})
        if path == "repo/gc":
            keep = set()
            for cid in store["pins"]:
                referenced(store, cid, keep)
            for cid in store["mfs"].values():
                if cid:
                    referenced(store, cid, keep)
            gone = sorted(c for c in store["blocks"] if c not in keep)
            for cid in gone:
                del store["blocks"][cid]
            save_store(store)
            return 200, "application/json", "".join(
                json.dumps({"Key": {"/": c}}) + "\n" for c in gone).encode()
        if path == "key/list":
            return ok({"Keys": [{"Name": n, "Id": i} for n, i in sorted(store["keys"].items())]})
        if path == "key/gen":
            if not args:
                return error("argument \"name\" is required", 400)
            if args[0] in store["keys"]:
                return error("key with name '%s' already exists" % args[0])
            material = os.urandom(32)
            store["keys"][args[0]] = peer_id(material)
            store["key_material"][args[0]] = base64.b64encode(material).decode()
            save_store(store)
            return ok({"Name": args[0], "Id": store["keys"][args[0]]})
        if path == "key/rm":
            removed = []
            for name in args:
                if name == "self" or name not in store["keys"]:
                    return error("no key named %s was found" % name)
                removed.append({"Name": name, "Id": store["keys"].pop(name)})
                store["key_material"].pop(name, None)
            save_store(store)
            return ok({"Keys": removed})
        if path == "key/import":
            parts = parse_multipart(body, headers.get("Content-Type"))
            if not args or not parts:
                return error("key import needs a name and a file", 400)
            if args[0] in store["keys"]:
                return error("key with name '%s' already exists" % args[0])
            material = parts[0]["data"]
            store["keys"][args[0]] = peer_id(material)
            store["key_material"][args[0]] = base64.b64encode(material).decode()
            save_store(store)
            return ok({"Name": args[0], "Id": store["keys"][args[0]]})
        if path == "shutdown":
            state.stop.set()
            return 200, "text/plain", b""
    return 404, "text/plain", b"404 page not found"


IMAGE_SIGNATURES = ((b"\x89PNG\r\n\x1a\n", "image/png"), (b"GIF8", "image/gif"),
                    (b"\xff\xd8\xff", "image/jpeg"))


def content_type_for(name, data):
    # Images are recognised by their leading bytes, as gateways sniff them.
    for signature, image_type in IMAGE_SIGNATURES:
        if data.startswith(signature):
            return image_type
    if name.endswith(".svg") or data.lstrip().startswith(b"<svg"):
        return "image/svg+xml"
    if name.endswith(".html") or data.lstrip().lower().startswith(b"<!doctype html") or \
            data.lstrip().lower().startswith(b"<html"):
        return "text/html"
    return "text/plain" if name.endswith(".txt") else "application/octet-stream"


def gateway_get(path):
    with STORE_LOCK:
        store = load_store()
        cid, block = resolve_path(store, path)
        if not block:
            return 404, "text/plain", b"ipfs resolve -r %s: no link named" % path.encode()
        data = block_bytes(block)
        if block["codec"] == "dir":
            entries = json.loads(data)
            index = entries.get("index.html")
            if index and index in store["blocks"]:
                return 200, "text/html", block_bytes(store["blocks"][index])
            listing = "".join('<li><a href="%s">%s</a></li>' % (n, n) for n in sorted(entries))
            return 200, "text/html", ("<html><body><ul>%s</ul></body></html>" % listing).encode()
        return 200, content_type_for(path, data), data


class ThreadingServer(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def make_handler(state, is_api):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def reply(self, status, content_type, body):
            self.send_response(status)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def read_body(self):
            length = int(self.headers.get("Content-Length") or 0)
            if length > MAX_BODY:
                return None
            return self.rfile.read(length) if length else b""

        def do_POST(self):
            if not is_api:
                return self.reply(405, "text/plain", b"method not allowed")
            url = urllib.parse.urlsplit(self.path)
            body = self.read_body()
            if body is None:
                return self.reply(413, "text/plain", b"request too large")
            log_request("POST %s origin=%s" % (self.path, self.headers.get("Origin", "")))
            origin = self.headers.get("Origin")
            own = "http://127.0.0.1:%d" % self.server.server_address[1]
            own_named = "http://localhost:%d" % self.server.server_address[1]
            if origin and origin not in (own, own_named) and origin not in state.allowed_origins:
                return self.reply(403, "text/plain", b"403 - Forbidden")
            if not url.path.startswith("/api/v0/"):
                return self.reply(404, "text/plain", b"404 page not found")
            query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
            status, content_type, data = api_call(
                state, url.path[len("/api/v0/"):], query, self.headers, body)
            self.reply(status, content_type, data)

        def do_GET(self):
            url = urllib.parse.urlsplit(self.path)
            if is_api:
                return self.reply(405, "text/plain", b"405 - Method Not Allowed")
            log_request("GET %s host=%s" % (self.path, self.headers.get("Host", "")))
            host = (self.headers.get("Host") or "").split(":")[0]
            match = re.match(r"^([a-z0-9.-]+?)\.(ipfs|ipns)\.localhost$", host)
            path = url.path
            if match:
                path = "/%s/%s%s" % (match.group(2), match.group(1), url.path)
            self.reply(*gateway_get(path))

    return Handler


def cmd_daemon(args):
    for flag in args:
        if not flag.startswith("--"):
            fail("daemon: unknown argument " + flag)
    if not os.path.exists(path_in_repo("config")):
        fail("no IPFS repo found in %s. please run: 'ipfs init'" % REPO)
    lock = path_in_repo("repo.lock")
    try:
        fd = os.open(lock, os.O_CREAT | os.O_EXCL | os.O_WRONLY)
    except FileExistsError:
        fail("lock %s: someone else has the lock" % lock)
    os.write(fd, str(os.getpid()).encode())
    os.close(fd)
    with open(path_in_repo("daemon_args.json"), "w") as f:
        json.dump(sys.argv[1:], f)

    def cleanup():
        for name in ("repo.lock", "api"):
            try:
                os.unlink(path_in_repo(name))
            except OSError:
                pass

    config = load_config()
    state = NodeState(config)
    state.agent_suffix = flag_value(args, "--agent-version-suffix", "")
    signal.signal(signal.SIGTERM, lambda *_: state.stop.set())
    signal.signal(signal.SIGINT, lambda *_: state.stop.set())
    # The ports stay closed while the node "starts".
    state.stop.wait(int(os.environ.get("TEST_NODE_START_DELAY_MS", "300")) / 1000.0)
    servers = []
    try:
        for address, is_api in ((config["Addresses"]["API"], True),
                                (config["Addresses"]["Gateway"], False)):
            server = ThreadingServer(("127.0.0.1", tcp_port(address)), make_handler(state, is_api))
            servers.append(server)
            threading.Thread(target=server.serve_forever, daemon=True).start()
    except OSError as e:
        cleanup()
        fail("serving failed: %s" % e)
    with open(path_in_repo("api"), "w") as f:
        f.write("http://127.0.0.1:%d" % servers[0].server_address[1])
    print("Daemon is ready", flush=True)
    while not state.stop.wait(0.1):
        pass
    for server in servers:
        server.shutdown()
    cleanup()


def main():
    if not REPO:
        fail("IPFS_PATH is not set")
    argv = sys.argv[1:]
    if not argv:
        fail("missing command")
    commands = {"init": cmd_init, "daemon": cmd_daemon, "shutdown": cmd_shutdown,
                "key": cmd_key, "pin": cmd_pin, "add": cmd_add}
    if argv[0] not in commands:
        fail("unknown command " + argv[0])
    commands[argv[0]](argv[1:])


if __name__ == "__main__":
    main()
