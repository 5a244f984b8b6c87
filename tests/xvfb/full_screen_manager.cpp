/*
 * Runs a small window manager on a thread and a display connection of its own. The constructor
 * starts Manage and waits until it has announced itself; Manage then answers the clients' events
 * until the destructor raises stopping and joins the thread. The two threads share only the atomic
 * flags and the counter. The map of saved geometries stays inside Manage and serves twice: an
 * entry says that its window is in the full screen, and holds the place to return it to.
 */
#include "xvfb/full_screen_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <map>

namespace XvfbTest {

namespace {

struct Geometry {
  int x = 0;
  int y = 0;
  unsigned int width = 0;
  unsigned int height = 0;
};

// _NET_WM_STATE's actions.
constexpr long StateRemove = 0;
constexpr long StateAdd = 1;
constexpr long StateToggle = 2;

}  // namespace

FullScreenManager::FullScreenManager() {
  thread = std::thread([this] { Manage(); });
  const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // A thread whose function has returned is still joinable, so if no display opens this waits the
  // whole five seconds and Ready() stays false.
  while (!ready && thread.joinable() && std::chrono::steady_clock::now() < giveUpAt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

FullScreenManager::~FullScreenManager() {
  // Manage sees the flag within about 20 ms when idle. The join must come before the members go,
  // as Manage uses them and a joinable std::thread ends the process when destroyed.
  stopping = true;
  if (thread.joinable()) thread.join();
}

void FullScreenManager::Manage() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  const Window root = DefaultRootWindow(display);
  const auto atom = [&](const char* name) { return XInternAtom(display, name, False); };
  const Atom wmState = atom("_NET_WM_STATE");
  const Atom fullScreen = atom("_NET_WM_STATE_FULLSCREEN");
  const Atom wmCheck = atom("_NET_SUPPORTING_WM_CHECK");
  const Atom wmName = atom("_NET_WM_NAME");
  const Atom utf8 = atom("UTF8_STRING");
  // With the redirect the server passes requests to map or configure top-level windows to this
  // client instead of carrying them out, so a window appears only if the loop below maps it. The
  // notify mask brings DestroyNotify.
  XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
  XSync(display, False);

  // What a client reads to know that a window manager answers, and what it
  // supports.
  const Window check = XCreateSimpleWindow(display, root, -1, -1, 1, 1, 0, 0, 0);
  // The root names the check window and the check window names itself; by following both a client
  // tells a living manager from a property left behind.
  for (const Window window : {root, check}) {
    XChangeProperty(display, window, wmCheck, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
  }
  const char name[] = "zifferon-tests";
  XChangeProperty(display, check, wmName, utf8, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(name),
                  sizeof name - 1);
  const Atom supported[] = {wmState, fullScreen, wmCheck, wmName};
  XChangeProperty(display, root, atom("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(supported), 4);
  // The server must have the announcement before ready is set, as the test may then start a
  // program that reads it straight away.
  XSync(display, False);
  ready = true;

  std::map<Window, Geometry> beforeFullScreen;
  const int screenWidth = DisplayWidth(display, DefaultScreen(display));
  const int screenHeight = DisplayHeight(display, DefaultScreen(display));
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  while (!stopping) {
    // XPending also counts events Xlib has already read from the connection, which poll would not
    // notice. The 20 ms limit lets the loop look at stopping again.
    if (XPending(display) == 0) {
      poll(&connection, 1, 20);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    switch (event.type) {
      case MapRequest:
        XMapWindow(display, event.xmaprequest.window);
        // The focus can only go to a viewable window, so the mapping comes first.
        XSetInputFocus(display, event.xmaprequest.window, RevertToPointerRoot, CurrentTime);
        break;
      case ConfigureRequest: {
        const XConfigureRequestEvent& asked = event.xconfigurerequest;
        XWindowChanges changes{};
        changes.x = asked.x;
        changes.y = asked.y;
        changes.width = asked.width;
        changes.height = asked.height;
        changes.border_width = asked.border_width;
        changes.sibling = asked.above;
        changes.stack_mode = asked.detail;
        // value_mask says which fields the client set; the server ignores the others, so all can
        // be copied above.
        XConfigureWindow(display, asked.window, static_cast<unsigned int>(asked.value_mask), &changes);
        break;
      }
      case ClientMessage: {
        const XClientMessageEvent& message = event.xclient;
        if (message.message_type != wmState || static_cast<Atom>(message.data.l[1]) != fullScreen) break;
        const Window window = message.window;
        const bool isFull = beforeFullScreen.count(window) != 0;
        const long action = message.data.l[0];
        // A toggle depends on whether the window has an entry in the map. An unknown action comes
        // out as false here and is left on the next line, before it is counted.
        const bool wantFull = action == StateToggle ? !isFull : action == StateAdd;
        if (action != StateAdd && action != StateRemove && action != StateToggle) break;
        // Counts requests, not changes: a second add for a window already full raises the number
        // but moves nothing.
        ++switches;
        if (wantFull && !isFull) {
          Window rootReturn = 0;
          Geometry before;
          unsigned int border = 0;
          unsigned int depth = 0;
          XGetGeometry(display, window, &rootReturn, &before.x, &before.y, &before.width, &before.height, &border,
                       &depth);
          // The old geometry is taken before the resize below; afterwards the server would report
          // the full screen's size.
          beforeFullScreen[window] = before;
          XChangeProperty(display, window, wmState, XA_ATOM, 32, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(&fullScreen), 1);
          XMoveResizeWindow(display, window, 0, 0, static_cast<unsigned int>(screenWidth),
                            static_cast<unsigned int>(screenHeight));
        } else if (!wantFull && isFull) {
          const Geometry before = beforeFullScreen[window];
          beforeFullScreen.erase(window);
          // No elements: the state list becomes empty, which tells the client it has left the full
          // screen.
          XChangeProperty(display, window, wmState, XA_ATOM, 32, PropModeReplace, nullptr, 0);
          XMoveResizeWindow(display, window, before.x, before.y, before.width, before.height);
        }
        break;
      }
      case DestroyNotify:
        // The server may give the id to a later window, which a leftover entry would make count as
        // full.
        beforeFullScreen.erase(event.xdestroywindow.window);
        break;
      default:
        break;
    }
    XFlush(display);
  }
  XDestroyWindow(display, check);
  XCloseDisplay(display);
}

}  // namespace XvfbTest
