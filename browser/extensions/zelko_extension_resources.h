// Resources of the core component extension in the product's resource pack
// ("zelko_resources.pak").
#ifndef BROWSER_EXTENSIONS_ZELKO_EXTENSION_RESOURCES_H_
#define BROWSER_EXTENSIONS_ZELKO_EXTENSION_RESOURCES_H_

namespace zelko_extensions {

// The core component extension's manifest (JSON).
inline constexpr int IDR_ZELKO_EXTENSION_MANIFEST = 43200;

}  // namespace zelko_extensions

#endif  // BROWSER_EXTENSIONS_ZELKO_EXTENSION_RESOURCES_H_
