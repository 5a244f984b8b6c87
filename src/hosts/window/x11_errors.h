// Errors the X display reports while the window goes away.
#pragma once

namespace Hosts {

// Where the window is shown through X11, puts a handler of X errors in
// place before SDL opens the display: until the window closes, an error
// ends the program as Xlib's own handler does; once it closes, a request
// that raced the window's going fails harmlessly instead of ending a clean
// quit with status 1. Does nothing without DISPLAY or libX11.
void FollowX11Errors();
// The window is closing: X errors from now on are let pass.
void X11WindowClosing();

}  // namespace Hosts
