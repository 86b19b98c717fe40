// The renderer's Web APIs written in script: the files under js/, embedded
// in the binary at build time (embed_platform_scripts.cmake), each run by
// RunPlatformScript() in every world that gets the API. Each file starts
// by capturing the builtins it calls later, so that a page that replaces
// them afterwards changes nothing the file does.
#ifndef RENDERER_FRAME_PLATFORM_SCRIPTS_H_
#define RENDERER_FRAME_PLATFORM_SCRIPTS_H_

#include <cstddef>
#include <string_view>

namespace content::platform_scripts {

extern const std::string_view kPrelude;            // js/prelude.js
// The names the prelude declares at its top level ("a, b, c"): what it
// lends every other script (see platform_script.cc).
extern const std::string_view kPreludeLent;
// The language's builtins the engine lacks, run inside the prelude.
extern const std::string_view kBuiltinsScript;     // js/builtins.js
// ... and those of them made on first use (a body over the prelude).
extern const std::string_view kBuiltinsLazyScript;  // js/builtins_lazy.js
extern const std::string_view kBlobScript;         // js/blob.js
extern const std::string_view kDeviceScript;       // js/device.js
extern const std::string_view kDomScript;          // js/dom.js
// FormData, of windows and workers.
extern const std::string_view kFormDataScript;     // js/form_data.js
extern const std::string_view kTextEncodingScript; // js/text_encoding.js
extern const std::string_view kAbortScript;        // js/abort.js
extern const std::string_view kFileInputScript;    // js/file_input.js
extern const std::string_view kFontFaceScript;     // js/font_face.js
extern const std::string_view kMediaScript;        // js/media.js
extern const std::string_view kMessageScript;      // js/message.js
// The message channels of windows and workers, run after its host script.
extern const std::string_view kMessagePortScript;  // js/message_port.js
extern const std::string_view kNetworkScript;      // js/network.js
extern const std::string_view kFetchScript;        // js/fetch.js
extern const std::string_view kStreamsScript;      // js/streams.js
extern const std::string_view kTextStreamsScript;  // js/text_streams.js
extern const std::string_view kPerformanceScript;  // js/performance.js
extern const std::string_view kScreenScript;       // js/screen.js
extern const std::string_view kStorageScript;      // js/storage.js
extern const std::string_view kWorkerScopeScript;  // js/worker_scope.js
extern const std::string_view kTraversalScript;    // js/traversal.js
extern const std::string_view kWebApisScript;      // js/web_apis.js
extern const std::string_view kCustomElementsScript;  // js/custom_elements.js
extern const std::string_view kXmlSerializerScript;   // js/xml_serializer.js
extern const std::string_view kRangeScript;           // js/range.js
extern const std::string_view kEditingScript;         // js/editing.js
extern const std::string_view kInterfacesScript;      // js/interfaces.js
extern const std::string_view kSvgTypesScript;        // js/svg_types.js
extern const std::string_view kCssomRulesScript;      // js/cssom_rules.js
extern const std::string_view kXPathScript;           // js/xpath.js
extern const std::string_view kAnimationsScript;      // js/animations.js
extern const std::string_view kBase64Script;       // js/base64.js
extern const std::string_view kWebUIScript;        // js/web_ui.js

}  // namespace content::platform_scripts

#endif  // RENDERER_FRAME_PLATFORM_SCRIPTS_H_
