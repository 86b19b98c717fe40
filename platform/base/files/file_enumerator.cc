/*
 * Walks a directory tree one directory at a time, holding the sorted entries of the current
 * directory and a stack of directories still to read. Next() hands out the entries that pass the
 * filters, and when they run out it pops a directory and has ReadDirectory() refill the list.
 * Filters apply only to what is returned, not to which directories are entered.
 */
#include "base/files/file_enumerator.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>

namespace base {

FileEnumerator::FileInfo::FileInfo() = default;
FileEnumerator::FileInfo::~FileInfo() = default;
FileEnumerator::FileInfo::FileInfo(const FileInfo&) = default;
FileEnumerator::FileInfo& FileEnumerator::FileInfo::operator=(
    const FileInfo&) = default;

FileEnumerator::FileEnumerator(const FilePath& root_path, bool recursive,
                               int file_type)
    : FileEnumerator(root_path, recursive, file_type, std::string()) {}

FileEnumerator::FileEnumerator(const FilePath& root_path, bool recursive,
                               int file_type, const std::string& pattern)
    : root_path_(root_path),
      recursive_(recursive),
      file_type_(file_type),
      pattern_(pattern) {
  // The root is queued, not read, so no disk access happens until the first Next().
  pending_dirs_.push_back(root_path_);
}

FileEnumerator::~FileEnumerator() = default;

void FileEnumerator::ReadDirectory(const FilePath& dir) {
  entries_.clear();
  next_entry_ = 0;
  DIR* handle = opendir(dir.value().c_str());
  // A directory that cannot be opened counts as empty, so the walk goes on without reporting an
  // error.
  if (!handle) return;
  while (dirent* dirent_entry = readdir(handle)) {
    std::string_view name(dirent_entry->d_name);
    if (name == "." || name == "..") continue;
    Entry entry;
    entry.path = dir.Append(name);
    entry.info.name_ = FilePath(name);
    struct stat info;
    // With SHOW_SYM_LINKS, lstat describes the link itself, so a link to a directory is listed
    // under FILES. Otherwise stat describes its target.
    int result = (file_type_ & SHOW_SYM_LINKS)
                     ? lstat(entry.path.value().c_str(), &info)
                     : stat(entry.path.value().c_str(), &info);
    if (result != 0) {
      // A dangling link: report it as itself.
      if (lstat(entry.path.value().c_str(), &info) != 0) continue;
    }
    entry.info.is_directory_ = S_ISDIR(info.st_mode);
    entry.info.size_ = static_cast<int64_t>(info.st_size);
    entries_.push_back(std::move(entry));
  }
  closedir(handle);
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.path < b.path; });
  // Directories are entered after this one is listed, in order.
  if (recursive_) {
    std::vector<FilePath> subdirs;
    // Links are left out here, as following one back to a parent could make the walk endless.
    for (const Entry& entry : entries_) {
      struct stat link_info;
      if (entry.info.is_directory_ &&
          lstat(entry.path.value().c_str(), &link_info) == 0 &&
          !S_ISLNK(link_info.st_mode)) {
        subdirs.push_back(entry.path);
      }
    }
    // Added in reverse because Next() pops from the back: with a and b, a and everything below it
    // come before b.
    pending_dirs_.insert(pending_dirs_.end(), subdirs.rbegin(), subdirs.rend());
  }
}

FilePath FileEnumerator::Next() {
  while (true) {
    while (next_entry_ < entries_.size()) {
      const Entry& entry = entries_[next_entry_++];
      bool wanted = entry.info.is_directory_ ? (file_type_ & DIRECTORIES)
                                             : (file_type_ & FILES);
      if (!wanted) continue;
      // A directory that fails the pattern is still entered, since it was queued when read;
      // "*.txt" thus finds files at any depth.
      if (!pattern_.empty() &&
          fnmatch(pattern_.c_str(), entry.info.name_.value().c_str(), 0) != 0) {
        continue;
      }
      current_ = entry.info;
      return entry.path;
    }
    if (pending_dirs_.empty()) return FilePath();
    FilePath dir = pending_dirs_.back();
    pending_dirs_.pop_back();
    ReadDirectory(dir);
  }
}

// Before the first Next() this is a default entry; after the end it remains the last one returned.
FileEnumerator::FileInfo FileEnumerator::GetInfo() const { return current_; }

}  // namespace base
