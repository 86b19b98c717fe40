// The `redoze` object's script (extension_bindings.js), embedded in the
// binary at build time as the platform's own scripts are and run over
// their prelude (content::RunPlatformScript), which captures the builtins
// it calls before any script of the document runs.
#ifndef EXTENSIONS_RENDERER_EXTENSION_BINDINGS_SCRIPT_H_
#define EXTENSIONS_RENDERER_EXTENSION_BINDINGS_SCRIPT_H_

#include <string_view>

namespace extensions {

extern const std::string_view kExtensionBindingsScript;  // extension_bindings.js

}  // namespace extensions

#endif  // EXTENSIONS_RENDERER_EXTENSION_BINDINGS_SCRIPT_H_
