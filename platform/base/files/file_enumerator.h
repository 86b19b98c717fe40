// Lists the entries of a directory, optionally recursively, in sorted order
// per directory. Symbolic links to directories are listed but not entered.
//
//   base::FileEnumerator files(dir, /*recursive=*/false,
//                              base::FileEnumerator::FILES, "*.json");
//   for (base::FilePath path = files.Next(); !path.empty();
//        path = files.Next()) { ... }
#ifndef BASE_FILES_FILE_ENUMERATOR_H_
#define BASE_FILES_FILE_ENUMERATOR_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/files/file_path.h"

namespace base {

class FileEnumerator {
 public:
  enum FileType {
    FILES = 1 << 0,
    DIRECTORIES = 1 << 1,
    // Reports symbolic links as themselves rather than their targets.
    SHOW_SYM_LINKS = 1 << 2,
  };

  // One listed entry.
  class FileInfo {
   public:
    FileInfo();
    ~FileInfo();
    FileInfo(const FileInfo&);
    FileInfo& operator=(const FileInfo&);

    bool IsDirectory() const { return is_directory_; }
    // The entry's name within its directory.
    FilePath GetName() const { return name_; }
    int64_t GetSize() const { return size_; }

   private:
    friend class FileEnumerator;
    FilePath name_;
    bool is_directory_ = false;
    int64_t size_ = 0;
  };

  // |pattern| is a shell pattern ("*.txt") matched against each entry's
  // name; empty matches everything.
  FileEnumerator(const FilePath& root_path, bool recursive, int file_type);
  FileEnumerator(const FilePath& root_path, bool recursive, int file_type,
                 const std::string& pattern);
  FileEnumerator(const FileEnumerator&) = delete;
  FileEnumerator& operator=(const FileEnumerator&) = delete;
  ~FileEnumerator();

  // The next full path, or an empty path at the end.
  FilePath Next();
  // The entry last returned by Next().
  FileInfo GetInfo() const;

 private:
  struct Entry {
    FilePath path;
    FileInfo info;
  };
  // Reads one directory's entries into entries_, queueing its sub-directories.
  void ReadDirectory(const FilePath& dir);

  const FilePath root_path_;
  const bool recursive_;
  const int file_type_;
  const std::string pattern_;
  std::vector<FilePath> pending_dirs_;
  std::vector<Entry> entries_;
  size_t next_entry_ = 0;
  FileInfo current_;
};

}  // namespace base

#endif  // BASE_FILES_FILE_ENUMERATOR_H_
