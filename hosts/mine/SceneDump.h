// The scene dump: one JSON object with the running scene's tree, the sounds started, the platform
// log, the host calls and the message-box calls, so a script can see every screen of the game.
#pragma once
#include <string>
#include <vector>

namespace ember {
class Node;
}

namespace minehost {

struct DumpExtras {
    std::vector<std::string> hostCalls;
    std::vector<std::pair<std::string, std::string>> messages;  // title, text
};

// The JSON text of one node and its subtree (members in name order).
std::string dumpNode(const ember::Node& node);
// The whole dump of the running scene (an empty "scene" object when there is none).
std::string dumpRunningScene(const DumpExtras& extras);

}  // namespace minehost
