// A dialog element's show(), showModal(), close() and requestClose(), as
// the glue generated from idl/dialog.idl calls them (`this` checked, the
// return values converted). The document keeps its open dialogs: a modal
// one matches :modal and makes the rest of the document inert (nothing
// outside it takes focus) until it closes or leaves the tree. Opening
// gives the focus to the dialog's autofocus or first focusable descendant;
// closing gives it back to the element that had it, then fires close as a
// task. Nothing is drawn, so there is no top layer to paint and no
// ::backdrop.
//
// Renderer main thread.
#ifndef RENDERER_FRAME_DIALOG_ELEMENT_H_
#define RENDERER_FRAME_DIALOG_ELEMENT_H_

#include <jsapi.h>

#include <optional>
#include <string>

namespace dom {
class Element;
}  // namespace dom

namespace script {
class ScriptContext;
}  // namespace script

namespace content {

bool DialogShow(JSContext* cx, JS::CallArgs& args, dom::Element* dialog);
bool DialogShowModal(JSContext* cx, JS::CallArgs& args, dom::Element* dialog);
bool DialogClose(JSContext* cx, JS::CallArgs& args, dom::Element* dialog,
                 const std::optional<std::string>& return_value);
// Fires a cancelable cancel at the dialog; closes it when no listener
// canceled that.
bool DialogRequestClose(JSContext* cx, JS::CallArgs& args, dom::Element* dialog,
                        const std::optional<std::string>& return_value);
bool DialogReturnValue(JSContext* cx, JS::CallArgs& args, dom::Element* dialog);
bool SetDialogReturnValue(JSContext* cx, JS::CallArgs& args, dom::Element* dialog,
                          const std::string& value);

// Closes `dialog` with `result` (none: the return value stays): what a form
// of method "dialog" does to its dialog when it is submitted. False only
// when the engine failed.
bool CloseDialog(JSContext* cx, dom::Element* dialog, const std::optional<std::string>& result);

// natives.closeDialog(dialog, result) for the form submission script.
bool InstallDialogNatives(script::ScriptContext* context, JS::HandleObject natives);

}  // namespace content

#endif  // RENDERER_FRAME_DIALOG_ELEMENT_H_
