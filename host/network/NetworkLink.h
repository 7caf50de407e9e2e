#pragma once

namespace host {

// This game's link to the other games of its match (used by the relay plugin stand-in).
class NetworkLink {};

}  // namespace host
