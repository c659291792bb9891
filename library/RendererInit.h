// The renderer-init step the engine's renderer class runs each time its GL surface is created
// (on the host's GL thread, a GLES 2.0 context current): the first time it makes the GL renderer
// and starts the game, later times it rebuilds what the GPU lost.
#pragma once

namespace mine {

void rendererInit(int surfaceWidth, int surfaceHeight);
// True once the first renderer init has started the game.
bool gameStarted();

// A renderer init asked for by a new GL thread while the old one was still inside a frame: the
// new thread's next frame that finds the frame lock free runs it first. GL thread.
void deferRendererInit(int surfaceWidth, int surfaceHeight);
// Runs the deferred renderer init, if one waits. With the frame lock held.
void runDeferredRendererInit();
bool rendererInitWaiting();

}  // namespace mine
