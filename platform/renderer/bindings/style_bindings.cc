#include "renderer/bindings/style_bindings.h"

#include <js/Array.h>
#include <js/Object.h>
#include <js/Promise.h>
#include <js/PropertySpec.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/platform_object_proxy.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/css_color.h"
#include "renderer/dom/css_shorthands.h"
#include "renderer/dom/css_specified_value.h"
#include "renderer/dom/css_supports.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/style_sheet.h"

namespace script {

// An element's inline style or computed style, or the block of a rule of
// a sheet.
struct StyleDeclarationTarget {
  scoped_refptr<dom::Element> element;
  bool computed = false;
  scoped_refptr<dom::StyleSheet> sheet;
  uint64_t rule_id = 0;
  // A rule's block once the rule left its sheet: its own copy, which
  // applies nowhere.
  std::optional<dom::StyleDeclarations> detached;
};

struct TokenListTarget {
  scoped_refptr<dom::Element> element;
  // The attribute whose tokens the list is ("class", "rel", "for").
  const char* attribute;
  // The tokens supports() knows, null-terminated; null: supports() throws.
  const char* const* supported;
};

namespace {

void FinalizeSheet(JS::GCContext*, JSObject* object) {
  if (auto* sheet = JS::GetMaybePtrFromReservedSlot<dom::StyleSheet>(object, 0)) {
    sheet->Release();
  }
}

constexpr JSClassOps kSheetOps = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, FinalizeSheet};
// Slot 0 of each: what the object stands for (owned or a reference).
// Finalized on the main thread: they release document objects.
constexpr JSClass kSheetClass = {
    "CSSStyleSheet", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE, &kSheetOps};

// Keys of the objects kept with an element's wrapper.
constexpr char kStyleKey = 0;
constexpr char kClassListKey = 0;

bool IllegalInvocation(JSContext* cx) {
  return idl::ThrowTypeError(cx, "Illegal invocation");
}

template <typename T>
T* SlotOfThis(JSContext* cx, const JS::CallArgs& args, const JSClass* cls) {
  if (!args.thisv().isObject() || JS::GetClass(&args.thisv().toObject()) != cls) {
    IllegalInvocation(cx);
    return nullptr;
  }
  return JS::GetMaybePtrFromReservedSlot<T>(&args.thisv().toObject(), 0);
}

// The object kept with `element`'s wrapper under `key`, made by `make`
// the first time: el.style === el.style.
template <typename Make>
JSObject* KeptWithElement(JSContext* cx, DomWorld* world, dom::Element* element, const void* key,
                          Make make) {
  if (JSObject* kept = world->AttachedObject(element, key)) {
    return kept;
  }
  JS::RootedObject object(cx, make());
  if (!object || !world->AttachObject(element, key, object)) {
    return nullptr;
  }
  return object;
}

// The declarations a style object reads: the inline ones, a rule's, or
// none for a computed one (whose values come from the cascade).
const dom::StyleDeclarations* SpecifiedDeclarations(const StyleDeclarationTarget& target) {
  if (target.computed) {
    return nullptr;
  }
  if (target.detached) {
    return &*target.detached;
  }
  if (!target.element) {
    static const dom::StyleDeclarations* const kNone = new dom::StyleDeclarations();
    const dom::StyleDeclarations* block =
        target.sheet ? target.sheet->RuleDeclarations(target.rule_id) : nullptr;
    return block ? block : kNone;
  }
  return &target.element->inline_style();
}

bool RefuseComputedWrite(JSContext* cx, const StyleDeclarationTarget& target,
                         std::string_view property) {
  if (!target.computed) {
    return true;
  }
  return idl::ThrowDomException(cx, idl::DomExceptionName::kNoModificationAllowedError,
                                "Failed to set the '" + std::string(property) +
                                    "' property on 'CSSStyleDeclaration': These styles are "
                                    "computed, and therefore read-only.");
}

bool ReadProperty(JSContext* cx, JS::CallArgs& args, const StyleDeclarationTarget& target,
                  const std::string& property) {
  if (target.computed) {
    DomWorld* world = DomWorld::FromCurrentRealm(cx);
    if (world) {
      world->FlushStyleChanges();
    }
    return ReturnString(cx, args,
                        world ? world->document()->ResolvedValue(*target.element, property) : "");
  }
  // A longhand reads through a shorthand the block declares after it
  // ("padding: 1px 2px" gives padding-left 2px).
  const dom::StyleDeclarations& block = *SpecifiedDeclarations(target);
  const std::optional<dom::StyleDeclaration> declaration =
      dom::FindThroughShorthands(block, property);
  if (target.element) {
    // An inline style reads as the CSSOM serialises it; a box shorthand
    // also from its four sides.
    if (declaration) {
      return ReturnString(cx, args, dom::SerializeSpecifiedValue(property, declaration->value));
    }
    return ReturnString(cx, args, dom::ComposeBox(block, property).value_or(""));
  }
  if (declaration && dom::IsColorProperty(property)) {
    // A colour reads back as its specified value: rgb() for the functional
    // and hex forms.
    if (std::optional<std::string> color = dom::SpecifiedColorText(declaration->value)) {
      return ReturnString(cx, args, *color);
    }
  }
  return ReturnString(cx, args, declaration ? declaration->value : "");
}

// Whether `value` has a square bracket outside its strings.
bool HasBracketOutsideStrings(std::string_view value) {
  char quote = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (quote) {
      if (c == '\\') {
        ++i;
      } else if (c == quote) {
        quote = 0;
      }
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '[' || c == ']') {
      return true;
    }
  }
  return false;
}

// Whether a declaration written through the CSSOM stands. The grammars
// the cascade checks do not know every newer keyword and function
// (oklch(), color-mix(), stretch...), so only a value they refuse that is
// certainly wrong is dropped, as the CSSOM drops what does not parse: one
// with a bare number other than 0 where the grammar wants more (a width of
// "400") or a script's leaked "undefined", "null" or "NaN". Properties the
// cascade does not know stand as written.
bool DeclarationStands(std::string_view property, std::string_view value) {
  if (!dom::IsKnownProperty(property)) {
    return true;
  }
  // Square brackets name grid lines and nothing else: elsewhere they are a
  // script's leaked object ("[object Object]px"), even inside a function
  // (a URL may hold them).
  if (!property.starts_with("grid") && value.find("url(") == std::string_view::npos &&
      HasBracketOutsideStrings(value)) {
    return false;
  }
  if (dom::SupportsDeclaration(property, value) || value.find('(') != std::string_view::npos) {
    return true;
  }
  // A colour given one word that is no colour (a misspelt name) is
  // certainly wrong: pages test a colour by setting it and reading it back.
  // The system colours and vendor keywords stand (the grammar lacks them).
  if (property != "fill" && property != "stroke" && dom::IsColorProperty(property)) {
    const std::string word = base::ToLowerASCII(base::TrimWhitespaceASCII(value, base::TRIM_ALL));
    static constexpr std::string_view kSystemColors[] = {
        "accentcolor", "accentcolortext", "activeborder", "activecaption", "activetext",
        "appworkspace", "background", "buttonborder", "buttonface", "buttonhighlight",
        "buttonshadow", "buttontext", "canvas", "canvastext", "captiontext", "field",
        "fieldtext", "graytext", "highlight", "highlighttext", "inactiveborder",
        "inactivecaption", "inactivecaptiontext", "infobackground", "infotext", "linktext",
        "mark", "marktext", "menu", "menutext", "scrollbar", "selecteditem",
        "selecteditemtext", "threeddarkshadow", "threedface", "threedhighlight",
        "threedlightshadow", "threedshadow", "visitedtext", "window", "windowframe",
        "windowtext"};
    const bool one_word = !word.empty() && word.find_first_of(" \t\n\r\f,/") == std::string::npos;
    if (one_word && word.front() != '-' && word.front() != '#' &&
        std::find(std::begin(kSystemColors), std::end(kSystemColors), word) ==
            std::end(kSystemColors)) {
      return false;
    }
  }
  for (std::string_view token : base::SplitStringPiece(value, " \t\n\r\f,/", base::TRIM_WHITESPACE,
                                                       base::SPLIT_WANT_NONEMPTY)) {
    const std::string lowered = base::ToLowerASCII(token);
    double number = 0;
    if (lowered == "undefined" || lowered == "null" || lowered.find("nan") == 0 ||
        (base::StringToDouble(lowered, &number) && number != 0)) {
      return false;
    }
  }
  return true;
}

// Sets (or, for an empty value, removes) a declaration of an element's
// inline style; the style attribute becomes the block as the CSSOM
// serialises it.
void WriteInlineStyle(dom::Element& element, const std::string& property,
                      const std::string& value, bool important) {
  const bool removing = base::TrimWhitespaceASCII(value, base::TRIM_ALL).empty();
  dom::StyleDeclarations block = element.inline_style();
  // Removing what is not there changes nothing: no style attribute
  // appears, no mutation is recorded.
  if (removing && !dom::RemoveInlineDeclaration(block, property)) {
    return;
  }
  // The value is serialised once, here (the block's serialisation takes
  // it as it is).
  dom::StyleDeclarations written;
  if (!removing) {
    if (!written.Set(property, dom::SerializeSpecifiedValue(property, value), important)) {
      return;
    }
    // Set keeps the name as the declaration block spells it, which is
    // not always as it was given.
    const dom::StyleDeclaration& declaration = written.declarations().front();
    if (!dom::SetInlineDeclaration(block, declaration.property, declaration.value, important)) {
      return;
    }
  }
  element.SetAttribute("style", dom::SerializeSpecifiedValues(block, &written).ToText());
}

// Sets (or, for an empty value, removes) a declaration of a writable
// target: an element's inline style, or a rule's block in its sheet. A
// value that does not stand leaves the declaration as it was.
void WriteProperty(StyleDeclarationTarget& target, const std::string& property,
                   const std::string& value, bool important) {
  if (!value.empty() && !DeclarationStands(property, value)) {
    return;
  }
  // A value that could end the declaration block is dropped, as CSSOM
  // drops what does not parse. A rule's colour is kept as its specified
  // value.
  if (target.element) {
    WriteInlineStyle(*target.element, property, value, important);
    return;
  }
  std::optional<std::string> color =
      !value.empty() && dom::IsColorProperty(property) ? dom::SpecifiedColorText(value)
                                                       : std::nullopt;
  const std::string& written = color ? *color : value;
  if (target.detached) {
    if (value.empty()) {
      dom::RemoveInlineDeclaration(*target.detached, property);
    } else {
      target.detached->Set(property, written, important);
    }
    return;
  }
  const dom::StyleDeclarations* block =
      target.sheet ? target.sheet->RuleDeclarations(target.rule_id) : nullptr;
  if (!block) {
    return;
  }
  dom::StyleDeclarations edited = *block;
  if (value.empty() ? !dom::RemoveInlineDeclaration(edited, property)
                    : !edited.Set(property, written, important)) {
    return;
  }
  target.sheet->SetRuleDeclarations(target.rule_id, std::move(edited));
}

// A class token: not empty (SyntaxError), no ASCII whitespace
// (InvalidCharacterError).
bool CheckToken(JSContext* cx, std::string_view method, const std::string& token) {
  const std::string prefix = "Failed to execute '" + std::string(method) + "' on 'DOMTokenList': ";
  if (token.empty()) {
    return idl::ThrowDomException(cx, idl::DomExceptionName::kSyntaxError,
                                  prefix + "The token provided must not be empty.");
  }
  if (token.find_first_of(" \t\n\r\f") != std::string::npos) {
    return idl::ThrowDomException(cx, idl::DomExceptionName::kInvalidCharacterError,
                                  prefix + "The token provided ('" + token +
                                      "') contains HTML space characters, which are not valid "
                                      "in tokens.");
  }
  return true;
}

// The list's tokens: its attribute's value split at ASCII white space,
// each once, in order.
std::vector<std::string> TokensOf(const TokenListTarget& target) {
  if (std::string_view(target.attribute) == "class") {
    return target.element->classes();
  }
  std::vector<std::string> tokens;
  const std::string* value = target.element->GetAttribute(target.attribute);
  if (!value) {
    return tokens;
  }
  for (const std::string& token : base::SplitString(*value, " \t\n\r\f", base::KEEP_WHITESPACE,
                                                    base::SPLIT_WANT_NONEMPTY)) {
    if (std::find(tokens.begin(), tokens.end(), token) == tokens.end()) {
      tokens.push_back(token);
    }
  }
  return tokens;
}

void WriteTokens(const TokenListTarget& target, const std::vector<std::string>& tokens) {
  target.element->SetAttribute(target.attribute, base::JoinString(tokens, " "));
}

// A token list and a style declaration are proxies whose indices are their
// own properties, read-only and worked out at each use (the lists are
// live): a token list's the tokens of its attribute, a declaration's the
// longhands its block declares. What a page puts on one otherwise is kept
// in its expando. Slot 0: its target (owned).
template <typename Target>
Target* TargetOf(JSObject* proxy) {
  return static_cast<Target*>(js::GetProxyReservedSlot(proxy, 0).toPrivate());
}

// The longhands a declaration's block declares, in its order, each once
// where it is declared last (a shorthand stands for its longhands); none
// for a computed style.
std::vector<std::string> DeclaredLonghands(const StyleDeclarationTarget& target) {
  std::vector<std::string> names;
  const dom::StyleDeclarations* declarations = SpecifiedDeclarations(target);
  if (!declarations) {
    return names;
  }
  for (const dom::StyleDeclaration& declaration : declarations->declarations()) {
    for (std::string& longhand : dom::LonghandsOf(declaration.property)) {
      names.push_back(std::move(longhand));
    }
  }
  // From the end: the last of each stays.
  std::unordered_set<std::string_view> seen;
  std::vector<bool> keep(names.size());
  for (size_t i = names.size(); i-- > 0;) {
    keep[i] = seen.insert(names[i]).second;
  }
  std::vector<std::string> last;
  for (size_t i = 0; i < names.size(); ++i) {
    if (keep[i]) {
      last.push_back(std::move(names[i]));
    }
  }
  return last;
}

template <typename Target, std::vector<std::string> (*Items)(const Target&)>
class StringListHandler : public PlatformObjectProxyHandler {
 public:
  constexpr StringListHandler(const char* family, const char* name)
      : PlatformObjectProxyHandler(family), name_(name) {}

  bool getOwnPropertyDescriptor(
      JSContext* cx, JS::HandleObject proxy, JS::HandleId id,
      JS::MutableHandle<mozilla::Maybe<JS::PropertyDescriptor>> desc) const override {
    desc.set(mozilla::Nothing());
    if (std::optional<uint32_t> index = ArrayIndexOf(id)) {
      const std::vector<std::string> items = Items(*TargetOf<Target>(proxy));
      if (*index < items.size()) {
        JSString* item = NewString(cx, items[*index]);
        if (!item) {
          return false;
        }
        desc.set(mozilla::Some(JS::PropertyDescriptor::Data(
            JS::StringValue(item),
            {JS::PropertyAttribute::Enumerable, JS::PropertyAttribute::Configurable})));
      }
      return true;
    }
    return ExpandoOwnPropertyDescriptor(cx, proxy, id, desc);
  }

  bool defineProperty(JSContext* cx, JS::HandleObject proxy, JS::HandleId id,
                      JS::Handle<JS::PropertyDescriptor> desc,
                      JS::ObjectOpResult& result) const override {
    // No indexed setter: an index cannot be defined.
    if (ArrayIndexOf(id)) {
      return result.failReadOnly();
    }
    return DefineOnExpando(cx, proxy, id, desc, result);
  }

  bool ownPropertyKeys(JSContext* cx, JS::HandleObject proxy,
                       JS::MutableHandleIdVector props) const override {
    // The indices, then the page's own.
    return AppendIndices(Items(*TargetOf<Target>(proxy)).size(), props) &&
           AppendExpandoKeys(cx, proxy, props);
  }

  bool delete_(JSContext* cx, JS::HandleObject proxy, JS::HandleId id,
               JS::ObjectOpResult& result) const override {
    if (std::optional<uint32_t> index = ArrayIndexOf(id)) {
      return *index < Items(*TargetOf<Target>(proxy)).size() ? result.failCantDelete()
                                                             : result.succeed();
    }
    JS::RootedObject expando(cx, ProxyExpandoOf(proxy));
    return expando ? JS_DeletePropertyById(cx, expando, id, result) : result.succeed();
  }

  const char* className(JSContext*, JS::HandleObject) const override { return name_; }

  void finalize(JS::GCContext*, JSObject* proxy) const override {
    if (js::GetProxyReservedSlot(proxy, 0).isDouble()) {
      delete TargetOf<Target>(proxy);
    }
  }

 private:
  const char* name_;
};

const char kTokenListFamily = 0;
const char kDeclarationFamily = 0;
constexpr StringListHandler<TokenListTarget, TokensOf> kTokenListHandler(&kTokenListFamily,
                                                                        "DOMTokenList");
constexpr StringListHandler<StyleDeclarationTarget, DeclaredLonghands> kDeclarationHandler(
    &kDeclarationFamily, "CSSStyleDeclaration");
const JSClass kDeclarationProxyClass =
    PROXY_CLASS_DEF("CSSStyleDeclaration", JSCLASS_HAS_RESERVED_SLOTS(1));

// A new proxy of `interface` standing for `target` (owned by it from here,
// freed by its handler's finalizer), or null when out of memory (`target`
// freed).
template <typename Target>
JSObject* NewTargetProxy(JSContext* cx, DomWorld* world, std::string_view interface,
                         const js::BaseProxyHandler* handler, const JSClass* cls,
                         std::unique_ptr<Target> target) {
  JS::RootedObject proto(cx, world->InterfacePrototype(interface));
  js::ProxyOptions options;
  options.setClass(cls);
  JSObject* proxy =
      proto ? js::NewProxyObject(cx, handler, JS::UndefinedHandleValue, proto, options) : nullptr;
  if (proxy) {
    js::SetProxyReservedSlot(proxy, 0, JS::PrivateValue(target.release()));
  }
  return proxy;
}

JSObject* NewDeclaration(JSContext* cx, DomWorld* world,
                         std::unique_ptr<StyleDeclarationTarget> target) {
  return NewTargetProxy(cx, world, "CSSStyleDeclaration", &kDeclarationHandler,
                        &kDeclarationProxyClass, std::move(target));
}

// What a declaration object stands for; null for any other object.
StyleDeclarationTarget* DeclarationOf(JSObject* object) {
  return object && js::IsProxy(object) && js::GetProxyHandler(object) == &kDeclarationHandler
             ? TargetOf<StyleDeclarationTarget>(object)
             : nullptr;
}

const JSClass kTokenListProxyClass = PROXY_CLASS_DEF("DOMTokenList", JSCLASS_HAS_RESERVED_SLOTS(1));

// The link types the renderer acts on: a hyperlink's window-opening ones,
// a link's style sheets.
constexpr const char* kHyperlinkRelTokens[] = {"noopener", "noreferrer", "opener", nullptr};
constexpr const char* kLinkRelTokens[] = {"stylesheet", nullptr};

constexpr char kRelListKey = 0;
constexpr char kHtmlForKey = 0;
constexpr char kPartListKey = 0;

JSObject* TokenListOf(JSContext* cx, DomWorld* world, dom::Element* element, const void* key,
                      const char* attribute, const char* const* supported) {
  return KeptWithElement(cx, world, element, key, [&]() -> JSObject* {
    auto target = std::make_unique<TokenListTarget>();
    target->element = element;
    target->attribute = attribute;
    target->supported = supported;
    return NewTargetProxy(cx, world, "DOMTokenList", &kTokenListHandler, &kTokenListProxyClass,
                          std::move(target));
  });
}

}  // namespace

JSObject* ElementStyle(JSContext* cx, DomWorld* world, dom::Element* element) {
  return KeptWithElement(cx, world, element, &kStyleKey, [&]() -> JSObject* {
    auto target = std::make_unique<StyleDeclarationTarget>();
    target->element = element;
    return NewDeclaration(cx, world, std::move(target));
  });
}

JSObject* NewComputedStyle(JSContext* cx, DomWorld* world, dom::Element* element) {
  auto target = std::make_unique<StyleDeclarationTarget>();
  target->element = element;
  target->computed = true;
  return NewDeclaration(cx, world, std::move(target));
}

JSObject* ElementClassList(JSContext* cx, DomWorld* world, dom::Element* element) {
  return TokenListOf(cx, world, element, &kClassListKey, "class", nullptr);
}

JSObject* ElementRelList(JSContext* cx, DomWorld* world, dom::Element* element) {
  return TokenListOf(cx, world, element, &kRelListKey, "rel",
                     element->HasTag("link") ? kLinkRelTokens : kHyperlinkRelTokens);
}

JSObject* ElementHtmlFor(JSContext* cx, DomWorld* world, dom::Element* element) {
  return TokenListOf(cx, world, element, &kHtmlForKey, "for", nullptr);
}

JSObject* ElementPartList(JSContext* cx, DomWorld* world, dom::Element* element) {
  return TokenListOf(cx, world, element, &kPartListKey, "part", nullptr);
}

JSObject* NewSheetWrapper(JSContext* cx, JS::HandleObject prototype, dom::StyleSheet* sheet) {
  JSObject* wrapper = JS_NewObjectWithGivenProto(cx, &kSheetClass, prototype);
  if (!wrapper) {
    return nullptr;
  }
  sheet->AddRef();
  JS::SetReservedSlot(wrapper, 0, JS::PrivateValue(sheet));
  return wrapper;
}

dom::StyleSheet* SheetOfWrapper(JSObject* object) {
  if (!object || JS::GetClass(object) != &kSheetClass) {
    return nullptr;
  }
  return JS::GetMaybePtrFromReservedSlot<dom::StyleSheet>(object, 0);
}

// --- CSSStyleDeclaration ----------------------------------------------------

StyleDeclarationTarget* ThisStyleDeclaration(JSContext* cx, const JS::CallArgs& args) {
  StyleDeclarationTarget* target =
      args.thisv().isObject() ? DeclarationOf(&args.thisv().toObject()) : nullptr;
  if (!target) {
    IllegalInvocation(cx);
  }
  return target;
}

bool StyleCssText(JSContext* cx, JS::CallArgs& args, StyleDeclarationTarget* self) {
  const dom::StyleDeclarations* declarations = SpecifiedDeclarations(*self);
  if (declarations && self->element) {
    return ReturnString(cx, args, dom::SerializeSpecifiedValues(*declarations).ToText());
  }
  return ReturnString(cx, args, declarations ? declarations->ToText() : "");
}

bool SetStyleCssText(JSContext* cx, JS::CallArgs&, StyleDeclarationTarget* self,
                     const std::string& text) {
  if (!RefuseComputedWrite(cx, *self, "cssText")) {
    return false;
  }
  dom::StyleDeclarations parsed = dom::StyleDeclarations::Parse(text, &DeclarationStands);
  if (self->detached) {
    self->detached = std::move(parsed);
  } else if (self->element) {
    // Each declaration as setProperty would set it, in order, its value
    // serialised once.
    dom::StyleDeclarations block;
    dom::StyleDeclarations written;
    for (const dom::StyleDeclaration& declaration : parsed.declarations()) {
      const std::string value =
          dom::SerializeSpecifiedValue(declaration.property, declaration.value);
      if (dom::SetInlineDeclaration(block, declaration.property, value, declaration.important)) {
        written.Set(declaration.property, value, declaration.important);
      }
    }
    self->element->SetAttribute("style", dom::SerializeSpecifiedValues(block, &written).ToText());
  } else if (self->sheet) {
    self->sheet->SetRuleDeclarations(self->rule_id, std::move(parsed));
  }
  return true;
}

bool StyleLength(JSContext*, JS::CallArgs& args, StyleDeclarationTarget* self) {
  args.rval().setNumber(static_cast<uint32_t>(DeclaredLonghands(*self).size()));
  return true;
}

bool StyleItem(JSContext* cx, JS::CallArgs& args, StyleDeclarationTarget* self, uint32_t index) {
  const std::vector<std::string> names = DeclaredLonghands(*self);
  return ReturnString(cx, args, index < names.size() ? names[index] : std::string());
}

bool StyleGetPropertyValue(JSContext* cx, JS::CallArgs& args, StyleDeclarationTarget* self,
                           const std::string& property) {
  return ReadProperty(cx, args, *self, dom::StyleDeclarations::UnaliasedName(property));
}

bool StyleGetPropertyPriority(JSContext* cx, JS::CallArgs& args, StyleDeclarationTarget* self,
                              const std::string& property) {
  const dom::StyleDeclarations* declarations = SpecifiedDeclarations(*self);
  const std::optional<dom::StyleDeclaration> declaration =
      declarations ? dom::FindThroughShorthands(*declarations,
                                                 dom::StyleDeclarations::UnaliasedName(property))
                   : std::nullopt;
  return ReturnString(cx, args, declaration && declaration->important ? "important" : "");
}

bool StyleSetProperty(JSContext* cx, JS::CallArgs&, StyleDeclarationTarget* self,
                      const std::string& property, const std::string& value,
                      const std::string& priority) {
  if (!RefuseComputedWrite(cx, *self, property)) {
    return false;
  }
  // A priority other than "important" (or none) leaves the declaration as
  // it was.
  const std::string lowered_priority = base::ToLowerASCII(priority);
  if (!lowered_priority.empty() && lowered_priority != "important") {
    return true;
  }
  // Custom properties keep their case; others are ASCII case-insensitive
  // (and a -webkit- alias is its property).
  const std::string name =
      property.starts_with("--") ? property : dom::StyleDeclarations::UnaliasedName(property);
  WriteProperty(*self, name, value, lowered_priority == "important");
  return true;
}

bool StyleRemoveProperty(JSContext* cx, JS::CallArgs& args, StyleDeclarationTarget* self,
                         const std::string& property) {
  if (!RefuseComputedWrite(cx, *self, property)) {
    return false;
  }
  const std::string name = dom::StyleDeclarations::UnaliasedName(property);
  const dom::StyleDeclaration* declaration = SpecifiedDeclarations(*self)->Find(name);
  // The value the property had, as removeProperty returns it.
  const std::string old_value = !declaration ? ""
                                : self->element
                                    ? dom::SerializeSpecifiedValue(name, declaration->value)
                                    : declaration->value;
  if (declaration) {
    WriteProperty(*self, name, "", /*important=*/false);
  }
  return ReturnString(cx, args, old_value);
}

bool CssProperty(JSContext* cx, JS::CallArgs& args, StyleDeclarationTarget* self,
                 const char* css_name) {
  return ReadProperty(cx, args, *self, css_name);
}

bool SetCssProperty(JSContext* cx, JS::CallArgs&, StyleDeclarationTarget* self,
                    const char* css_name, const std::string& value) {
  if (!RefuseComputedWrite(cx, *self, css_name)) {
    return false;
  }
  WriteProperty(*self, css_name, value, /*important=*/false);
  return true;
}

// --- DOMTokenList -----------------------------------------------------------

TokenListTarget* ThisTokenList(JSContext* cx, const JS::CallArgs& args) {
  JSObject* object = args.thisv().isObject() ? &args.thisv().toObject() : nullptr;
  if (!object || !js::IsProxy(object) || js::GetProxyHandler(object) != &kTokenListHandler) {
    IllegalInvocation(cx);
    return nullptr;
  }
  return TargetOf<TokenListTarget>(object);
}

bool TokenListLength(JSContext*, JS::CallArgs& args, TokenListTarget* self) {
  args.rval().setNumber(static_cast<uint32_t>(TokensOf(*self).size()));
  return true;
}

bool TokenListValue(JSContext* cx, JS::CallArgs& args, TokenListTarget* self) {
  const std::string* value = self->element->GetAttribute(self->attribute);
  return ReturnString(cx, args, value ? *value : "");
}

bool SetTokenListValue(JSContext*, JS::CallArgs&, TokenListTarget* self, const std::string& value) {
  self->element->SetAttribute(self->attribute, value);
  return true;
}

bool TokenListToString(JSContext* cx, JS::CallArgs& args, TokenListTarget* self) {
  return TokenListValue(cx, args, self);
}

bool TokenListItem(JSContext* cx, JS::CallArgs& args, TokenListTarget* self, uint32_t index) {
  const std::vector<std::string> tokens = TokensOf(*self);
  if (index >= tokens.size()) {
    args.rval().setNull();
    return true;
  }
  return ReturnString(cx, args, tokens[index]);
}

bool TokenListContains(JSContext*, JS::CallArgs& args, TokenListTarget* self,
                       const std::string& token) {
  const std::vector<std::string> classes = TokensOf(*self);
  args.rval().setBoolean(std::find(classes.begin(), classes.end(), token) != classes.end());
  return true;
}

bool TokenListAdd(JSContext* cx, JS::CallArgs&, TokenListTarget* self,
                  const std::vector<std::string>& tokens) {
  for (const std::string& token : tokens) {
    if (!CheckToken(cx, "add", token)) {
      return false;
    }
  }
  std::vector<std::string> classes = TokensOf(*self);
  for (const std::string& token : tokens) {
    if (std::find(classes.begin(), classes.end(), token) == classes.end()) {
      classes.push_back(token);
    }
  }
  WriteTokens(*self, classes);
  return true;
}

bool TokenListRemove(JSContext* cx, JS::CallArgs&, TokenListTarget* self,
                     const std::vector<std::string>& tokens) {
  for (const std::string& token : tokens) {
    if (!CheckToken(cx, "remove", token)) {
      return false;
    }
  }
  std::vector<std::string> classes = TokensOf(*self);
  std::erase_if(classes, [&](const std::string& name) {
    return std::find(tokens.begin(), tokens.end(), name) != tokens.end();
  });
  // An element without the attribute gets none from a remove.
  if (self->element->GetAttribute(self->attribute) || !classes.empty()) {
    WriteTokens(*self, classes);
  }
  return true;
}

bool TokenListToggle(JSContext* cx, JS::CallArgs& args, TokenListTarget* self,
                     const std::string& token, std::optional<bool> force) {
  if (!CheckToken(cx, "toggle", token)) {
    return false;
  }
  std::vector<std::string> classes = TokensOf(*self);
  auto it = std::find(classes.begin(), classes.end(), token);
  const bool present = it != classes.end();
  const bool want = force.value_or(!present);
  if (want && !present) {
    classes.push_back(token);
    WriteTokens(*self, classes);
  } else if (!want && present) {
    classes.erase(it);
    WriteTokens(*self, classes);
  }
  args.rval().setBoolean(want);
  return true;
}

bool TokenListReplace(JSContext* cx, JS::CallArgs& args, TokenListTarget* self,
                      const std::string& token, const std::string& new_token) {
  if (!CheckToken(cx, "replace", token) || !CheckToken(cx, "replace", new_token)) {
    return false;
  }
  std::vector<std::string> classes = TokensOf(*self);
  auto it = std::find(classes.begin(), classes.end(), token);
  if (it == classes.end()) {
    args.rval().setBoolean(false);
    return true;
  }
  const bool already = std::find(classes.begin(), classes.end(), new_token) != classes.end();
  if (already && *it != new_token) {
    classes.erase(it);
  } else {
    *it = new_token;
  }
  WriteTokens(*self, classes);
  args.rval().setBoolean(true);
  return true;
}

// supports(token): whether the renderer acts on the token (a list of an
// attribute without supported tokens throws).
bool TokenListSupports(JSContext* cx, JS::CallArgs& args, TokenListTarget* self,
                       const std::string& token) {
  if (!self->supported) {
    return idl::ThrowTypeError(cx, "Failed to execute 'supports' on 'DOMTokenList': DOMTokenList "
                                   "has no supported tokens.");
  }
  const std::string lower = base::ToLowerASCII(token);
  bool found = false;
  for (const char* const* supported = self->supported; *supported; ++supported) {
    found = found || lower == *supported;
  }
  args.rval().setBoolean(found);
  return true;
}

// --- CSSStyleSheet ----------------------------------------------------------

dom::StyleSheet* ThisSheet(JSContext* cx, const JS::CallArgs& args) {
  return SlotOfThis<dom::StyleSheet>(cx, args, &kSheetClass);
}

bool SheetType(JSContext* cx, JS::CallArgs& args, dom::StyleSheet*) {
  return ReturnString(cx, args, "text/css");
}

namespace {

// The <style> or <link> whose sheet `sheet` is in the world's document, or
// null (a constructed sheet, or one whose element left).
dom::Element* OwnerOf(JSContext* cx, const dom::StyleSheet* sheet) {
  DomWorld* world = DomWorld::FromCurrentRealm(cx);
  return world ? world->document()->OwnerOfSheet(*sheet) : nullptr;
}

}  // namespace

bool SheetHref(JSContext* cx, JS::CallArgs& args, dom::StyleSheet* self) {
  // A linked sheet's location is its URL; a <style>'s has none.
  if (self->location().empty()) {
    args.rval().setNull();
    return true;
  }
  return ReturnString(cx, args, self->location());
}

bool SheetOwnerNode(JSContext* cx, JS::CallArgs& args, dom::StyleSheet* self) {
  dom::Element* owner = OwnerOf(cx, self);
  JSObject* wrapper = owner ? DomWorld::FromCurrentRealm(cx)->Wrap(owner) : nullptr;
  if (owner && !wrapper) {
    return false;
  }
  args.rval().setObjectOrNull(wrapper);
  return true;
}

// The sheet whose @import rule loaded this one, or null.
bool SheetParentStyleSheet(JSContext* cx, JS::CallArgs& args, dom::StyleSheet* self) {
  dom::StyleSheet* parent = self->parent_sheet();
  JSObject* wrapper = parent ? DomWorld::FromCurrentRealm(cx)->WrapSheet(parent) : nullptr;
  if (parent && !wrapper) {
    return false;
  }
  args.rval().setObjectOrNull(wrapper);
  return true;
}

bool SheetTitle(JSContext* cx, JS::CallArgs& args, dom::StyleSheet* self) {
  dom::Element* owner = OwnerOf(cx, self);
  const std::string* title = owner ? owner->GetAttribute("title") : nullptr;
  if (!title || title->empty()) {
    args.rval().setNull();
    return true;
  }
  return ReturnString(cx, args, *title);
}

bool SheetDisabled(JSContext*, JS::CallArgs& args, dom::StyleSheet* self) {
  args.rval().setBoolean(self->disabled());
  return true;
}

bool SetSheetDisabled(JSContext*, JS::CallArgs&, dom::StyleSheet* self, bool disabled) {
  self->set_disabled(disabled);
  return true;
}

bool SheetOwnerRule(JSContext*, JS::CallArgs& args, dom::StyleSheet*) {
  // A world without the rules' script has no rule objects to hand out.
  args.rval().setNull();
  return true;
}

bool ConstructSheet(JSContext* cx, JS::CallArgs& args, const CSSStyleSheetInit& options) {
  DomWorld* world = DomWorld::FromCurrentRealm(cx);
  if (!world) {
    return IllegalInvocation(cx);
  }
  scoped_refptr<dom::StyleSheet> sheet =
      dom::StyleSheet::Parse("", dom::StyleSheet::Origin::kAuthor);
  // Made for the document of the world's window (the current global's).
  sheet->set_constructed(world->document() ? world->document()->serial() : 0);
  sheet->set_media(options.media);
  sheet->set_disabled(options.disabled);
  if (!world->context()->is_main_world()) {
    sheet->set_made_by_isolated_world();
  }
  JSObject* wrapper = world->WrapSheet(sheet.get());
  if (!wrapper) {
    return false;
  }
  args.rval().setObject(*wrapper);
  return true;
}

namespace {

// The CSSOM interface each kind of rule is.
const char* RuleInterface(dom::CssRule::Type type) {
  using Type = dom::CssRule::Type;
  switch (type) {
    case Type::kStyle:
      return "CSSStyleRule";
    case Type::kImport:
      return "CSSImportRule";
    case Type::kMedia:
      return "CSSMediaRule";
    case Type::kFontFace:
      return "CSSFontFaceRule";
    case Type::kPage:
      return "CSSPageRule";
    case Type::kKeyframes:
      return "CSSKeyframesRule";
    case Type::kKeyframe:
      return "CSSKeyframeRule";
    case Type::kNamespace:
      return "CSSNamespaceRule";
    case Type::kSupports:
      return "CSSSupportsRule";
    case Type::kContainer:
      return "CSSContainerRule";
    case Type::kLayerBlock:
      return "CSSLayerBlockRule";
    case Type::kLayerStatement:
      return "CSSLayerStatementRule";
  }
  return "CSSRule";
}

// A rule and the rules in it, as the platform script reads them (its
// text is asked for apart: ruleText).
base::Value::Dict RuleNode(const dom::CssRule& rule) {
  base::Value::Dict item;
  // Ids stay below 2^53: a number in script.
  item.Set("id", static_cast<double>(rule.id));
  item.Set("kind", RuleInterface(rule.type));
  item.Set("prelude", rule.prelude);
  item.Set("extra", rule.extra);
  // Always present: a script reading the tree never reaches a property a
  // page put on Object.prototype.
  base::Value::List children;
  for (const std::unique_ptr<dom::CssRule>& child : rule.children) {
    children.Append(RuleNode(*child));
  }
  item.Set("rules", std::move(children));
  return item;
}

base::Value::List RuleTree(const std::vector<std::unique_ptr<dom::CssRule>>& rules) {
  base::Value::List list;
  for (const std::unique_ptr<dom::CssRule>& rule : rules) {
    list.Append(RuleNode(*rule));
  }
  return list;
}

// The DOMException of a refused edit, thrown; `what` names the operation.
bool ThrowRuleEditError(JSContext* cx, dom::RuleEditError error, std::string_view what,
                        std::string_view rule) {
  using Error = dom::RuleEditError;
  const std::string prefix = "Failed to execute " + std::string(what) + ": ";
  switch (error) {
    case Error::kNone:
      return true;
    case Error::kSyntax:
      return idl::ThrowDomException(cx, idl::DomExceptionName::kSyntaxError,
                                    prefix + "Failed to parse the rule '" + std::string(rule) +
                                        "'.");
    case Error::kIndexSize:
      return idl::ThrowDomException(cx, idl::DomExceptionName::kIndexSizeError,
                                    prefix + "The index provided is outside the rules.");
    case Error::kHierarchy:
      return idl::ThrowDomException(cx, idl::DomExceptionName::kHierarchyRequestError,
                                    prefix + "The rule cannot be inserted there.");
    case Error::kInvalidState:
      return idl::ThrowDomException(cx, idl::DomExceptionName::kInvalidStateError,
                                    prefix + "A namespace rule stands only among @import and "
                                             "@namespace rules.");
    case Error::kNotFound:
      return idl::ThrowDomException(cx, idl::DomExceptionName::kInvalidStateError,
                                    prefix + "The rule is no longer in its sheet.");
  }
  return false;
}

// Inserts `text` at `index` of the rules of `parent_id` (0: the sheet's
// own), or throws the DOMException of the refusal (`what` names the
// operation). An @import the sheet takes is fetched by the page's loader,
// as the imports it parsed are.
bool InsertRule(JSContext* cx, dom::StyleSheet* sheet, uint64_t parent_id, std::string_view text,
                size_t index, std::string_view what) {
  const dom::RuleEditError error = sheet->InsertRuleInto(parent_id, text, index);
  if (error != dom::RuleEditError::kNone) {
    return ThrowRuleEditError(cx, error, what, text);
  }
  if (parent_id == 0 && index < sheet->top_rules().size() &&
      sheet->top_rules()[index]->type == dom::CssRule::Type::kImport) {
    if (DomWorld* world = DomWorld::FromCurrentRealm(cx)) {
      world->document()->DidChangeStyleSheetImports();
    }
  }
  return true;
}

// Replaces the rules of a constructed sheet with those of `text`; another
// sheet's are its element's, and refused with a NotAllowedError.
// Whether the sheet's rules may be replaced (a constructed sheet's), with
// a NotAllowedError thrown when not.
bool CheckReplaceable(JSContext* cx, const dom::StyleSheet* sheet, std::string_view what) {
  if (!sheet->constructed()) {
    return idl::ThrowDomException(cx, idl::DomExceptionName::kNotAllowedError,
                                  "Failed to execute " + std::string(what) +
                                      ": Can't call replace on non-constructed CSSStyleSheets.");
  }
  return true;
}

bool ReplaceRules(JSContext* cx, dom::StyleSheet* sheet, std::string_view text,
                  std::string_view what) {
  if (!CheckReplaceable(cx, sheet, what)) {
    return false;
  }
  sheet->ReplaceSync(text);
  return true;
}

// The sheet of a CSSStyleSheet object (argument 0 of the natives below),
// or null with a TypeError thrown.
dom::StyleSheet* SheetArgument(ScriptArguments& args) {
  JS::HandleValue value = args.args().get(0);
  dom::StyleSheet* sheet = value.isObject() ? SheetOfWrapper(&value.toObject()) : nullptr;
  if (!sheet) {
    args.ThrowTypeError("Illegal invocation: not a CSSStyleSheet");
  }
  return sheet;
}

// A rule's id (argument `index`): a whole number.
std::optional<uint64_t> RuleIdAt(ScriptArguments& args, size_t index) {
  std::optional<double> id = args.UnrestrictedDoubleAt(index);
  if (!id) {
    return std::nullopt;
  }
  if (!(*id >= 0) || *id > 9007199254740991.0 || *id != static_cast<double>(static_cast<uint64_t>(*id))) {
    args.ThrowTypeError("not a rule id");
    return std::nullopt;
  }
  return static_cast<uint64_t>(*id);
}

// An index argument as unsigned long keeps it; any other number is past
// every end.
size_t IndexFrom(double index) {
  return index >= 0 && index <= 4294967295.0 ? static_cast<size_t>(index) : SIZE_MAX;
}

// importedSheet(sheet, ruleId): the sheet the @import rule loaded, or null.
bool ImportedSheetNative(ScriptArguments& args) {
  dom::StyleSheet* sheet = SheetArgument(args);
  if (!sheet) {
    return false;
  }
  std::optional<uint64_t> rule_id = RuleIdAt(args, 1);
  if (!rule_id) {
    return false;
  }
  dom::StyleSheet* imported = sheet->ImportedSheetOfRule(*rule_id);
  JSObject* wrapper =
      imported ? DomWorld::FromCurrentRealm(args.cx())->WrapSheet(imported) : nullptr;
  if (imported && !wrapper) {
    return false;
  }
  args.args().rval().setObjectOrNull(wrapper);
  return true;
}

// sheetParent(sheet): [the sheet whose @import rule loaded it, that rule's
// id], or null.
bool SheetParentNative(ScriptArguments& args) {
  JSContext* cx = args.cx();
  dom::StyleSheet* sheet = SheetArgument(args);
  if (!sheet) {
    return false;
  }
  dom::StyleSheet* parent = sheet->parent_sheet();
  if (!parent) {
    args.args().rval().setNull();
    return true;
  }
  JS::RootedObject pair(cx, JS::NewArrayObject(cx, 2));
  JS::RootedValue parent_value(cx);
  JSObject* wrapper = DomWorld::FromCurrentRealm(cx)->WrapSheet(parent);
  if (!pair || !wrapper) {
    return false;
  }
  parent_value.setObject(*wrapper);
  JS::RootedValue id(cx, JS::NumberValue(static_cast<double>(sheet->owner_rule_id())));
  if (!JS_DefineElement(cx, pair, 0, parent_value, JSPROP_ENUMERATE) ||
      !JS_DefineElement(cx, pair, 1, id, JSPROP_ENUMERATE)) {
    return false;
  }
  args.args().rval().setObject(*pair);
  return true;
}

// ruleVersion(sheet): the sheet's version, which changes with its rules.
bool RuleVersionNative(ScriptArguments& args) {
  dom::StyleSheet* sheet = SheetArgument(args);
  if (!sheet) {
    return false;
  }
  args.args().rval().setNumber(static_cast<double>(sheet->version()));
  return true;
}

// insertRuleInto(sheet, parentId, text, index, what): the grouping (or
// @keyframes) rule's insertRule; the index, or a DOMException thrown.
bool InsertRuleIntoNative(ScriptArguments& args) {
  dom::StyleSheet* sheet = SheetArgument(args);
  if (!sheet) {
    return false;
  }
  std::optional<uint64_t> parent = RuleIdAt(args, 1);
  std::optional<std::string> text = parent ? args.DomStringAt(2) : std::nullopt;
  std::optional<double> index = text ? args.UnrestrictedDoubleAt(3) : std::nullopt;
  std::optional<std::string> what = index ? args.DomStringAt(4) : std::nullopt;
  if (!what) {
    return false;
  }
  const size_t at = IndexFrom(*index);
  if (!InsertRule(args.cx(), sheet, *parent, *text, at, *what)) {
    return false;
  }
  args.args().rval().setNumber(static_cast<double>(at));
  return true;
}

// deleteRuleFrom(sheet, parentId, index, what).
bool DeleteRuleFromNative(ScriptArguments& args) {
  dom::StyleSheet* sheet = SheetArgument(args);
  if (!sheet) {
    return false;
  }
  std::optional<uint64_t> parent = RuleIdAt(args, 1);
  std::optional<double> index = parent ? args.UnrestrictedDoubleAt(2) : std::nullopt;
  std::optional<std::string> what = index ? args.DomStringAt(3) : std::nullopt;
  if (!what) {
    return false;
  }
  const size_t at = IndexFrom(*index);
  const dom::RuleEditError error = sheet->DeleteRuleFrom(*parent, at);
  args.args().rval().setUndefined();
  return error == dom::RuleEditError::kNone || ThrowRuleEditError(args.cx(), error, *what, "");
}

// setRulePrelude(sheet, id, text) (a style rule's selectorText or a
// keyframe's keyText) and setRuleMedia: whether the sheet took the edit
// (false when the text does not parse).
bool RuleStringEditNative(bool (dom::StyleSheet::*edit)(uint64_t, std::string_view),
                          ScriptArguments& args) {
  dom::StyleSheet* sheet = SheetArgument(args);
  std::optional<uint64_t> id = sheet ? RuleIdAt(args, 1) : std::nullopt;
  std::optional<std::string> text = id ? args.DomStringAt(2) : std::nullopt;
  if (!text) {
    return false;
  }
  args.args().rval().setBoolean((sheet->*edit)(*id, *text));
  return true;
}

// keyframeIndex(sheet, keyframesId, key): the index of the keyframe
// deleteRule(key) takes out (the last of that key), or -1.
bool KeyframeIndexNative(ScriptArguments& args) {
  dom::StyleSheet* sheet = SheetArgument(args);
  std::optional<uint64_t> id = sheet ? RuleIdAt(args, 1) : std::nullopt;
  std::optional<std::string> key = id ? args.DomStringAt(2) : std::nullopt;
  if (!key) {
    return false;
  }
  std::optional<size_t> index = sheet->FindKeyframe(*id, *key);
  args.args().rval().setNumber(index ? static_cast<double>(*index) : -1.0);
  return true;
}

// ruleStyle(sheet, id): a new CSSStyleDeclaration over the block of the
// rule `id` (a style rule's, @page's, @font-face's, a keyframe's), live:
// what it writes is the rule's, and so the cascade's. A null sheet (a
// rule taken out before its style was asked for) gives an empty block of
// its own.
bool RuleStyleNative(ScriptArguments& args) {
  dom::StyleSheet* sheet = args.args().get(0).isNull() ? nullptr : SheetArgument(args);
  std::optional<uint64_t> id =
      sheet || args.args().get(0).isNull() ? RuleIdAt(args, 1) : std::nullopt;
  if (!id) {
    return false;
  }
  DomWorld* world = DomWorld::FromCurrentRealm(args.cx());
  if (!world) {
    return args.ThrowTypeError("Illegal invocation: no document");
  }
  auto target = std::make_unique<StyleDeclarationTarget>();
  target->sheet = sheet;
  target->rule_id = *id;
  if (!sheet) {
    target->detached.emplace();
  }
  JSObject* object = NewDeclaration(args.cx(), world, std::move(target));
  if (!object) {
    return false;
  }
  args.args().rval().setObject(*object);
  return true;
}

// detachRuleStyle(style): the rule `style` stands for is about to leave
// its sheet; the object keeps a copy of the block from now on.
bool DetachRuleStyleNative(ScriptArguments& args) {
  JS::HandleValue value = args.args().get(0);
  StyleDeclarationTarget* target = value.isObject() ? DeclarationOf(&value.toObject()) : nullptr;
  if (!target || target->element || target->detached) {
    return args.ThrowTypeError("Illegal invocation: not a rule's CSSStyleDeclaration");
  }
  const dom::StyleDeclarations* block =
      target->sheet ? target->sheet->RuleDeclarations(target->rule_id) : nullptr;
  target->detached = block ? *block : dom::StyleDeclarations();
  target->sheet = nullptr;
  args.args().rval().setUndefined();
  return true;
}

// ruleTree(sheet): the sheet's rules as a tree of plain objects,
// {version, rules: [{id, kind, prelude, extra, rules}]}.
bool RuleTreeNative(ScriptArguments& args) {
  dom::StyleSheet* sheet = SheetArgument(args);
  if (!sheet) {
    return false;
  }
  base::Value::Dict tree;
  tree.Set("version", static_cast<double>(sheet->version()));
  tree.Set("rules", RuleTree(sheet->top_rules()));
  return args.ReturnValue(base::Value(std::move(tree)));
}

// ruleText(sheet, id): the rule's text, or null when it is not in the
// sheet.
bool RuleTextNative(ScriptArguments& args) {
  dom::StyleSheet* sheet = SheetArgument(args);
  std::optional<uint64_t> id = sheet ? RuleIdAt(args, 1) : std::nullopt;
  if (!id) {
    return false;
  }
  const dom::CssRule* rule = sheet->FindRule(*id);
  if (!rule) {
    args.args().rval().setNull();
    return true;
  }
  return args.ReturnValue(base::Value(rule->CssText()));
}

// ruleAt(sheet, parentId, index): the rule at `index` of the sheet's
// (parentId 0) or a rule's rules, as the tree has it; null when none.
bool RuleAtNative(ScriptArguments& args) {
  dom::StyleSheet* sheet = SheetArgument(args);
  std::optional<uint64_t> parent_id = sheet ? RuleIdAt(args, 1) : std::nullopt;
  std::optional<double> index = parent_id ? args.UnrestrictedDoubleAt(2) : std::nullopt;
  if (!index) {
    return false;
  }
  const dom::CssRule* parent = *parent_id ? sheet->FindRule(*parent_id) : nullptr;
  const std::vector<std::unique_ptr<dom::CssRule>>* rules =
      *parent_id ? (parent ? &parent->children : nullptr) : &sheet->top_rules();
  if (!rules || !(*index >= 0) || *index >= static_cast<double>(rules->size())) {
    args.args().rval().setNull();
    return true;
  }
  return args.ReturnValue(base::Value(RuleNode(*(*rules)[static_cast<size_t>(*index)])));
}

// replaceRules(sheet, text, what): replaceSync's edit.
bool ReplaceRulesNative(ScriptArguments& args) {
  dom::StyleSheet* sheet = SheetArgument(args);
  std::optional<std::string> text = sheet ? args.DomStringAt(1) : std::nullopt;
  std::optional<std::string> what = text ? args.DomStringAt(2) : std::nullopt;
  if (!what) {
    return false;
  }
  args.args().rval().setUndefined();
  return ReplaceRules(args.cx(), sheet, *text, *what);
}

// checkReplaceable(sheet, what): throws what replaceRules would refuse
// with, before the script lets the old rules go.
bool CheckReplaceableNative(ScriptArguments& args) {
  dom::StyleSheet* sheet = SheetArgument(args);
  std::optional<std::string> what = sheet ? args.DomStringAt(1) : std::nullopt;
  if (!what) {
    return false;
  }
  args.args().rval().setUndefined();
  return CheckReplaceable(args.cx(), sheet, *what);
}

// sheetMedia(sheet): the text of the sheet's media list: its element's
// media attribute, or a constructed sheet's own list.
bool SheetMediaNative(ScriptArguments& args) {
  dom::StyleSheet* sheet = SheetArgument(args);
  if (!sheet) {
    return false;
  }
  if (dom::Element* owner = OwnerOf(args.cx(), sheet)) {
    const std::string* media = owner->GetAttribute("media");
    return args.ReturnValue(base::Value(media ? *media : std::string()));
  }
  return args.ReturnValue(base::Value(sheet->media()));
}

// setSheetMedia(sheet, text): sets that text (the element's attribute).
bool SetSheetMediaNative(ScriptArguments& args) {
  dom::StyleSheet* sheet = SheetArgument(args);
  std::optional<std::string> text = sheet ? args.DomStringAt(1) : std::nullopt;
  if (!text) {
    return false;
  }
  if (dom::Element* owner = OwnerOf(args.cx(), sheet)) {
    owner->SetAttribute("media", *text);
  } else {
    sheet->set_media(*text);
  }
  args.args().rval().setUndefined();
  return true;
}

#include "renderer/bindings/cssom_rule_interfaces.inc"

}  // namespace

bool InstallStyleSheetInterfaces(DomWorld* world) {
  return world->InstallModuleInterfaces(kModuleInterfaces, std::size(kModuleInterfaces));
}

bool DefineStyleSheetNatives(ScriptContext* context, JS::HandleObject natives) {
  return context->DefineFunction(natives, "ruleVersion", 1,
                                 base::BindRepeating(&RuleVersionNative)) &&
         context->DefineFunction(natives, "ruleTree", 1, base::BindRepeating(&RuleTreeNative)) &&
         context->DefineFunction(natives, "ruleText", 2, base::BindRepeating(&RuleTextNative)) &&
         context->DefineFunction(natives, "ruleAt", 3, base::BindRepeating(&RuleAtNative)) &&
         context->DefineFunction(natives, "insertRuleInto", 5,
                                 base::BindRepeating(&InsertRuleIntoNative)) &&
         context->DefineFunction(natives, "deleteRuleFrom", 4,
                                 base::BindRepeating(&DeleteRuleFromNative)) &&
         context->DefineFunction(natives, "keyframeIndex", 3,
                                 base::BindRepeating(&KeyframeIndexNative)) &&
         context->DefineFunction(
             natives, "setRulePrelude", 3,
             base::BindRepeating(&RuleStringEditNative, &dom::StyleSheet::SetRulePrelude)) &&
         // MediaList.mediaText of @media or @import.
         context->DefineFunction(
             natives, "setRuleMedia", 3,
             base::BindRepeating(&RuleStringEditNative, &dom::StyleSheet::SetRuleMedia)) &&
         context->DefineFunction(natives, "ruleStyle", 2, base::BindRepeating(&RuleStyleNative)) &&
         context->DefineFunction(natives, "detachRuleStyle", 1,
                                 base::BindRepeating(&DetachRuleStyleNative)) &&
         context->DefineFunction(natives, "checkReplaceable", 2,
                                 base::BindRepeating(&CheckReplaceableNative)) &&
         context->DefineFunction(natives, "replaceRules", 3,
                                 base::BindRepeating(&ReplaceRulesNative)) &&
         context->DefineFunction(natives, "sheetMedia", 1,
                                 base::BindRepeating(&SheetMediaNative)) &&
         context->DefineFunction(natives, "setSheetMedia", 2,
                                 base::BindRepeating(&SetSheetMediaNative)) &&
         context->DefineFunction(natives, "importedSheet", 2,
                                 base::BindRepeating(&ImportedSheetNative)) &&
         context->DefineFunction(natives, "sheetParent", 1,
                                 base::BindRepeating(&SheetParentNative));
}

// The sheet's rules as plain objects {cssText, selectorText} (what a
// world without the platform's scripts, a product script's, sees; the
// page's world makes the CSSOM's rule objects of ruleTree instead).
bool SheetRules(JSContext* cx, JS::CallArgs& args, dom::StyleSheet* self) {
  base::Value::List rules;
  for (const std::unique_ptr<dom::CssRule>& rule : self->top_rules()) {
    base::Value::Dict item;
    item.Set("cssText", rule->CssText());
    item.Set("selectorText", rule->type == dom::CssRule::Type::kStyle ? rule->prelude : "");
    rules.Append(std::move(item));
  }
  return FromBaseValue(cx, base::Value(std::move(rules)), args.rval());
}

bool SheetInsertRule(JSContext* cx, JS::CallArgs& args, dom::StyleSheet* self,
                     const std::string& rule, uint32_t index) {
  if (!InsertRule(cx, self, 0, rule, index, "'insertRule' on 'CSSStyleSheet'")) {
    return false;
  }
  args.rval().setNumber(index);
  return true;
}

bool SheetDeleteRule(JSContext* cx, JS::CallArgs& args, dom::StyleSheet* self, uint32_t index) {
  const dom::RuleEditError error = self->DeleteRuleFrom(0, index);
  args.rval().setUndefined();
  return error == dom::RuleEditError::kNone ||
         ThrowRuleEditError(cx, error, "'deleteRule' on 'CSSStyleSheet'", "");
}

bool SheetReplaceSync(JSContext* cx, JS::CallArgs&, dom::StyleSheet* self,
                      const std::string& text) {
  return ReplaceRules(cx, self, text, "'replaceSync' on 'CSSStyleSheet'");
}

bool SheetReplace(JSContext* cx, JS::CallArgs& args, dom::StyleSheet* self,
                  const std::string& text) {
  if (!ReplaceRules(cx, self, text, "'replace' on 'CSSStyleSheet'")) {
    return false;
  }
  JSObject* promise = JS::CallOriginalPromiseResolve(cx, args.thisv());
  if (!promise) {
    return false;
  }
  args.rval().setObject(*promise);
  return true;
}

// --- Window -----------------------------------------------------------------

bool WindowGetComputedStyle(JSContext* cx, JS::CallArgs& args, DomWorld* self,
                            dom::Element* element, const std::optional<std::string>&) {
  JSObject* computed = NewComputedStyle(cx, self, element);
  if (!computed) {
    return false;
  }
  args.rval().setObject(*computed);
  return true;
}

}  // namespace script
