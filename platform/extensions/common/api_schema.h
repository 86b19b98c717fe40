// The schema of one API namespace, read from its JSON text: its functions
// with their parameter types, and its events. A call's arguments are valid
// when they are the function's parameters, in order, each of its type
// ("string", "boolean", "integer", "binary", "object" for a dictionary, or
// "any" for any value); trailing parameters marked "optional" may be left
// out or passed as null.
//
// Value type; any sequence.
#ifndef EXTENSIONS_COMMON_API_SCHEMA_H_
#define EXTENSIONS_COMMON_API_SCHEMA_H_

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/values.h"

namespace extensions {

class APISchema {
 public:
  enum class ParamType { kString, kBoolean, kInteger, kBinary, kObject, kAny };
  struct Function {
    std::vector<ParamType> parameters;
    // How many of the parameters a call must pass: those before the first
    // optional one.
    size_t required_parameters = 0;
    bool returns_async = false;
  };

  APISchema();
  APISchema(const APISchema&);
  APISchema& operator=(const APISchema&);
  ~APISchema();

  // None when the text is not a schema: not a list of one namespace object
  // with "namespace", a function without a name, or a parameter of a type
  // this reader does not know.
  static std::optional<APISchema> Parse(std::string_view json);

  const std::string& name() const { return namespace_; }
  // Null when the namespace has no such function (the short name).
  const Function* FindFunction(std::string_view function) const;
  // The functions' short names, sorted.
  std::vector<std::string> function_names() const;
  const std::vector<std::string>& events() const { return events_; }
  // Whether `args` are what `function` takes.
  static bool ArgumentsMatch(const Function& function, const base::Value::List& args);

 private:
  std::string namespace_;
  std::map<std::string, Function, std::less<>> functions_;
  std::vector<std::string> events_;
};

}  // namespace extensions

#endif  // EXTENSIONS_COMMON_API_SCHEMA_H_
