// Xlib's I/O error handlers: after a lost connection every later Xlib call on the display returns
// at once, so the window can be taken down without drawing or asking the server anything.
#include "window/DisplayConnection.h"

#include <GLFW/glfw3.h>
#if defined(__linux__)
#include <X11/Xlib.h>

// GLFW's X11 accessor, declared as glfw3native.h does: that header also pulls in XRandR's, which
// this one call does not need.
extern "C" Display* glfwGetX11Display(void);
#endif

namespace sim::window {

#if defined(__linux__)
namespace {

// Xlib's own handler prints a line of its own before ours; the run says what happened itself.
int QuietIoError(Display*) { return 0; }

void MarkLost(Display*, void* lost) { *static_cast<bool*>(lost) = true; }

}  // namespace

void WatchDisplayConnection(GLFWwindow*, bool* lost) {
    Display* display = glfwGetX11Display();
    if (display == nullptr) return;
    XSetIOErrorHandler(&QuietIoError);
    XSetIOErrorExitHandler(display, &MarkLost, lost);
}
#else
void WatchDisplayConnection(GLFWwindow*, bool*) {}
#endif

}  // namespace sim::window
