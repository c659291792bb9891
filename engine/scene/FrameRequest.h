// Whether the picture on screen is out of date. Everything that changes what a frame would show
// (a node setter that changes a value, a child added or removed, an action step, a particle
// step, a scene change, a new surface) raises the request; the director draws the next frame
// only when it is raised (or when its host asks for every frame) and lowers it after drawing.
// A frame that would show the same pixels as the last one is not drawn at all.
#pragma once

namespace ember {

void requestFrame();
bool isFrameRequested();

}  // namespace ember
