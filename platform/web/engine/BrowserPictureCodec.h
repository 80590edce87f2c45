#pragma once
// Downloaded pictures in the browser: the page has one thread, so a picture is decoded,
// encoded for the cache and shrunk by the browser itself in a worker of its own
// (createImageBitmap and an OffscreenCanvas), and only the shrunk pixels come back to
// the page's thread. A browser without those decodes through SDL_image at a frame's
// end, as the synchronous codec does.
#include "platform/sdl/SdlPictureCodec.h"

namespace vornix {

class BrowserPictureCodec : public SdlPictureCodec {
 public:
  std::shared_ptr<const BackgroundJob> Prepare(BackgroundWork& work, PictureOrder order,
                                               std::shared_ptr<PreparedPicture> out) override;
};

}  // namespace vornix
