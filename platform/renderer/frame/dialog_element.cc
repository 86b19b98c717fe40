/*
 * Opens and closes dialog elements for script and for form submission. The state lies in three
 * places: the `open` attribute says whether a dialog is open, the document's record says whether
 * it is modal and what had the focus before, and data kept on the element holds the return value.
 * Open sets the attribute, adds the record and then moves the focus. CloseDialog, which every
 * closing path here ends in, takes the record, removes the attribute, restores the focus and posts
 * a task that fires the close event.
 */
#include "renderer/frame/dialog_element.h"

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/memory/scoped_refptr.h"
#include "base/supports_user_data.h"
#include "renderer/bindings/dom_exception.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/event.h"
#include "renderer/bindings/event_target.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/shadow_tree.h"
#include "renderer/frame/element_focus.h"

namespace content {
namespace {

namespace idl = script::idl;

// A dialog's return value, kept with the element.
struct DialogReturn : base::SupportsUserData::Data {
  std::string value;
};
// Only the address of this constant matters: it is the key for the element's user data, and its
// value is not used.
const char kDialogReturnKey = 0;

// Creates the entry on first use, so reading the return value of a dialog that never had one gives
// an empty string. The element owns the entry.
DialogReturn& ReturnOf(dom::Element& dialog) {
  auto* kept = static_cast<DialogReturn*>(dialog.api_data().GetUserData(&kDialogReturnKey));
  if (!kept) {
    auto made = std::make_unique<DialogReturn>();
    kept = made.get();
    dialog.api_data().SetUserData(&kDialogReturnKey, std::move(made));
  }
  return *kept;
}

bool IsOpen(const dom::Element& dialog) {
  return dialog.HasAttribute("open");
}

bool ThrowInvalidState(JSContext* cx, const char* method, const char* why) {
  return idl::ThrowDomException(cx, idl::DomExceptionName::kInvalidStateError,
                                std::string("Failed to execute '") + method +
                                    "' on 'HTMLDialogElement': " + why);
}

// The dialog focusing steps: the autofocus or first focusable descendant
// takes the focus (the dialog itself, when it has autofocus).
bool FocusDialog(JSContext* cx, dom::Element* dialog) {
  // With nothing to focus this succeeds and leaves the focus alone.
  dom::Element* control = dialog->HasAttribute("autofocus") ? dialog : DialogFocusDelegate(*dialog);
  return !control || RunFocusingSteps(cx, control);
}

// Runs as a task, by which time the page may be gone: the world is held weakly and checked, while
// the counted reference keeps the dialog alive even if script has dropped it.
void FireClose(base::WeakPtr<script::DomWorld> world, scoped_refptr<dom::Element> dialog) {
  if (!world) {
    return;
  }
  JSContext* cx = world->context()->cx();
  script::ContextScope scope(world->context());
  JS::RootedObject event(cx, script::NewTrustedEvent(cx, "close", false, false));
  if (!event) {
    // No script called this task, so there is nobody to hand the exception to, and it must not
    // stay pending on the context.
    JS_ClearPendingException(cx);
    return;
  }
  script::DispatchEventAt(world.get(), dialog.get(), event);
}

// show() and showModal(): the dialog opens (as modal, or not), after the
// checks both make.
bool Open(JSContext* cx, dom::Element* dialog, bool modal, const char* method) {
  dom::Document* document = dialog->document();
  const dom::Document::OpenDialog* open = document ? document->FindOpenDialog(dialog) : nullptr;
  if (IsOpen(*dialog)) {
    // A dialog can be open without a record, for example when the page set the attribute itself.
    // It then counts as non-modal: show() does nothing and showModal() throws.
    const bool open_as_modal = open && open->modal;
    if (open_as_modal == modal) {
      return true;
    }
    return ThrowInvalidState(cx, method,
                             open_as_modal ? "The dialog is already open as a modal dialog."
                                           : "The dialog is already open as a non-modal dialog.");
  }
  // Only showModal() needs a connected element; show() also opens a detached dialog.
  if (modal && !dialog->IsShadowIncludingConnected()) {
    return ThrowInvalidState(cx, method, "The element is not in a document.");
  }
  dialog->SetAttribute("open", "");
  if (!document) {
    return true;
  }
  // The focused element is recorded before FocusDialog moves the focus; afterwards it would be the
  // dialog's own control, and closing could not restore the earlier one.
  document->AddOpenDialog({dialog, document->ConnectedFocusedElement(), modal});
  // The focus left where the rest of the document is now inert goes.
  return FocusDialog(cx, dialog) && BlurInertFocus(cx);
}

}  // namespace

bool CloseDialog(JSContext* cx, dom::Element* dialog, const std::optional<std::string>& result) {
  // Closing a closed dialog changes nothing: close('two') after close('one') leaves "one" as the
  // return value and fires no second event.
  if (!IsOpen(*dialog)) {
    return true;
  }
  // Its record first: the attribute's removal forgets it.
  dom::Document* document = dialog->document();
  std::optional<dom::Document::OpenDialog> closed =
      document ? document->TakeOpenDialog(dialog) : std::nullopt;
  dialog->RemoveAttributeNs(std::nullopt, "open");
  if (result) {
    ReturnOf(*dialog).value = *result;
  }
  // The focus goes back where it was, when it was inside the dialog or
  // the dialog was modal.
  if (closed && closed->previously_focused) {
    dom::Element* focused = document->ConnectedFocusedElement();
    const bool focus_inside = focused && dom::IsShadowIncludingInclusiveAncestor(dialog, focused);
    // A non-modal dialog closed while the focus is elsewhere on the page leaves it there. If the
    // focusing steps fail, the function returns before the close event is posted, although the
    // dialog is already closed.
    if ((closed->modal || focus_inside) && !RunFocusingSteps(cx, closed->previously_focused)) {
      return false;
    }
  }
  script::DomWorld* world = script::DomWorld::FromCurrentRealm(cx);
  if (world && world->task_runner()) {
    // Posted rather than fired here, so the script that called close() carries on before any close
    // listener runs.
    world->task_runner()->PostTask(
        FROM_HERE, base::BindOnce(&FireClose, world->GetWeakPtr(), base::WrapRefCounted(dialog)));
  }
  return true;
}

bool DialogShow(JSContext* cx, JS::CallArgs& args, dom::Element* dialog) {
  args.rval().setUndefined();
  return Open(cx, dialog, /*modal=*/false, "show");
}

bool DialogShowModal(JSContext* cx, JS::CallArgs& args, dom::Element* dialog) {
  args.rval().setUndefined();
  return Open(cx, dialog, /*modal=*/true, "showModal");
}

bool DialogClose(JSContext* cx, JS::CallArgs& args, dom::Element* dialog,
                 const std::optional<std::string>& return_value) {
  args.rval().setUndefined();
  return CloseDialog(cx, dialog, return_value);
}

bool DialogRequestClose(JSContext* cx, JS::CallArgs& args, dom::Element* dialog,
                        const std::optional<std::string>& return_value) {
  args.rval().setUndefined();
  if (!IsOpen(*dialog)) {
    return true;
  }
  script::DomWorld* world = script::DomWorld::FromCurrentRealm(cx);
  JS::RootedObject event(cx, script::NewTrustedEvent(cx, "cancel", false, true));
  if (!world || !event) {
    return false;
  }
  // A cancel listener may remove the dialog and drop the last other reference to it, and
  // CloseDialog still needs the element after the dispatch.
  scoped_refptr<dom::Element> held(dialog);
  if (script::DispatchEventAt(world, dialog, event) != script::DispatchOutcome::kNotCanceled) {
    return true;
  }
  // A listener may also have closed the dialog itself; CloseDialog checks the attribute again and
  // then does nothing, so `return_value` is not applied.
  return CloseDialog(cx, dialog, return_value);
}

bool DialogReturnValue(JSContext* cx, JS::CallArgs& args, dom::Element* dialog) {
  return script::ReturnString(cx, args, ReturnOf(*dialog).value);
}

bool SetDialogReturnValue(JSContext*, JS::CallArgs& args, dom::Element* dialog,
                          const std::string& value) {
  args.rval().setUndefined();
  ReturnOf(*dialog).value = value;
  return true;
}

namespace {

// natives.closeDialog(dialog, result): result a string or null.
bool CloseDialogNative(script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  // A missing argument, a non-object or an object that is no node all end as a null `dialog`, and
  // so in the TypeError below.
  dom::Node* node = args.size() >= 1 && args.args()[0].isObject()
                        ? script::DomWorld::UnwrapNode(&args.args()[0].toObject())
                        : nullptr;
  dom::Element* dialog = node ? node->AsElement() : nullptr;
  args.args().rval().setUndefined();
  if (!dialog || !dialog->IsHtml() || !dialog->HasTag("dialog")) {
    return args.ThrowTypeError("closeDialog(dialog, result)");
  }
  std::optional<std::string> result;
  // Anything but a string, null included, leaves `result` unset, so the dialog keeps its earlier
  // return value. An empty string does replace it.
  if (args.size() >= 2 && args.args()[1].isString()) {
    result = script::ToUtf8(cx, args.args()[1].toString());
  }
  return CloseDialog(cx, dialog, result);
}

}  // namespace

bool InstallDialogNatives(script::ScriptContext* context, JS::HandleObject natives) {
  return context->DefineFunction(natives, "closeDialog", 2,
                                 base::BindRepeating(&CloseDialogNative));
}

}  // namespace content
