// The application object: the game subclasses it and the engine calls its three hooks.
// There is one per process; it is made on the first GL surface creation and lives on.
#pragma once

namespace ember {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one instance, or null before it is made.
    static Application* shared();

    // Called once from run(); returns false when the game could not start.
    virtual bool applicationDidFinishLaunching() = 0;
    // The host activity pauses / resumes.
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Hands control to the game: calls applicationDidFinishLaunching.
    bool run();
};

}  // namespace ember
