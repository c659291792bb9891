/*
 * The key-value store alone holds the state, so isOn() and toggle() read it afresh on each call
 * and flush whatever they write.
 */
#include "settings/SoundSwitch.h"

#include "engine/store/KeyValueStore.h"
#include "settings/Init.h"

namespace soundswitch {
namespace {
constexpr const char* kKey = "key_sound_onoff";
constexpr int kNeverSet = 100;  // what an absent key reads as: a fresh install
}  // namespace

bool isOn() {
    auto& store = ember::KeyValueStore::shared();
    const int v = store.getIntegerForKey(kKey, kNeverSet);
    if (v == 0) return false;
    if (v == kNeverSet) {
        store.setIntegerForKey(kKey, 1);
        store.flush();
    }
    return true;
}

void toggle() {
    auto& store = ember::KeyValueStore::shared();
    // An absent key counts as on here, so a toggle before the first isOn() stores 0.
    store.setIntegerForKey(kKey, store.getIntegerForKey(kKey, 1) == 0 ? 1 : 0);
    store.flush();
    Init::playSEButton(Init::kButtonSound);
}

}  // namespace soundswitch
