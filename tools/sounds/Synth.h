// A small deterministic synthesiser: mono float buffers at 44.1 kHz, a few oscillators,
// envelopes, a seeded noise source and a one-pole filter.
#pragma once
#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 44100;

using Samples = std::vector<float>;

enum class Wave { Sine, Triangle, Square, Saw };

struct Note {
    double start = 0;      // seconds
    double length = 0.1;   // seconds, before the release
    double freq = 440;     // Hz at the start
    double freqEnd = 0;    // Hz at the end of the note (0: no glide)
    Wave wave = Wave::Sine;
    double gain = 0.5;
    double attack = 0.005, release = 0.05;
    double decay = 0;      // exponential decay rate per second while held (0: flat)
    double duty = 0.5;     // for Square
};

// Adds `note` into `out` (growing it as needed).
void addNote(Samples& out, const Note& note);
// Adds white noise from a fixed seed, shaped by an exponential decay and a low-pass whose cut-off
// glides from cutStart to cutEnd Hz.
void addNoise(Samples& out, double start, double length, double gain, double decay, double cutStart,
              double cutEnd, uint32_t seed);
// Scales so the loudest sample sits at `peak` (below full scale, so nothing clips).
void normalise(Samples& s, double peak);
double noteFrequency(int midi);

}  // namespace synth
