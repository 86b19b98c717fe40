// A document's <input type=file>: its click (with the user's act) asks the
// browser for a chooser; what the user picked becomes the input's `files`
// (a FileList of File objects with their name, size, type and
// lastModified), followed by the `input` and `change` events, or `cancel`
// when nothing was picked. A picked File's text() and arrayBuffer() read
// its bytes through the browser, which lets a document read only what the
// user picked for it. Also input.showPicker(), the File constructor and
// FileList.
//
// In the page's own world; lives on the renderer's main thread.
#ifndef RENDERER_FRAME_FILE_INPUT_BINDING_H_
#define RENDERER_FRAME_FILE_INPUT_BINDING_H_

#include <jsapi.h>

namespace script {
class ScriptContext;
}

namespace content {

class RenderFrame;

// Defines natives.activateFileInput(element) for the click's activation
// behaviour (screen.js): true when `element` is a file input, which then
// opens a chooser if the document has the user's act. Inside `context`'s
// realm.
bool DefineFileInputActivation(RenderFrame* frame, script::ScriptContext* context,
                               JS::HandleObject natives);

// Implements idl/file_input.idl's members (HTMLInputElement's files and
// showPicker(), FileList) and adds File in the page's own world of
// `frame`'s current document (after the canvas's Blob). False when the
// engine ran out of memory.
bool InstallFileInput(RenderFrame* frame, script::ScriptContext* context);

}  // namespace content

#endif  // RENDERER_FRAME_FILE_INPUT_BINDING_H_
