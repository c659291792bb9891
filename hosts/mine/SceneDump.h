// The scene dump: one JSON object with the running scene's tree, the sounds started, the platform
// log, the host calls and the message-box calls, so a script can see every screen of the game;
// the window host adds the window's title, place, size, full screen and music switch.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace ember {
class Node;
}

namespace minehost {

// The desktop window as it stands (the window host's dumps only).
struct WindowFacts {
    std::string title;
    int x = 0, y = 0, width = 0, height = 0;  // window units; the size out of full screen
    bool fullscreen = false;
    bool music = true;  // the desktop's music switch
};

struct DumpExtras {
    std::vector<std::string> hostCalls;
    std::vector<std::pair<std::string, std::string>> messages;  // title, text
    std::optional<WindowFacts> window;
};

// The JSON text of one node and its subtree (members in name order).
std::string dumpNode(const ember::Node& node);
// The whole dump of the running scene (an empty "scene" object when there is none).
std::string dumpRunningScene(const DumpExtras& extras);

}  // namespace minehost
