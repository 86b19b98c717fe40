#!/usr/bin/env python3
"""Builds CRX3 test packages with outside tools only: the key material and
signatures come from the openssl command line, the protobuf header from
protoc --encode, the archive from Python's zipfile.

  make_crx.py --key KEY.pem [--key OTHER.pem] --out OUT.crx
              [--dir DIR] [--entry NAME=TEXT] [--corrupt-signature]
"""
import argparse
import io
import os
import struct
import subprocess
import sys
import tempfile
import zipfile

PROTO_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run(args, data=None):
    return subprocess.run(args, input=data, capture_output=True, check=True).stdout


def text_bytes(data):
    return '"' + ''.join('\\%03o' % b for b in data) + '"'


def encode(message, text):
    return run(['protoc', '--encode=crx_file.' + message, '-I', PROTO_DIR,
                os.path.join(PROTO_DIR, 'crx3.proto')], text.encode())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--key', action='append', required=True)
    parser.add_argument('--out', required=True)
    parser.add_argument('--dir')
    parser.add_argument('--entry', action='append', default=[])
    parser.add_argument('--corrupt-signature', action='store_true')
    args = parser.parse_args()

    archive = io.BytesIO()
    with zipfile.ZipFile(archive, 'w', zipfile.ZIP_DEFLATED) as z:
        if args.dir:
            for root, _, files in os.walk(args.dir):
                for name in sorted(files):
                    path = os.path.join(root, name)
                    z.write(path, os.path.relpath(path, args.dir))
        for entry in args.entry:
            name, text = entry.split('=', 1)
            z.writestr(zipfile.ZipInfo(name), text)
    archive = archive.getvalue()

    public_keys = [run(['openssl', 'pkey', '-in', k, '-pubout', '-outform', 'DER'])
                   for k in args.key]
    crx_id = run(['openssl', 'dgst', '-sha256', '-binary'], public_keys[0])[:16]
    signed_data = encode('SignedData', 'crx_id: ' + text_bytes(crx_id))
    message = (b'CRX3 SignedData\x00' + struct.pack('<I', len(signed_data)) +
               signed_data + archive)
    proofs = ''
    with tempfile.TemporaryDirectory() as tmp:
        message_path = os.path.join(tmp, 'message')
        with open(message_path, 'wb') as f:
            f.write(message)
        for key, public_key in zip(args.key, public_keys):
            signature = run(['openssl', 'dgst', '-sha256', '-sign', key, message_path])
            if args.corrupt_signature:
                signature = bytes([signature[0] ^ 1]) + signature[1:]
            proofs += 'sha256_with_rsa { public_key: %s signature: %s } ' % (
                text_bytes(public_key), text_bytes(signature))
    header = encode('CrxFileHeader',
                    proofs + 'signed_header_data: ' + text_bytes(signed_data))
    with open(args.out, 'wb') as f:
        f.write(b'Cr24' + struct.pack('<II', 3, len(header)) + header + archive)
    return 0


if __name__ == '__main__':
    sys.exit(main())
