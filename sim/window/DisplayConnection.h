#pragma once
// Notices when the window's connection to its X display is lost (the server ends, or the client is
// killed from it). Xlib's default answer is to end the process on the spot, without the run's
// summary or clean-up; with the handlers here it marks the flag and returns, and the window then
// closes as if asked to.
struct GLFWwindow;

namespace sim::window {

// `lost` is set once the connection is gone; it must outlive the window's display connection.
// Does nothing where the window is not on X11.
void WatchDisplayConnection(GLFWwindow* window, bool* lost);

}  // namespace sim::window
