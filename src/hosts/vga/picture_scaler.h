// The VGA picture enlarged to the size it is shown at, sharp: each shown
// pixel is the picture's pixels it covers, in the shares it covers of them.
// At a whole multiple of the picture's size every pixel is repeated,
// nothing smoothed; at any other size only the seams between pixels are,
// by at most one shown pixel, and every pixel of the picture comes out as
// wide as every other. Only the part that shows a changed part of the
// picture needs to be worked out again.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "hosts/vga/text_renderer.h"

namespace Hosts {

class PictureScaler {
 public:
  // The picture shown at width x height (at least 1x1).
  void SetShownSize(int width, int height);
  int ShownWidth() const { return static_cast<int>(columns.size()); }
  int ShownHeight() const { return static_cast<int>(rows.size()); }

  // The part of the shown picture (in its own pixels, from its top left)
  // that depends on a part of the picture.
  Vga::Rect ShownPart(Vga::Rect picturePart) const;
  // Works out the shown pixels of part (ShownPart's) from the picture's
  // pixels (PictureWidth x PictureHeight, 0xFFRRGGBB), into out, row by
  // row, pitchPixels apart.
  void Scale(std::span<const std::uint32_t> picture, Vga::Rect part, std::uint32_t* out, int pitchPixels) const;
  // The same from the picture's PC colours (TextRenderer::Colors).
  void Scale(std::span<const std::uint8_t> colors, Vga::Rect part, std::uint32_t* out, int pitchPixels) const;

 private:
  // For one shown pixel along an axis: the two picture pixels it blends and
  // the second's weight in 256ths.
  struct Tap {
    int first = 0;
    int second = 0;
    int weight = 0;
  };
  static std::vector<Tap> TapsFor(int pictureSize, int shownSize);
  // For each shown pixel along an axis, whether it takes the same pixels in
  // the same shares as the one before.
  static std::vector<bool> RepeatsFor(const std::vector<Tap>& taps);
  template <typename PixelAt>
  void ScaleFrom(const PixelAt& pixel, Vga::Rect part, std::uint32_t* out, int pitchPixels) const;

  std::vector<Tap> columns;
  std::vector<Tap> rows;
  std::vector<bool> columnRepeats;
  std::vector<bool> rowRepeats;
};

}  // namespace Hosts
