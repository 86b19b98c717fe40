// base::FilePath: a path in the file system's own form (bytes, '/' as the
// separator). It is plain text manipulation; nothing here touches the disk.
// Copyable and cheap to move.
#ifndef BASE_FILES_FILE_PATH_H_
#define BASE_FILES_FILE_PATH_H_

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace base {

class FilePath {
 public:
  using StringType = std::string;
  using StringViewType = std::string_view;
  using CharType = char;

  static constexpr CharType kSeparators[] = "/";
  static constexpr size_t kSeparatorsLength = 1;
  static constexpr CharType kCurrentDirectory[] = ".";
  static constexpr CharType kParentDirectory[] = "..";
  static constexpr CharType kExtensionSeparator = '.';

  FilePath();
  explicit FilePath(StringViewType path);
  FilePath(const FilePath&);
  FilePath& operator=(const FilePath&);
  FilePath(FilePath&&) noexcept;
  FilePath& operator=(FilePath&&) noexcept;
  ~FilePath();

  static bool IsSeparator(CharType character);

  const StringType& value() const { return path_; }
  bool empty() const { return path_.empty(); }
  void clear() { path_.clear(); }

  bool EndsWithSeparator() const;
  FilePath AsEndingWithSeparator() const;

  // The components, with the root ("/") as the first when absolute:
  // "/a/b" -> {"/", "a", "b"}.
  std::vector<StringType> GetComponents() const;

  // True when this path is a proper ancestor of |child| by components.
  bool IsParent(const FilePath& child) const;
  // If this is a parent of |child|, appends the part of |child| below it to
  // |path| and returns true.
  bool AppendRelativePath(const FilePath& child, FilePath* path) const;

  // "/a/b" -> "/a"; "/a" -> "/"; "a" -> "."; "" -> ".".
  FilePath DirName() const;
  // "/a/b" -> "b"; "/" -> "/"; trailing separators are ignored.
  FilePath BaseName() const;

  // The extension of the base name with its leading dot, or "". Common double
  // extensions such as ".tar.gz" are kept whole; FinalExtension() gives only
  // the last (".gz").
  StringType Extension() const;
  StringType FinalExtension() const;
  FilePath RemoveExtension() const;
  FilePath RemoveFinalExtension() const;
  // Adds ".<extension>" (a leading dot in |extension| is optional).
  FilePath AddExtension(StringViewType extension) const;
  FilePath AddExtensionASCII(StringViewType extension) const;
  FilePath ReplaceExtension(StringViewType extension) const;
  bool MatchesExtension(StringViewType extension) const;
  bool MatchesFinalExtension(StringViewType extension) const;

  // Appends a component with one separator between. The component ends at
  // its first NUL. An absolute component is appended as text below this
  // path ("/a" + "/b" -> "/a//b"), never in place of it.
  [[nodiscard]] FilePath Append(StringViewType component) const;
  [[nodiscard]] FilePath Append(const FilePath& component) const;
  [[nodiscard]] FilePath AppendASCII(std::string_view component) const;

  bool IsAbsolute() const;
  // True when any component is "..".
  bool ReferencesParent() const;

  [[nodiscard]] FilePath StripTrailingSeparators() const;
  FilePath NormalizePathSeparators() const { return *this; }

  // The path as UTF-8 text (paths here are UTF-8 already).
  std::string AsUTF8Unsafe() const { return path_; }
  static FilePath FromUTF8Unsafe(std::string_view utf8) {
    return FilePath(utf8);
  }
  std::u16string AsUTF16Unsafe() const;
  static FilePath FromUTF16Unsafe(std::u16string_view utf16);
  // The path if it is ASCII, otherwise "".
  std::string MaybeAsASCII() const;

  friend bool operator==(const FilePath& a, const FilePath& b) {
    return a.path_ == b.path_;
  }
  friend bool operator!=(const FilePath& a, const FilePath& b) {
    return a.path_ != b.path_;
  }
  friend bool operator<(const FilePath& a, const FilePath& b) {
    return a.path_ < b.path_;
  }

 private:
  void StripTrailingSeparatorsInternal();

  StringType path_;
};

std::ostream& operator<<(std::ostream& out, const FilePath& path);

}  // namespace base

#define FILE_PATH_LITERAL(x) x
#define PRFilePath "s"

#endif  // BASE_FILES_FILE_PATH_H_
