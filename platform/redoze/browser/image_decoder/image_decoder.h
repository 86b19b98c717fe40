// Decodes image bytes that came from outside (the network, a page) away
// from the calling sequence: the bytes are only parsed on the thread pool,
// and the picture comes back on the caller's sequence. Bytes that are not a
// whole image, or a picture wider or higher than the caller allows, give
// nothing.
//
// Lives on the sequence that made it; destroying it drops the answers still
// pending (their callbacks never run).
#ifndef REDOZE_BROWSER_IMAGE_DECODER_IMAGE_DECODER_H_
#define REDOZE_BROWSER_IMAGE_DECODER_IMAGE_DECODER_H_

#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"

namespace gfx {
class Canvas;
}

class ImageDecoder {
 public:
  // The picture, or null when the bytes were refused.
  using DecodeCallback = base::OnceCallback<void(std::unique_ptr<gfx::Canvas> image)>;

  ImageDecoder();
  ImageDecoder(const ImageDecoder&) = delete;
  ImageDecoder& operator=(const ImageDecoder&) = delete;
  ~ImageDecoder();

  // PNG bytes; `max_side` bounds the picture's width and height (and so the
  // memory a small file could ask for).
  void DecodePng(std::string bytes, int max_side, DecodeCallback callback);

 private:
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<ImageDecoder> weak_factory_{this};
};

#endif  // REDOZE_BROWSER_IMAGE_DECODER_IMAGE_DECODER_H_
