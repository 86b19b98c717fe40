// The IPFS images of the product's resource packs: the IPFS mark the page
// menu's import items show (ipfs_icon.png beside this header, 32 pixels a
// side, drawn for the product).
#ifndef BROWSER_RESOURCES_IPFS_IPFS_RESOURCES_H_
#define BROWSER_RESOURCES_IPFS_IPFS_RESOURCES_H_

inline constexpr int IDR_ZELKO_IPFS_ICON_PNG = 44102;
inline constexpr char kIpfsIconFileName[] = "ipfs_icon.png";

#endif  // BROWSER_RESOURCES_IPFS_IPFS_RESOURCES_H_
