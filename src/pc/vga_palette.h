// The colours the VGA shows for the sixteen PC text colours: its default
// palette, as the BIOS loads it for the colour text modes.
#pragma once

namespace Pc {

struct Rgb {
  int red = 0;  // 0-255 each
  int green = 0;
  int blue = 0;
  bool operator==(const Rgb&) const = default;
};

// The colour of PC colour 0-15 (higher numbers wrap).
Rgb VgaColor(int pcColor);

// The PC colour whose VGA colour is nearest to a colour.
int NearestVgaColor(Rgb color);

// The square of the distance between two colours in RGB space.
int DistanceSquared(Rgb a, Rgb b);

}  // namespace Pc
