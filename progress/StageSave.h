// The stage in play as the store keeps it: one text under a key of the game's own (no other
// part of the store knows it). Empty means no stage is in play.
#pragma once
#include <optional>
#include <string>

#include "rules/SavedStage.h"

namespace stagesave {

inline constexpr const char* kKey = "mine.stage_in_play";

// The saved form as stored (empty: none).
std::string readText();
void write(const std::string& savedForm);
void drop();
// The stage to resume, or nothing: no stage saved, or one that cannot be read (a damaged,
// cut, hostile or foreign-version text), which is logged and dropped; nothing else of the
// store is touched.
std::optional<board::SavedStage> takeResumable();

}  // namespace stagesave
