// base::Value: a tagged value that holds JSON-like data (none, bool, int,
// double, string, binary blob, dictionary, list). Value::Dict keeps its keys
// sorted; Value::List is an ordered sequence. Values are move-only; copies
// are explicit through Clone().
//
// Typical use:
//   base::Value::Dict dict;
//   dict.Set("enabled", true);
//   dict.SetByDottedPath("limits.max", 5);
//   std::optional<int> max = dict.FindIntByDottedPath("limits.max");
//
// Not thread-safe; a value belongs to one sequence at a time.
#ifndef BASE_VALUES_H_
#define BASE_VALUES_H_

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace base {

class Value;

namespace internal {

// Iterates a Value::Dict yielding (const key&, Value&) pairs.
template <bool kConst>
class DictIterator {
 public:
  using Inner = std::conditional_t<
      kConst,
      typename std::map<std::string, std::unique_ptr<Value>,
                        std::less<>>::const_iterator,
      typename std::map<std::string, std::unique_ptr<Value>,
                        std::less<>>::iterator>;
  using ValueRef = std::conditional_t<kConst, const Value&, Value&>;
  using value_type = std::pair<const std::string&, ValueRef>;
  using reference = value_type;
  using difference_type = std::ptrdiff_t;
  using iterator_category = std::bidirectional_iterator_tag;

  class pointer {
   public:
    explicit pointer(const reference& ref) : ref_(ref) {}
    const reference* operator->() const { return &ref_; }

   private:
    reference ref_;
  };

  DictIterator() = default;
  explicit DictIterator(Inner it) : it_(it) {}
  // A mutable iterator converts to a const one.
  template <bool kOtherConst,
            typename = std::enable_if_t<kConst && !kOtherConst>>
  DictIterator(const DictIterator<kOtherConst>& other)  // NOLINT
      : it_(other.inner()) {}

  reference operator*() const { return {it_->first, *it_->second}; }
  pointer operator->() const { return pointer(**this); }
  DictIterator& operator++() {
    ++it_;
    return *this;
  }
  DictIterator operator++(int) {
    DictIterator copy = *this;
    ++it_;
    return copy;
  }
  DictIterator& operator--() {
    --it_;
    return *this;
  }
  DictIterator operator--(int) {
    DictIterator copy = *this;
    --it_;
    return copy;
  }
  friend bool operator==(const DictIterator& a, const DictIterator& b) {
    return a.it_ == b.it_;
  }
  friend bool operator!=(const DictIterator& a, const DictIterator& b) {
    return a.it_ != b.it_;
  }

  const Inner& inner() const { return it_; }

 private:
  Inner it_{};
};

}  // namespace internal

class Value {
 public:
  using BlobStorage = std::vector<uint8_t>;

  enum class Type : unsigned char {
    NONE = 0,
    BOOLEAN,
    INTEGER,
    DOUBLE,
    STRING,
    BINARY,
    DICT,
    LIST,
  };

  class List;

  // A dictionary with sorted, unique string keys. Pointers to values stay
  // valid while their entry exists.
  class Dict {
   public:
    using iterator = internal::DictIterator<false>;
    using const_iterator = internal::DictIterator<true>;

    Dict();
    Dict(Dict&&) noexcept;
    Dict& operator=(Dict&&) noexcept;
    // Copying is explicit: use Clone().
    Dict(const Dict&) = delete;
    Dict& operator=(const Dict&) = delete;
    ~Dict();

    // Builds from (key, value) pairs; a repeated key keeps its last value.
    template <typename It>
    Dict(It first, It last) {
      for (; first != last; ++first) {
        Set(first->first, std::move(first->second));
      }
    }

    bool empty() const { return storage_.empty(); }
    size_t size() const { return storage_.size(); }

    iterator begin() { return iterator(storage_.begin()); }
    iterator end() { return iterator(storage_.end()); }
    const_iterator begin() const { return const_iterator(storage_.begin()); }
    const_iterator end() const { return const_iterator(storage_.end()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    bool contains(std::string_view key) const;
    void clear();
    // Removes the entry at |pos|; returns the entry after it.
    iterator erase(iterator pos);
    iterator erase(const_iterator pos);

    Dict Clone() const;
    // Copies every entry of |dict| into this one. Entries that are
    // dictionaries on both sides are merged recursively; anything else from
    // |dict| replaces the existing entry.
    void Merge(Dict dict);

    // Lookups return nullptr / nullopt when the key is missing or holds
    // another type. FindDouble also returns integers, as doubles.
    const Value* Find(std::string_view key) const;
    Value* Find(std::string_view key);
    std::optional<bool> FindBool(std::string_view key) const;
    std::optional<int> FindInt(std::string_view key) const;
    std::optional<double> FindDouble(std::string_view key) const;
    const std::string* FindString(std::string_view key) const;
    std::string* FindString(std::string_view key);
    const BlobStorage* FindBlob(std::string_view key) const;
    const Dict* FindDict(std::string_view key) const;
    Dict* FindDict(std::string_view key);
    const Value::List* FindList(std::string_view key) const;
    Value::List* FindList(std::string_view key);
    // The dictionary under |key|, made (replacing any other value) when
    // there is none.
    Dict* EnsureDict(std::string_view key);

    // Makes |key| hold |value| (replacing any old entry) and returns a
    // pointer to the stored value.
    Value* Set(std::string_view key, Value&& value) &;
    Value* Set(std::string_view key, bool value) &;
    template <typename T>
    Value* Set(std::string_view, const T*) & = delete;
    Value* Set(std::string_view key, int value) &;
    Value* Set(std::string_view key, double value) &;
    Value* Set(std::string_view key, std::string_view value) &;
    Value* Set(std::string_view key, std::u16string_view value) &;
    Value* Set(std::string_view key, const char* value) &;
    Value* Set(std::string_view key, const char16_t* value) &;
    Value* Set(std::string_view key, std::string&& value) &;
    Value* Set(std::string_view key, BlobStorage&& value) &;
    Value* Set(std::string_view key, Dict&& value) &;
    Value* Set(std::string_view key, Value::List&& value) &;

    // Builder forms on temporaries:
    //   Value::Dict().Set("a", 1).Set("b", "x")
    Dict&& Set(std::string_view key, Value&& value) &&;
    Dict&& Set(std::string_view key, bool value) &&;
    template <typename T>
    Dict&& Set(std::string_view, const T*) && = delete;
    Dict&& Set(std::string_view key, int value) &&;
    Dict&& Set(std::string_view key, double value) &&;
    Dict&& Set(std::string_view key, std::string_view value) &&;
    Dict&& Set(std::string_view key, std::u16string_view value) &&;
    Dict&& Set(std::string_view key, const char* value) &&;
    Dict&& Set(std::string_view key, const char16_t* value) &&;
    Dict&& Set(std::string_view key, std::string&& value) &&;
    Dict&& Set(std::string_view key, BlobStorage&& value) &&;
    Dict&& Set(std::string_view key, Dict&& value) &&;
    Dict&& Set(std::string_view key, Value::List&& value) &&;

    // Returns true when an entry was removed.
    bool Remove(std::string_view key);
    // Removes and returns the entry's value.
    std::optional<Value> Extract(std::string_view key);

    // Dotted paths ("a.b.c") walk nested dictionaries. Keys that themselves
    // contain dots cannot be reached this way.
    const Value* FindByDottedPath(std::string_view path) const;
    Value* FindByDottedPath(std::string_view path);
    std::optional<bool> FindBoolByDottedPath(std::string_view path) const;
    std::optional<int> FindIntByDottedPath(std::string_view path) const;
    std::optional<double> FindDoubleByDottedPath(std::string_view path) const;
    const std::string* FindStringByDottedPath(std::string_view path) const;
    std::string* FindStringByDottedPath(std::string_view path);
    const BlobStorage* FindBlobByDottedPath(std::string_view path) const;
    const Dict* FindDictByDottedPath(std::string_view path) const;
    Dict* FindDictByDottedPath(std::string_view path);
    const Value::List* FindListByDottedPath(std::string_view path) const;
    Value::List* FindListByDottedPath(std::string_view path);

    // Creates the intermediate dictionaries as needed. Returns nullptr (and
    // changes nothing) when an intermediate entry exists but is not a
    // dictionary, or when the path has an empty component.
    Value* SetByDottedPath(std::string_view path, Value&& value) &;
    Value* SetByDottedPath(std::string_view path, bool value) &;
    template <typename T>
    Value* SetByDottedPath(std::string_view, const T*) & = delete;
    Value* SetByDottedPath(std::string_view path, int value) &;
    Value* SetByDottedPath(std::string_view path, double value) &;
    Value* SetByDottedPath(std::string_view path, std::string_view value) &;
    Value* SetByDottedPath(std::string_view path,
                           std::u16string_view value) &;
    Value* SetByDottedPath(std::string_view path, const char* value) &;
    Value* SetByDottedPath(std::string_view path, const char16_t* value) &;
    Value* SetByDottedPath(std::string_view path, std::string&& value) &;
    Value* SetByDottedPath(std::string_view path, BlobStorage&& value) &;
    Value* SetByDottedPath(std::string_view path, Dict&& value) &;
    Value* SetByDottedPath(std::string_view path, Value::List&& value) &;

    bool RemoveByDottedPath(std::string_view path);
    std::optional<Value> ExtractByDottedPath(std::string_view path);

    // Pretty-printed JSON, for logs and test failures.
    std::string DebugString() const;

    friend bool operator==(const Dict& a, const Dict& b);
    friend bool operator!=(const Dict& a, const Dict& b) { return !(a == b); }
    friend bool operator<(const Dict& a, const Dict& b);
    friend bool operator>(const Dict& a, const Dict& b) { return b < a; }
    friend bool operator<=(const Dict& a, const Dict& b) { return !(b < a); }
    friend bool operator>=(const Dict& a, const Dict& b) { return !(a < b); }

   private:
    using Storage = std::map<std::string, std::unique_ptr<Value>, std::less<>>;
    Storage storage_;
  };

  // An ordered sequence of values.
  class List {
   public:
    using iterator = std::vector<Value>::iterator;
    using const_iterator = std::vector<Value>::const_iterator;
    using value_type = Value;

    static List with_capacity(size_t capacity);

    List();
    List(List&&) noexcept;
    List& operator=(List&&) noexcept;
    // Copying is explicit: use Clone().
    List(const List&) = delete;
    List& operator=(const List&) = delete;
    ~List();

    bool empty() const { return storage_.empty(); }
    size_t size() const { return storage_.size(); }

    iterator begin() { return storage_.begin(); }
    iterator end() { return storage_.end(); }
    const_iterator begin() const { return storage_.begin(); }
    const_iterator end() const { return storage_.end(); }
    const_iterator cbegin() const { return storage_.cbegin(); }
    const_iterator cend() const { return storage_.cend(); }

    // Element access; the index must be in range (checked).
    const Value& front() const;
    Value& front();
    const Value& back() const;
    Value& back();
    const Value& operator[](size_t index) const;
    Value& operator[](size_t index);

    bool contains(const Value& value) const;
    bool contains(bool value) const;
    bool contains(int value) const;
    bool contains(double value) const;
    bool contains(std::string_view value) const;
    bool contains(const char* value) const;
    bool contains(const std::string& value) const;

    void clear();
    void reserve(size_t capacity);
    void resize(size_t new_size);

    iterator erase(iterator pos);
    iterator erase(const_iterator pos);
    iterator erase(iterator first, iterator last);
    iterator erase(const_iterator first, const_iterator last);

    List Clone() const;

    void Append(Value&& value) &;
    void Append(bool value) &;
    template <typename T>
    void Append(const T*) & = delete;
    void Append(int value) &;
    void Append(double value) &;
    void Append(std::string_view value) &;
    void Append(std::u16string_view value) &;
    void Append(const char* value) &;
    void Append(const char16_t* value) &;
    void Append(std::string&& value) &;
    void Append(BlobStorage&& value) &;
    void Append(Dict&& value) &;
    void Append(List&& value) &;

    List&& Append(Value&& value) &&;
    List&& Append(bool value) &&;
    template <typename T>
    List&& Append(const T*) && = delete;
    List&& Append(int value) &&;
    List&& Append(double value) &&;
    List&& Append(std::string_view value) &&;
    List&& Append(std::u16string_view value) &&;
    List&& Append(const char* value) &&;
    List&& Append(const char16_t* value) &&;
    List&& Append(std::string&& value) &&;
    List&& Append(BlobStorage&& value) &&;
    List&& Append(Dict&& value) &&;
    List&& Append(List&& value) &&;

    iterator Insert(const_iterator pos, Value&& value);

    // Removes every element equal to |value|; returns how many.
    size_t EraseValue(const Value& value);
    template <typename Predicate>
    size_t EraseIf(Predicate predicate) {
      size_t before = storage_.size();
      std::erase_if(storage_, predicate);
      return before - storage_.size();
    }

    std::string DebugString() const;

    friend bool operator==(const List& a, const List& b);
    friend bool operator!=(const List& a, const List& b) { return !(a == b); }
    friend bool operator<(const List& a, const List& b);
    friend bool operator>(const List& a, const List& b) { return b < a; }
    friend bool operator<=(const List& a, const List& b) { return !(b < a); }
    friend bool operator>=(const List& a, const List& b) { return !(a < b); }

   private:
    std::vector<Value> storage_;
  };

  // Kept for callers that name the list type this way.
  using ListStorage = std::vector<Value>;

  static Value FromUniquePtrValue(std::unique_ptr<Value> value);
  static std::unique_ptr<Value> ToUniquePtrValue(Value value);

  Value() noexcept;
  explicit Value(Type type);
  explicit Value(bool value);
  // Pointers would otherwise convert to bool.
  template <typename T>
  explicit Value(const T*) = delete;
  explicit Value(int value);
  explicit Value(double value);
  explicit Value(std::string_view value);
  explicit Value(std::u16string_view value);
  explicit Value(const char* value);
  explicit Value(const char16_t* value);
  explicit Value(std::string&& value) noexcept;
  explicit Value(const std::string& value);
  explicit Value(std::span<const uint8_t> value);
  explicit Value(BlobStorage&& value) noexcept;
  explicit Value(Dict&& value) noexcept;
  explicit Value(List&& value) noexcept;

  Value(Value&&) noexcept;
  Value& operator=(Value&&) noexcept;
  Value(const Value&) = delete;
  Value& operator=(const Value&) = delete;
  ~Value();

  // "null", "boolean", "integer", "double", "string", "binary",
  // "dictionary", "list".
  static const char* GetTypeName(Type type);

  Type type() const { return static_cast<Type>(data_.index()); }

  bool is_none() const { return type() == Type::NONE; }
  bool is_bool() const { return type() == Type::BOOLEAN; }
  bool is_int() const { return type() == Type::INTEGER; }
  bool is_double() const { return type() == Type::DOUBLE; }
  bool is_string() const { return type() == Type::STRING; }
  bool is_blob() const { return type() == Type::BINARY; }
  bool is_dict() const { return type() == Type::DICT; }
  bool is_list() const { return type() == Type::LIST; }

  // nullopt / nullptr when the value holds another type. GetIfDouble also
  // converts an integer.
  std::optional<bool> GetIfBool() const;
  std::optional<int> GetIfInt() const;
  std::optional<double> GetIfDouble() const;
  const std::string* GetIfString() const;
  std::string* GetIfString();
  const BlobStorage* GetIfBlob() const;
  const Dict* GetIfDict() const;
  Dict* GetIfDict();
  const List* GetIfList() const;
  List* GetIfList();

  // The value of the held type; calling one for another type is a bug in
  // the caller (checked). GetDouble also accepts an integer.
  bool GetBool() const;
  int GetInt() const;
  double GetDouble() const;
  const std::string& GetString() const;
  std::string& GetString();
  const BlobStorage& GetBlob() const;
  const Dict& GetDict() const;
  Dict& GetDict();
  const List& GetList() const;
  List& GetList();

  // Moves the held value out (checked type); the Value is left holding an
  // empty value of the same type.
  std::string TakeString() &&;
  BlobStorage TakeBlob() &&;
  Dict TakeDict() &&;
  List TakeList() &&;

  Value Clone() const;

  // Pretty-printed JSON, for logs and test failures.
  std::string DebugString() const;

  // Values of different types are unequal (1 != 1.0). Ordering compares the
  // type first, then the contents.
  friend bool operator==(const Value& a, const Value& b);
  friend bool operator!=(const Value& a, const Value& b) { return !(a == b); }
  friend bool operator<(const Value& a, const Value& b);
  friend bool operator>(const Value& a, const Value& b) { return b < a; }
  friend bool operator<=(const Value& a, const Value& b) { return !(b < a); }
  friend bool operator>=(const Value& a, const Value& b) { return !(a < b); }

  // Comparisons with plain values, e.g. value == 3, value == "x".
  friend bool operator==(const Value& a, bool b) {
    return a.is_bool() && a.GetBool() == b;
  }
  friend bool operator==(const Value& a, int b) {
    return a.is_int() && a.GetInt() == b;
  }
  friend bool operator==(const Value& a, double b) {
    return a.is_double() && a.GetDouble() == b;
  }
  friend bool operator==(const Value& a, std::string_view b) {
    return a.is_string() && a.GetString() == b;
  }
  friend bool operator==(const Value& a, const char* b) {
    return a.is_string() && a.GetString() == b;
  }
  friend bool operator==(const Value& a, const std::string& b) {
    return a.is_string() && a.GetString() == b;
  }
  friend bool operator==(const Value& a, const Dict& b) {
    return a.is_dict() && a.GetDict() == b;
  }
  friend bool operator==(const Value& a, const List& b) {
    return a.is_list() && a.GetList() == b;
  }

 private:
  // The index order matches Type.
  using Storage = std::variant<std::monostate, bool, int, double, std::string,
                               BlobStorage, Dict, List>;
  Storage data_;
};

// Writes values to some storage (a string, a file).
class ValueSerializer {
 public:
  virtual ~ValueSerializer();
  [[nodiscard]] virtual bool Serialize(const Value& root) = 0;
  [[nodiscard]] virtual bool Serialize(const Value::Dict& root) = 0;
  [[nodiscard]] virtual bool Serialize(const Value::List& root) = 0;
};

// Reads a value back from storage.
class ValueDeserializer {
 public:
  virtual ~ValueDeserializer();

  // Error codes. Implementations add their own from
  // kErrorCodeFirstMetricsSpecific on.
  static constexpr int kErrorCodeNoError = 0;
  static constexpr int kErrorCodeInvalidFormat = 1;
  static constexpr int kErrorCodeFirstMetricsSpecific = 1000;

  // The value, or null with |error_code| and |error_message| (either may
  // be null) telling why.
  virtual std::unique_ptr<Value> Deserialize(int* error_code,
                                             std::string* error_message) = 0;
};

std::ostream& operator<<(std::ostream& out, const Value& value);
std::ostream& operator<<(std::ostream& out, const Value::Dict& dict);
std::ostream& operator<<(std::ostream& out, const Value::List& list);
std::ostream& operator<<(std::ostream& out, Value::Type type);

}  // namespace base

#endif  // BASE_VALUES_H_
