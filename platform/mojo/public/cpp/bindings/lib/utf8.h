// UTF-8 checks of received strings. Invalid text is delivered unchanged but
// counted in the boolean histogram "Mojo.InvalidUTF8String".
#ifndef MOJO_PUBLIC_CPP_BINDINGS_LIB_UTF8_H_
#define MOJO_PUBLIC_CPP_BINDINGS_LIB_UTF8_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mojo {
namespace internal {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUTF8(std::string_view text);

// Adds one sample "false" to "Mojo.InvalidUTF8String".
void RecordInvalidUTF8String();

}  // namespace internal
}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_LIB_UTF8_H_
