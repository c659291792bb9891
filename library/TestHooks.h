// Test hooks: what a test's stand-in for the phone host sets that no native can give, read from
// the environment once, when the game starts. A phone never sets these; tests/jvm/README.md lists
// them:
//   MINE_TEST_SEED=N            the game's random source starts from seed N (a seeded board)
//   MINE_TEST_FRAME_SECONDS=S   every frame plays S seconds of game time instead of the real time
//   MINE_TEST_AD_SERVER=URL     the launch's ad-value requests go to URL (a loopback server)
#pragma once

namespace mine {

void applyTestHooks();

}  // namespace mine
