// The extension APIs of a frame's document: in the page world of an
// extension's own documents ("redoze-extension://") and of the browser's
// pages ("redoze://"), the global `redoze` object. `redoze.<namespace>`
// holds the functions and events the browser says that document may use
// (asked once per namespace and document); other names are undefined.
//
//   redoze.zelkoTheme.getZelkoThemeType(type => ...);       // callback
//   const type = await redoze.zelkoTheme.getZelkoThemeType(); // promise
//   redoze.zelkoTheme.onZelkoThemeTypeChanged.addListener(type => ...);
//
// A call goes to the browser's extension function dispatcher over the
// frame's connection; the answer runs the callback (with
// `redoze.runtime.lastError` set while it runs when the call failed) or
// settles the promise. Events arrive over one listener connection per event
// name and document. The browser, not this code, decides who may call what.
//
// Owned by its frame (deletes itself in OnDestruct); renderer main thread.
#ifndef EXTENSIONS_RENDERER_EXTENSION_FRAME_BINDINGS_H_
#define EXTENSIONS_RENDERER_EXTENSION_FRAME_BINDINGS_H_

#include "renderer/frame/render_frame_observer.h"
#include "url/gurl.h"

namespace extensions {

class ExtensionFrameBindings : public content::RenderFrameObserver {
 public:
  explicit ExtensionFrameBindings(content::RenderFrame* render_frame);

  // Whether a document at `url` gets the `redoze` object.
  static bool HasBindings(const GURL& url);

  // content::RenderFrameObserver:
  void OnDestruct() override;
  void DidCreateScriptContext(script::ScriptContext* context, int32_t world_id) override;

 private:
  ~ExtensionFrameBindings() override;
};

}  // namespace extensions

#endif  // EXTENSIONS_RENDERER_EXTENSION_FRAME_BINDINGS_H_
