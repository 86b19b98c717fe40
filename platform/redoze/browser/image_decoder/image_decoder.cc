/*
 * Decodes PNG bytes on the thread pool and returns the picture to the calling sequence. The bytes
 * move into the task, and the reply holds only a weak pointer, so it runs the callback just when
 * the decoder still exists.
 */
#include "redoze/browser/image_decoder/image_decoder.h"

#include "base/functional/bind.h"
#include "base/task/thread_pool.h"
#include "ui/gfx/canvas.h"

ImageDecoder::ImageDecoder() = default;

ImageDecoder::~ImageDecoder() = default;

void ImageDecoder::DecodePng(std::string bytes, int max_side, DecodeCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(
          [](std::string bytes, int max_side) {
            // A limit of zero or less gives null without parsing the bytes.
            return max_side > 0 ? gfx::Canvas::FromPNG(bytes, max_side)
                                : std::unique_ptr<gfx::Canvas>();
          },
          std::move(bytes), max_side),
      base::BindOnce(
          [](base::WeakPtr<ImageDecoder> decoder, DecodeCallback callback,
             std::unique_ptr<gfx::Canvas> image) {
            if (decoder) {
              std::move(callback).Run(std::move(image));
            }
          },
          weak_factory_.GetWeakPtr(), std::move(callback)));
}
