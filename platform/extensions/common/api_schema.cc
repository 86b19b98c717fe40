/*
 * Turns a namespace's JSON text into a lookup table of function signatures, then checks call
 * arguments against them. Parse builds the whole schema or returns nothing, so a caller does not
 * see a half-read one. The required count it works out for each function is what ArgumentsMatch
 * later relies on to tell a missing argument from an omitted optional one.
 */
#include "extensions/common/api_schema.h"

#include "base/json/json_reader.h"

namespace extensions {
namespace {

// Matching is exact and case-sensitive; an unknown name gives nullopt, which makes Parse reject
// the whole schema.
std::optional<APISchema::ParamType> ParamTypeFromName(std::string_view name) {
  if (name == "string") return APISchema::ParamType::kString;
  if (name == "boolean") return APISchema::ParamType::kBoolean;
  if (name == "integer") return APISchema::ParamType::kInteger;
  if (name == "binary") return APISchema::ParamType::kBinary;
  if (name == "object") return APISchema::ParamType::kObject;
  if (name == "any") return APISchema::ParamType::kAny;
  return std::nullopt;
}

}  // namespace

APISchema::APISchema() = default;
APISchema::APISchema(const APISchema&) = default;
APISchema& APISchema::operator=(const APISchema&) = default;
APISchema::~APISchema() = default;

// static
std::optional<APISchema> APISchema::Parse(std::string_view json) {
  std::optional<base::Value> root = base::JSONReader::Read(json);
  if (!root || !root->is_list() || root->GetList().size() != 1 ||
      !root->GetList()[0].is_dict()) {
    return std::nullopt;
  }
  const base::Value::Dict& dict = root->GetList()[0].GetDict();
  const std::string* name = dict.FindString("namespace");
  if (!name) {
    return std::nullopt;
  }
  APISchema schema;
  schema.namespace_ = *name;
  // Functions and events may each be absent; the schema then has none of them.
  if (const base::Value::List* functions = dict.FindList("functions")) {
    for (const base::Value& item : *functions) {
      const base::Value::Dict* function = item.GetIfDict();
      const std::string* function_name = function ? function->FindString("name") : nullptr;
      if (!function_name) {
        return std::nullopt;
      }
      Function parsed;
      bool seen_optional = false;
      if (const base::Value::List* parameters = function->FindList("parameters")) {
        for (const base::Value& parameter : *parameters) {
          const std::string* type =
              parameter.is_dict() ? parameter.GetDict().FindString("type") : nullptr;
          std::optional<ParamType> param_type =
              type ? ParamTypeFromName(*type) : std::nullopt;
          if (!param_type) {
            return std::nullopt;
          }
          // The type is stored for optional parameters too, so a parameter's index here equals its
          // argument's index in a call.
          parsed.parameters.push_back(*param_type);
          // A required parameter after an optional one could never be told
          // apart from it.
          const bool optional = parameter.GetDict().FindBool("optional").value_or(false);
          if (!optional && seen_optional) {
            return std::nullopt;
          }
          // Once set, this stays set, so the required parameters form a prefix and their count is
          // also the index of the first optional one. For a string, an optional integer and an
          // optional boolean, the count is 1 and the list holds 3 types.
          seen_optional |= optional;
          if (!optional) {
            ++parsed.required_parameters;
          }
        }
      }
      // The key's presence decides this; its value is not read.
      parsed.returns_async = function->Find("returns_async") != nullptr;
      // A function name listed twice keeps the later definition.
      schema.functions_[*function_name] = std::move(parsed);
    }
  }
  if (const base::Value::List* events = dict.FindList("events")) {
    for (const base::Value& item : *events) {
      // Unlike a function, an event without a name is skipped and does not fail the parse.
      if (const std::string* event = item.is_dict() ? item.GetDict().FindString("name") : nullptr) {
        schema.events_.push_back(*event);
      }
    }
  }
  return schema;
}

std::vector<std::string> APISchema::function_names() const {
  std::vector<std::string> names;
  names.reserve(functions_.size());
  for (const auto& [name, function] : functions_) {
    names.push_back(name);
  }
  return names;
}

// The result points into this schema's map, so it must not outlive the schema or be kept across an
// assignment to it.
const APISchema::Function* APISchema::FindFunction(std::string_view function) const {
  auto it = functions_.find(function);
  return it == functions_.end() ? nullptr : &it->second;
}

// static
bool APISchema::ArgumentsMatch(const Function& function, const base::Value::List& args) {
  // The upper bound also keeps the parameter index in the loop within range. With one required and
  // one optional parameter, 1 or 2 arguments go on to the type checks, while 0 or 3 are refused.
  if (args.size() < function.required_parameters || args.size() > function.parameters.size()) {
    return false;
  }
  for (size_t i = 0; i < args.size(); ++i) {
    const base::Value& arg = args[i];
    // Null passes only from the first optional position on. For a required string and an optional
    // integer, ["a", null] matches but [null, 1] does not.
    if (i >= function.required_parameters && arg.is_none()) {
      continue;  // An optional parameter left out.
    }
    bool ok = false;
    switch (function.parameters[i]) {
      case ParamType::kString:
        ok = arg.is_string();
        break;
      case ParamType::kBoolean:
        ok = arg.is_bool();
        break;
      case ParamType::kInteger:
        ok = arg.is_int();
        break;
      case ParamType::kBinary:
        ok = arg.is_blob();
        break;
      case ParamType::kObject:
        ok = arg.is_dict();
        break;
      case ParamType::kAny:
        // A required parameter of this type still needs a value, so null is refused.
        ok = !arg.is_none();
        break;
    }
    if (!ok) {
      return false;
    }
  }
  return true;
}

}  // namespace extensions
