#include "components/talvex_shields/engine/cosmetic/scriptlet_injection.h"

#include <vector>

#include "components/talvex_shields/engine/cosmetic/page_cosmetic_resources.h"
#include "components/talvex_shields/engine/cosmetic/scriptlet_arguments.h"
#include "components/talvex_shields/engine/unicode_text.h"

namespace adblock {

namespace {

constexpr size_t kMaxTemplateArguments = 9;

void ReplaceAll(std::string& text, std::string_view placeholder,
                std::string_view value) {
  size_t from = 0;
  while (true) {
    size_t at = text.find(placeholder, from);
    if (at == std::string::npos) return;
    text.replace(at, placeholder.size(), value);
    from = at + value.size();
  }
}

// Template placeholders usually stand inside a quoted JavaScript string, and
// the arguments come from filter lists, which users may subscribe to from
// anywhere. JSON escaping alone guards double quotes only: an argument with
// an apostrophe or backtick, or "${", would end the string and run as code.
// Those are escaped too; the string's value stays the same in every kind of
// JavaScript string.
std::string EscapeTemplateArgument(std::string_view argument) {
  std::string json;
  json_write_escaped(argument, json);
  std::string out;
  out.reserve(json.size());
  for (size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (c == '\'') {
      out += "\\u0027";
    } else if (c == '`') {
      out += "\\u0060";
    } else if (c == '$' && i + 1 < json.size() && json[i + 1] == '{') {
      out += "\\u0024";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> build_scriptlet(std::string_view call,
                                           PermissionMask permission,
                                           const ResourceStorage& resources) {
  // 1. The name and its arguments.
  std::optional<std::vector<std::string>> parts =
      split_scriptlet_arguments(call);
  if (!parts || parts->empty()) return std::nullopt;
  const std::string& name = (*parts)[0];
  const size_t argument_count = parts->size() - 1;

  // 2. The resource name ends with ".js".
  std::string resource_name = name;
  if (!(name.size() >= 3 && name.ends_with(".js"))) resource_name += ".js";

  // 3. One brace-delimited argument is not a scriptlet call.
  if (argument_count == 1) {
    const std::string& only = (*parts)[1];
    if (only.starts_with("{") && only.ends_with("}")) return std::nullopt;
  }

  // 4.-6. The resource, its permission and its kind.
  const Resource* resource = resources.Get(resource_name);
  if (!resource) return std::nullopt;
  if (resource->permission & ~permission) return std::nullopt;
  if (!resource->kind.is_template() &&
      resource->kind.mime != MimeType::kApplicationJavascript) {
    return std::nullopt;
  }

  // 7. Its content as UTF-8 text.
  std::optional<std::string> text = base64_decode(resource->content);
  if (!text || validate_utf8(*text)) return std::nullopt;

  // 8. A function is called with the arguments.
  if (text->starts_with("function")) {
    std::string script = "(";
    script += *text;
    script += ")(";
    for (size_t i = 1; i < parts->size(); ++i) {
      if (i > 1) script += ", ";
      json_write_quoted((*parts)[i], script);
    }
    script += ")";
    return script;
  }

  // 9. A template takes them in its placeholders, in order.
  std::string script = std::move(*text);
  const size_t replaced = std::min(argument_count, kMaxTemplateArguments);
  for (size_t i = 1; i <= replaced; ++i) {
    ReplaceAll(script, "{{" + std::to_string(i) + "}}", EscapeTemplateArgument((*parts)[i]));
  }
  return script;
}

}  // namespace adblock
