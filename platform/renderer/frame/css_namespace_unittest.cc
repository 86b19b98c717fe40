// The CSS namespace (idl/css.idl, css_namespace.h) in a page, through the
// frame's real objects: the object Web IDL makes of a namespace, the
// glue's conversions, and what escape() and supports() answer. jsdom has
// no CSS namespace, so the expected values are CSSOM's, worked out by hand.
#include <string>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

const std::string kCssPrelude =
    std::string(kSurfacePrelude) +
    "const kind = f => { try { f(); return 'none'; } catch (e) { return e.name; } };";

class CssNamespaceTest : public SitePageTest {};

// A namespace is an ordinary object tagged with its name, a writable,
// configurable, non-enumerable property of the window; its operations are
// enumerable functions, and there is no interface object to construct.
TEST_F(CssNamespaceTest, TheNamespaceIsAnObjectAsWebIdlMakesIt) {
  const ExpressionCase kCases[] = {
      {"shape(window, 'CSS')", "undefined,undefined,object,false,true,true"},
      {"shape(CSS, 'escape')", "undefined,undefined,function,true,true,true"},
      {"shape(CSS, 'supports')", "undefined,undefined,function,true,true,true"},
      {"[Object.getPrototypeOf(CSS) === Object.prototype, Object.prototype.toString.call(CSS),"
       " CSS.escape.length, CSS.supports.length, CSS.escape.name, typeof CSS.prototype].join()",
       "true,[object CSS],1,1,escape,undefined"},
      {"kind(() => new CSS.escape('a'))", "TypeError"},
      {"CSS.escape.call(null, 'a b') + CSS.supports.call(5, 'color', 'red')", "a\\ btrue"},
  };
  ExpectEachExpression(site_, kCssPrelude, kCases);
}

// escape(): a NUL is U+FFFD, controls and a leading digit (after a '-'
// too) are hex escapes, a lone '-' is escaped, other ASCII punctuation is
// backslashed, and non-ASCII characters, '-' and '_' stay.
TEST_F(CssNamespaceTest, EscapeWritesAnIdentifierASelectorCanHold) {
  const ExpressionCase kCases[] = {
      {"CSS.escape('0a')", "\\30 a"},
      {"CSS.escape('-0a')", "-\\30 a"},
      {"CSS.escape('--0')", "--0"},
      {"CSS.escape('-')", "\\-"},
      {"CSS.escape('-a')", "-a"},
      {"CSS.escape('a\\u0000b') === 'a\\ufffdb'", "true"},
      {"CSS.escape('\\u0001\\u001f\\u007f')", "\\1 \\1f \\7f "},
      {"CSS.escape('a b.c#d:e')", "a\\ b\\.c\\#d\\:e"},
      {"CSS.escape('\\u00e9_-\\ud83d\\ude00') === '\\u00e9_-\\ud83d\\ude00'", "true"},
      {"CSS.escape(12)", "\\31 2"},
      {"CSS.escape('')", ""},
      {"kind(() => CSS.escape())", "TypeError"},
      {"kind(() => CSS.escape(Symbol()))", "TypeError"},
  };
  ExpectEachExpression(site_, kCssPrelude, kCases);
}

// supports(): two arguments test a declaration (an undefined value is
// "undefined"), one a condition (a bare declaration as if in parentheses).
TEST_F(CssNamespaceTest, SupportsTestsADeclarationOrACondition) {
  const ExpressionCase kCases[] = {
      {"CSS.supports('display', 'flex')", "true"},
      {"CSS.supports('display', 'nonsense')", "false"},
      {"CSS.supports('DISPLAY', 'grid')", "true"},
      {"CSS.supports(' display', 'flex')", "false"},
      {"CSS.supports('--custom', 'anything at all')", "true"},
      {"CSS.supports('color', undefined)", "false"},
      {"CSS.supports('(display: flex)')", "true"},
      {"CSS.supports('display: flex')", "true"},
      {"CSS.supports('(display: flex) and (not (color: nonsense))')", "true"},
      {"CSS.supports('(display: nonsense) or (color: red)')", "true"},
      {"CSS.supports('display')", "false"},
      {"kind(() => CSS.supports())", "TypeError"},
      {"kind(() => CSS.supports('color', Symbol()))", "TypeError"},
  };
  ExpectEachExpression(site_, kCssPrelude, kCases);
}

}  // namespace
}  // namespace content
