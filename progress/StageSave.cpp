/*
 * Keeps the text of one unfinished stage in the shared key-value store and flushes each write;
 * removal is an empty string written over it.
 */
#include "progress/StageSave.h"

#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"

namespace stagesave {

std::string readText() { return ember::KeyValueStore::shared().getStringForKey(kKey, ""); }

void write(const std::string& savedForm) {
    auto& store = ember::KeyValueStore::shared();
    store.setStringForKey(kKey, savedForm);
    store.flush();
}

void drop() {
    if (!readText().empty()) write("");
}

std::optional<board::SavedStage> takeResumable() {
    const std::string text = readText();
    if (text.empty()) return std::nullopt;
    std::string why;
    auto stage = board::decodeSavedStage(text, why);
    if (!stage) {
        ember::logLine("stage in play not resumed: " + why);
        write("");
    }
    // A text that decodes is not erased here, so taking the stage does not consume it.
    return stage;
}

}  // namespace stagesave
