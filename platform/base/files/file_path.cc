/*
 * Takes paths apart and builds them purely as text, without looking at the file system, so ".."
 * and links are not resolved. Most operations work on a copy whose trailing separators are
 * stripped, and return a new path. The extension methods take the base name first and rest on two
 * helpers that find the dot: one for the last extension, one that also recognises double
 * extensions such as ".tar.gz".
 */
#include "base/files/file_path.h"

#include <algorithm>
#include <array>
#include <ostream>

#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"

namespace base {
namespace {

// Second extensions that make a double extension with the one before them,
// like ".tar.gz", when that one is short.
constexpr std::array<std::string_view, 9> kCommonDoubleExtensionSuffixes = {
    "bz", "bz2", "gz", "lz", "lzma", "lzo", "xz", "z", "zst"};
// Matched as a whole, so "x.user.js" has the extension ".user.js", though "js" is not in the
// suffix list.
constexpr std::string_view kCommonDoubleExtension = "user.js";

// Position of the dot that starts the final extension, or npos.
size_t FinalExtensionSeparatorPosition(std::string_view base_name) {
  // The dots in "." and ".." are the names themselves and start no extension.
  if (base_name == FilePath::kCurrentDirectory ||
      base_name == FilePath::kParentDirectory) {
    return std::string_view::npos;
  }
  return base_name.rfind(FilePath::kExtensionSeparator);
}

// Position of the dot that starts the (possibly double) extension, or npos.
size_t ExtensionSeparatorPosition(std::string_view base_name) {
  size_t last_dot = FinalExtensionSeparatorPosition(base_name);
  // A leading dot has nothing before it to search, and last_dot - 1 would wrap around at 0.
  if (last_dot == std::string_view::npos || last_dot == 0) return last_dot;
  size_t penultimate_dot = base_name.rfind(FilePath::kExtensionSeparator,
                                           last_dot - 1);
  if (penultimate_dot == std::string_view::npos) return last_dot;
  std::string_view double_extension = base_name.substr(penultimate_dot + 1);
  if (EqualsCaseInsensitiveASCII(double_extension, kCommonDoubleExtension)) {
    return penultimate_dot;
  }
  std::string_view last_extension = base_name.substr(last_dot + 1);
  for (std::string_view suffix : kCommonDoubleExtensionSuffixes) {
    if (EqualsCaseInsensitiveASCII(last_extension, suffix)) {
      size_t penultimate_length = last_dot - penultimate_dot - 1;
      // The middle part must have one to four characters. In "a.tar.gz" it is "tar", so the
      // extension is ".tar.gz"; in "a.backup.gz" it has six, so only ".gz" counts.
      if (penultimate_length > 0 && penultimate_length <= 4) {
        return penultimate_dot;
      }
    }
  }
  return last_dot;
}

// Names that cannot take an extension; AddExtension() and ReplaceExtension() return an empty path
// for them.
bool IsEmptyOrSpecialCase(std::string_view path) {
  return path.empty() || path == FilePath::kCurrentDirectory ||
         path == FilePath::kParentDirectory;
}

}  // namespace

FilePath::FilePath() = default;
FilePath::FilePath(StringViewType path) : path_(path) {
  // A path never holds a NUL: it would cut the path short in system calls.
  size_t nul = path_.find('\0');
  if (nul != StringType::npos) path_.erase(nul);
}
FilePath::FilePath(const FilePath&) = default;
FilePath& FilePath::operator=(const FilePath&) = default;
FilePath::FilePath(FilePath&&) noexcept = default;
FilePath& FilePath::operator=(FilePath&&) noexcept = default;
FilePath::~FilePath() = default;

bool FilePath::IsSeparator(CharType character) { return character == '/'; }

bool FilePath::EndsWithSeparator() const {
  return !path_.empty() && IsSeparator(path_.back());
}

FilePath FilePath::AsEndingWithSeparator() const {
  if (path_.empty() || EndsWithSeparator()) return *this;
  return FilePath(path_ + kSeparators[0]);
}

// Repeated and trailing separators produce no components, so "/a//b/" gives the root, "a" and "b".
// The root is a component of its own, which keeps "/a" from comparing equal to "a".
std::vector<FilePath::StringType> FilePath::GetComponents() const {
  std::vector<StringType> components;
  if (path_.empty()) return components;
  if (IsSeparator(path_[0])) components.push_back(kSeparators);
  size_t start = 0;
  while (start < path_.size()) {
    size_t end = path_.find('/', start);
    if (end == StringType::npos) end = path_.size();
    if (end > start) components.push_back(path_.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

bool FilePath::IsParent(const FilePath& child) const {
  return AppendRelativePath(child, nullptr);
}

// Succeeds only when this path's components are a proper prefix of the child's: equal paths fail,
// and so does an empty parent. Comparing whole components keeps "/a/b" from being a parent of
// "/a/bc". The rest is appended to what |path| already holds, so "/a" and "/a/b/c" add "b/c"; on
// failure |path| is untouched.
bool FilePath::AppendRelativePath(const FilePath& child,
                                  FilePath* path) const {
  std::vector<StringType> parent_components = GetComponents();
  std::vector<StringType> child_components = child.GetComponents();
  if (parent_components.empty() ||
      parent_components.size() >= child_components.size()) {
    return false;
  }
  if (!std::equal(parent_components.begin(), parent_components.end(),
                  child_components.begin())) {
    return false;
  }
  if (path) {
    for (size_t i = parent_components.size(); i < child_components.size();
         ++i) {
      *path = path->Append(child_components[i]);
    }
  }
  return true;
}

// Gives "/a" for "/a/b/", "/" for "/a" and for "/" itself, and "." for a bare name or an empty
// path.
FilePath FilePath::DirName() const {
  FilePath new_path(*this);
  new_path.StripTrailingSeparatorsInternal();
  size_t last_separator = new_path.path_.rfind('/');
  if (last_separator == StringType::npos) {
    // No separator: the directory is the current one.
    new_path.path_ = kCurrentDirectory;
  } else if (last_separator == 0) {
    new_path.path_.resize(1);  // The root.
  } else {
    new_path.path_.resize(last_separator);
  }
  // Cutting at the last separator can leave others before it: "a//b" is first cut to "a/", then
  // stripped to "a".
  new_path.StripTrailingSeparatorsInternal();
  if (new_path.path_.empty()) new_path.path_ = kCurrentDirectory;
  return new_path;
}

FilePath FilePath::BaseName() const {
  FilePath new_path(*this);
  new_path.StripTrailingSeparatorsInternal();
  size_t last_separator = new_path.path_.rfind('/');
  // The second condition keeps the root whole; for "/" the separator is also the last character,
  // and erasing up to it would leave nothing.
  if (last_separator != StringType::npos &&
      last_separator < new_path.path_.size() - 1) {
    new_path.path_.erase(0, last_separator + 1);
  }
  return new_path;
}

FilePath::StringType FilePath::Extension() const {
  // Working on the base name keeps a dot in a directory from counting: "/a.d/b" has no extension.
  // The result includes its dot.
  StringType base = BaseName().value();
  size_t dot = ExtensionSeparatorPosition(base);
  return dot == StringType::npos ? StringType() : base.substr(dot);
}

FilePath::StringType FilePath::FinalExtension() const {
  StringType base = BaseName().value();
  size_t dot = FinalExtensionSeparatorPosition(base);
  return dot == StringType::npos ? StringType() : base.substr(dot);
}

FilePath FilePath::RemoveExtension() const {
  StringType extension = Extension();
  if (extension.empty()) return *this;
  // The extension was measured without trailing separators, so they must go before its length is
  // cut off: "/a/b.tar.gz/" becomes "/a/b".
  FilePath stripped = StripTrailingSeparators();
  return FilePath(std::string_view(stripped.path_)
                      .substr(0, stripped.path_.size() - extension.size()));
}

FilePath FilePath::RemoveFinalExtension() const {
  StringType extension = FinalExtension();
  if (extension.empty()) return *this;
  FilePath stripped = StripTrailingSeparators();
  return FilePath(std::string_view(stripped.path_)
                      .substr(0, stripped.path_.size() - extension.size()));
}

FilePath FilePath::AddExtension(StringViewType extension) const {
  if (IsEmptyOrSpecialCase(BaseName().value())) return FilePath();
  if (extension.empty() || extension == StringViewType(".")) return *this;
  StringType result = StripTrailingSeparators().path_;
  // Adds a dot only when neither side supplies one: "a" and "a." both become "a.txt" with "txt".
  if (extension[0] != kExtensionSeparator &&
      (result.empty() || result.back() != kExtensionSeparator)) {
    result.push_back(kExtensionSeparator);
  }
  result.append(extension);
  return FilePath(result);
}

FilePath FilePath::AddExtensionASCII(StringViewType extension) const {
  return AddExtension(extension);
}

FilePath FilePath::ReplaceExtension(StringViewType extension) const {
  if (IsEmptyOrSpecialCase(BaseName().value())) return FilePath();
  // Removes a double extension as a unit, so "a.tar.gz" with "zip" becomes "a.zip". An empty or
  // "." extension just removes the old one.
  FilePath no_extension = RemoveExtension();
  if (extension.empty() || extension == StringViewType(".")) {
    return no_extension;
  }
  StringType result = no_extension.path_;
  if (extension[0] != kExtensionSeparator) result.push_back(kExtensionSeparator);
  result.append(extension);
  return FilePath(result);
}

// The argument needs its leading dot: "a.JPG" matches ".jpg" but not "jpg". For "a.tar.gz" this
// matches ".tar.gz", while MatchesFinalExtension() matches ".gz".
bool FilePath::MatchesExtension(StringViewType extension) const {
  return EqualsCaseInsensitiveASCII(Extension(), extension);
}

bool FilePath::MatchesFinalExtension(StringViewType extension) const {
  return EqualsCaseInsensitiveASCII(FinalExtension(), extension);
}

FilePath FilePath::Append(StringViewType component) const {
  // The text is appended straight to path_ below, bypassing the constructor that cuts at a NUL, so
  // the cut is made here too.
  StringViewType appended = component.substr(0, component.find('\0'));
  if (path_ == kCurrentDirectory && !appended.empty()) {
    // "." + "a" is simply "a".
    return FilePath(appended);
  }
  FilePath new_path(*this);
  new_path.StripTrailingSeparatorsInternal();
  // No separator goes after an empty path, which would turn a relative result into an absolute
  // one, nor after the root, which already ends in one.
  if (!appended.empty() && !new_path.path_.empty() &&
      !IsSeparator(new_path.path_.back())) {
    new_path.path_.push_back(kSeparators[0]);
  }
  new_path.path_.append(appended);
  return new_path;
}

FilePath FilePath::Append(const FilePath& component) const {
  return Append(StringViewType(component.value()));
}

FilePath FilePath::AppendASCII(std::string_view component) const {
  return Append(component);
}

bool FilePath::IsAbsolute() const {
  return !path_.empty() && IsSeparator(path_[0]);
}

bool FilePath::ReferencesParent() const {
  // Compares whole components, so "a/../b" counts but "a..b" does not.
  for (const StringType& component : GetComponents()) {
    if (component == kParentDirectory) return true;
  }
  return false;
}

FilePath FilePath::StripTrailingSeparators() const {
  FilePath new_path(*this);
  new_path.StripTrailingSeparatorsInternal();
  return new_path;
}

void FilePath::StripTrailingSeparatorsInternal() {
  // The root keeps its one separator.
  while (path_.size() > 1 && IsSeparator(path_.back())) path_.pop_back();
}

std::u16string FilePath::AsUTF16Unsafe() const { return UTF8ToUTF16(path_); }

FilePath FilePath::FromUTF16Unsafe(std::u16string_view utf16) {
  return FilePath(UTF16ToUTF8(utf16));
}

// An empty result means either an empty path or one with non-ASCII characters.
std::string FilePath::MaybeAsASCII() const {
  return IsStringASCII(path_) ? path_ : std::string();
}

std::ostream& operator<<(std::ostream& out, const FilePath& path) {
  return out << path.value();
}

}  // namespace base
