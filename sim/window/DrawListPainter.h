#pragma once
// Paints a picture of the arena (the same description the still pictures are made from) onto a
// Dear ImGui draw list, so the live window shows exactly what the pictures show.
#include "flitpost/render/Picture.h"

struct ImDrawList;

namespace sim::window {

// Fills the draw list's clip area with the background, then adds every primitive in order.
void PaintPicture(const flitpost::render::Picture& picture, ImDrawList& drawList);

}  // namespace sim::window
