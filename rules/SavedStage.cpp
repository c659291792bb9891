/*
 * Turns a SavedStage into one line of text and back. The encoder writes numeric fields ended by
 * ';' and then packs the panels two to a letter; the decoder reads the same fields in the same
 * order through Fields and takes what is left as the panels. It checks each value before a later
 * step relies on it, then checks the board as a whole. The first failure ends the read with a
 * reason in `why`. A change to the field order must be made on both sides.
 */
#include "rules/SavedStage.h"

#include <charconv>

#include "rules/Modes.h"

namespace board {

namespace {

constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kCellBitsMask = kCellMine | kCellOpened | kCellFlagged;
constexpr int64_t kMaxMillis = int64_t{1} << 40;  // some 35 years of play
constexpr int kMaxOpenTaps = 1 << 30;

// Reads the next ';'-ended decimal field into `value` when it lies in [low, high].
class Fields {
public:
    explicit Fields(std::string_view text) : rest_(text) {}

    // The value is written only on success. from_chars reports an overflow through ec and stops at
    // the first foreign character, so "12x" is refused because ptr falls short of the field's end.
    template <class T>
    bool next(T& value, int64_t low, int64_t high) {
        const size_t end = rest_.find(';');
        if (end == std::string_view::npos) return false;
        const std::string_view field = rest_.substr(0, end);
        // The field is consumed even if it then fails, so a failed read can't be repeated; the
        // decoder gives up at once.
        rest_.remove_prefix(end + 1);
        int64_t v = 0;
        const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
        if (ec != std::errc{} || ptr != field.data() + field.size() || field.empty() || v < low || v > high)
            return false;
        value = static_cast<T>(v);
        return true;
    }
    bool flag(bool& value) {
        int v = 0;
        if (!next(v, 0, 1)) return false;
        value = v == 1;
        return true;
    }
    std::string_view rest() const { return rest_; }

private:
    std::string_view rest_;
};

std::optional<SavedStage> refuse(std::string& why, const char* what) {
    why = what;
    return std::nullopt;
}

}  // namespace

std::string encodeSavedStage(const SavedStage& s) {
    std::string out = std::to_string(kSavedStageVersion);
    // This order is the format: decodeSavedStage reads the fields by position, without names.
    for (int64_t v : {int64_t{s.mode}, int64_t{s.stage}, int64_t{s.grid.cols}, int64_t{s.grid.rows},
                      int64_t{s.mineCount}, int64_t{s.started}, int64_t{s.flagMode}, s.playMillis,
                      int64_t{s.chain}, int64_t{s.maxChain}, int64_t{s.flagUsed}, int64_t{s.openTaps}}) {
        out += ';';
        out += std::to_string(v);
    }
    out += ';';
    for (size_t i = 0; i < s.cells.size(); i += 2) {
        const uint8_t low = s.cells[i] & kCellBitsMask;
        // With an odd number of panels the last letter has no second one, and its high bits stay
        // 0; the decoder insists on that.
        const uint8_t high = i + 1 < s.cells.size() ? s.cells[i + 1] & kCellBitsMask : 0;
        // Two 3-bit panels make an index from 0 to 63. A mine (1) followed by a flagged panel (4)
        // gives 1 | 4 << 3 = 33, the letter 'h'.
        out += kLetters[static_cast<size_t>(low | high << 3)];
    }
    return out;
}

std::optional<SavedStage> decodeSavedStage(std::string_view text, std::string& why) {
    Fields f(text);
    int version = 0;
    if (!f.next(version, 0, 1 << 30)) return refuse(why, "no version");
    if (version != kSavedStageVersion) return refuse(why, "a version this game does not read");
    SavedStage s;
    // modes::of answers with a mode even for an unknown number, so the id is compared with the one
    // asked for. The stage limit below depends on this mode.
    if (!f.next(s.mode, 1, 1 << 30) || modes::of(s.mode).id != s.mode) return refuse(why, "no such mode");
    if (!f.next(s.stage, 1, modes::of(s.mode).stages)) return refuse(why, "no such stage");
    if (!f.next(s.grid.cols, 1, kSavedStageMaxSide) || !f.next(s.grid.rows, 1, kSavedStageMaxSide))
        return refuse(why, "a board size out of range");
    // Both sides are at most 100 here, so the product is at most 10000. It bounds the mine count,
    // the chains and the size of the panel list.
    const int cells = s.grid.size();
    if (!f.next(s.mineCount, 0, cells)) return refuse(why, "a mine count out of range");
    if (!f.flag(s.started) || !f.flag(s.flagMode)) return refuse(why, "a damaged switch");
    if (!f.next(s.playMillis, 0, kMaxMillis)) return refuse(why, "a play time out of range");
    if (!f.next(s.chain, 0, cells) || !f.next(s.maxChain, 0, cells)) return refuse(why, "a chain out of range");
    if (!f.flag(s.flagUsed)) return refuse(why, "a damaged switch");
    if (!f.next(s.openTaps, 0, kMaxOpenTaps)) return refuse(why, "an open-tap count out of range");

    const std::string_view letters = f.rest();
    // Rounded up: 5 panels need 3 letters. An exact match here keeps the index 2 * k inside cells
    // in the loop below.
    if (letters.size() != static_cast<size_t>(cells + 1) / 2) return refuse(why, "the panels are cut short or too many");
    s.cells.resize(static_cast<size_t>(cells));
    for (size_t k = 0; k < letters.size(); ++k) {
        const size_t v = kLetters.find(letters[k]);
        if (v == std::string_view::npos) return refuse(why, "a panel letter out of the alphabet");
        s.cells[2 * k] = static_cast<uint8_t>(v & kCellBitsMask);
        const auto high = static_cast<uint8_t>(v >> 3);
        if (2 * k + 1 < s.cells.size())
            s.cells[2 * k + 1] = high;
        else if (high != 0)
            return refuse(why, "a panel past the board's end");
    }

    int mines = 0, opened = 0, flags = 0;
    for (uint8_t c : s.cells) {
        // A flag on a closed mine is legal; only an opened panel must carry neither of the other
        // bits.
        if ((c & kCellOpened) && (c & (kCellMine | kCellFlagged))) return refuse(why, "an open mine or a flag on an open panel");
        mines += (c & kCellMine) != 0;
        opened += (c & kCellOpened) != 0;
        flags += (c & kCellFlagged) != 0;
    }
    // Started and fresh stages have opposite rules. Flags are legal in both, as they can be placed
    // before the first open tap.
    if (s.started) {
        if (mines != s.mineCount) return refuse(why, "the mines do not match the stage's count");
        if (opened == 0 || s.openTaps == 0) return refuse(why, "a started stage with nothing open");
        if (opened == cells - mines) return refuse(why, "a stage already cleared");
    } else {
        if (mines != 0 || opened != 0 || s.playMillis != 0 || s.openTaps != 0 || s.chain != 0 || s.maxChain != 0)
            return refuse(why, "a stage not started with play in it");
    }
    if (flags > 0 && !s.flagUsed) return refuse(why, "flags on a stage that used none");
    return s;
}

}  // namespace board
