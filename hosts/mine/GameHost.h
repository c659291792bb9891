// What the window and the headless host share: the application's background and foreground
// hooks, the host answers a script overrides, and the records a dump shows.
#pragma once
#include "hosts/mine/ScriptRunner.h"

namespace minehost {

class GameHost : public ScriptTarget {
public:
    void background() override;
    void foreground() override;
    bool overrideHostAnswer(const std::string& name, const std::string& value) override;
    DumpExtras dumpExtras() override;
    bool ended() const override;
};

}  // namespace minehost
