# The wallet pages' asset files, each served under the MD5 digest of its
# bytes followed by its extension: the page's 120 icons (SVG) and 16 badges
# (PNG) drawn by assets/make_assets.py, and 16 faces of the Inter typeface
# (OTF, Debian's fonts-inter); the panel has the page's files and its own
# three icons. Sets TALVEX_WALLET_ASSET_PAK_ENTRIES ("<id>=<file>", for the
# resource pack) and TALVEX_WALLET_ASSET_FILES, and writes the paths'
# table (TALVEX_WALLET_ASSET_TABLE_SOURCE). Included where either is needed.
set(_wallet_assets_dir "${CMAKE_SOURCE_DIR}/browser/resources/talvex_wallet/assets")
set(_wallet_fonts_dir "/usr/share/fonts/opentype/inter")
file(GLOB _wallet_svgs "${_wallet_assets_dir}/svg/*.svg")
file(GLOB _wallet_pngs "${_wallet_assets_dir}/png/*.png")
file(GLOB _wallet_panel_svgs "${_wallet_assets_dir}/panel_svg/*.svg")
list(SORT _wallet_svgs)
list(SORT _wallet_pngs)
list(SORT _wallet_panel_svgs)
set(_wallet_fonts)
foreach(face Thin ThinItalic ExtraLight ExtraLightItalic Light LightItalic Regular Italic
             Medium MediumItalic SemiBold SemiBoldItalic Bold BoldItalic ExtraBold ExtraBoldItalic)
  set(_font "${_wallet_fonts_dir}/Inter-${face}.otf")
  if(NOT EXISTS "${_font}")
    message(FATAL_ERROR "${_font} is missing: tools/setup.sh installs fonts-inter")
  endif()
  list(APPEND _wallet_fonts "${_font}")
endforeach()

set(TALVEX_WALLET_ASSET_PAK_ENTRIES)
set(TALVEX_WALLET_ASSET_FILES)
set(_wallet_page_rows "")
set(_wallet_panel_rows "")
set(_wallet_name_rows "")
set(_wallet_asset_id 48200)
foreach(_file ${_wallet_svgs} ${_wallet_pngs} ${_wallet_fonts} ${_wallet_panel_svgs})
  file(MD5 "${_file}" _digest)
  get_filename_component(_extension "${_file}" LAST_EXT)
  get_filename_component(_logical "${_file}" NAME)
  set(_row "    {\"${_digest}${_extension}\", ${_wallet_asset_id}},\n")
  if(NOT _file IN_LIST _wallet_panel_svgs)
    string(APPEND _wallet_page_rows "${_row}")
  endif()
  string(APPEND _wallet_panel_rows "${_row}")
  string(APPEND _wallet_name_rows "    {\"${_logical}\", \"${_digest}${_extension}\"},\n")
  list(APPEND TALVEX_WALLET_ASSET_PAK_ENTRIES "${_wallet_asset_id}=${_file}")
  list(APPEND TALVEX_WALLET_ASSET_FILES "${_file}")
  math(EXPR _wallet_asset_id "${_wallet_asset_id} + 1")
endforeach()

set(TALVEX_WALLET_ASSET_TABLE_SOURCE
    "${CMAKE_BINARY_DIR}/gen/browser/resources/talvex_wallet/wallet_asset_paths.cc")
set(_wallet_table_text "// Made by browser/resources/talvex_wallet/wallet_assets.cmake.
#include \"browser/resources/talvex_wallet/wallet_asset_paths.h\"

namespace talvex_wallet_resources {
namespace {

constexpr talvex_webui::WebUITableEntry kPageAssets[] = {
${_wallet_page_rows}};

constexpr talvex_webui::WebUITableEntry kPanelAssets[] = {
${_wallet_panel_rows}};

constexpr WalletAssetName kAssetNames[] = {
${_wallet_name_rows}};

}  // namespace

std::span<const talvex_webui::WebUITableEntry> WalletPageAssetPaths() {
  return kPageAssets;
}

std::span<const talvex_webui::WebUITableEntry> WalletPanelAssetPaths() {
  return kPanelAssets;
}

std::span<const WalletAssetName> WalletAssetNames() {
  return kAssetNames;
}

}  // namespace talvex_wallet_resources
")
# Rewritten only when it changed, so that a configure rebuilds nothing.
file(WRITE "${TALVEX_WALLET_ASSET_TABLE_SOURCE}.new" "${_wallet_table_text}")
configure_file("${TALVEX_WALLET_ASSET_TABLE_SOURCE}.new" "${TALVEX_WALLET_ASSET_TABLE_SOURCE}"
               COPYONLY)
