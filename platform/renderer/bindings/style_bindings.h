// The style objects of a world: an element's style and computed style
// (CSSStyleDeclaration), its classList (DOMTokenList) and style sheets
// (CSSStyleSheet). Their members' glue is generated from cssom.idl; these
// are the functions it calls, with `this` already checked and every
// argument converted. Each sets args.rval() where the member returns a
// value. Private to the binding layer (its declarations use the generated
// dictionaries).
#ifndef RENDERER_BINDINGS_STYLE_BINDINGS_H_
#define RENDERER_BINDINGS_STYLE_BINDINGS_H_

#include <jsapi.h>

#include <optional>
#include <string>

#include "renderer/bindings/dom_dictionaries.h"

namespace dom {
class Element;
class StyleSheet;
}  // namespace dom

namespace script {

class DomWorld;
class ScriptContext;

// What a CSSStyleDeclaration stands for: an element's inline style, or
// its computed style (read-only).
struct StyleDeclarationTarget;
// What a DOMTokenList stands for: one of an element's attributes.
struct TokenListTarget;

// el.style (one object per element and world) and getComputedStyle(el)
// (a new object each call); null when out of memory.
JSObject* ElementStyle(JSContext* cx, DomWorld* world, dom::Element* element);
JSObject* NewComputedStyle(JSContext* cx, DomWorld* world, dom::Element* element);
// el.classList (one object per element and world); null when out of memory.
JSObject* ElementClassList(JSContext* cx, DomWorld* world, dom::Element* element);
// a.relList, area.relList, link.relList and output.htmlFor, the same way.
JSObject* ElementRelList(JSContext* cx, DomWorld* world, dom::Element* element);
JSObject* ElementHtmlFor(JSContext* cx, DomWorld* world, dom::Element* element);
// element.part: the names a shadow tree exposes the element by (::part()).
JSObject* ElementPartList(JSContext* cx, DomWorld* world, dom::Element* element);
// A new wrapper of `sheet` with `prototype`, and the sheet of a wrapper
// (of any world) or null.
JSObject* NewSheetWrapper(JSContext* cx, JS::HandleObject prototype, dom::StyleSheet* sheet);
dom::StyleSheet* SheetOfWrapper(JSObject* object);

// --- CSSStyleDeclaration ---
StyleDeclarationTarget* ThisStyleDeclaration(JSContext* cx, const JS::CallArgs& args);
bool StyleCssText(JSContext* cx, JS::CallArgs& args, StyleDeclarationTarget* self);
bool SetStyleCssText(JSContext* cx, JS::CallArgs& args, StyleDeclarationTarget* self,
                     const std::string& text);
bool StyleLength(JSContext* cx, JS::CallArgs& args, StyleDeclarationTarget* self);
bool StyleItem(JSContext* cx, JS::CallArgs& args, StyleDeclarationTarget* self, uint32_t index);
bool StyleGetPropertyValue(JSContext* cx, JS::CallArgs& args, StyleDeclarationTarget* self,
                           const std::string& property);
bool StyleGetPropertyPriority(JSContext* cx, JS::CallArgs& args, StyleDeclarationTarget* self,
                              const std::string& property);
bool StyleSetProperty(JSContext* cx, JS::CallArgs& args, StyleDeclarationTarget* self,
                      const std::string& property, const std::string& value,
                      const std::string& priority);
bool StyleRemoveProperty(JSContext* cx, JS::CallArgs& args, StyleDeclarationTarget* self,
                         const std::string& property);
// The CSS property attributes (el.style.backgroundColor): `css_name` is
// the property's CSS name.
bool CssProperty(JSContext* cx, JS::CallArgs& args, StyleDeclarationTarget* self,
                 const char* css_name);
bool SetCssProperty(JSContext* cx, JS::CallArgs& args, StyleDeclarationTarget* self,
                    const char* css_name, const std::string& value);

// --- DOMTokenList ---
TokenListTarget* ThisTokenList(JSContext* cx, const JS::CallArgs& args);
bool TokenListLength(JSContext* cx, JS::CallArgs& args, TokenListTarget* self);
bool TokenListValue(JSContext* cx, JS::CallArgs& args, TokenListTarget* self);
bool SetTokenListValue(JSContext* cx, JS::CallArgs& args, TokenListTarget* self,
                       const std::string& value);
bool TokenListItem(JSContext* cx, JS::CallArgs& args, TokenListTarget* self, uint32_t index);
bool TokenListContains(JSContext* cx, JS::CallArgs& args, TokenListTarget* self,
                       const std::string& token);
bool TokenListAdd(JSContext* cx, JS::CallArgs& args, TokenListTarget* self,
                  const std::vector<std::string>& tokens);
bool TokenListRemove(JSContext* cx, JS::CallArgs& args, TokenListTarget* self,
                     const std::vector<std::string>& tokens);
bool TokenListToggle(JSContext* cx, JS::CallArgs& args, TokenListTarget* self,
                     const std::string& token, std::optional<bool> force);
bool TokenListReplace(JSContext* cx, JS::CallArgs& args, TokenListTarget* self,
                      const std::string& token, const std::string& new_token);
bool TokenListToString(JSContext* cx, JS::CallArgs& args, TokenListTarget* self);
bool TokenListSupports(JSContext* cx, JS::CallArgs& args, TokenListTarget* self,
                       const std::string& token);

// --- StyleSheet and CSSStyleSheet ---
dom::StyleSheet* ThisSheet(JSContext* cx, const JS::CallArgs& args);
bool SheetType(JSContext* cx, JS::CallArgs& args, dom::StyleSheet* self);
bool SheetHref(JSContext* cx, JS::CallArgs& args, dom::StyleSheet* self);
bool SheetOwnerNode(JSContext* cx, JS::CallArgs& args, dom::StyleSheet* self);
bool SheetParentStyleSheet(JSContext* cx, JS::CallArgs& args, dom::StyleSheet* self);
bool SheetTitle(JSContext* cx, JS::CallArgs& args, dom::StyleSheet* self);
bool SheetDisabled(JSContext* cx, JS::CallArgs& args, dom::StyleSheet* self);
bool SetSheetDisabled(JSContext* cx, JS::CallArgs& args, dom::StyleSheet* self, bool disabled);
bool ConstructSheet(JSContext* cx, JS::CallArgs& args, const CSSStyleSheetInit& options);
bool SheetOwnerRule(JSContext* cx, JS::CallArgs& args, dom::StyleSheet* self);
// What a world without the platform's scripts gets of the members whose
// objects are the script's (cssom.idl).
bool SheetRules(JSContext* cx, JS::CallArgs& args, dom::StyleSheet* self);
bool SheetInsertRule(JSContext* cx, JS::CallArgs& args, dom::StyleSheet* self,
                     const std::string& rule, uint32_t index);
bool SheetDeleteRule(JSContext* cx, JS::CallArgs& args, dom::StyleSheet* self, uint32_t index);
bool SheetReplace(JSContext* cx, JS::CallArgs& args, dom::StyleSheet* self,
                  const std::string& text);
bool SheetReplaceSync(JSContext* cx, JS::CallArgs& args, dom::StyleSheet* self,
                      const std::string& text);

// The rule interfaces (cssom_rules.idl) in `world`; false when the engine
// ran out of memory.
[[nodiscard]] bool InstallStyleSheetInterfaces(DomWorld* world);
// The natives the CSSOM part of interfaces.js implements the rule
// interfaces with: the sheet's tree of rules, the edits of it, and the
// version that tells the script its view of a sheet's rules is stale.
bool DefineStyleSheetNatives(ScriptContext* context, JS::HandleObject natives);

// --- Window ---
bool WindowGetComputedStyle(JSContext* cx, JS::CallArgs& args, DomWorld* self,
                            dom::Element* element, const std::optional<std::string>& pseudo);

}  // namespace script

#endif  // RENDERER_BINDINGS_STYLE_BINDINGS_H_
