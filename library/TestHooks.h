// Test hooks: what a test's stand-in for the phone host sets that no native can give. They are
// Java system properties of the VM that loaded the library, read once when the game starts; a
// phone app sets none of them, and a host with no VM has none. tests/jvm/README.md lists them:
//   mine.test.seed=N           the game's random source starts from seed N (a seeded board)
//   mine.test.frameSeconds=S   every frame plays S seconds of game time instead of the real time
//   mine.test.adServer=URL     the launch's ad-value requests go to URL (a loopback server)
#pragma once

namespace mine {

void applyTestHooks();

}  // namespace mine
