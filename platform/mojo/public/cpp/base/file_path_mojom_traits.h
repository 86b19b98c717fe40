// base::FilePath <-> mojo_base.mojom.FilePath.
#ifndef MOJO_PUBLIC_CPP_BASE_FILE_PATH_MOJOM_TRAITS_H_
#define MOJO_PUBLIC_CPP_BASE_FILE_PATH_MOJOM_TRAITS_H_

#include <string>

#include "base/files/file_path.h"
#include "mojo/public/mojom/base/file_path.mojom.h"

namespace mojo {

template <>
struct TypemapTraits<mojo_base::mojom::FilePath, base::FilePath> {
  static mojo_base::mojom::FilePathPtr ToMojom(const base::FilePath& in) {
    return mojo_base::mojom::FilePath::New(in.value());
  }
  static bool FromMojom(mojo_base::mojom::FilePathPtr in, base::FilePath* out) {
    // A path never holds NUL: such a path would name another file.
    if (in->path.find('\0') != std::string::npos)
      return false;
    *out = base::FilePath(in->path);
    return true;
  }
};

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BASE_FILE_PATH_MOJOM_TRAITS_H_
