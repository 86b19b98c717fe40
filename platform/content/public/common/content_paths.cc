#include "content/public/common/content_paths.h"

#include <utility>

#include "base/logging.h"

namespace content {
namespace {

std::string& ChildProcessExePath() {
  static std::string* path = new std::string();
  return *path;
}

}  // namespace

void SetChildProcessExePath(std::string path) {
  DCHECK(path.empty() || path.front() == '/') << path;
  ChildProcessExePath() = std::move(path);
}

const std::string& GetChildProcessExePath() { return ChildProcessExePath(); }

}  // namespace content
