// The console's text of a page's values, as the Console standard's
// Formatter and Printer produce it, without running any of the page's code:
// strings as they are, other primitives as the language writes them, and
// objects by what the engine knows of them (their class, an array's length,
// a function's name, an error's message, a regular expression's source),
// never through the page's own toString, valueOf or getters.
//
// Main thread of the script's isolate.
#ifndef RENDERER_BINDINGS_CONSOLE_FORMATTER_H_
#define RENDERER_BINDINGS_CONSOLE_FORMATTER_H_

#include <jsapi.h>

#include <string>
#include <vector>

namespace script::console {

// One value's text. A value the engine cannot describe reads as "Object".
std::string FormatValue(JSContext* cx, JS::HandleValue value);

// The arguments from `first` on, through the Formatter: when the first of
// them is a string, its %s, %d, %i, %f, %o, %O and %c each take the next
// argument (%c's is a style, written as nothing) and "%%" is one "%"; every
// argument left is written after it. `parts` gets one text per argument
// (the formatted first one, then the rest), `text` them joined with spaces.
struct FormattedArguments {
  std::vector<std::string> parts;
  std::string text;
};
FormattedArguments FormatArguments(JSContext* cx, const JS::CallArgs& args, unsigned first);

}  // namespace script::console

#endif  // RENDERER_BINDINGS_CONSOLE_FORMATTER_H_
