#!/usr/bin/env python3
# Writes the text fixtures of the loopback V4 server: for each of the eight
# fetched lists a full update and a partial one (removals, additions, the
# SHA-256 checksum of the resulting list), and one full-hash answer. The
# prefixes and checksums are computed here with hashlib, independently of
# the client; the build turns each file into its wire form with
# `protoc --encode`.
import hashlib

def sha(text):
    return hashlib.sha256(text.encode()).digest()

def esc(b):
    return ''.join('\\%03o' % c for c in b)

# (store name, platform, entry type, threat type, bad URL expression)
LISTS = [
    ("TalvexUrlSoceng", "OSX", "URL", "SOCIAL_ENGINEERING_URLS", "phish.test/login/"),
    ("TalvexUrlMalware", "OSX", "URL", "MALWARE", "malware.test/"),
    ("TalvexUrlUws", "OSX", "URL", "UNWANTED_SOFTWARE", "uws.test/"),
    ("TalvexUrlMalBin", "OSX", "URL", "MALICIOUS_BINARY", "bin.test/x.exe"),
    ("TalvexRedozeExtMalware", "REDOZE", "REDOZE_EXTENSION", "MALWARE", "abcdefghijklmnop"),
    ("TalvexUrlBilling", "OSX", "URL", "BILLING", "billing.test/"),
    ("TalvexUrlCsdDownloadAllowlist", "OSX", "URL", "CSD_DOWNLOAD_ALLOWLIST", "allowed.test/"),
    ("TalvexUrlScamWeb3", "ALL_PLATFORMS", "URL", "SCAM_WEB3", "scam.test/wallet/"),
]

def rice_encode(values, k):
    """Deltas of sorted `values` after the first, Rice coded with parameter k."""
    bits = []
    for prev, cur in zip(values, values[1:]):
        d = cur - prev
        q, r = d >> k, d & ((1 << k) - 1)
        bits += [1] * q + [0] + [(r >> i) & 1 for i in range(k)]
    out = bytearray((len(bits) + 7) // 8)
    for i, b in enumerate(bits):
        out[i // 8] |= b << (i % 8)
    return bytes(out)

def header(name, platform, entry, threat, kind):
    return ("list_update_responses {\n  threat_type: %s\n  platform_type: %s\n"
            "  threat_entry_type: %s\n  response_type: %s\n" % (threat, platform, entry, kind))

for n, (name, platform, entry, threat, bad) in enumerate(LISTS):
    fillers = sorted(sha("%s-filler-%d" % (name, i))[:4] for i in range(6))
    bad_prefix = sha(bad)[:4]
    full = sorted(set(fillers + [bad_prefix]))
    full_long = [sha(bad + "#full")]  # one 32-byte entry beside the 4-byte ones
    # Partial: removes two filler prefixes (by their index in the merged
    # list), adds two; the bad URL's prefix stays.
    merged = sorted(full + full_long)
    removed = [fillers[0], fillers[2]]
    removal_indices = sorted(merged.index(p) for p in removed)
    added = sorted(sha("%s-added-%d" % (name, i))[:4] for i in range(2))
    after = sorted([p for p in merged if p not in removed] + added)
    rice = n % 2 == 1  # every other list sends Rice-coded removals and additions

    with open("%s_full.textproto" % name, "w") as f:
        f.write(header(name, platform, entry, threat, "FULL_UPDATE"))
        f.write('  additions {\n    compression_type: RAW\n    raw_hashes { prefix_size: 4 raw_hashes: "%s" }\n  }\n'
                % esc(b''.join(full)))
        f.write('  additions {\n    compression_type: RAW\n    raw_hashes { prefix_size: 32 raw_hashes: "%s" }\n  }\n'
                % esc(b''.join(full_long)))
        f.write('  new_client_state: "%s-1"\n' % name)
        f.write('  checksum { sha256: "%s" }\n}\n' % esc(hashlib.sha256(b''.join(merged)).digest()))
        if n == 0:
            f.write("minimum_wait_duration { seconds: 1800 }\n")

    with open("%s_partial.textproto" % name, "w") as f:
        f.write(header(name, platform, entry, threat, "PARTIAL_UPDATE"))
        if rice:
            values = sorted(int.from_bytes(p, "little") for p in added)
            f.write('  additions {\n    compression_type: RICE\n    rice_hashes { first_value: %d rice_parameter: 28 num_entries: %d encoded_data: "%s" }\n  }\n'
                    % (values[0], len(values) - 1, esc(rice_encode(values, 28))))
            f.write('  removals {\n    compression_type: RICE\n    rice_indices { first_value: %d rice_parameter: 2 num_entries: 1 encoded_data: "%s" }\n  }\n'
                    % (removal_indices[0], esc(rice_encode(removal_indices, 2))))
        else:
            f.write('  additions {\n    compression_type: RAW\n    raw_hashes { prefix_size: 4 raw_hashes: "%s" }\n  }\n'
                    % esc(b''.join(added)))
            f.write('  removals {\n    compression_type: RAW\n    raw_indices { indices: %d indices: %d }\n  }\n' % tuple(removal_indices))
        f.write('  new_client_state: "%s-2"\n' % name)
        f.write('  checksum { sha256: "%s" }\n}\n' % esc(hashlib.sha256(b''.join(after)).digest()))

    # What a client must hold after both updates, for the tests.
    with open("%s_expected.txt" % name, "w") as f:
        f.write("%s-2\n" % name)
        for p in after:
            f.write(p.hex() + "\n")

with open("full_hashes.textproto", "w") as f:
    for name, platform, entry, threat, bad in LISTS:
        if entry != "URL":
            continue
        f.write("matches {\n  threat_type: %s\n  platform_type: %s\n  threat_entry_type: %s\n"
                '  threat { hash: "%s" }\n  cache_duration { seconds: 300 }\n' % (threat, platform, entry, esc(sha(bad))))
        if threat == "MALWARE":
            f.write('  threat_entry_metadata { entries { key: "malware_threat_type" value: "LANDING" } }\n')
        f.write("}\n")
    f.write("negative_cache_duration { seconds: 300 }\n")
