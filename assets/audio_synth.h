// Small synthesis kit shared by the effects and the music: oscillators, noise, a state-variable
// filter, envelopes, and the file writers. Everything is seeded, so every bake is identical.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr double kTau = 6.283185307179586;

// Deterministic white noise in -1..1 (xorshift32).
struct Noise {
    uint32_t s;
    explicit Noise(uint32_t seed) : s(seed ? seed : 0x9e3779b9u) {}
    uint32_t next_u() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    float next() { return static_cast<float>(static_cast<int32_t>(next_u())) * (1.0f / 2147483648.0f); }
    // 0 <= value < n
    int below(int n) { return static_cast<int>(next_u() % static_cast<uint32_t>(n)); }
};

// Chamberlin state-variable filter, run twice per sample (stable up to a third of the rate);
// the cutoff may change every sample (sweeps) or be set once (`set` then `step`).
struct Svf {
    float low = 0, band = 0, high = 0, f = 0;
    void set(float cutoff_hz, float rate) {
        f = std::sin(static_cast<float>(kTau / 2) * std::fmin(cutoff_hz, rate * 0.25f) / rate);
    }
    // q_damp: 2 = very soft, 0.1 = sharp resonance
    void step(float in, float q_damp) {
        for (int i = 0; i < 2; ++i) {
            low += f * band;
            high = in - low - q_damp * band;
            band += f * high;
        }
    }
    void run(float in, float cutoff_hz, float q_damp, float rate) {
        set(cutoff_hz, rate);
        step(in, q_damp);
    }
};

// Naive waveforms on a 0..1 phase (the music's lead filter rounds the edges).
inline float square(double ph, double duty = 0.5) { return ph - std::floor(ph) < duty ? 1.0f : -1.0f; }
inline float saw(double ph) { return static_cast<float>(2.0 * (ph - std::floor(ph)) - 1.0); }
inline float tri(double ph) {
    const double p = ph - std::floor(ph);
    return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
}
inline float sine(double ph) { return static_cast<float>(std::sin(kTau * ph)); }

// Band-limited waveforms: only the harmonics below `limit_hz` are summed, so a sweep never folds
// harmonics back below the Nyquist frequency (the harsh, inharmonic whine of naive waves).
// Pulses carry no DC: their mean is taken out with the constant term.
float bl_saw(double ph, double hz, double limit_hz);
float bl_pulse(double ph, double hz, double limit_hz, double duty = 0.5);
float bl_tri(double ph, double hz, double limit_hz);

// PolyBLEP forms of the same waves (cheap, nearly alias-free) for the many voices of the music;
// dt is the phase step per sample (hz / rate).
float blep_saw(double ph, double dt);
float blep_pulse(double ph, double dt, double duty = 0.5);

// Takes out any DC: a gentle high-pass (about 20 Hz) and then the remaining mean, removed under
// a raised-cosine window so the first and last samples stay where they are.
void remove_dc(std::vector<float>& x, int rate);

inline double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Linear attack, exponential decay to about -60 dB at `len` seconds.
inline float perc(double t, double attack, double len) {
    if (t < 0) return 0;
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-6.9 * (t - attack) / len));
}
// Attack-decay-sustain while held for `hold` seconds, then release.
inline float adsr(double t, double hold, double a, double d, double s, double r) {
    if (t < 0) return 0;
    auto level = [&](double u) {
        if (u < a) return u / a;
        if (u < a + d) return 1.0 - (1.0 - s) * (u - a) / d;
        return s;
    };
    if (t < hold) return static_cast<float>(level(t));
    const double rel = t - hold;
    if (rel >= r) return 0;
    return static_cast<float>(level(hold) * (1.0 - rel / r));
}

// Peak |sample| and RMS of a run of samples.
struct Levels {
    float peak = 0, rms = 0;
};
Levels measure(const std::vector<float>& x);

// Scales so that the peak sits at `peak` (never amplifies silence).
void normalise(std::vector<float>& x, float peak);

// 16-bit PCM WAV, `channels` interleaved in x. False when the file cannot be written.
bool write_wav(const std::string& path, const std::vector<float>& x, int channels, int rate);

// Ogg Vorbis of interleaved stereo at `rate`, quality -0.1..1. False when it cannot be written.
bool write_ogg(const std::string& path, const std::vector<float>& stereo, int rate, float quality);

}  // namespace synth
