/*
 * Implements the script-visible URL and URLSearchParams objects on top of GURL and a list of
 * name-value strings. An object's data sits in a heap state held by raw pointer in a reserved
 * slot: the two New functions fill it, the Unwrap functions find it again and the class finalizer
 * frees it. A URL and its searchParams point at each other through their second slots. A change of
 * the URL goes through AdoptUrl, which reparses the list, and a change of the list goes through
 * ChangeList, which rewrites the query; neither path calls the other, so an update does not echo
 * back. State changes run inside a MemoryCount scope, which keeps the collector's byte totals
 * equal to what the finalizer will subtract.
 */
#include "renderer/frame/url_binding.h"

#include <js/Array.h>
#include <js/Conversions.h>
#include <js/CallAndConstruct.h>
#include <js/Exception.h>
#include <js/ForOfIterator.h>
#include <js/MemoryFunctions.h>
#include <js/Object.h>
#include <js/Realm.h>
#include <js/Symbol.h>
#include <jsfriendapi.h>

#include <algorithm>
#include <memory>
#include <string>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/url_parts.h"
#include "url/gurl.h"

namespace content {

struct UrlState {
  GURL url;
};

struct SearchParamsState {
  FormPairs list;
};

namespace {

namespace idl = script::idl;

// A URL: slot 0 its state (owned, freed with the object), slot 1 its
// searchParams object once made. A URLSearchParams: slot 0 its state,
// slot 1 the URL whose query it is (undefined for none).
constexpr int kStateSlot = 0;
// The link is a plain object value in a reserved slot, which the collector traces, so either
// object keeps the other alive and an unreachable pair is collected together despite the cycle.
constexpr int kPeerSlot = 1;

void FinalizeUrl(JS::GCContext* gcx, JSObject* object);
void FinalizeSearchParams(JS::GCContext* gcx, JSObject* object);
// The entries are positional; the seventh is the finalizer. No trace hook is needed, since the
// state holds no script values and reserved slots are traced by the engine itself.
constexpr JSClassOps kUrlOps = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, FinalizeUrl, nullptr, nullptr, nullptr};
// Foreground finalization makes the finalizer run on the thread that owns the runtime and not on a
// background sweeping thread.
constexpr JSClass kUrlClass = {"URL", JSCLASS_HAS_RESERVED_SLOTS(2) | JSCLASS_FOREGROUND_FINALIZE,
                               &kUrlOps};
constexpr JSClassOps kSearchParamsOps = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, FinalizeSearchParams, nullptr, nullptr, nullptr};
constexpr JSClass kSearchParamsClass = {
    "URLSearchParams", JSCLASS_HAS_RESERVED_SLOTS(2) | JSCLASS_FOREGROUND_FINALIZE,
    &kSearchParamsOps};

// An estimate by capacity and not by length, since capacity is what was allocated. It must give
// the same number for an unchanged state on every call: what is added at creation is measured
// again, not remembered, when it is removed. possibly_invalid_spec() reads the text without
// requiring a valid URL.
size_t BytesOf(const UrlState& state) {
  return sizeof(UrlState) + state.url.possibly_invalid_spec().capacity();
}
// Unused room in the vector counts too: a list with capacity 4 holding 2 pairs counts four pair
// slots plus the capacities of the four strings in use.
size_t BytesOf(const SearchParamsState& state) {
  size_t bytes = sizeof(SearchParamsState) + state.list.capacity() * sizeof(FormPairs::value_type);
  for (const auto& [name, value] : state.list) {
    bytes += name.capacity() + value.capacity();
  }
  return bytes;
}

// The collector learns of an object's memory as it changes.
template <typename State>
class MemoryCount {
 public:
  // Measures on entry and again on scope exit, then reports just the difference: 120 bytes before
  // and 200 after adds 80, 200 before and 120 after removes 80. The scope must enclose the whole
  // change, and the state must outlive it. The object is held unrooted, so nothing that can
  // collect belongs inside the scope.
  MemoryCount(JSObject* object, State* state)
      : object_(object), state_(state), before_(BytesOf(*state)) {}
  ~MemoryCount() {
    const size_t after = BytesOf(*state_);
    if (after > before_) {
      JS::AddAssociatedMemory(object_, after - before_, JS::MemoryUse::Embedding1);
    } else if (after < before_) {
      JS::RemoveAssociatedMemory(object_, before_ - after, JS::MemoryUse::Embedding1);
    }
  }

 private:
  JSObject* object_;
  State* state_;
  size_t before_;
};

// Shared by both class finalizers. A null pointer means the state slot was not filled, so there
// are no bytes to give back and nothing to free.
template <typename State>
void Finalize(JSObject* object) {
  auto* state = JS::GetMaybePtrFromReservedSlot<State>(object, kStateSlot);
  if (!state) {
    return;
  }
  // Must come before the delete, as BytesOf reads the state. The sum matches what was added
  // because changes made after creation were counted by MemoryCount.
  JS::RemoveAssociatedMemory(object, BytesOf(*state), JS::MemoryUse::Embedding1);
  delete state;
}
void FinalizeUrl(JS::GCContext*, JSObject* object) {
  Finalize<UrlState>(object);
}
void FinalizeSearchParams(JS::GCContext*, JSObject* object) {
  Finalize<SearchParamsState>(object);
}

// Relies on the glue having checked `this`: toObject() is valid for an object value only. The
// result is unrooted, so a caller that allocates afterwards has to root it.
JSObject* ThisObject(const JS::CallArgs& args) {
  return &args.thisv().toObject();
}

// --- The objects ---------------------------------------------------------------

JSObject* NewUrlObject(JSContext* cx, GURL url) {
  JS::RootedObject object(cx, script::NewPlatformObjectOfGlobal(cx, "URL", &kUrlClass));
  if (!object) {
    return nullptr;
  }
  // The state is measured while the unique_ptr still owns it; release() then hands ownership to
  // the slot, and from there on the finalizer is what frees it. The bytes reported here are the
  // ones Finalize later takes off.
  auto state = std::make_unique<UrlState>(UrlState{std::move(url)});
  const size_t bytes = BytesOf(*state);
  JS::SetReservedSlot(object, kStateSlot, JS::PrivateValue(state.release()));
  JS::AddAssociatedMemory(object, bytes, JS::MemoryUse::Embedding1);
  return object;
}

// Same steps as for a URL object. The peer slot stays undefined, which is what marks a list as
// standalone; UrlSearchParamsOf fills it in for a URL's own list.
JSObject* NewSearchParamsObject(JSContext* cx, FormPairs list) {
  JS::RootedObject object(
      cx, script::NewPlatformObjectOfGlobal(cx, "URLSearchParams", &kSearchParamsClass));
  if (!object) {
    return nullptr;
  }
  auto state = std::make_unique<SearchParamsState>(SearchParamsState{std::move(list)});
  const size_t bytes = BytesOf(*state);
  JS::SetReservedSlot(object, kStateSlot, JS::PrivateValue(state.release()));
  JS::AddAssociatedMemory(object, bytes, JS::MemoryUse::Embedding1);
  return object;
}

// The URL's query as a list: none for a URL without one.
FormPairs QueryPairs(const GURL& url) {
  return url.has_query() ? ParseFormUrlencoded(url.query_piece()) : FormPairs();
}

// A URL object's new spec: its searchParams' list follows the query.
void AdoptUrl(JSObject* url_object, UrlState* self, GURL url) {
  {
    // The extra block ends the count right after the assignment, so the URL's bytes are settled
    // before the list gets a count of its own.
    MemoryCount<UrlState> count(url_object, self);
    self->url = std::move(url);
  }
  // Without an object here searchParams has not been read yet. Nothing needs updating then, since
  // the list is built from the current query on first use.
  const JS::Value params = JS::GetReservedSlot(url_object, kPeerSlot);
  if (!params.isObject()) {
    return;
  }
  SearchParamsState* list = UnwrapSearchParams(&params.toObject());
  if (list) {
    MemoryCount<SearchParamsState> count(&params.toObject(), list);
    // Written straight into the list and not through ChangeList, which would serialize it back
    // into the URL. A query a=b%20c thus gives the pair (a, "b c") while the URL keeps its %20 and
    // is not turned into a=b+c.
    list->list = QueryPairs(self->url);
  }
}

// A URLSearchParams' change: the URL it belongs to takes the list as its
// query (none for an empty list).
void UpdateUrlOf(JSObject* params_object, SearchParamsState* self) {
  // A URLSearchParams built by script has no peer, so its changes stop here.
  const JS::Value peer = JS::GetReservedSlot(params_object, kPeerSlot);
  if (!peer.isObject()) {
    return;
  }
  JSObject* url_object = &peer.toObject();
  UrlState* url = UnwrapUrl(url_object);
  if (!url) {
    return;
  }
  // When no URL comes back, the old one stays. The new URL is stored directly and not through
  // AdoptUrl, which would parse the list again from the text just made out of it.
  if (std::optional<GURL> updated =
          UrlWithPart(url->url, UrlPart::kSearch, SerializeFormUrlencoded(self->list))) {
    MemoryCount<UrlState> count(url_object, url);
    url->url = std::move(*updated);
  }
}

// --- The constructor's init ------------------------------------------------------

constexpr char kConstruct[] = "Failed to construct 'URLSearchParams'";

// Converting an object runs its script (toString, valueOf), so this can throw and can change other
// objects. An empty result means the exception is already pending and the caller just returns
// false.
std::optional<std::string> UsvString(JSContext* cx, JS::HandleValue value) {
  return idl::ToUsvString(cx, value);
}

// An iterator got from an object's @@iterator function, read once by
// whoever chose the sequence conversion for it (Web IDL's "create a
// sequence from an iterable" takes the method, so a getter on @@iterator
// runs once and gives one iterator). Its next() is read once, as an
// iterator record holds it.
class IteratorFromMethod {
 public:
  explicit IteratorFromMethod(JSContext* cx) : cx_(cx), iterator_(cx), next_(cx) {}

  // False with an exception pending: the method is no function, or what
  // it gave is no object.
  bool Init(JS::HandleObject iterable, JS::HandleValue method) {
    if (!method.isObject() || !JS::IsCallable(&method.toObject())) {
      return idl::ThrowTypeError(cx_, std::string(kConstruct) +
                                          ": The object's [Symbol.iterator] is not a function.");
    }
    // The method is called with the iterable as `this`, as a for-of loop would do.
    JS::RootedValue self(cx_, JS::ObjectValue(*iterable));
    JS::RootedValue iterator(cx_);
    if (!JS::Call(cx_, self, method, JS::HandleValueArray::empty(), &iterator)) {
      return false;
    }
    if (!iterator.isObject()) {
      return idl::ThrowTypeError(cx_, std::string(kConstruct) +
                                          ": The object's iterator is not an object.");
    }
    iterator_ = &iterator.toObject();
    // A `next` that is missing or no function is not refused here; the call in Next() fails on it
    // with an exception.
    return JS_GetProperty(cx_, iterator_, "next", &next_);
  }

  // The next value, or `*done`; false with an exception pending.
  bool Next(JS::MutableHandleValue value, bool* done) {
    // When this fails the caller must not call CloseThrow: an iterator whose own next() threw or
    // gave a bad result counts as finished and gets no return() call.
    JS::RootedValue self(cx_, JS::ObjectValue(*iterator_));
    JS::RootedValue result(cx_);
    if (!JS::Call(cx_, self, next_, JS::HandleValueArray::empty(), &result)) {
      return false;
    }
    if (!result.isObject()) {
      return idl::ThrowTypeError(cx_, std::string(kConstruct) +
                                          ": The iterator's result is not an object.");
    }
    JS::RootedObject record(cx_, &result.toObject());
    JS::RootedValue done_value(cx_);
    if (!JS_GetProperty(cx_, record, "done", &done_value)) {
      return false;
    }
    *done = JS::ToBoolean(done_value);
    // Once done, `value` is neither read from the record nor written to the handle, so the caller
    // has to look at `*done` first.
    return *done || JS_GetProperty(cx_, record, "value", value);
  }

  // The iterator's return(), on an end by an exception: the exception
  // stays the one pending, whatever return() does. (An uncatchable end,
  // no exception pending, calls nothing.)
  void CloseThrow() {
    if (!JS_IsExceptionPending(cx_)) {
      return;
    }
    // Takes the pending exception off the context, as script must not be run with one pending.
    // Each restore() below puts it back in place of anything the lookup or the call of return()
    // threw.
    JS::AutoSaveExceptionState pending(cx_);
    JS::RootedValue return_method(cx_);
    if (!JS_GetProperty(cx_, iterator_, "return", &return_method) ||
        return_method.isNullOrUndefined()) {
      pending.restore();
      return;
    }
    JS::RootedValue self(cx_, JS::ObjectValue(*iterator_));
    JS::RootedValue ignored(cx_);
    (void)JS::Call(cx_, self, return_method, JS::HandleValueArray::empty(), &ignored);
    pending.restore();
  }

 private:
  // The rooted members tie this class to the stack: instances must be locals, destroyed in reverse
  // order of creation.
  JSContext* const cx_;
  JS::RootedObject iterator_;
  JS::RootedValue next_;
};

// sequence<sequence<USVString>>: each item a pair. `method` is the
// object's @@iterator, as read once.
bool PairsOfSequence(JSContext* cx, JS::HandleObject init, JS::HandleValue method,
                     FormPairs* out) {
  // Two iterators are open at a time, `pairs` outside and `items` inside. On an error raised here,
  // the exception is thrown first and the open iterators are closed after it, inner before outer,
  // since closing keeps the pending exception. A failed Init leaves nothing to close.
  IteratorFromMethod pairs(cx);
  if (!pairs.Init(init, method)) {
    return false;
  }
  JS::RootedValue pair(cx);
  JS::RootedValue item(cx);
  while (true) {
    bool done = false;
    if (!pairs.Next(&pair, &done)) {
      return false;
    }
    if (done) {
      return true;
    }
    // Checked before the item is used, so the list never grows past the limit, and an iterator
    // without end is stopped here.
    if (out->size() >= idl::kMaxSequenceLength) {
      idl::ThrowRangeError(cx, std::string(kConstruct) + ": the sequence has too many items.");
      pairs.CloseThrow();
      return false;
    }
    // Strings are iterable but are refused, as a sequence must come from an object: ["ab"] throws
    // and does not become the pair (a, b).
    if (!pair.isObject()) {
      idl::ThrowTypeError(cx, std::string(kConstruct) +
                                  ": The provided value cannot be converted to a sequence.");
      pairs.CloseThrow();
      return false;
    }
    JS::ForOfIterator items(cx);
    // If the inner iterator cannot be opened, or its next() fails below, just the outer one is
    // closed.
    if (!items.init(pair, JS::ForOfIterator::ThrowOnNonIterable)) {
      pairs.CloseThrow();
      return false;
    }
    std::vector<std::string> strings;
    while (true) {
      bool items_done = false;
      if (!items.next(&item, &items_done)) {
        pairs.CloseThrow();
        return false;
      }
      if (items_done) {
        break;
      }
      std::optional<std::string> text = UsvString(cx, item);
      if (!text) {
        items.closeThrow();
        pairs.CloseThrow();
        return false;
      }
      strings.push_back(std::move(*text));
      // Tested after each push. For [a, b, c] the third item is still converted, which may run its
      // toString, then the size is 3 and the loop ends with an exception.
      if (strings.size() > 2) {
        // No pair: the rest of the items (without end, for all we know)
        // are not read.
        idl::ThrowTypeError(cx, std::string(kConstruct) +
                                    ": Each query pair must be an iterable [name, value] tuple.");
        items.closeThrow();
        pairs.CloseThrow();
        return false;
      }
    }
    // Reached when the inner iterator has ended by itself, so it needs no closing. Too few items,
    // as in [] or ["a"], end up here.
    if (strings.size() != 2) {
      idl::ThrowTypeError(cx, std::string(kConstruct) +
                                  ": Each query pair must be an iterable [name, value] tuple.");
      pairs.CloseThrow();
      return false;
    }
    // Pairs are appended without looking for the name, so repeated names stay as separate entries
    // in their order.
    out->emplace_back(std::move(strings[0]), std::move(strings[1]));
  }
}

// record<USVString, USVString>: the object's own enumerable keys in order.
bool PairsOfRecord(JSContext* cx, JS::HandleObject record, FormPairs* out) {
  JS::RootedIdVector keys(cx);
  // Non-enumerable and symbol keys are asked for as well, and the loop filters by descriptor. A
  // proxy therefore sees one descriptor query for each key, as the Web IDL record conversion has
  // it.
  if (!js::GetPropertyKeys(cx, record, JSITER_OWNONLY | JSITER_HIDDEN | JSITER_SYMBOLS, &keys)) {
    return false;
  }
  JS::RootedValue key(cx);
  JS::RootedValue value(cx);
  JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> descriptor(cx);
  for (size_t i = 0; i < keys.length(); ++i) {
    if (!JS_GetOwnPropertyDescriptorById(cx, record, keys[i], &descriptor)) {
      return false;
    }
    // The keys were listed up front, and a getter or conversion run for an earlier key may have
    // deleted this one since; it is then skipped.
    if (descriptor.isNothing() || !descriptor->enumerable()) {
      continue;
    }
    if (out->size() >= idl::kMaxSequenceLength) {
      return idl::ThrowRangeError(cx, std::string(kConstruct) + ": the record has too many keys.");
    }
    // An index key comes back as a number, which the string conversion turns into its decimal
    // text: {1: "x"} gives the pair ("1", "x").
    key = js::IdToValue(keys[i]);
    std::optional<std::string> name = UsvString(cx, key);
    // The order can be seen by script: the name is converted before the property is read, and the
    // getter does not run if that conversion fails.
    if (!name || !JS_GetPropertyById(cx, record, keys[i], &value)) {
      return false;
    }
    std::optional<std::string> text = UsvString(cx, value);
    if (!text) {
      return false;
    }
    out->emplace_back(std::move(*name), std::move(*text));
  }
  return true;
}

// The union's conversion: an object with an iterator is a sequence of
// pairs, another object a record, anything else a string (a leading '?'
// dropped).
bool PairsOfInit(JSContext* cx, JS::HandleValue init, FormPairs* out) {
  // Only undefined means no init. null falls through to the string case and is parsed as the text
  // "null", giving one pair with that name and an empty value.
  if (init.isUndefined()) {
    return true;
  }
  if (init.isObject()) {
    JS::RootedObject object(cx, &init.toObject());
    JS::RootedId iterator_id(
        cx, JS::PropertyKey::Symbol(JS::GetWellKnownSymbol(cx, JS::SymbolCode::iterator)));
    JS::RootedValue method(cx);
    // The single read of @@iterator: the value found both picks the branch and is handed on, so a
    // getter cannot answer differently the second time. Arrays and other URLSearchParams objects
    // take the sequence branch.
    if (!JS_GetPropertyById(cx, object, iterator_id, &method)) {
      return false;
    }
    if (!method.isNullOrUndefined()) {
      return PairsOfSequence(cx, object, method, out);
    }
    return PairsOfRecord(cx, object, out);
  }
  std::optional<std::string> text = UsvString(cx, init);
  if (!text) {
    return false;
  }
  std::string_view query = *text;
  if (query.starts_with('?')) {
    query.remove_prefix(1);
  }
  *out = ParseFormUrlencoded(query);
  return true;
}

}  // namespace

// --- URL ------------------------------------------------------------------------------

UrlState* UnwrapUrl(JSObject* object) {
  // The class is compared by address, so an object that merely inherits from URL.prototype gives
  // null. The pointer belongs to the object and is good only as long as the object lives.
  if (!object || JS::GetClass(object) != &kUrlClass) {
    return nullptr;
  }
  return JS::GetMaybePtrFromReservedSlot<UrlState>(object, kStateSlot);
}

// Null means a TypeError is pending, and the caller has to return without using the state.
UrlState* ThisUrl(JSContext* cx, const JS::CallArgs& args) {
  UrlState* state = args.thisv().isObject() ? UnwrapUrl(&args.thisv().toObject()) : nullptr;
  if (!state) {
    idl::ThrowTypeError(cx, "Illegal invocation");
  }
  return state;
}

bool ConstructUrl(JSContext* cx, JS::CallArgs& args, const std::string& url,
                  const std::optional<std::string>& base) {
  std::optional<GURL> parsed = ParseUrlAgainst(url, base);
  if (!parsed) {
    return idl::ThrowTypeError(cx, "Failed to construct 'URL': Invalid URL");
  }
  JS::RootedObject object(cx, NewUrlObject(cx, std::move(*parsed)));
  // The return value is set only once the prototype is in place, so a failure here leaves script
  // with the exception and no half-made object.
  if (!object || !script::AdoptNewTargetPrototype(cx, args, object)) {
    return false;
  }
  args.rval().setObject(*object);
  return true;
}

// An unparsable URL is a normal result here, null with true returned; false is kept for a failure
// to create the object.
bool UrlParse(JSContext* cx, JS::CallArgs& args, const std::string& url,
              const std::optional<std::string>& base) {
  std::optional<GURL> parsed = ParseUrlAgainst(url, base);
  if (!parsed) {
    args.rval().setNull();
    return true;
  }
  JSObject* object = NewUrlObject(cx, std::move(*parsed));
  if (!object) {
    return false;
  }
  args.rval().setObject(*object);
  return true;
}

// Parses by the same rules as the constructor and drops the result, so no object is made and
// nothing is thrown.
bool UrlCanParse(JSContext*, JS::CallArgs& args, const std::string& url,
                 const std::optional<std::string>& base) {
  args.rval().setBoolean(ParseUrlAgainst(url, base).has_value());
  return true;
}

std::string UrlHref(UrlState* self) {
  return self->url.spec();
}

std::string UrlOrigin(UrlState* self) {
  return UrlOriginOf(self->url);
}

// This getter and the ones after it, down to the hash, work the text out of the current GURL on
// each call. Nothing is cached, so a rewrite of the query through searchParams shows at the next
// read.
std::string UrlProtocol(UrlState* self) {
  return UrlPartOf(self->url, UrlPart::kProtocol);
}

std::string UrlUsername(UrlState* self) {
  return UrlPartOf(self->url, UrlPart::kUsername);
}

std::string UrlPassword(UrlState* self) {
  return UrlPartOf(self->url, UrlPart::kPassword);
}

std::string UrlHost(UrlState* self) {
  return UrlPartOf(self->url, UrlPart::kHost);
}

std::string UrlHostname(UrlState* self) {
  return UrlPartOf(self->url, UrlPart::kHostname);
}

std::string UrlPort(UrlState* self) {
  return UrlPartOf(self->url, UrlPart::kPort);
}

std::string UrlPathname(UrlState* self) {
  return UrlPartOf(self->url, UrlPart::kPathname);
}

std::string UrlSearch(UrlState* self) {
  return UrlPartOf(self->url, UrlPart::kSearch);
}

std::string UrlHash(UrlState* self) {
  return UrlPartOf(self->url, UrlPart::kHash);
}

bool SetUrlHref(JSContext* cx, JS::CallArgs& args, UrlState* self, const std::string& value) {
  // There is no base, so a relative reference such as "page.html" is an invalid URL here and
  // throws, with the object left as it was.
  std::optional<GURL> url = ParseUrlAgainst(value, std::nullopt);
  if (!url) {
    return idl::ThrowTypeError(cx, "Failed to set the 'href' property on 'URL': Invalid URL");
  }
  AdoptUrl(ThisObject(args), self, std::move(*url));
  args.rval().setUndefined();
  return true;
}

namespace {

// The other setters leave the URL as it was where the value does not fit.
bool SetPart(const JS::CallArgs& args, UrlState* self, UrlPart part, const std::string& value) {
  // Any accepted part goes through AdoptUrl, even one that has nothing to do with the query:
  // setting the hash also rebuilds the searchParams list from the unchanged query.
  if (std::optional<GURL> url = UrlWithPart(self->url, part, value)) {
    AdoptUrl(ThisObject(args), self, std::move(*url));
  }
  args.rval().setUndefined();
  return true;
}

}  // namespace

// The part setters ignore the context because they raise no exception: a value that does not fit
// ends in the same undefined and true as one that does.
bool SetUrlProtocol(JSContext*, JS::CallArgs& args, UrlState* self, const std::string& value) {
  return SetPart(args, self, UrlPart::kProtocol, value);
}

bool SetUrlUsername(JSContext*, JS::CallArgs& args, UrlState* self, const std::string& value) {
  return SetPart(args, self, UrlPart::kUsername, value);
}

bool SetUrlPassword(JSContext*, JS::CallArgs& args, UrlState* self, const std::string& value) {
  return SetPart(args, self, UrlPart::kPassword, value);
}

bool SetUrlHost(JSContext*, JS::CallArgs& args, UrlState* self, const std::string& value) {
  return SetPart(args, self, UrlPart::kHost, value);
}

bool SetUrlHostname(JSContext*, JS::CallArgs& args, UrlState* self, const std::string& value) {
  return SetPart(args, self, UrlPart::kHostname, value);
}

bool SetUrlPort(JSContext*, JS::CallArgs& args, UrlState* self, const std::string& value) {
  return SetPart(args, self, UrlPart::kPort, value);
}

bool SetUrlPathname(JSContext*, JS::CallArgs& args, UrlState* self, const std::string& value) {
  return SetPart(args, self, UrlPart::kPathname, value);
}

bool SetUrlSearch(JSContext*, JS::CallArgs& args, UrlState* self, const std::string& value) {
  return SetPart(args, self, UrlPart::kSearch, value);
}

bool SetUrlHash(JSContext*, JS::CallArgs& args, UrlState* self, const std::string& value) {
  return SetPart(args, self, UrlPart::kHash, value);
}

// Made on the first read and kept in the slot, so url.searchParams is the same object each time.
// The URL is rooted because creating the list object can trigger a collection; `self` is heap
// memory and does not move with it.
bool UrlSearchParamsOf(JSContext* cx, JS::CallArgs& args, UrlState* self) {
  JS::RootedObject url_object(cx, ThisObject(args));
  JS::RootedValue kept(cx, JS::GetReservedSlot(url_object, kPeerSlot));
  if (!kept.isObject()) {
    JSObject* params =
        NewSearchParamsObject(cx, QueryPairs(self->url));
    if (!params) {
      return false;
    }
    kept.setObject(*params);
    // Both links are needed: this one lets a list change find the URL, the next lets a URL change
    // find the list.
    JS::SetReservedSlot(params, kPeerSlot, JS::ObjectValue(*url_object));
    JS::SetReservedSlot(url_object, kPeerSlot, kept);
  }
  args.rval().set(kept);
  return true;
}

bool UrlToJSON(JSContext* cx, JS::CallArgs& args, UrlState* self) {
  return script::ReturnString(cx, args, self->url.spec());
}

// --- URLSearchParams ------------------------------------------------------------

SearchParamsState* UnwrapSearchParams(JSObject* object) {
  if (!object || JS::GetClass(object) != &kSearchParamsClass) {
    return nullptr;
  }
  return JS::GetMaybePtrFromReservedSlot<SearchParamsState>(object, kStateSlot);
}

SearchParamsState* ThisSearchParams(JSContext* cx, const JS::CallArgs& args) {
  SearchParamsState* state =
      args.thisv().isObject() ? UnwrapSearchParams(&args.thisv().toObject()) : nullptr;
  if (!state) {
    idl::ThrowTypeError(cx, "Illegal invocation");
  }
  return state;
}

// The init is converted in full first, since it may run script and throw; an object is made only
// from a complete list.
bool ConstructSearchParams(JSContext* cx, JS::CallArgs& args, JS::HandleValue init) {
  FormPairs list;
  if (!PairsOfInit(cx, init, &list)) {
    return false;
  }
  JS::RootedObject object(cx, NewSearchParamsObject(cx, std::move(list)));
  if (!object || !script::AdoptNewTargetPrototype(cx, args, object)) {
    return false;
  }
  args.rval().setObject(*object);
  return true;
}

uint32_t SearchParamsSize(SearchParamsState* self) {
  return static_cast<uint32_t>(self->list.size());
}

namespace {

// A change of the list: counted, then the URL's query rewritten.
template <typename Change>
bool ChangeList(JS::CallArgs& args, SearchParamsState* self, Change&& change) {
  {
    // The count covers the change alone and ends before the URL is touched. The query is then
    // rewritten even if nothing in the list changed: with ?a=b%20c, deleting an absent name still
    // turns the query into a=b+c.
    MemoryCount<SearchParamsState> count(ThisObject(args), self);
    change(self->list);
  }
  UpdateUrlOf(ThisObject(args), self);
  args.rval().setUndefined();
  return true;
}

}  // namespace

bool SearchParamsAppend(JSContext*, JS::CallArgs& args, SearchParamsState* self,
                        const std::string& name, const std::string& value) {
  return ChangeList(args, self, [&](FormPairs& list) { list.emplace_back(name, value); });
}

bool SearchParamsDelete(JSContext*, JS::CallArgs& args, SearchParamsState* self,
                        const std::string& name, const std::optional<std::string>& value) {
  // Without a value every pair of the name goes. From a=1, a=2, b=1, delete("a", "2") leaves a=1,
  // b=1, and delete("a") leaves b=1.
  return ChangeList(args, self, [&](FormPairs& list) {
    std::erase_if(list, [&](const FormPairs::value_type& pair) {
      return pair.first == name && (!value || pair.second == *value);
    });
  });
}

bool SearchParamsGet(JSContext* cx, JS::CallArgs& args, SearchParamsState* self,
                     const std::string& name) {
  // The first pair of the name wins. A name present with an empty value gives "", which script can
  // tell from the null for an absent one.
  for (const auto& [key, value] : self->list) {
    if (key == name) {
      return script::ReturnString(cx, args, value);
    }
  }
  args.rval().setNull();
  return true;
}

bool SearchParamsGetAll(JSContext* cx, JS::CallArgs& args, SearchParamsState* self,
                        const std::string& name) {
  // A name that is not in the list gives an empty array and not null.
  std::vector<std::string> values;
  for (const auto& [key, value] : self->list) {
    if (key == name) {
      values.push_back(value);
    }
  }
  return script::ReturnStringArray(cx, args, values);
}

bool SearchParamsHas(JSContext*, JS::CallArgs& args, SearchParamsState* self,
                     const std::string& name, const std::optional<std::string>& value) {
  // Matches pairs by the same rule as delete, so has() is true exactly when delete() with the same
  // arguments would remove something.
  args.rval().setBoolean(std::any_of(self->list.begin(), self->list.end(), [&](const auto& pair) {
    return pair.first == name && (!value || pair.second == *value);
  }));
  return true;
}

bool SearchParamsSet(JSContext*, JS::CallArgs& args, SearchParamsState* self,
                     const std::string& name, const std::string& value) {
  return ChangeList(args, self, [&](FormPairs& list) {
    // The first pair of the name takes the value, the others go.
    auto first = std::find_if(list.begin(), list.end(),
                              [&](const auto& pair) { return pair.first == name; });
    if (first == list.end()) {
      list.emplace_back(name, value);
      return;
    }
    // `first` stays valid, as nothing is inserted on this path, and the search for others starts
    // just after it. With a=1, b=2, a=3, setting a to 9 gives a=9, b=2: the position of the first
    // pair is kept.
    first->second = value;
    list.erase(std::remove_if(first + 1, list.end(),
                              [&](const auto& pair) { return pair.first == name; }),
               list.end());
  });
}

bool SearchParamsSort(JSContext*, JS::CallArgs& args, SearchParamsState* self) {
  // A stable sort by name in UTF-16 code units, as script compares them.
  return ChangeList(args, self, [](FormPairs& list) {
    // Names are converted once, up front, and not in each comparison; the index leads back to the
    // pair. The order differs from that of UTF-8 bytes: U+1F600 starts with the unit D83D and
    // sorts before U+FF5E, though its bytes are greater.
    std::vector<std::pair<std::u16string, size_t>> keys;
    keys.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
      keys.emplace_back(base::UTF8ToUTF16(list[i].first), i);
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    FormPairs sorted;
    sorted.reserve(list.size());
    for (const auto& key : keys) {
      // Each index occurs once in `keys`, so no pair is moved from twice.
      sorted.push_back(std::move(list[key.second]));
    }
    list = std::move(sorted);
  });
}

script::PairLookup SearchParamsPair(JSContext* cx, SearchParamsState* self, uint32_t index,
                                    JS::MutableHandleValue key, JS::MutableHandleValue value) {
  // The index is checked against the list as it is at this step, so a list that shrank during an
  // iteration ends it early and appended pairs are still visited.
  if (index >= self->list.size()) {
    return script::PairLookup::kPastEnd;
  }
  JSString* name = script::NewString(cx, self->list[index].first);
  if (!name) {
    return script::PairLookup::kFailed;
  }
  // Stored in the rooted handle before the second string is made, since that allocation can
  // collect and would leave a bare `name` pointer stale.
  key.setString(name);
  JSString* text = script::NewString(cx, self->list[index].second);
  if (!text) {
    return script::PairLookup::kFailed;
  }
  value.setString(text);
  return script::PairLookup::kFound;
}

bool SearchParamsToString(JSContext* cx, JS::CallArgs& args, SearchParamsState* self) {
  return script::ReturnString(cx, args, SerializeFormUrlencoded(self->list));
}

namespace {

// The strings of a platform script's [name, value] pair, or none (a
// TypeError thrown) for anything else.
bool PairAt(JSContext* cx, JS::HandleObject list, uint32_t index, FormPairs& pairs) {
  JS::RootedValue item(cx);
  bool is_array = false;
  if (!JS_GetElement(cx, list, index, &item)) {
    return false;
  }
  if (!JS::IsArrayObject(cx, item, &is_array) || !is_array) {
    return idl::ThrowTypeError(cx, "formUrlencoded takes [name, value] pairs");
  }
  JS::RootedObject pair(cx, &item.toObject());
  std::string parts[2];
  // Just elements 0 and 1 are read. In ["a"] element 1 reads as undefined and is refused as no
  // string; elements past the second are not looked at.
  for (uint32_t k = 0; k < 2; ++k) {
    JS::RootedValue part(cx);
    if (!JS_GetElement(cx, pair, k, &part)) {
      return false;
    }
    std::optional<std::string> text;
    if (!part.isString() || !(text = idl::ToUsvString(cx, part))) {
      // Values are not coerced, so a number throws. For a string whose conversion failed an
      // exception is already pending, and a second one must not replace it.
      return part.isString() ? false : idl::ThrowTypeError(cx, "formUrlencoded takes strings");
    }
    parts[k] = std::move(*text);
  }
  pairs.emplace_back(std::move(parts[0]), std::move(parts[1]));
  return true;
}

bool FormUrlencodedNative(script::ScriptArguments& args) {
  JSContext* cx = args.cx();
  bool is_array = false;
  if (args.size() < 1 || !JS::IsArrayObject(cx, args.args()[0], &is_array) || !is_array) {
    return args.ThrowTypeError("formUrlencoded takes an array of pairs");
  }
  JS::RootedObject list(cx, &args.args()[0].toObject());
  // The length is read once, before the loop. The first bad pair ends the call with its exception
  // and no text is returned.
  uint32_t length = 0;
  if (!JS::GetArrayLength(cx, list, &length)) {
    return false;
  }
  FormPairs pairs;
  for (uint32_t i = 0; i < length; ++i) {
    if (!PairAt(cx, list, i, pairs)) {
      return false;
    }
  }
  args.Return(SerializeFormUrlencoded(pairs));
  return true;
}

}  // namespace

bool DefineFormUrlencodedNative(script::ScriptContext* context, JS::HandleObject natives) {
  return context->DefineFunction(natives, "formUrlencoded", 1,
                                 base::BindRepeating(&FormUrlencodedNative));
}

}  // namespace content
