/*
 * Gives the editing script the few things it cannot do in script: parsing colours, asking about
 * user activation, reaching the clipboard and filling in an input event. AddEditing puts these
 * functions on a private `natives` object and registers the script, to be loaded lazily, with that
 * object. Each native reports an expected miss as a value (null or false) and keeps a false C++
 * result for a failed call, so the script can tell "nothing there" from an exception.
 */
#include "renderer/frame/editing_binding.h"

#include <js/Array.h>

#include <optional>
#include <string>

#include "base/functional/bind.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/event_bindings.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/css_color.h"
#include "renderer/frame/platform_script.h"
#include "renderer/frame/platform_scripts.h"
#include "renderer/frame/render_frame.h"

namespace content {
namespace {

// Returns the colour in its serialized form, or null for text that is no colour.
bool CssColorNative(script::ScriptArguments& args) {
  // A value that is not a string is answered with null and never converted, so an object's own
  // toString is not run by asking about a colour.
  if (!args.args().get(0).isString()) {
    args.args().rval().setNull();
    return true;
  }
  std::optional<std::string> text = args.DomStringAt(0);
  // The argument is known to be a string by now, so having no text here means the conversion
  // itself failed, and the call fails with it.
  if (!text) {
    return false;
  }
  const std::optional<dom::CssColor> color = dom::ParseCssColor(*text);
  if (!color) {
    args.args().rval().setNull();
    return true;
  }
  args.Return(dom::SerializeCssColor(*color));
  return true;
}

// Hands the event, its transfer and its ranges to the event bindings. Only the event is checked
// here; the other two go on as they came, and one left out arrives as undefined.
bool SetInputEventExtrasNative(script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  // The check must come before toObject below, which is valid only on an object. The error's text
  // is the call's expected form.
  if (!args.args().get(0).isObject()) {
    return args.ThrowTypeError("setInputEventExtras(event, transfer, ranges)");
  }
  JS::RootedObject event(cx, &args.args()[0].toObject());
  if (!script::SetInputEventTransferAndRanges(cx, event, args.args().get(1), args.args().get(2))) {
    return false;
  }
  args.args().rval().setUndefined();
  return true;
}

}  // namespace

// Returns false when a step fails. `frame` may be null, and the natives then answer false or null.
// Three of them keep it as a bare pointer, so a frame that is given has to outlive their calls.
bool AddEditing(script::ScriptContext* context, RenderFrame* frame) {
  JSContext* cx = context->cx();
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  // Two different ends share this branch: failing to make `natives` returns false, while a context
  // with no DOM world returns true, having had nothing added to it.
  if (!natives || !script::DomWorld::FromContext(context)) {
    return natives != nullptr;  // a world without a DOM has none
  }
  // The chain stops at the first failure. The order matters at its end: the script is registered
  // last, once `natives` has all its functions. The names in its lists are plain strings, so a
  // misspelt one still compiles; those that begin with "get" or "set" mean an accessor's function
  // and not the property's value. An interface the script comes to need has to be added there by
  // hand.
  return context->DefineFunction(natives, "cssColor", 1, base::BindRepeating(&CssColorNative)) &&
         context->DefineFunction(
             natives, "hasUserActivation", 0,
             base::BindRepeating(
                 [](RenderFrame* frame, script::ScriptArguments& args) {
                   // Asked of the frame at the time of the call, since a transient activation runs
                   // out; the script should not keep the answer for later.
                   args.Return(frame && frame->HasTransientUserActivation());
                   return true;
                 },
                 frame)) &&
         context->DefineFunction(
             natives, "writeClipboard", 2,
             base::BindRepeating(
                 [](RenderFrame* frame, script::ScriptArguments& args) {
                   // Both arguments are converted before the frame is looked at, so a bad argument
                   // fails the call even where there is no frame.
                   std::optional<std::string> text = args.DomStringAt(0);
                   // The second conversion is skipped once the first has failed, so no further
                   // script work is done with an exception pending. The single test of `html`
                   // below then covers both.
                   std::optional<std::string> html =
                       text ? args.DomStringAt(1) : std::nullopt;
                   if (!html) {
                     return false;
                   }
                   // The script gets true only if the frame took the write; a missing frame and a
                   // refused write look the same to it.
                   args.Return(frame && frame->WriteClipboard(*text, *html));
                   return true;
                 },
                 frame)) &&
         context->DefineFunction(
             natives, "readClipboard", 0,
             base::BindRepeating(
                 [](RenderFrame* frame, script::ScriptArguments& args) {
                   // No frame and a read that yields nothing both end as null, which is not an
                   // error. An empty clipboard text that was read still comes back as an array
                   // with "" in it.
                   std::optional<RenderFrame::ClipboardData> data =
                       frame ? frame->ReadClipboard() : std::nullopt;
                   if (!data) {
                     args.args().rval().setNull();
                     return true;
                   }
                   JSContext* cx = args.cx();
                   // `text` is rooted because making the second string can start a collection. If
                   // it could not be made, `html` stays null as well, so one check is enough for
                   // the two.
                   JS::RootedString text(cx, script::NewString(cx, data->text));
                   JS::RootedString html(cx, text ? script::NewString(cx, data->html) : nullptr);
                   if (!html) {
                     return false;
                   }
                   // The script receives a two-element array, plain text first and HTML second, so
                   // the order here is part of the contract with it.
                   JS::RootedValueArray<2> parts(cx);
                   parts[0].setString(text);
                   parts[1].setString(html);
                   args.ReturnObject(JS::NewArrayObject(cx, parts));
                   // NewArrayObject gives null when it fails, so the return value is checked for
                   // an object to turn that into a failed call.
                   return args.args().rval().isObject();
                 },
                 frame)) &&
         context->DefineFunction(natives, "setInputEventExtras", 3,
                                 base::BindRepeating(&SetInputEventExtrasNative)) &&
         script::DefineScriptImplementationNatives(context, natives) &&
         AddLazyPlatformScript(
             context,
             {.body = platform_scripts::kEditingScript,
              .name = "editing",
              .implements = {"DataTransfer", "Editing.userPaste", "ClipboardItem", "Clipboard",
                             "Navigator.clipboard", "Document.designMode", "Document.execCommand",
                             "Document.queryCommandEnabled", "Document.queryCommandIndeterm",
                             "Document.queryCommandState", "Document.queryCommandSupported",
                             "Document.queryCommandValue", "HTMLElement.contentEditable",
                             "HTMLElement.isContentEditable"},
              .originals = {"get Node.prototype.nodeType", "get Node.prototype.parentNode",
                            "get Node.prototype.firstChild", "get Node.prototype.lastChild",
                            "get Node.prototype.nextSibling", "get Node.prototype.previousSibling",
                            "get Node.prototype.ownerDocument", "get Node.prototype.isConnected",
                            "Node.prototype.insertBefore", "Node.prototype.appendChild",
                            "Node.prototype.removeChild", "Node.prototype.contains",
                            "Node.prototype.cloneNode", "get Element.prototype.localName",
                            "get Element.prototype.namespaceURI", "Element.prototype.getAttribute",
                            "Element.prototype.setAttribute", "Element.prototype.removeAttribute",
                            "Element.prototype.hasAttributes", "get Element.prototype.innerHTML",
                            "set Element.prototype.innerHTML", "get CharacterData.prototype.data",
                            "CharacterData.prototype.insertData",
                            "CharacterData.prototype.deleteData", "Text.prototype.splitText",
                            "Document.prototype.createElement", "Document.prototype.createTextNode",
                            "Document.prototype.createDocumentFragment",
                            "Document.prototype.getSelection", "get Document.prototype.activeElement",
                            "get Document.prototype.body", "get HTMLElement.prototype.style",
                            "CSSStyleDeclaration.prototype.getPropertyValue",
                            "CSSStyleDeclaration.prototype.setProperty",
                            "CSSStyleDeclaration.prototype.removeProperty",
                            "get CSSStyleDeclaration.prototype.cssText",
                            "HTMLInputElement.prototype.setRangeText",
                            "HTMLTextAreaElement.prototype.setRangeText",
                            "get HTMLInputElement.prototype.selectionStart",
                            "get HTMLTextAreaElement.prototype.selectionStart",
                            "get HTMLInputElement.prototype.selectionEnd",
                            "get HTMLTextAreaElement.prototype.selectionEnd",
                            "get HTMLInputElement.prototype.value",
                            "get HTMLTextAreaElement.prototype.value",
                            "get HTMLInputElement.prototype.type",
                            "get HTMLInputElement.prototype.readOnly",
                            "get HTMLTextAreaElement.prototype.readOnly",
                            "get HTMLInputElement.prototype.disabled",
                            "get HTMLTextAreaElement.prototype.disabled", "StaticRange",
                            "get Document.prototype.implementation",
                            "DOMImplementation.prototype.createHTMLDocument"},
              .platform_event_targets = {"Clipboard"}},
             natives);
}

}  // namespace content
