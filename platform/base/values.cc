/*
 * Holds JSON-like data as a tree: a Value is a variant of null, scalars, string, blob, dictionary
 * and list, and the two containers own further Values. Typed access comes in two strengths: the
 * GetIf and Find calls answer nullopt or a null pointer on a mismatch, while the Get and Take
 * calls CHECK. The typed setters wrap their argument in a Value and pass it to one central Set().
 * Dotted-path calls walk nested dictionaries one key at a time. Clone() copies a whole tree by
 * recursion, and the Take calls move content out.
 */
#include "base/values.h"

#include <algorithm>
#include <ostream>

#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"

namespace base {
namespace {

// Splits "a.b.c" into the dictionary path "a.b" and the last key "c".
std::pair<std::string_view, std::string_view> SplitLastComponent(
    std::string_view path) {
  size_t dot = path.rfind('.');
  // Without a dot the parent is empty, but it is also empty for ".c", so a caller that must tell
  // the two apart has to look for the dot itself.
  if (dot == std::string_view::npos) return {std::string_view(), path};
  return {path.substr(0, dot), path.substr(dot + 1)};
}

// A template so that Value, Dict and List share one fallback text. On failure the whole string is
// replaced, so partly written JSON is not shown.
template <typename Node>
std::string DebugStringOf(const Node& node) {
  std::string json;
  if (!JSONWriter::WriteWithOptions(node, JSONWriter::OPTIONS_PRETTY_PRINT,
                                    &json)) {
    // Binary values and too deep nesting cannot be written as JSON.
    json = "<value that cannot be shown as JSON>";
  }
  return json;
}

}  // namespace

// ---- Value ----------------------------------------------------------------

Value Value::FromUniquePtrValue(std::unique_ptr<Value> value) {
  // Moves the content out of the heap object, which is then freed along with the parameter. The
  // pointer is dereferenced and so must not be null.
  return std::move(*value);
}

std::unique_ptr<Value> Value::ToUniquePtrValue(Value value) {
  return std::make_unique<Value>(std::move(value));
}

Value::Value() noexcept = default;

// Builds the zero or empty value of the given type. NONE leaves data_ as default-constructed, so a
// default Value is null.
Value::Value(Type type) {
  switch (type) {
    case Type::NONE:
      break;
    case Type::BOOLEAN:
      data_ = false;
      break;
    case Type::INTEGER:
      data_ = 0;
      break;
    case Type::DOUBLE:
      data_ = 0.0;
      break;
    case Type::STRING:
      data_ = std::string();
      break;
    case Type::BINARY:
      data_ = BlobStorage();
      break;
    case Type::DICT:
      data_ = Dict();
      break;
    case Type::LIST:
      data_ = List();
      break;
  }
}

Value::Value(bool value) : data_(value) {}
Value::Value(int value) : data_(value) {}
Value::Value(double value) : data_(value) {}
Value::Value(std::string_view value) : data_(std::string(value)) {}
// UTF-16 input is converted on the way in, so strings are held as UTF-8 whichever constructor made
// them.
Value::Value(std::u16string_view value) : data_(UTF16ToUTF8(value)) {}
// Needed for string literals: a pointer converts to bool by a built-in conversion, which C++
// prefers to building a string_view, so without this overload "x" would be stored as true.
Value::Value(const char* value) : Value(std::string_view(value)) {}
Value::Value(const char16_t* value) : Value(std::u16string_view(value)) {}
Value::Value(std::string&& value) noexcept : data_(std::move(value)) {}
Value::Value(const std::string& value) : data_(value) {}
Value::Value(std::span<const uint8_t> value)
    : data_(BlobStorage(value.begin(), value.end())) {}
Value::Value(BlobStorage&& value) noexcept : data_(std::move(value)) {}
Value::Value(Dict&& value) noexcept : data_(std::move(value)) {}
Value::Value(List&& value) noexcept : data_(std::move(value)) {}

Value::Value(Value&&) noexcept = default;
Value& Value::operator=(Value&&) noexcept = default;
Value::~Value() = default;

const char* Value::GetTypeName(Type type) {
  switch (type) {
    case Type::NONE:
      return "null";
    case Type::BOOLEAN:
      return "boolean";
    case Type::INTEGER:
      return "integer";
    case Type::DOUBLE:
      return "double";
    case Type::STRING:
      return "string";
    case Type::BINARY:
      return "binary";
    case Type::DICT:
      return "dictionary";
    case Type::LIST:
      return "list";
  }
  // Reached for a `type` that none of the cases names.
  return "unknown";
}

std::optional<bool> Value::GetIfBool() const {
  if (const bool* value = std::get_if<bool>(&data_)) return *value;
  return std::nullopt;
}

std::optional<int> Value::GetIfInt() const {
  if (const int* value = std::get_if<int>(&data_)) return *value;
  return std::nullopt;
}

// Integers are widened, so a stored 3 is read as 3.0. The reverse does not hold: GetIfInt() gives
// nullopt for a stored 3.0.
std::optional<double> Value::GetIfDouble() const {
  if (const double* value = std::get_if<double>(&data_)) return *value;
  if (const int* value = std::get_if<int>(&data_)) {
    return static_cast<double>(*value);
  }
  return std::nullopt;
}

const std::string* Value::GetIfString() const {
  return std::get_if<std::string>(&data_);
}
std::string* Value::GetIfString() { return std::get_if<std::string>(&data_); }
const Value::BlobStorage* Value::GetIfBlob() const {
  return std::get_if<BlobStorage>(&data_);
}
const Value::Dict* Value::GetIfDict() const {
  return std::get_if<Dict>(&data_);
}
Value::Dict* Value::GetIfDict() { return std::get_if<Dict>(&data_); }
const Value::List* Value::GetIfList() const {
  return std::get_if<List>(&data_);
}
Value::List* Value::GetIfList() { return std::get_if<List>(&data_); }

// The Get calls treat a wrong type as a programming error and CHECK with the actual type in the
// message. Use the GetIf calls for data whose type is not known beforehand.
bool Value::GetBool() const {
  CHECK(is_bool()) << "not a boolean: " << type();
  return std::get<bool>(data_);
}

int Value::GetInt() const {
  CHECK(is_int()) << "not an integer: " << type();
  return std::get<int>(data_);
}

double Value::GetDouble() const {
  // Goes through GetIfDouble() to accept integers too; std::get<double> would throw for a stored
  // integer.
  std::optional<double> value = GetIfDouble();
  CHECK(value.has_value()) << "not a number: " << type();
  return *value;
}

const std::string& Value::GetString() const {
  CHECK(is_string()) << "not a string: " << type();
  return std::get<std::string>(data_);
}

std::string& Value::GetString() {
  CHECK(is_string()) << "not a string: " << type();
  return std::get<std::string>(data_);
}

const Value::BlobStorage& Value::GetBlob() const {
  CHECK(is_blob()) << "not a blob: " << type();
  return std::get<BlobStorage>(data_);
}

const Value::Dict& Value::GetDict() const {
  CHECK(is_dict()) << "not a dictionary: " << type();
  return std::get<Dict>(data_);
}

Value::Dict& Value::GetDict() {
  CHECK(is_dict()) << "not a dictionary: " << type();
  return std::get<Dict>(data_);
}

const Value::List& Value::GetList() const {
  CHECK(is_list()) << "not a list: " << type();
  return std::get<List>(data_);
}

Value::List& Value::GetList() {
  CHECK(is_list()) << "not a list: " << type();
  return std::get<List>(data_);
}

// Inside the method *this is an lvalue, so this picks the non-const GetString() with its type
// check and moves from the reference. The Value keeps its string type, with moved-from content.
std::string Value::TakeString() && { return std::move(GetString()); }

Value::BlobStorage Value::TakeBlob() && {
  CHECK(is_blob()) << "not a blob: " << type();
  // Reads data_ directly because GetBlob() returns a const reference, and moving from that would
  // copy the bytes.
  return std::move(std::get<BlobStorage>(data_));
}

Value::Dict Value::TakeDict() && { return std::move(GetDict()); }
Value::List Value::TakeList() && { return std::move(GetList()); }

// Copies deeply: dictionaries and lists clone their children in turn, so the result shares no
// storage with this tree and changing one leaves the other as it was.
Value Value::Clone() const {
  switch (type()) {
    case Type::NONE:
      return Value();
    case Type::BOOLEAN:
      return Value(GetBool());
    case Type::INTEGER:
      return Value(GetInt());
    case Type::DOUBLE:
      return Value(std::get<double>(data_));
    case Type::STRING:
      return Value(GetString());
    case Type::BINARY:
      // The inner copy gives the constructor a temporary it can take over, since it accepts an
      // rvalue blob.
      return Value(BlobStorage(GetBlob()));
    case Type::DICT:
      return Value(GetDict().Clone());
    case Type::LIST:
      return Value(GetList().Clone());
  }
  return Value();
}

std::string Value::DebugString() const { return DebugStringOf(*this); }

// Variant comparison looks at the type first, so integer 1 and double 1.0 are unequal even though
// GetDouble() returns the same number for both.
bool operator==(const Value& a, const Value& b) { return a.data_ == b.data_; }

// Values of different types are ordered by their position in the variant, and only values of the
// same type by content. This gives a sort order, not a numeric one across integers and doubles.
bool operator<(const Value& a, const Value& b) { return a.data_ < b.data_; }

// ---- Value::Dict ----------------------------------------------------------

Value::Dict::Dict() = default;
Value::Dict::Dict(Dict&&) noexcept = default;
Value::Dict& Value::Dict::operator=(Dict&&) noexcept = default;
Value::Dict::~Dict() = default;

bool Value::Dict::contains(std::string_view key) const {
  return storage_.find(key) != storage_.end();
}

void Value::Dict::clear() { storage_.clear(); }

// Returns the position after the erased entry. A loop that erases has to go on from that result,
// as `pos` is no longer valid.
Value::Dict::iterator Value::Dict::erase(iterator pos) {
  return iterator(storage_.erase(pos.inner()));
}

Value::Dict::iterator Value::Dict::erase(const_iterator pos) {
  return iterator(storage_.erase(pos.inner()));
}

Value::Dict Value::Dict::Clone() const {
  Dict copy;
  for (const auto& [key, value] : storage_) {
    // Entries arrive in key order, so the end is the right hint each time and no insertion has to
    // search the map.
    copy.storage_.emplace_hint(copy.storage_.end(), key,
                               std::make_unique<Value>(value->Clone()));
  }
  return copy;
}

// Merges key by key, with `dict` winning conflicts. Only when both sides hold a dictionary are
// they merged recursively: {a: {x: 1}} with {a: {y: 2}} gives {a: {x: 1, y: 2}}, whereas merging
// in {a: 5} replaces the whole of a by 5.
void Value::Dict::Merge(Dict dict) {
  for (auto& [key, value] : dict.storage_) {
    if (Dict* source = value->GetIfDict()) {
      if (Dict* target = FindDict(key)) {
        target->Merge(std::move(*source));
        continue;
      }
    }
    Set(key, std::move(*value));
  }
}

// Looks the key up literally, dots included; "a.b" here is one key, not a path. The pointer refers
// to the Value owned by this dictionary and must not be used after the entry is removed.
const Value* Value::Dict::Find(std::string_view key) const {
  auto it = storage_.find(key);
  return it == storage_.end() ? nullptr : it->second.get();
}

Value* Value::Dict::Find(std::string_view key) {
  auto it = storage_.find(key);
  return it == storage_.end() ? nullptr : it->second.get();
}

// A missing key and a value of another type give the same answer in the typed Find calls. Callers
// that need to tell them apart should use Find() and look at the type.
std::optional<bool> Value::Dict::FindBool(std::string_view key) const {
  const Value* value = Find(key);
  return value ? value->GetIfBool() : std::nullopt;
}

std::optional<int> Value::Dict::FindInt(std::string_view key) const {
  const Value* value = Find(key);
  return value ? value->GetIfInt() : std::nullopt;
}

// Accepts a stored integer as well, through GetIfDouble().
std::optional<double> Value::Dict::FindDouble(std::string_view key) const {
  const Value* value = Find(key);
  return value ? value->GetIfDouble() : std::nullopt;
}

const std::string* Value::Dict::FindString(std::string_view key) const {
  const Value* value = Find(key);
  return value ? value->GetIfString() : nullptr;
}

std::string* Value::Dict::FindString(std::string_view key) {
  Value* value = Find(key);
  return value ? value->GetIfString() : nullptr;
}

const Value::BlobStorage* Value::Dict::FindBlob(std::string_view key) const {
  const Value* value = Find(key);
  return value ? value->GetIfBlob() : nullptr;
}

const Value::Dict* Value::Dict::FindDict(std::string_view key) const {
  const Value* value = Find(key);
  return value ? value->GetIfDict() : nullptr;
}

// Returns the dictionary under `key`, adding an empty one if needed. A value of another type
// counts as absent and is overwritten, so its content is lost.
Value::Dict* Value::Dict::EnsureDict(std::string_view key) {
  if (Dict* existing = FindDict(key)) {
    return existing;
  }
  return &Set(key, Dict())->GetDict();
}

Value::Dict* Value::Dict::FindDict(std::string_view key) {
  Value* value = Find(key);
  return value ? value->GetIfDict() : nullptr;
}

const Value::List* Value::Dict::FindList(std::string_view key) const {
  const Value* value = Find(key);
  return value ? value->GetIfList() : nullptr;
}

Value::List* Value::Dict::FindList(std::string_view key) {
  Value* value = Find(key);
  return value ? value->GetIfList() : nullptr;
}

// The other setters end here. One lower_bound() search serves both cases: it finds the existing
// entry or the place where the new key belongs, which is then used as the insertion hint.
Value* Value::Dict::Set(std::string_view key, Value&& value) & {
  auto it = storage_.lower_bound(key);
  if (it != storage_.end() && it->first == key) {
    *it->second = std::move(value);
    // The old Value was assigned to in place, so earlier pointers to it stay valid and now see the
    // new content.
    return it->second.get();
  }
  auto inserted = storage_.emplace_hint(
      it, std::string(key), std::make_unique<Value>(std::move(value)));
  return inserted->second.get();
}

Value* Value::Dict::Set(std::string_view key, bool value) & {
  return Set(key, Value(value));
}
Value* Value::Dict::Set(std::string_view key, int value) & {
  return Set(key, Value(value));
}
Value* Value::Dict::Set(std::string_view key, double value) & {
  return Set(key, Value(value));
}
Value* Value::Dict::Set(std::string_view key, std::string_view value) & {
  return Set(key, Value(value));
}
Value* Value::Dict::Set(std::string_view key, std::u16string_view value) & {
  return Set(key, Value(value));
}
// Keeps string literals from choosing the bool overload, as with the constructor taking const
// char*.
Value* Value::Dict::Set(std::string_view key, const char* value) & {
  return Set(key, Value(value));
}
Value* Value::Dict::Set(std::string_view key, const char16_t* value) & {
  return Set(key, Value(value));
}
Value* Value::Dict::Set(std::string_view key, std::string&& value) & {
  return Set(key, Value(std::move(value)));
}
Value* Value::Dict::Set(std::string_view key, BlobStorage&& value) & {
  return Set(key, Value(std::move(value)));
}
Value* Value::Dict::Set(std::string_view key, Dict&& value) & {
  return Set(key, Value(std::move(value)));
}
Value* Value::Dict::Set(std::string_view key, List&& value) & {
  return Set(key, Value(std::move(value)));
}

// Defines the setters for temporaries, which return the dictionary so that calls can be chained:
// Dict().Set("a", 1).Set("b", 2). Inside them *this is an lvalue, so the inner Set() picks the &
// overload and does not call itself. The result is a reference to the same object, so a chain on a
// temporary must be moved into a variable before the full expression ends.
#define TALVEX_DICT_BUILDER_SET(Type, Forward)                      \
  Value::Dict&& Value::Dict::Set(std::string_view key, Type value) && { \
    Set(key, Forward);                                              \
    return std::move(*this);                                        \
  }
TALVEX_DICT_BUILDER_SET(Value&&, std::move(value))
TALVEX_DICT_BUILDER_SET(bool, value)
TALVEX_DICT_BUILDER_SET(int, value)
TALVEX_DICT_BUILDER_SET(double, value)
TALVEX_DICT_BUILDER_SET(std::string_view, value)
TALVEX_DICT_BUILDER_SET(std::u16string_view, value)
TALVEX_DICT_BUILDER_SET(const char*, value)
TALVEX_DICT_BUILDER_SET(const char16_t*, value)
TALVEX_DICT_BUILDER_SET(std::string&&, std::move(value))
TALVEX_DICT_BUILDER_SET(BlobStorage&&, std::move(value))
TALVEX_DICT_BUILDER_SET(Dict&&, std::move(value))
TALVEX_DICT_BUILDER_SET(List&&, std::move(value))
#undef TALVEX_DICT_BUILDER_SET

bool Value::Dict::Remove(std::string_view key) {
  auto it = storage_.find(key);
  if (it == storage_.end()) return false;
  storage_.erase(it);
  return true;
}

std::optional<Value> Value::Dict::Extract(std::string_view key) {
  auto it = storage_.find(key);
  if (it == storage_.end()) return std::nullopt;
  // Moved out before the erase, which destroys the stored Value.
  Value value = std::move(*it->second);
  storage_.erase(it);
  return value;
}

// Follows "a.b.c" by entering dictionary a, then b, and looking up c in the last one. A step that
// is missing or not a dictionary ends the walk with null. Keys that themselves contain a dot
// cannot be reached this way, only with Find().
const Value* Value::Dict::FindByDottedPath(std::string_view path) const {
  const Dict* current = this;
  while (true) {
    size_t dot = path.find('.');
    if (dot == std::string_view::npos) return current->Find(path);
    current = current->FindDict(path.substr(0, dot));
    if (!current) return nullptr;
    path.remove_prefix(dot + 1);
  }
}

Value* Value::Dict::FindByDottedPath(std::string_view path) {
  // Reuses the const walk. Casting const away is valid because this overload is called on a
  // non-const dictionary, which owns the Value that was found.
  return const_cast<Value*>(std::as_const(*this).FindByDottedPath(path));
}

// The typed path lookups give the same answer for a broken path, a missing last key and a value of
// another type.
std::optional<bool> Value::Dict::FindBoolByDottedPath(
    std::string_view path) const {
  const Value* value = FindByDottedPath(path);
  return value ? value->GetIfBool() : std::nullopt;
}

std::optional<int> Value::Dict::FindIntByDottedPath(
    std::string_view path) const {
  const Value* value = FindByDottedPath(path);
  return value ? value->GetIfInt() : std::nullopt;
}

std::optional<double> Value::Dict::FindDoubleByDottedPath(
    std::string_view path) const {
  const Value* value = FindByDottedPath(path);
  return value ? value->GetIfDouble() : std::nullopt;
}

const std::string* Value::Dict::FindStringByDottedPath(
    std::string_view path) const {
  const Value* value = FindByDottedPath(path);
  return value ? value->GetIfString() : nullptr;
}

std::string* Value::Dict::FindStringByDottedPath(std::string_view path) {
  Value* value = FindByDottedPath(path);
  return value ? value->GetIfString() : nullptr;
}

const Value::BlobStorage* Value::Dict::FindBlobByDottedPath(
    std::string_view path) const {
  const Value* value = FindByDottedPath(path);
  return value ? value->GetIfBlob() : nullptr;
}

const Value::Dict* Value::Dict::FindDictByDottedPath(
    std::string_view path) const {
  const Value* value = FindByDottedPath(path);
  return value ? value->GetIfDict() : nullptr;
}

Value::Dict* Value::Dict::FindDictByDottedPath(std::string_view path) {
  Value* value = FindByDottedPath(path);
  return value ? value->GetIfDict() : nullptr;
}

const Value::List* Value::Dict::FindListByDottedPath(
    std::string_view path) const {
  const Value* value = FindByDottedPath(path);
  return value ? value->GetIfList() : nullptr;
}

Value::List* Value::Dict::FindListByDottedPath(std::string_view path) {
  Value* value = FindByDottedPath(path);
  return value ? value->GetIfList() : nullptr;
}

// Sets the value at a dotted path, creating missing dictionaries on the way, and returns null if a
// key is empty or a step on the way holds something other than a dictionary. With {a: 5}, "a.b"
// fails and 5 stays, while "a" succeeds and replaces it. `value` is moved from only in the final
// Set(), so a failed call leaves it untouched.
Value* Value::Dict::SetByDottedPath(std::string_view path, Value&& value) & {
  if (path.empty()) return nullptr;
  // Check the whole path first so that a failure changes nothing.
  {
    const Dict* current = this;
    std::string_view rest = path;
    while (current) {
      size_t dot = rest.find('.');
      std::string_view key = rest.substr(0, dot);
      // Catches a leading, trailing or doubled dot, such as in ".a", "a." and "a..b".
      if (key.empty()) return nullptr;
      // The last key may hold any type, as it is going to be replaced, so only the steps before it
      // are checked.
      if (dot == std::string_view::npos) break;
      const Value* next = current->Find(key);
      if (next && !next->is_dict()) return nullptr;
      current = next ? &next->GetDict() : nullptr;
      rest.remove_prefix(dot + 1);
    }
    // Once a missing level is found, the remaining keys only need to be
    // non-empty.
    if (!current) {
      // Has no loop condition and ends at the last key. For "x.y.z" with x missing, `rest` is
      // "y.z" here, so y and z are checked.
      for (size_t dot = rest.find('.');; dot = rest.find('.')) {
        if (rest.substr(0, dot).empty()) return nullptr;
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
      }
    }
  }
  // Second pass, from the top again: nothing can be refused from here on, so dictionaries may now
  // be created.
  Dict* current = this;
  while (true) {
    size_t dot = path.find('.');
    if (dot == std::string_view::npos) return current->Set(path, std::move(value));
    std::string_view key = path.substr(0, dot);
    Dict* next = current->FindDict(key);
    // The first pass ruled out other types, so null here means the key is absent and no existing
    // value is overwritten.
    if (!next) next = &current->Set(key, Dict())->GetDict();
    current = next;
    path.remove_prefix(dot + 1);
  }
}

Value* Value::Dict::SetByDottedPath(std::string_view path, bool value) & {
  return SetByDottedPath(path, Value(value));
}
Value* Value::Dict::SetByDottedPath(std::string_view path, int value) & {
  return SetByDottedPath(path, Value(value));
}
Value* Value::Dict::SetByDottedPath(std::string_view path, double value) & {
  return SetByDottedPath(path, Value(value));
}
Value* Value::Dict::SetByDottedPath(std::string_view path,
                                    std::string_view value) & {
  return SetByDottedPath(path, Value(value));
}
Value* Value::Dict::SetByDottedPath(std::string_view path,
                                    std::u16string_view value) & {
  return SetByDottedPath(path, Value(value));
}
Value* Value::Dict::SetByDottedPath(std::string_view path,
                                    const char* value) & {
  return SetByDottedPath(path, Value(value));
}
Value* Value::Dict::SetByDottedPath(std::string_view path,
                                    const char16_t* value) & {
  return SetByDottedPath(path, Value(value));
}
// The string is moved into a temporary Value before the path is checked, so unlike with the
// Value&& overload the caller's string is given up even if the call returns null.
Value* Value::Dict::SetByDottedPath(std::string_view path,
                                    std::string&& value) & {
  return SetByDottedPath(path, Value(std::move(value)));
}
Value* Value::Dict::SetByDottedPath(std::string_view path,
                                    BlobStorage&& value) & {
  return SetByDottedPath(path, Value(std::move(value)));
}
Value* Value::Dict::SetByDottedPath(std::string_view path, Dict&& value) & {
  return SetByDottedPath(path, Value(std::move(value)));
}
Value* Value::Dict::SetByDottedPath(std::string_view path, List&& value) & {
  return SetByDottedPath(path, Value(std::move(value)));
}

// Removes through ExtractByDottedPath(), so dictionaries left empty on the way disappear here as
// well.
bool Value::Dict::RemoveByDottedPath(std::string_view path) {
  return ExtractByDottedPath(path).has_value();
}

// Removes the value and then any parents this leaves empty. From {a: {b: {c: 1}}}, taking "a.b.c"
// empties b, so the call repeats for "a.b", which empties a, and then for "a". If a also held d,
// the pruning would stop there and leave {a: {d: ...}}.
std::optional<Value> Value::Dict::ExtractByDottedPath(std::string_view path) {
  auto [parent_path, key] = SplitLastComponent(path);
  // The dot test separates a plain key from a path such as ".c", whose parent is the entry with
  // the empty key.
  if (parent_path.empty() && path.find('.') == std::string_view::npos) {
    return Extract(key);
  }
  Dict* parent = FindDictByDottedPath(parent_path);
  if (!parent) return std::nullopt;
  // The parent is pruned only after a successful extraction, so asking for a missing key does not
  // delete a dictionary that was already empty.
  std::optional<Value> extracted = parent->Extract(key);
  // Intermediate dictionaries left empty go too.
  if (extracted && parent->empty()) {
    (void)ExtractByDottedPath(parent_path);
  }
  return extracted;
}

std::string Value::Dict::DebugString() const {
  return DebugStringOf(*this);
}

// Compares the Values behind the pointers; comparing the maps directly would compare addresses,
// and equal clones would differ. Passing both end iterators makes dictionaries of different sizes
// unequal without reading past the shorter one.
bool operator==(const Value::Dict& a, const Value::Dict& b) {
  return std::equal(a.storage_.begin(), a.storage_.end(), b.storage_.begin(),
                    b.storage_.end(), [](const auto& x, const auto& y) {
                      return x.first == y.first && *x.second == *y.second;
                    });
}

// The first differing entry decides, by key and then by value, and a dictionary that is a prefix
// of another sorts first: {a: 1} comes before {a: 1, b: 0}, but {a: 2} comes after it.
bool operator<(const Value::Dict& a, const Value::Dict& b) {
  return std::lexicographical_compare(
      a.storage_.begin(), a.storage_.end(), b.storage_.begin(),
      b.storage_.end(), [](const auto& x, const auto& y) {
        if (x.first != y.first) return x.first < y.first;
        return *x.second < *y.second;
      });
}

// ---- Value::List ----------------------------------------------------------

Value::List Value::List::with_capacity(size_t capacity) {
  List list;
  // Only sets memory aside; the list returned is still empty, so elements must be appended, not
  // assigned by index.
  list.reserve(capacity);
  return list;
}

Value::List::List() = default;
Value::List::List(List&&) noexcept = default;
Value::List& Value::List::operator=(List&&) noexcept = default;
Value::List::~List() = default;

// The element accessors CHECK first, because a vector's behaviour is undefined for an empty
// front() or back() and for an index past the end.
const Value& Value::List::front() const {
  CHECK(!storage_.empty());
  return storage_.front();
}
Value& Value::List::front() {
  CHECK(!storage_.empty());
  return storage_.front();
}
const Value& Value::List::back() const {
  CHECK(!storage_.empty());
  return storage_.back();
}
Value& Value::List::back() {
  CHECK(!storage_.empty());
  return storage_.back();
}
const Value& Value::List::operator[](size_t index) const {
  CHECK_LT(index, storage_.size());
  return storage_[index];
}
Value& Value::List::operator[](size_t index) {
  CHECK_LT(index, storage_.size());
  return storage_[index];
}

// Searches linearly with Value equality, so the type counts too: a list holding the integer 1 does
// not contain Value(1.0).
bool Value::List::contains(const Value& value) const {
  return std::find(storage_.begin(), storage_.end(), value) != storage_.end();
}
bool Value::List::contains(bool value) const {
  return std::any_of(storage_.begin(), storage_.end(),
                     [value](const Value& v) { return v == value; });
}
bool Value::List::contains(int value) const {
  return std::any_of(storage_.begin(), storage_.end(),
                     [value](const Value& v) { return v == value; });
}
bool Value::List::contains(double value) const {
  return std::any_of(storage_.begin(), storage_.end(),
                     [value](const Value& v) { return v == value; });
}
bool Value::List::contains(std::string_view value) const {
  return std::any_of(storage_.begin(), storage_.end(),
                     [value](const Value& v) { return v == value; });
}
// Compares the text; without this overload a literal would convert to bool and search for true.
bool Value::List::contains(const char* value) const {
  return contains(std::string_view(value));
}
bool Value::List::contains(const std::string& value) const {
  return contains(std::string_view(value));
}

void Value::List::clear() { storage_.clear(); }
void Value::List::reserve(size_t capacity) { storage_.reserve(capacity); }
// Growing fills the new places with null Values, and shrinking destroys the elements at the end.
void Value::List::resize(size_t new_size) { storage_.resize(new_size); }

// As with any vector, erasing invalidates iterators and references from the erased position on, so
// go on from the returned iterator.
Value::List::iterator Value::List::erase(iterator pos) {
  return storage_.erase(pos);
}
Value::List::iterator Value::List::erase(const_iterator pos) {
  return storage_.erase(pos);
}
Value::List::iterator Value::List::erase(iterator first, iterator last) {
  return storage_.erase(first, last);
}
Value::List::iterator Value::List::erase(const_iterator first,
                                         const_iterator last) {
  return storage_.erase(first, last);
}

Value::List Value::List::Clone() const {
  List copy;
  copy.storage_.reserve(storage_.size());
  for (const Value& value : storage_) copy.storage_.push_back(value.Clone());
  return copy;
}

// Appending may reallocate the vector, so pointers, references and iterators into the list must
// not be kept across it. Dictionary entries differ in this, as each is allocated on its own.
void Value::List::Append(Value&& value) & {
  storage_.push_back(std::move(value));
}
void Value::List::Append(bool value) & { storage_.emplace_back(value); }
void Value::List::Append(int value) & { storage_.emplace_back(value); }
void Value::List::Append(double value) & { storage_.emplace_back(value); }
void Value::List::Append(std::string_view value) & {
  storage_.emplace_back(value);
}
void Value::List::Append(std::u16string_view value) & {
  storage_.emplace_back(value);
}
void Value::List::Append(const char* value) & { storage_.emplace_back(value); }
void Value::List::Append(const char16_t* value) & {
  storage_.emplace_back(value);
}
void Value::List::Append(std::string&& value) & {
  storage_.emplace_back(std::move(value));
}
void Value::List::Append(BlobStorage&& value) & {
  storage_.emplace_back(std::move(value));
}
void Value::List::Append(Dict&& value) & {
  storage_.emplace_back(std::move(value));
}
// Adds the given list as one nested element and does not splice its items: appending [2, 3] to [1]
// gives [1, [2, 3]].
void Value::List::Append(List&& value) & {
  storage_.emplace_back(std::move(value));
}

// Chaining versions for temporaries, built like the dictionary's: the inner Append() resolves to
// the & overload, and the returned reference is to the same list.
#define TALVEX_LIST_BUILDER_APPEND(Type, Forward)        \
  Value::List&& Value::List::Append(Type value) && {     \
    Append(Forward);                                     \
    return std::move(*this);                             \
  }
TALVEX_LIST_BUILDER_APPEND(Value&&, std::move(value))
TALVEX_LIST_BUILDER_APPEND(bool, value)
TALVEX_LIST_BUILDER_APPEND(int, value)
TALVEX_LIST_BUILDER_APPEND(double, value)
TALVEX_LIST_BUILDER_APPEND(std::string_view, value)
TALVEX_LIST_BUILDER_APPEND(std::u16string_view, value)
TALVEX_LIST_BUILDER_APPEND(const char*, value)
TALVEX_LIST_BUILDER_APPEND(const char16_t*, value)
TALVEX_LIST_BUILDER_APPEND(std::string&&, std::move(value))
TALVEX_LIST_BUILDER_APPEND(BlobStorage&&, std::move(value))
TALVEX_LIST_BUILDER_APPEND(Dict&&, std::move(value))
TALVEX_LIST_BUILDER_APPEND(List&&, std::move(value))
#undef TALVEX_LIST_BUILDER_APPEND

Value::List::iterator Value::List::Insert(const_iterator pos, Value&& value) {
  // Inserts before `pos`, so passing the end iterator appends. The returned iterator points at the
  // new element.
  return storage_.insert(pos, std::move(value));
}

size_t Value::List::EraseValue(const Value& value) {
  // Uses Value equality, so erasing the integer 1 leaves a double 1.0 in place.
  return EraseIf([&value](const Value& v) { return v == value; });
}

std::string Value::List::DebugString() const {
  return DebugStringOf(*this);
}

// Order matters, unlike for dictionaries, whose entries are kept sorted: [1, 2] and [2, 1] are
// unequal.
bool operator==(const Value::List& a, const Value::List& b) {
  return a.storage_ == b.storage_;
}

bool operator<(const Value::List& a, const Value::List& b) {
  return a.storage_ < b.storage_;
}

ValueSerializer::~ValueSerializer() = default;
ValueDeserializer::~ValueDeserializer() = default;

// ---- Printing -------------------------------------------------------------

std::ostream& operator<<(std::ostream& out, const Value& value) {
  return out << value.DebugString();
}

std::ostream& operator<<(std::ostream& out, const Value::Dict& dict) {
  return out << dict.DebugString();
}

std::ostream& operator<<(std::ostream& out, const Value::List& list) {
  return out << list.DebugString();
}

// Lets the CHECK messages above stream type() as a word, for example "not a list: string".
std::ostream& operator<<(std::ostream& out, Value::Type type) {
  return out << Value::GetTypeName(type);
}

}  // namespace base
