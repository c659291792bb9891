/*
 * Holds the process-wide pointer that the constructor sets, and starts the game through its launch
 * hook.
 */
#include "engine/app/Application.h"

namespace ember {
namespace {
Application* g_instance = nullptr;
}

Application::Application() { g_instance = this; }

Application::~Application() {
    // An instance replaced by a newer one must not clear the newer one's registration.
    if (g_instance == this) g_instance = nullptr;
}

Application* Application::shared() { return g_instance; }

bool Application::run() { return applicationDidFinishLaunching(); }

}  // namespace ember
