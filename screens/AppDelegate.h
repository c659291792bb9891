// The game's application object: fixes the view at launch and answers the background and
// foreground hooks.
#pragma once
#include "engine/app/Application.h"

class AppDelegate : public ember::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
