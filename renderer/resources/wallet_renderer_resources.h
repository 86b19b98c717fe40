// Resources of talvex_resources.pak that the wallet's page providers read.
#ifndef RENDERER_RESOURCES_WALLET_RENDERER_RESOURCES_H_
#define RENDERER_RESOURCES_WALLET_RENDERER_RESOURCES_H_

namespace wallet_renderer {

// wallet_standard.js, stored gzip-compressed.
inline constexpr int IDR_WALLET_STANDARD_JS = 44100;
// wallet_icon.png: the icon the EIP-6963 announcement and the
// wallet-standard registration show pages.
inline constexpr int IDR_WALLET_ICON_PNG = 44101;

}  // namespace wallet_renderer

#endif  // RENDERER_RESOURCES_WALLET_RENDERER_RESOURCES_H_
