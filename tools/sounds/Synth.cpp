/*
 * Builds sounds by adding notes and filtered noise into one shared float buffer, so calls may
 * overlap in time and come in any order. Each call turns its start time into a sample index, grows
 * the buffer to fit, then sums its samples in. Nothing limits the sum while mixing, so normalise
 * belongs after the last addition.
 */
#include "sounds/Synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

// Twelve steps double the frequency: 69 gives 440 Hz, 81 gives 880 Hz.
double noteFrequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

namespace {

// Only ever grows, so a short sound added later can't cut off a longer one.
void ensure(Samples& out, size_t size) {
    if (out.size() < size) out.resize(size, 0.0f);
}

double oscillator(Wave wave, double phase, double duty) {
    double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine: return std::sin(2 * M_PI * p);
    case Wave::Triangle: return 4 * std::abs(p - 0.5) - 1;
    case Wave::Square: return p < duty ? 0.8 : -0.8;
    case Wave::Saw: return 2 * p - 1;
    }
    return 0;
}

}  // namespace

void addNote(Samples& out, const Note& n) {
    const size_t first = static_cast<size_t>(n.start * kRate);
    const size_t count = static_cast<size_t>((n.length + n.release) * kRate);
    ensure(out, first + count);
    double phase = 0, smooth = 0;
    const double endFreq = n.freqEnd > 0 ? n.freqEnd : n.freq;
    for (size_t i = 0; i < count; ++i) {
        double t = double(i) / kRate;
        double along = std::min(1.0, t / n.length);
        double freq = n.freq * std::pow(endFreq / n.freq, along);
        // Accumulating phase, rather than computing freq * t, keeps the waveform continuous while
        // the pitch glides.
        phase += freq / kRate;
        double env = std::min(1.0, t / n.attack);
        // Decay stops at n.length, so the release fades from the level reached there.
        if (n.decay > 0) env *= std::exp(-n.decay * std::min(t, n.length));
        if (t > n.length) env *= std::max(0.0, 1.0 - (t - n.length) / n.release);
        double v = oscillator(n.wave, phase, n.duty);
        // soften square and saw edges a little
        if (n.wave == Wave::Square || n.wave == Wave::Saw) {
            smooth += (v - smooth) * 0.35;
            v = smooth;
        }
        out[first + i] += static_cast<float>(v * env * n.gain);
    }
}

void addNoise(Samples& out, double start, double length, double gain, double decay, double cutStart,
              double cutEnd, uint32_t seed) {
    const size_t first = static_cast<size_t>(start * kRate);
    const size_t count = static_cast<size_t>(length * kRate);
    ensure(out, first + count);
    // Seed 0 gives the same noise as seed 1.
    uint32_t state = seed ? seed : 1;
    double low = 0;
    for (size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits and maps the other 24 to [-1, 1).
        double white = (state >> 8) / double(1 << 24) * 2 - 1;
        double t = double(i) / kRate;
        double cut = cutStart * std::pow(cutEnd / cutStart, t / length);
        double a = 1 - std::exp(-2 * M_PI * cut / kRate);
        low += (white - low) * a;
        // Short ramps at both ends prevent clicks.
        double env = std::exp(-decay * t) * std::min(1.0, t / 0.002) * std::min(1.0, (length - t) / 0.01);
        out[first + i] += static_cast<float>(low * env * gain);
    }
}

void normalise(Samples& s, double peak) {
    float loudest = 0;
    for (float v : s) loudest = std::max(loudest, std::abs(v));
    // An empty or silent buffer would divide by zero below.
    if (loudest <= 0) return;
    const float scale = static_cast<float>(peak / loudest);
    for (float& v : s) v *= scale;
}

}  // namespace synth
