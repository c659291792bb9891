// make_sounds <assetdir>: synthesises the seven sound effects and the looping music, and encodes
// them as MP3. Fixed seeds and fixed note lists: the same bytes on every run.
#include <cstdio>
#include <string>

#include "sounds/Mp3Writer.h"
#include "sounds/Synth.h"

using namespace synth;

namespace {

constexpr double kPeak = 0.7;  // about -3 dB below full scale

// Button: a short, round "pop" that drops in pitch.
Samples button() {
    Samples s;
    addNote(s, {0, 0.05, 1250, 620, Wave::Sine, 0.8, 0.002, 0.03, 30});
    addNote(s, {0, 0.03, 2500, 1240, Wave::Sine, 0.15, 0.001, 0.02, 60});
    return s;
}

// Opening a panel: a soft scrape of filtered noise over a wooden tick.
Samples kezuru() {
    Samples s;
    addNoise(s, 0, 0.09, 0.9, 35, 5200, 1600, 1234u);
    addNote(s, {0, 0.03, 820, 560, Wave::Triangle, 0.45, 0.001, 0.03, 60});
    return s;
}

// Mode and zoom switches: two quick rising blips.
Samples panel() {
    Samples s;
    addNote(s, {0, 0.045, 660, 0, Wave::Square, 0.35, 0.002, 0.02, 20, 0.3});
    addNote(s, {0.05, 0.06, 990, 0, Wave::Square, 0.35, 0.002, 0.04, 20, 0.3});
    return s;
}

// Placing a flag: an upward "thwip" and a small pluck.
Samples flag() {
    Samples s;
    addNote(s, {0, 0.08, 380, 1150, Wave::Triangle, 0.6, 0.003, 0.04, 8});
    addNoise(s, 0, 0.05, 0.25, 40, 7000, 3000, 99u);
    addNote(s, {0.07, 0.08, 1150, 0, Wave::Sine, 0.35, 0.001, 0.06, 25});
    return s;
}

// Hitting a mine: a deep boom under a noise burst whose brightness falls away.
Samples bomb() {
    Samples s;
    addNoise(s, 0, 1.5, 1.0, 3.2, 6000, 180, 4242u);
    addNoise(s, 0, 0.25, 0.6, 12, 9000, 2500, 777u);
    addNote(s, {0, 0.9, 95, 32, Wave::Sine, 0.9, 0.004, 0.4, 2.5});
    return s;
}

// Stage clear: a bright rising arpeggio and a held major chord.
Samples stageclear() {
    Samples s;
    const int run[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i)
        addNote(s, {i * 0.09, 0.12, noteFrequency(run[i]), 0, Wave::Square, 0.28, 0.004, 0.08, 6, 0.25});
    for (int midi : {72, 76, 79, 84}) {
        addNote(s, {0.5, 0.9, noteFrequency(midi), 0, Wave::Square, 0.16, 0.01, 0.5, 1.8, 0.3});
        addNote(s, {0.5, 0.9, noteFrequency(midi + 12), 0, Wave::Sine, 0.08, 0.01, 0.5, 2.2});
    }
    addNote(s, {0.5, 0.9, noteFrequency(48), 0, Wave::Triangle, 0.35, 0.01, 0.5, 1.5});
    return s;
}

// Achievement: a sparkle of bell tones.
Samples achievment() {
    Samples s;
    const int bells[] = {88, 92, 95, 100, 95, 100};
    for (int i = 0; i < 6; ++i) {
        double f = noteFrequency(bells[i]);
        addNote(s, {i * 0.07, 0.35, f, 0, Wave::Sine, 0.4, 0.002, 0.25, 7});
        addNote(s, {i * 0.07, 0.2, f * 2.76, 0, Wave::Sine, 0.08, 0.001, 0.15, 14});
    }
    return s;
}

// Background music: eight bars at 120 beats per minute in C major, made to loop (tails that run
// past the end are folded back onto the start).
Samples music() {
    const double beat = 0.5, bar = 4 * beat, length = 8 * bar;
    Samples s;
    const int roots[8] = {48, 45, 41, 43, 48, 45, 50, 43};
    const int thirds[8] = {4, 3, 4, 4, 4, 3, 3, 4};
    for (int b = 0; b < 8; ++b) {
        double t0 = b * bar;
        // bass: root and octave in eighths
        for (int e = 0; e < 8; ++e)
            addNote(s, {t0 + e * beat / 2, beat / 2 * 0.7, noteFrequency(roots[b] - 12 + (e % 2 ? 12 : 0)), 0,
                        Wave::Triangle, 0.32, 0.004, 0.04, 3});
        // soft chord on beats 2 and 4
        for (int k : {1, 3})
            for (int interval : {12, 12 + thirds[b], 19})
                addNote(s, {t0 + k * beat, beat * 0.6, noteFrequency(roots[b] + interval), 0, Wave::Square, 0.05,
                            0.01, 0.08, 2, 0.25});
        // drums: kick on 1 and 3, hats on the off-beats
        for (int k : {0, 2}) addNote(s, {t0 + k * beat, 0.12, 130, 45, Wave::Sine, 0.5, 0.002, 0.05, 12});
        for (int e = 0; e < 4; ++e) addNoise(s, t0 + e * beat + beat / 2, 0.05, 0.12, 60, 9000, 6000, 31u + b * 4 + e);
    }
    // melody (C major pentatonic), in beats: start, MIDI note, length
    struct M { double at; int midi; double len; };
    const M melody[] = {
        {0, 76, 1}, {1, 79, 0.5}, {1.5, 81, 0.5}, {2, 79, 1}, {3, 76, 1},
        {4, 72, 1}, {5, 74, 0.5}, {5.5, 76, 0.5}, {6, 72, 1.5},
        {8, 72, 1}, {9, 74, 0.5}, {9.5, 76, 0.5}, {10, 77, 1}, {11, 76, 1},
        {12, 74, 1}, {13, 72, 0.5}, {13.5, 74, 0.5}, {14, 79, 2},
        {16, 76, 1}, {17, 79, 0.5}, {17.5, 81, 0.5}, {18, 84, 1}, {19, 81, 1},
        {20, 79, 1}, {21, 76, 0.5}, {21.5, 79, 0.5}, {22, 81, 1.5},
        {24, 77, 1}, {25, 76, 0.5}, {25.5, 74, 0.5}, {26, 72, 1}, {27, 74, 1},
        {28, 79, 1}, {29, 77, 0.5}, {29.5, 76, 0.5}, {30, 74, 1.5},
    };
    for (const auto& m : melody)
        addNote(s, {m.at * beat, m.len * beat * 0.85, noteFrequency(m.midi), 0, Wave::Square, 0.16, 0.006, 0.06,
                    1.2, 0.3});
    const size_t loop = static_cast<size_t>(length * kRate);
    for (size_t i = loop; i < s.size(); ++i) s[i - loop] += s[i];
    s.resize(loop);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds <assetdir>\n");
        return 2;
    }
    const std::string dir = argv[1];
    struct Item { const char* name; Samples (*make)(); int kbps; };
    const Item items[] = {{"button.mp3", button, 128},         {"kezuru.mp3", kezuru, 128},
                          {"panel.mp3", panel, 128},           {"flag.mp3", flag, 128},
                          {"bomb.mp3", bomb, 128},             {"stageclear.mp3", stageclear, 128},
                          {"achievment.mp3", achievment, 128}, {"seisen.mp3", music, 96}};
    for (const auto& item : items) {
        Samples s = item.make();
        normalise(s, item.make == music ? 0.6 : kPeak);
        if (!writeMp3(dir + "/" + item.name, s, item.kbps)) return 1;
    }
    return 0;
}
