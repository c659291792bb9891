#include "progress/Points.h"

#include "engine/store/KeyValueStore.h"

namespace points {
namespace {
constexpr const char* kTotalKey = "KEY_TOTAL_POINT";
constexpr const char* kTitleKey = "KEY_TITLE_NO";

void write(const char* key, int value) {
    auto& store = ember::KeyValueStore::shared();
    store.setIntegerForKey(key, value);
    store.flush();
}
}  // namespace

int getPoint() { return ember::KeyValueStore::shared().getIntegerForKey(kTotalKey, 0); }
void setPoint(int total) { write(kTotalKey, total); }
int getTitleNo() { return ember::KeyValueStore::shared().getIntegerForKey(kTitleKey, 1); }
void setTitleNo(int titleNo) { write(kTitleKey, titleNo); }

}  // namespace points
