/*
 * Decodes PNG and JPEG pictures in a browser worker, so that decoding, scaling and encoding the
 * copy to keep stay off the page's thread. Prepare checks the header, files the job and its output
 * in a table under a new number, and sends the worker a copy of the bytes. The worker's answer is
 * copied into the program's memory and given to vornix_picture_prepared, which takes the entry out
 * of the table, fills the output and only then finishes the job. A browser without the needed
 * parts gets the base PictureCodec instead.
 */
#include "platform/web/engine/BrowserPictureCodec.h"

#include <emscripten.h>

#include <map>
#include <span>
#include <string>
#include <utility>

// clang-format off
EM_JS(int, vornix_picture_worker_usable, (), {
  return typeof Worker === 'function' && typeof OffscreenCanvas === 'function' &&
         typeof createImageBitmap === 'function' && typeof Blob === 'function' ? 1 : 0;
});

// Sends the bytes to the page's picture worker, made with the first picture. Its answer
// comes back in vornix_picture_prepared on the page's thread.
EM_JS(void, vornix_prepare_picture, (int id, const std::uint8_t* bytes, int length, int isPng, int width,
                                     int height, int fitWidth, int fitHeight, int keepAs, double quality), {
  if (!Module.vornixPictureWorker) {
    // Runs in the worker: decode, the copy to keep at the picture's own size, the
    // pixels at the size that fits, everything away from the page's thread.
    var work = function() {
      var canvasOf = function(bitmap) {
        var canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        var context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        return {canvas: canvas, context: context};
      };
      onmessage = function(event) {
        var order = event.data;
        var answer = {id: order.id, ok: false, error: "", width: 0, height: 0, pixels: null, kept: null};
        var reply = function() {
          // The buffers are moved to the page, not copied; null entries are filtered out because a
          // transfer list cannot hold them.
          postMessage(answer, [answer.pixels, answer.kept].filter(function(b) { return b; }));
        };
        var options = {premultiplyAlpha: 'none', colorSpaceConversion: 'none'};
        createImageBitmap(new Blob([order.bytes], {type: order.type}), options).then(function(bitmap) {
          // The size to fit was worked out from the header, so a bitmap of another size would come
          // out stretched.
          if (bitmap.width !== order.width || bitmap.height !== order.height)
            throw new Error('the decoded size differs from the header');
          var keeping = order.keepAs ? canvasOf(bitmap).canvas.convertToBlob({type: order.keepAs, quality: order.quality})
                                           .then(function(blob) { return blob.arrayBuffer(); })
                                     : Promise.resolve(null);
          return keeping.then(function(kept) {
            answer.kept = kept;
            if (order.fitWidth === bitmap.width && order.fitHeight === bitmap.height) return bitmap;
            options.resizeWidth = order.fitWidth;
            options.resizeHeight = order.fitHeight;
            options.resizeQuality = 'high';
            return createImageBitmap(bitmap, options);
          });
        }).then(function(fitted) {
          answer.pixels = canvasOf(fitted).context.getImageData(0, 0, fitted.width, fitted.height).data.buffer;
          answer.ok = true;
          answer.width = fitted.width;
          answer.height = fitted.height;
          reply();
        }).catch(function(error) {
          answer.error = 'the picture does not decode: ' + (error && error.message ? error.message : error);
          answer.ok = false;
          // A failure in scaling comes after the kept copy was made, so both buffers are cleared
          // and no half result goes out.
          answer.pixels = answer.kept = null;
          reply();
        });
      };
    };
    // The worker is started from the function's own source text, so nothing in work may use a
    // variable of the page, such as Module or HEAPU8.
    var source = URL.createObjectURL(new Blob(['(' + work.toString() + ')()'], {type: 'text/javascript'}));
    Module.vornixPictureWorker = new Worker(source);
    Module.vornixPictureWorker.onmessage = function(event) {
      var answer = event.data;
      var copy = function(buffer) {
        if (!buffer) return 0;
        // At least one byte, so that an empty buffer still has an address that is not 0. HEAPU8 is
        // read after _malloc, which may grow the memory and replace the view.
        var at = _malloc(Math.max(1, buffer.byteLength));
        HEAPU8.set(new Uint8Array(buffer), at);
        return at;
      };
      var error = new TextEncoder().encode(answer.error);
      var errorAt = copy(error.buffer);
      var pixelsAt = copy(answer.pixels), keptAt = copy(answer.kept);
      Module['_vornix_picture_prepared'](answer.id, answer.ok ? 1 : 0, answer.width, answer.height,
                                         pixelsAt, answer.pixels ? answer.pixels.byteLength : 0,
                                         keptAt, answer.kept ? answer.kept.byteLength : 0, errorAt, error.length);
      // The call above has copied what it keeps into vectors and a string, so the buffers can go.
      _free(errorAt);
      if (pixelsAt) _free(pixelsAt);
      if (keptAt) _free(keptAt);
    };
  }
  Module.vornixPicturesSent = (Module.vornixPicturesSent || 0) + 1;
  var copied = HEAPU8.slice(bytes, bytes + length).buffer;
  Module.vornixPictureWorker.postMessage({
    id: id, bytes: copied, type: isPng ? 'image/png' : 'image/jpeg', width: width, height: height,
    fitWidth: fitWidth, fitHeight: fitHeight, keepAs: keepAs === 1 ? 'image/png' : keepAs === 2 ? 'image/jpeg' : "",
    quality: quality}, [copied]);
});
// clang-format on

namespace vornix {
namespace {

struct Waiting {
  OutsideJob job;
  std::shared_ptr<PreparedPicture> out;
  std::function<bool(const std::vector<std::uint8_t>&)> keep;
};

// Pictures with the worker, by the number they were sent with. What the worker answers
// after the session has gone lands here and is dropped with the entry.
std::map<int, Waiting>& Sent() {
  static std::map<int, Waiting> sent;
  return sent;
}

}  // namespace

std::shared_ptr<const BackgroundJob> BrowserPictureCodec::Prepare(BackgroundWork& work, PictureOrder order,
                                                                  std::shared_ptr<PreparedPicture> out) {
  static const bool isUsable = vornix_picture_worker_usable() != 0;
  if (!isUsable) return PictureCodec::Prepare(work, std::move(order), std::move(out));
  OutsideJob job;
  PictureHeader header{};
  // Only what the desktop would decode reaches the browser's decoder: a PNG or JPEG by
  // its signature, within the pixel cap.
  if (!ReadPictureHeader(order.bytes, order.maxPixels, header, out->error)) {
    // Finished at once, so that nobody waits for an answer that will not come.
    job.Finish();
    return job.job();
  }
  int fitWidth = header.width, fitHeight = header.height;
  FittedSize(fitWidth, fitHeight, order.maxWidth, order.maxHeight);
  out->nativeWidth = header.width;
  out->nativeHeight = header.height;
  static int lastId = 0;
  const int id = ++lastId;
  // 0 keeps no copy, 1 is PNG, 2 is JPEG. This has to come before the entry is filed, which moves
  // order.keep away.
  const int keepAs = !order.keepAs || !order.keep ? 0 : *order.keepAs == PictureFormat::Png ? 1 : 2;
  Sent()[id] = {job, std::move(out), std::move(order.keep)};
  // The bytes are copied before this returns, so order may end with the call. Quality goes over as
  // a fraction, 90 as 0.9.
  vornix_prepare_picture(id, order.bytes.data(), int(order.bytes.size()), header.format == PictureFormat::Png,
                         header.width, header.height, fitWidth, fitHeight, keepAs, kJpegQuality / 100.0);
  return job.job();
}

}  // namespace vornix

// The worker's answer, on the page's thread: the pixels that fit, the copy to keep.
extern "C" EMSCRIPTEN_KEEPALIVE void vornix_picture_prepared(int id, int ok, int width, int height,
                                                             const std::uint8_t* pixels, int pixelsLength,
                                                             const std::uint8_t* kept, int keptLength,
                                                             const char* error, int errorLength) {
  auto& sent = vornix::Sent();
  const auto found = sent.find(id);
  if (found == sent.end()) return;
  // Taken out of the table before keep runs, so a callback that prepares another picture can add
  // to the table freely.
  vornix::Waiting waiting = std::move(found->second);
  sent.erase(found);
  vornix::PreparedPicture& out = *waiting.out;
  // Four bytes a pixel: 200 by 100 needs 80000.
  if (ok && width > 0 && height > 0 && pixelsLength == width * height * 4) {
    out.picture =
        vornix::DecodedPicture{width, height, std::vector<std::uint8_t>(pixels, pixels + pixelsLength)};
    // The copy is offered only with a good picture, and a refusal by keep leaves the picture in
    // place.
    if (kept && keptLength > 0 && waiting.keep)
      out.isKept = waiting.keep(std::vector<std::uint8_t>(kept, kept + keptLength));
  } else {
    // The error text has no terminator, so its length bounds it.
    out.error = ok ? "the browser's decoder gave pixels of another size"
                   : std::string(error, std::size_t(errorLength));
  }
  // Last, because whoever waits on the job may read the output as soon as it is finished.
  waiting.job.Finish();
}
