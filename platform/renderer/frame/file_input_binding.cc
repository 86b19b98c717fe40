/*
 * Connects file inputs in a document's main world to the browser's file chooser and file reads. An
 * input element carries an InputFiles with its picked files and a generation number, while one
 * DocumentFileChooser per document holds the pipe to the browser. A click or showPicker() goes to
 * Open(); the answer arrives in OnChosen(), which stores the files before firing events, and the
 * script gets the list through ReturnFiles(). File contents take a second trip: Read() parks a
 * promise under a number and Settle() resolves it when the reply comes.
 */
#include "renderer/frame/file_input_binding.h"

#include <js/Array.h>
#include <js/ArrayBuffer.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/supports_user_data.h"
#include "content/common/file_chooser.mojom.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/element.h"
#include "renderer/dom/file_selection.h"
#include "renderer/frame/platform_script.h"
#include "renderer/frame/platform_scripts.h"
#include "renderer/frame/render_frame.h"

namespace content {
namespace {

constexpr char kChooserKey[] = "content::DocumentFileChooser";

// The script behind an input's files and FileList (js/file_input.js): run
// when a page first uses them, or when the user picks files (so that a
// form's entries find them).
const LazyPlatformScript& FileInputScript() {
  // Allocated once and never deleted, so no destructor runs at exit and the reference stays good.
  // InstallFileInput() registers this same object that OnChosen() later runs.
  static const LazyPlatformScript* const script = new LazyPlatformScript{
      .body = platform_scripts::kFileInputScript,
      .name = "file_input",
      .implements = {"FileList", "HTMLInputElement.files", "HTMLInputElement.showPicker"},
      .originals = {"FileList"}};
  return *script;
}
// The slot is in the script context rather than in DocumentFileChooser, so waiting promises stay
// with the world that asked for them.
constexpr char kPendingReadsKey[] = "fileInput.pendingReads";

// The names of the page's errors (file_input.js throws them).
constexpr char kNotAllowed[] = "NotAllowedError";
constexpr char kInvalidState[] = "InvalidStateError";
constexpr char kNotFound[] = "NotFoundError";
constexpr char kNotReadable[] = "NotReadableError";

// The browser refuses more; what is past it is not sent.
constexpr size_t kMaxAcceptTypes = 64;
// Counted in bytes. A token of 255 is kept; one of 256 is dropped whole, not cut short.
constexpr size_t kMaxAcceptTypeLength = 255;

// What the user last picked for one input, in order; `generation` moves on
// with every change, so that the page's FileList is made once per pick.
// A FileList a script set as the input's files stands until the next
// change: the input's value shows its first file (none for an empty list).
struct InputFiles : public dom::FileSelection {
  // An assignment counts only while its generation is the current one. With generation 3 and
  // assigned_generation 3 the assigned name is returned, even when that is none; after the next
  // pick makes it 4, the picked files decide again.
  std::optional<std::string> FirstName() const override {
    if (assigned_generation == generation) {
      return assigned_first_name;
    }
    if (files.empty()) {
      return std::nullopt;
    }
    return files.front()->name;
  }
  void Clear() override {
    // An input that is already empty keeps its generation, so clearing it again does not look like
    // a change. Moving the generation on is also what retires an assigned list, so the assigned
    // fields need no reset here.
    if (!files.empty() || assigned_generation == generation) {
      files.clear();
      ++generation;
    }
  }

  int32_t generation = 0;
  std::vector<mojom::ChosenFilePtr> files;
  // The value of `generation` when a script last set the input's files; unset until that first
  // happens.
  std::optional<int32_t> assigned_generation;
  std::optional<std::string> assigned_first_name;
};

std::string TypeOf(const dom::Element& element) {
  const std::string* type = element.GetAttribute("type");
  // Keywords match in any case, as written (no spaces trimmed).
  return type ? base::ToLowerASCII(*type) : "";
}

// Accepts null, so callers can pass the result of ElementAt() straight in. The type attribute is
// read afresh on each call, so a script that changes it changes the answer at once.
bool IsFileInput(const dom::Element* element) {
  return element && element->IsHtml() && element->HasTag("input") && TypeOf(*element) == "file";
}

// Creates the state on first use and hands it to the element, which owns it; the reference must
// not be kept beyond the element's life.
InputFiles& FilesOf(dom::Element* input) {
  // Only InputFiles are kept under the key.
  if (auto* files = static_cast<InputFiles*>(dom::FileSelection::Of(*input))) {
    return *files;
  }
  auto files = std::make_unique<InputFiles>();
  InputFiles* raw = files.get();
  input->api_data().SetUserData(dom::FileSelection::kKey, std::move(files));
  return *raw;
}

// The accept attribute as the browser takes it: its comma-separated
// tokens, trimmed and lower-cased; what the browser would refuse is left
// out here.
std::vector<std::string> AcceptTypesOf(const dom::Element& input) {
  std::vector<std::string> types;
  const std::string* accept = input.GetAttribute("accept");
  if (!accept) {
    return types;
  }
  for (const std::string& token :
       base::SplitString(*accept, ",", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    // Only kept tokens count towards the limit: a list with ten unusable tokens first can still
    // yield 64 good ones after them.
    if (types.size() == kMaxAcceptTypes) {
      break;
    }
    bool plain = token.size() <= kMaxAcceptTypeLength;
    for (const char c : token) {
      plain = plain && c > ' ' && c <= '~';
    }
    if (plain) {
      types.push_back(base::ToLowerASCII(token));
    }
  }
  return types;
}

// The holder of this world's reads waiting for the browser.
bool PendingReads(script::ScriptContext* context, JS::MutableHandleObject holder) {
  // Makes the holder on first use. False means an engine call failed, and callers pass that on as
  // their own failure.
  JSContext* cx = context->cx();
  JS::RootedValue value(cx);
  if (!context->GetPrivate(kPendingReadsKey, &value)) {
    return false;
  }
  if (!value.isObject()) {
    value.setObjectOrNull(JS_NewPlainObject(cx));
    if (!value.isObject() || !context->SetPrivate(kPendingReadsKey, value)) {
      return false;
    }
  }
  holder.set(&value.toObject());
  return true;
}

// The file chooser of one document: at most one open at a time, and the
// reads of what was picked.
class DocumentFileChooser : public base::SupportsUserData::Data {
 public:
  void set_frame(RenderFrame* frame) { frame_ = frame; }

  // "" when a chooser is asked for `input`, else the page's error name.
  std::string Open(dom::Element* input) {
    if (!IsFileInput(input) || input->HasAttribute("disabled")) {
      return kInvalidState;
    }
    // The order matters: the input and the open chooser are checked first, so a call refused for
    // either reason does not use up the user's activation.
    if (chooser_open_ || !frame_->ConsumeTransientUserActivation()) {
      return kNotAllowed;
    }
    auto params = mojom::FileChooserParams::New();
    params->mode = input->HasAttribute("multiple") ? mojom::FileChooserMode::kOpenMultiple
                                                   : mojom::FileChooserMode::kOpen;
    params->accept_types = AcceptTypesOf(*input);
    // Stays set until OnChosen() or OnHostGone() clears it; until then a further Open() gets
    // NotAllowedError. The bound reference keeps the input alive meanwhile, even if the page
    // removes it from the document.
    chooser_open_ = true;
    Host()->OpenFileChooser(std::move(params),
                            base::BindOnce(&DocumentFileChooser::OnChosen,
                                           weak_factory_.GetWeakPtr(),
                                           scoped_refptr<dom::Element>(input)));
    return "";
  }

  // Reads the picked file `id`; `promise` (of `context`) gets its bytes
  // as an ArrayBuffer, or the name of the error.
  bool Read(script::ScriptContext* context, const std::string& id, JS::HandleObject promise) {
    JSContext* cx = context->cx();
    JS::RootedObject holder(cx);
    if (!PendingReads(context, &holder)) {
      return false;
    }
    // Numbers are not reused, so a late reply cannot settle another read's promise. One is spent
    // even if storing the promise fails.
    const int32_t read_id = next_read_id_++;
    JS::RootedValue value(cx, JS::ObjectValue(*promise));
    // The promise is stored before the request goes out, because OnRead() receives just the number
    // and has to find the promise under it: read 7 is property "7" of the holder.
    if (!JS_DefineProperty(cx, holder, std::to_string(read_id).c_str(), value,
                           JSPROP_ENUMERATE)) {
      return false;
    }
    Host()->ReadChosenFile(id, base::BindOnce(&DocumentFileChooser::OnRead,
                                              weak_factory_.GetWeakPtr(), read_id));
    return true;
  }

 private:
  // Binds the pipe on first use, and again on the first use after OnHostGone() has reset it.
  mojom::FileChooserHost* Host() {
    if (!host_) {
      frame_->GetBrowserInterface(host_.BindNewPipeAndPassReceiver());
      // The browser gone: every chooser ends with nothing picked.
      host_.set_disconnect_handler(base::BindOnce(&DocumentFileChooser::OnHostGone,
                                                  weak_factory_.GetWeakPtr()));
    }
    return host_.get();
  }

  void OnHostGone() {
    // A closed pipe never delivers OnChosen(), so the flag has to be cleared here; otherwise the
    // document could not open a chooser again.
    host_.reset();
    chooser_open_ = false;
  }

  void OnChosen(scoped_refptr<dom::Element> input, std::vector<mojom::ChosenFilePtr> files) {
    // Cleared before any event is fired, so that a handler can already open the next chooser.
    chooser_open_ = false;
    // Nothing picked leaves the earlier files and the generation as they were; the page sees only
    // `cancel`.
    if (files.empty()) {
      Fire(input.get(), "cancel");
      return;
    }
    InputFiles& state = FilesOf(input.get());
    state.files = std::move(files);
    // Files and generation change together and before the events, so handlers for `input` and
    // `change` already see the new pick. The new number also ends any list a script had assigned.
    ++state.generation;
    if (script::ScriptContext* context = frame_->MainWorldContext()) {
      if (!RunLazyPlatformScript(context, FileInputScript())) {
        script::ContextScope scope(context);
        // A failing script must not leave its exception pending on the context, where it would
        // surface in unrelated code. The pick stands and the events still follow.
        JS_ClearPendingException(context->cx());
      }
    }
    Fire(input.get(), "input");
    Fire(input.get(), "change");
  }

  void OnRead(int32_t read_id, mojom::ReadChosenFileStatus status,
              const std::vector<uint8_t>& bytes) {
    // The document may have lost its context while the browser was reading; then there is nobody
    // left to answer.
    script::ScriptContext* context = frame_->MainWorldContext();
    if (!context) {
      return;
    }
    script::EntryScope entry(context);
    bool ok = Settle(context, read_id, status, bytes);
    (void)entry.Finish(ok);
  }

  // False means an engine call failed. A read that the browser could not do still counts as
  // success here: its promise resolves with an error name.
  bool Settle(script::ScriptContext* context, int32_t read_id, mojom::ReadChosenFileStatus status,
              const std::vector<uint8_t>& bytes) {
    JSContext* cx = context->cx();
    JS::RootedObject holder(cx);
    const std::string key = std::to_string(read_id);
    JS::RootedValue promise(cx);
    // Taken out of the holder before it is resolved, so that each promise is settled at most once
    // and the holder does not keep finished reads alive.
    if (!PendingReads(context, &holder) || !JS_GetProperty(cx, holder, key.c_str(), &promise) ||
        !JS_DeleteProperty(cx, holder, key.c_str())) {
      return false;
    }
    // No promise is waiting under this number in the current context, so the reply is dropped
    // without an error.
    if (!promise.isObject()) {
      return true;
    }
    JS::RootedValue result(cx);
    if (status == mojom::ReadChosenFileStatus::kOk) {
      JS::RootedObject buffer(cx, JS::NewArrayBuffer(cx, bytes.size()));
      if (!buffer) {
        return false;
      }
      // An empty file gives an ArrayBuffer of length 0. The copy is skipped because memcpy must
      // not be given null pointers, and an empty vector's data() may be null.
      if (!bytes.empty()) {
        bool is_shared = false;
        // The data pointer is valid only while the collector cannot run, so nothing between here
        // and the copy may allocate on the script heap.
        JS::AutoCheckCannotGC no_gc;
        uint8_t* data = JS::GetArrayBufferData(buffer, &is_shared, no_gc);
        std::memcpy(data, bytes.data(), bytes.size());
      }
      result.setObject(*buffer);
    } else {
      // The error name is the promise's value, not a rejection: the script tells a string from an
      // ArrayBuffer and throws by itself. Any status other than kOk and kNotFound becomes
      // NotReadableError.
      JSString* name = script::NewString(
          cx, status == mojom::ReadChosenFileStatus::kNotFound ? kNotFound : kNotReadable);
      if (!name) {
        return false;
      }
      result.setString(name);
    }
    JS::RootedObject promise_object(cx, &promise.toObject());
    return script::ScriptContext::ResolvePromise(cx, promise_object, result);
  }

  void Fire(dom::Element* input, const char* type) {
    script::ScriptContext* context = frame_->MainWorldContext();
    // Without a main world context or its DOM world the event is silently skipped.
    if (script::DomWorld* world = context ? script::DomWorld::FromContext(context) : nullptr) {
      world->DispatchEvent(input, type);
    }
  }

  RenderFrame* frame_ = nullptr;
  bool chooser_open_ = false;
  int32_t next_read_id_ = 1;
  mojo::Remote<mojom::FileChooserHost> host_;
  // Kept as the last member so that it is destroyed first: callbacks bound to this object are
  // cancelled before the other members go away.
  base::WeakPtrFactory<DocumentFileChooser> weak_factory_{this};
};

DocumentFileChooser& ChooserOf(RenderFrame* frame) {
  DocumentFileChooser& chooser = frame->GetOrCreateDocumentData<DocumentFileChooser>(kChooserKey);
  // The chooser is created without a frame, and Open() and Read() use the frame unchecked, so it
  // should be reached through this function.
  chooser.set_frame(frame);
  return chooser;
}

// Null for a missing argument, a value that is not an object, and a node that is not an element.
dom::Element* ElementAt(script::ScriptArguments& args, size_t index) {
  if (args.size() <= index || !args.args()[index].isObject()) {
    return nullptr;
  }
  dom::Node* node = script::DomWorld::UnwrapNode(&args.args()[index].toObject());
  return node ? node->AsElement() : nullptr;
}

// [generation, [[id, name, size, type, lastModified], ...]] of a file
// input; null for any other element.
bool ReturnFiles(script::ScriptArguments& args) {
  dom::Element* input = ElementAt(args, 0);
  if (!IsFileInput(input)) {
    args.ReturnObject(nullptr);
    return true;
  }
  JSContext* cx = args.cx();
  // Looking is enough to create the state: an input never used before answers [0, []]. After one
  // pick of two files the answer is [1, [file, file]].
  const InputFiles& state = FilesOf(input);
  JS::RootedObject list(cx, JS::NewArrayObject(cx, state.files.size()));
  if (!list) {
    return false;
  }
  for (size_t i = 0; i < state.files.size(); ++i) {
    const mojom::ChosenFile& file = *state.files[i];
    JS::RootedObject entry(cx, JS::NewArrayObject(cx, 5));
    JSString* id = script::NewString(cx, file.id);
    JSString* name = id ? script::NewString(cx, file.name) : nullptr;
    JSString* type = name ? script::NewString(cx, file.mime_type) : nullptr;
    if (!entry || !type) {
      return false;
    }
    JS::RootedValue value(cx, JS::StringValue(id));
    bool ok = JS_DefineElement(cx, entry, 0, value, JSPROP_ENUMERATE);
    value.setString(name);
    ok = ok && JS_DefineElement(cx, entry, 1, value, JSPROP_ENUMERATE);
    // Passed as a double, which holds whole numbers exactly up to 2^53, so files past 4 GiB keep
    // their size.
    value.setNumber(static_cast<double>(file.size));
    ok = ok && JS_DefineElement(cx, entry, 2, value, JSPROP_ENUMERATE);
    value.setString(type);
    ok = ok && JS_DefineElement(cx, entry, 3, value, JSPROP_ENUMERATE);
    value.setNumber(file.last_modified);
    ok = ok && JS_DefineElement(cx, entry, 4, value, JSPROP_ENUMERATE);
    JS::RootedValue entry_value(cx, JS::ObjectValue(*entry));
    if (!ok || !JS_DefineElement(cx, list, static_cast<uint32_t>(i), entry_value, JSPROP_ENUMERATE)) {
      return false;
    }
  }
  JS::RootedObject result(cx, JS::NewArrayObject(cx, 2));
  JS::RootedValue value(cx, JS::Int32Value(state.generation));
  if (!result || !JS_DefineElement(cx, result, 0, value, JSPROP_ENUMERATE)) {
    return false;
  }
  value.setObject(*list);
  if (!JS_DefineElement(cx, result, 1, value, JSPROP_ENUMERATE)) {
    return false;
  }
  args.ReturnObject(result);
  return true;
}

bool InstallFileInputNatives(RenderFrame* frame, script::ScriptContext* context,
                             JS::HandleObject natives) {
  return script::DefineScriptImplementationNatives(context, natives) &&
         context->DefineFunction(natives, "files", 1, base::BindRepeating(&ReturnFiles)) &&
         context->DefineFunction(
             natives, "assign", 2,
             base::BindRepeating([](script::ScriptArguments& args) {
               // (input, the first file's name or null): a FileList the
               // page set as the input's files.
               dom::Element* input = ElementAt(args, 0);
               // Other elements are ignored without an error, and the call returns undefined
               // either way.
               if (IsFileInput(input)) {
                 InputFiles& state = FilesOf(input);
                 // Ties the assigned list to the present generation without moving it on. The
                 // picked files stay in `files`, so ReturnFiles() still reports those; only
                 // FirstName() changes its answer.
                 state.assigned_generation = state.generation;
                 // Without this, assigning an empty list after a list starting with "a.txt" would
                 // still show "a.txt".
                 state.assigned_first_name.reset();
                 if (args.size() > 1 && args.args()[1].isString()) {
                   std::optional<std::string> name = args.DomStringAt(1);
                   if (!name) {
                     return false;
                   }
                   state.assigned_first_name = std::move(*name);
                 }
               }
               args.args().rval().setUndefined();
               return true;
             })) &&
         context->DefineFunction(natives, "showPicker", 1,
                                 base::BindRepeating(
                                     [](RenderFrame* frame, script::ScriptArguments& args) {
                                       // An empty string tells the script that the chooser was
                                       // asked for; anything else is the error name to throw.
                                       args.Return(ChooserOf(frame).Open(ElementAt(args, 0)));
                                       return true;
                                     },
                                     frame)) &&
         context->DefineFunction(
             natives, "read", 1,
             base::BindRepeating(
                 [](RenderFrame* frame, script::ScriptArguments& args) {
                   std::optional<std::string> id = args.DomStringAt(0);
                   if (!id) {
                     return false;
                   }
                   // The page gets this promise back still pending; OnRead() settles it later.
                   JS::RootedObject promise(args.cx(), args.context()->NewPromise());
                   if (!promise ||
                       !ChooserOf(frame).Read(args.context(), *id, promise)) {
                     return false;
                   }
                   args.ReturnObject(promise);
                   return true;
                 },
                 frame));
}

}  // namespace

bool DefineFileInputActivation(RenderFrame* frame, script::ScriptContext* context,
                               JS::HandleObject natives) {
  // Other worlds get no such native, and that counts as success, so setting them up goes on.
  if (!context->is_main_world()) {
    return true;
  }
  return context->DefineFunction(
      natives, "activateFileInput", 1,
      base::BindRepeating(
          [](RenderFrame* frame, script::ScriptArguments& args) {
            dom::Element* element = ElementAt(args, 0);
            if (!IsFileInput(element)) {
              args.Return(false);
              return true;
            }
            // Without the user's act the click opens nothing.
            (void)ChooserOf(frame).Open(element);
            // True says that the element is a file input, not that a chooser opened: a disabled
            // input gives true as well.
            args.Return(true);
            return true;
          },
          frame));
}

bool InstallFileInput(RenderFrame* frame, script::ScriptContext* context) {
  if (!context->is_main_world()) {
    return true;
  }
  JSContext* cx = context->cx();
  // Entered before the natives object is made, so that the object belongs to this context's realm.
  script::ContextScope scope(context);
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  // The natives are complete before the script is registered with them, since its first use may
  // come at any later moment.
  return natives && InstallFileInputNatives(frame, context, natives) &&
         AddLazyPlatformScript(context, FileInputScript(), natives);
}

}  // namespace content
