#pragma once
// Memory the program has freed but the C library still holds (free pages inside its heaps) is
// handed back to the system. A screen change frees a whole screen's images, labels and nodes in
// the middle of the heap, where the library would otherwise keep them dirty for good.

namespace ember {

// Costs a walk of the heap's free lists: call it at a screen change, never every frame.
void giveBackFreeMemory();

}  // namespace ember
