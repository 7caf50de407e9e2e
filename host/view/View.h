#pragma once

namespace host {

class Host;

// What the player sees: the camera and, per rendered frame, the canvas the plugins draw on.
class View {};

}  // namespace host
