#!/usr/bin/env python3
"""Draws the wallet pages' icons: the coin and network badges (SVG and PNG)
and the interface glyphs (SVG) under svg/ and png/ beside this script.
Run it again after changing a list; the build names each file after the
MD5 digest of its bytes."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# Coins and networks: (name, label, colour).
NETWORKS = [
    ("eth", "ETH", "#627eea"), ("btc", "BTC", "#f7931a"), ("zec", "ZEC", "#ecb244"),
    ("sol", "SOL", "#9945ff"), ("fil", "FIL", "#0090ff"), ("matic", "POL", "#8247e5"),
    ("bnb", "BNB", "#f3ba2f"), ("avax", "AVAX", "#e84142"), ("op", "OP", "#ff0420"),
    ("arb", "ARB", "#28a0f0"), ("base", "BASE", "#0052ff"), ("ftm", "FTM", "#1969ff"),
    ("celo", "CELO", "#35d07f"), ("gno", "GNO", "#04795b"), ("aurora", "AUR", "#70d44b"),
    ("neon", "NEON", "#df42ab"), ("linea", "LIN", "#121212"), ("zksync", "ZK", "#4e529a"),
    ("scroll", "SCR", "#ffeeda"), ("blast", "BLS", "#fcfc03"), ("mantle", "MNT", "#000000"),
    ("usdc", "USDC", "#2775ca"), ("usdt", "USDT", "#26a17b"), ("dai", "DAI", "#f5ac37"),
    ("wbtc", "WBTC", "#5a5564"), ("weth", "WETH", "#ec1c79"), ("link", "LINK", "#2a5ada"),
    ("uni", "UNI", "#ff007a"), ("bat", "BAT", "#ff5000"), ("ldo", "LDO", "#00a3ff"),
    ("testnet", "TEST", "#868e96"), ("localhost", "LOC", "#495057"),
]
# Interface glyphs: a name and an SVG path in a 24-unit box.
GLYPHS = [
    ("arrow-up", "M12 4l-7 7h4v9h6v-9h4z"), ("arrow-down", "M12 20l7-7h-4V4H9v9H5z"),
    ("arrow-left", "M4 12l7-7v4h9v6h-9v4z"), ("arrow-right", "M20 12l-7 7v-4H4V9h9V5z"),
    ("check", "M4 12l5 5L20 6l-2-2-9 9-3-3z"), ("close", "M6 4l6 6 6-6 2 2-6 6 6 6-2 2-6-6-6 6-2-2 6-6-6-6z"),
    ("plus", "M11 4h2v7h7v2h-7v7h-2v-7H4v-2h7z"), ("minus", "M4 11h16v2H4z"),
    ("copy", "M8 8h12v12H8zM4 4h12v2H6v10H4z"), ("lock", "M7 10V7a5 5 0 0110 0v3h2v11H5V10zm2 0h6V7a3 3 0 00-6 0z"),
    ("unlock", "M7 10V7a5 5 0 019.6-2l-1.8.8A3 3 0 009 7v3h10v11H5V10z"), ("key", "M8 14a4 4 0 113.9-5H22v3h-2v3h-3v-3h-5.1A4 4 0 018 14z"),
    ("wallet", "M3 6h16v3h2v9H3zm13 6a1 1 0 100 2 1 1 0 000-2z"), ("send", "M3 20l18-8L3 4v6l12 2-12 2z"),
    ("receive", "M12 3v12l4-4 1.4 1.4L12 18l-5.4-5.6L8 11l4 4zM4 19h16v2H4z"), ("swap", "M7 4l-4 4 4 4V9h10V7H7zm10 8v3H7v2h10v3l4-4z"),
    ("buy", "M4 6h16l-2 8H6zM7 18a2 2 0 110 4 2 2 0 010-4zm10 0a2 2 0 110 4 2 2 0 010-4z"), ("settings", "M12 8a4 4 0 110 8 4 4 0 010-8zm-1-6h2l1 3 3 1 3-1 1 2-2 2v2l2 2-1 2-3-1-3 1-1 3h-2l-1-3-3-1-3 1-1-2 2-2v-2L3 8l1-2 3 1 3-1z"),
    ("search", "M10 3a7 7 0 015.6 11.2L21 19.6 19.6 21l-5.4-5.4A7 7 0 1110 3zm0 2a5 5 0 100 10 5 5 0 000-10z"), ("info", "M11 10h2v8h-2zm0-4h2v2h-2zM12 2a10 10 0 110 20 10 10 0 010-20zm0 2a8 8 0 100 16 8 8 0 000-16z"),
    ("warning", "M12 2l10 19H2zm-1 7v6h2V9zm0 8v2h2v-2z"), ("error", "M12 2a10 10 0 110 20 10 10 0 010-20zm-1 5v7h2V7zm0 9v2h2v-2z"),
    ("success", "M12 2a10 10 0 110 20 10 10 0 010-20zm-2 13l-3-3-1.4 1.4L10 17.8l8-8L16.6 8.4z"), ("clock", "M12 2a10 10 0 110 20 10 10 0 010-20zm-1 4v7l5 3 1-1.7-4-2.3V6z"),
    ("refresh", "M17.7 6.3A8 8 0 1020 12h-2a6 6 0 11-1.8-4.2L13 11h7V4z"), ("trash", "M9 3h6l1 2h4v2H4V5h4zM6 9h12l-1 12H7z"),
    ("edit", "M3 17.2V21h3.8L18 9.8 14.2 6zM20.7 7a1 1 0 000-1.4l-2.3-2.3a1 1 0 00-1.4 0l-1.8 1.8 3.7 3.7z"), ("eye", "M12 5c5 0 9 4 10 7-1 3-5 7-10 7S3 15 2 12c1-3 5-7 10-7zm0 3a4 4 0 100 8 4 4 0 000-8z"),
    ("eye-off", "M3 4l17 17-1.4 1.4-3-3A10 10 0 012 12a12 12 0 014.3-5.3L1.6 5.4zm9 1c5 0 9 4 10 7a11 11 0 01-3 4.2L9.8 7.1A10 10 0 0112 5z"), ("link", "M10 14a4 4 0 005.7 0l3-3a4 4 0 00-5.7-5.7l-1 1 1.4 1.4 1-1a2 2 0 012.9 2.9l-3 3a2 2 0 01-2.9 0zm4-4a4 4 0 00-5.7 0l-3 3a4 4 0 005.7 5.7l1-1-1.4-1.4-1 1a2 2 0 01-2.9-2.9l3-3a2 2 0 012.9 0z"),
    ("external", "M14 3h7v7h-2V6.4l-9.3 9.3-1.4-1.4L17.6 5H14zM5 5h6v2H7v10h10v-4h2v6H5z"), ("qr", "M3 3h8v8H3zm2 2v4h4V5zm8-2h8v8h-8zm2 2v4h4V5zM3 13h8v8H3zm2 2v4h4v-4zm8-2h2v2h-2zm4 0h4v2h-4zm-4 4h4v4h-4zm6 0h2v4h-2z"),
    ("menu", "M3 6h18v2H3zm0 5h18v2H3zm0 5h18v2H3z"), ("more", "M5 10a2 2 0 110 4 2 2 0 010-4zm7 0a2 2 0 110 4 2 2 0 010-4zm7 0a2 2 0 110 4 2 2 0 010-4z"),
    ("chevron-up", "M12 8l6 6-1.4 1.4L12 10.8l-4.6 4.6L6 14z"), ("chevron-down", "M12 16l-6-6 1.4-1.4 4.6 4.6 4.6-4.6L18 10z"),
    ("chevron-left", "M8 12l6-6 1.4 1.4-4.6 4.6 4.6 4.6L14 18z"), ("chevron-right", "M16 12l-6 6-1.4-1.4 4.6-4.6-4.6-4.6L10 6z"),
    ("shield", "M12 2l8 3v6c0 5-3.4 9.7-8 11-4.6-1.3-8-6-8-11V5z"), ("hardware", "M7 2h10v20H7zm2 2v12h6V4zm3 14a1 1 0 100 2 1 1 0 000-2z"),
    ("ledger", "M3 3h7v2H5v5H3zm18 0v7h-2V5h-5V3zM3 21v-7h2v5h5v2zm18 0h-7v-2h5v-5h2z"), ("trezor", "M12 2a5 5 0 015 5v2h2v13l-7 2-7-2V9h2V7a5 5 0 015-5zm0 2a3 3 0 00-3 3v2h6V7a3 3 0 00-3-3z"),
    ("nft", "M4 4h16v16H4zm2 2v9l3-3 3 3 4-4 2 2V6z"), ("chart", "M3 20h18v2H3zM5 10h3v8H5zm5-4h3v12h-3zm5 6h3v6h-3z"),
    ("market", "M3 4h18v4H3zm1 6h16v10H4zm4 2v6h2v-6zm6 0v6h2v-6z"), ("portfolio", "M9 3h6v2h5v15H4V5h5zm2 2v0h2V5z"),
    ("activity", "M3 12h4l3-8 4 16 3-8h4v2h-2.6L14 20h-.1L10 8l-1.6 6H3z"), ("accounts", "M12 4a4 4 0 110 8 4 4 0 010-8zM4 20c0-4 4-6 8-6s8 2 8 6z"),
    ("backup", "M6 3h9l5 5v13H6zm2 2v14h10V9h-4V5z"), ("restore", "M12 4a8 8 0 11-8 8H2l3-4 3 4H6a6 6 0 106-6z"),
    ("gas", "M4 3h9v8h1a2 2 0 012 2v4a1 1 0 002 0V9l-3-3 1.4-1.4L21 9.2V17a3 3 0 01-6 0v-4h-2v8H4zm2 2v4h5V5z"), ("fee", "M12 2a10 10 0 110 20 10 10 0 010-20zm1 4h-2v2a3 3 0 000 6h2a1 1 0 010 2H9v2h2v2h2v-2a3 3 0 000-6h-2a1 1 0 010-2h4V8h-2z"),
    ("token", "M12 2l9 5v10l-9 5-9-5V7z"), ("coins", "M9 4a6 6 0 110 12A6 6 0 019 4zm6 4a6 6 0 11-3 11.2A8 8 0 0015 8z"),
    ("network", "M12 2a10 10 0 110 20 10 10 0 010-20zm-1 2.1A8 8 0 004.1 11H8a15 15 0 013-6.9zm2 0A15 15 0 0116 11h3.9A8 8 0 0013 4.1zM4.1 13A8 8 0 0011 19.9 15 15 0 018 13zm15.8 0H16a15 15 0 01-3 6.9 8 8 0 006.9-6.9z"), ("dapp", "M4 4h7v7H4zm9 0h7v7h-7zM4 13h7v7H4zm9 0h7v7h-7z"),
    ("connect", "M8 7l-5 5 5 5 1.4-1.4L5.8 12l3.6-3.6zm8 0l-1.4 1.4 3.6 3.6-3.6 3.6L16 17l5-5z"), ("disconnect", "M3 4l17 17-1.4 1.4-5-5-1.2 1.2a4 4 0 01-5.7-5.7l1.2-1.2L1.6 5.4z"),
    ("sign", "M3 18c3 0 4-6 6-6s1 4 3 4 3-3 5-3 3 2 4 2v2c-2 0-3-2-4-2s-2 3-5 3-2-4-3-4-3 6-6 6z"), ("approve", "M9 16l-4-4-1.4 1.4L9 18.8 21 6.8 19.6 5.4z"),
    ("reject", "M12 2a10 10 0 110 20 10 10 0 010-20zM7 11v2h10v-2z"), ("pending", "M12 2a10 10 0 110 20 10 10 0 010-20zM7 11a1 1 0 100 2 1 1 0 000-2zm5 0a1 1 0 100 2 1 1 0 000-2zm5 0a1 1 0 100 2 1 1 0 000-2z"),
    ("speedup", "M13 2L4 14h7l-1 8 9-12h-7z"), ("cancel-tx", "M12 2a10 10 0 110 20 10 10 0 010-20zM8.5 7.1L7.1 8.5 10.6 12l-3.5 3.5 1.4 1.4 3.5-3.5 3.5 3.5 1.4-1.4-3.5-3.5 3.5-3.5-1.4-1.4-3.5 3.5z"),
    ("filter", "M3 4h18l-7 8v7l-4 2v-9z"), ("sort", "M7 4l4 4H8v12H6V8H3zm10 16l-4-4h3V4h2v12h3z"),
    ("star", "M12 2l3 7 7 .6-5.3 4.6 1.6 7.3L12 17.8 5.7 21.5l1.6-7.3L2 9.6 9 9z"), ("star-outline", "M12 6.1l1.7 4 4.3.4-3.3 2.8 1 4.4L12 15.4l-3.7 2.3 1-4.4L6 10.5l4.3-.4zM12 2L9 9l-7 .6 5.3 4.6-1.6 7.3L12 17.8l6.3 3.7-1.6-7.3L22 9.6 15 9z"),
    ("help", "M12 2a10 10 0 110 20 10 10 0 010-20zm0 4a4 4 0 00-4 4h2a2 2 0 114 0c0 2-3 1.8-3 5h2c0-2.2 3-2.5 3-5a4 4 0 00-4-4zm-1 11v2h2v-2z"), ("home", "M12 3l9 8h-3v9h-5v-6h-2v6H6v-9H3z"),
    ("globe", "M12 2a10 10 0 110 20 10 10 0 010-20zm0 2c-1.5 0-3 3.5-3 8s1.5 8 3 8 3-3.5 3-8-1.5-8-3-8zM4 11v2h16v-2z"), ("moon", "M14 2a9 9 0 100 20A10 10 0 0114 2z"),
    ("sun", "M12 7a5 5 0 110 10 5 5 0 010-10zM11 1h2v3h-2zm0 19h2v3h-2zM1 11h3v2H1zm19 0h3v2h-3z"), ("bell", "M12 2a6 6 0 016 6v5l2 3v1H4v-1l2-3V8a6 6 0 016-6zm-2 17h4a2 2 0 01-4 0z"),
    ("user", "M12 12a5 5 0 110-10 5 5 0 010 10zm0 2c5 0 9 2.5 9 6v2H3v-2c0-3.5 4-6 9-6z"), ("logout", "M10 3h9v18h-9v-2h7V5h-7zm-1 5l1.4 1.4L8.8 11H15v2H8.8l1.6 1.6L9 16l-4-4z"),
    ("download", "M11 3h2v10l4-4 1.4 1.4L12 16.8l-6.4-6.4L7 9l4 4zM4 19h16v2H4z"), ("upload", "M11 21h2V11l4 4 1.4-1.4L12 7.2l-6.4 6.4L7 15l4-4zM4 3h16v2H4z"),
    ("file", "M6 2h8l6 6v14H6zm7 1.5V9h5.5z"), ("folder", "M3 5h7l2 2h9v12H3z"),
    ("image", "M3 4h18v16H3zm2 2v10l4-4 3 3 3-4 4 5V6zm4 2a2 2 0 110 4 2 2 0 010-4z"), ("video", "M3 6h13v12H3zm14 4l4-3v10l-4-3z"),
    ("pin", "M14 2l8 8-2 2-1-1-4 4 1 5-2 2-4-4-5 5-1-1 5-5-4-4 2-2 5 1 4-4-1-1z"), ("unpin", "M2 3.4L3.4 2l18.6 18.6-1.4 1.4-5.8-5.8.2 1.8-2 2-4-4-5 5-1-1 5-5-4-4 2-2 1.8.2z"),
    ("ipfs", "M12 2l9 5v10l-9 5-9-5V7zm0 2.3L5 8.2v7.6l7 3.9 7-3.9V8.2z"), ("contract", "M5 3h14v18H5zm3 4v2h8V7zm0 4v2h8v-2zm0 4v2h5v-2z"),
    ("code", "M8 6l-6 6 6 6 1.4-1.4L4.8 12l4.6-4.6zm8 0l-1.4 1.4 4.6 4.6-4.6 4.6L16 18l6-6z"), ("terminal", "M3 4h18v16H3zm3 4l-1.4 1.4L7.2 12l-2.6 2.6L6 16l4-4zm5 6v2h6v-2z"),
    ("compass", "M12 2a10 10 0 110 20 10 10 0 010-20zm4 4l-6 4-4 8 6-4z"), ("bridge", "M2 16h20v2H2zm2-6c3 0 5 3 8 3s5-3 8-3v2c-3 0-5 3-8 3s-5-3-8-3zM5 12h2v4H5zm12 0h2v4h-2z"),
    ("stake", "M12 2l3 6 7 1-5 5 1 7-6-3-6 3 1-7-5-5 7-1z"), ("reward", "M7 2h10v6a5 5 0 01-10 0zm5 13l3 7-3-2-3 2zM4 3h3v2H4v1a2 2 0 002 2v2a4 4 0 01-4-4V3zm16 0v3a4 4 0 01-4 4V8a2 2 0 002-2V5h-2V3z"),
]
PANEL_GLYPHS = [
    ("panel-expand", "M4 4h7v2H7.4l4.3 4.3-1.4 1.4L6 7.4V11H4zm16 16h-7v-2h3.6l-4.3-4.3 1.4-1.4 4.3 4.3V13h2z"),
    ("panel-collapse", "M11 11H4V9h3.6L3.3 4.7l1.4-1.4L9 7.6V4h2zm2 2h7v2h-3.6l4.3 4.3-1.4 1.4-4.3-4.3V20h-2z"),
    ("panel-pin", "M9 2h6v2l-1 1v6l3 3v2h-4v6h-2v-6H7v-2l3-3V5L9 4z"),
]


def badge_svg(label, colour):
    size = 10 if len(label) <= 3 else 8
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">'
            f'<circle cx="16" cy="16" r="15" fill="{colour}"/>'
            f'<text x="16" y="20" font-family="Inter, sans-serif" font-size="{size}" '
            f'font-weight="700" text-anchor="middle" fill="#ffffff">{label}</text></svg>\n')


def glyph_svg(path):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">'
            f'<path fill="currentColor" d="{path}"/></svg>\n')


def png(colour, ring):
    """A 32-pixel badge: a filled disc in `colour` with a white ring."""
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    rows = bytearray()
    for y in range(32):
        rows.append(0)
        for x in range(32):
            d = ((x - 15.5) ** 2 + (y - 15.5) ** 2) ** 0.5
            if d > 15.5:
                rows += bytes((0, 0, 0, 0))
            elif ring[0] <= d <= ring[1]:
                rows += bytes((255, 255, 255, 255))
            else:
                rows += bytes((r, g, b, 255))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)

    header = struct.pack(">IIBBBBB", 32, 32, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data if isinstance(data, bytes) else data.encode())


def main():
    for name, label, colour in NETWORKS:
        write(os.path.join(HERE, "svg", f"network-{name}.svg"), badge_svg(label, colour))
    # The page has 120 SVG files: every badge and the first glyphs.
    for name, path in GLYPHS[:120 - len(NETWORKS)]:
        write(os.path.join(HERE, "svg", f"{name}.svg"), glyph_svg(path))
    for name, path in PANEL_GLYPHS:
        write(os.path.join(HERE, "panel_svg", f"{name}.svg"), glyph_svg(path))
    for index, (name, _, colour) in enumerate(NETWORKS[:16]):
        write(os.path.join(HERE, "png", f"network-{name}.png"), png(colour, (11 + index % 3, 13)))


if __name__ == "__main__":
    main()
