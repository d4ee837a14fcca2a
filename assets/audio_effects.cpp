// The 33 sound effects, each built from a few layers: gliding tones, filtered noise bursts,
// sine thumps, bells and a vowel voice. Mono, 44100 Hz, 16-bit.
#include <algorithm>
#include <cmath>

#include "audio_parts.h"
#include "audio_synth.h"
#include "parallel.h"

namespace {

using synth::kTau;
using Buf = std::vector<float>;
constexpr int kRate = 44100;

enum Wave { SINE, SQUARE, PULSE25, PULSE12, SAW, TRI };
enum Filter { LOWPASS, BANDPASS, HIGHPASS };

// Harmonics stop a little under the Nyquist frequency.
constexpr double kHarmonicLimit = kRate * 0.45;

// The wave at phase ph for a tone at hz, band-limited at that pitch.
float wave_at(Wave w, double ph, double hz) {
    switch (w) {
    case SINE: return synth::sine(ph);
    case SQUARE: return synth::bl_pulse(ph, hz, kHarmonicLimit);
    case PULSE25: return synth::bl_pulse(ph, hz, kHarmonicLimit, 0.25);
    case PULSE12: return synth::bl_pulse(ph, hz, kHarmonicLimit, 0.125);
    case SAW: return synth::bl_saw(ph, hz, kHarmonicLimit);
    case TRI: return synth::bl_tri(ph, hz, kHarmonicLimit);
    }
    return 0;
}

Buf make(double secs) { return Buf(static_cast<size_t>(secs * kRate), 0.0f); }

// Sounds for `len` s from `at`: attack, held for `hold` of the length, then an exponential fade.
float shape(double t, double len, double attack, double hold) {
    if (t < 0 || t >= len) return 0;
    if (t < attack) return static_cast<float>(t / attack);
    const double held = len * hold;
    if (t < held) return 1;
    const double u = (t - std::max(held, attack)) / (len - std::max(held, attack));
    // fades to silence right at the end, so nothing clicks off
    return static_cast<float>(std::exp(-5.0 * u) * (1.0 - u));
}

// A tone gliding exponentially from f0 to f1 (vibrato in Hz and depth as a ratio).
void glide(Buf& b, double at, double len, double f0, double f1, Wave w, float amp, double hold = 0,
           double attack = 0.002, double vib_hz = 0, double vib_depth = 0) {
    double ph = 0;
    const size_t s0 = static_cast<size_t>(at * kRate);
    const size_t n = static_cast<size_t>(len * kRate);
    for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double f = f0 * std::pow(f1 / f0, t / len);
        if (vib_hz > 0) f *= 1.0 + vib_depth * std::sin(kTau * vib_hz * t);
        ph += f / kRate;
        b[s0 + i] += amp * shape(t, len, attack, hold) * wave_at(w, ph, f);
    }
}

// White noise through a filter whose cutoff glides exponentially from c0 to c1.
void noise_burst(Buf& b, double at, double len, double c0, double c1, Filter m, float amp, uint32_t seed,
                 double hold = 0, double attack = 0.001, float q = 1.0f) {
    synth::Noise nz(seed);
    synth::Svf f;
    const size_t s0 = static_cast<size_t>(at * kRate);
    const size_t n = static_cast<size_t>(len * kRate);
    for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        f.run(nz.next(), static_cast<float>(c0 * std::pow(c1 / c0, t / len)), q, kRate);
        const float v = m == LOWPASS ? f.low : m == BANDPASS ? f.band : f.high;
        b[s0 + i] += amp * shape(t, len, attack, hold) * v;
    }
}

// The low body of an explosion or a kick: a sine dropping in pitch.
void thump(Buf& b, double at, double len, double f0, double f1, float amp) {
    glide(b, at, len, f0, f1, SINE, amp, 0.05, 0.001);
}

// A bell: a sine frequency-modulated at 3.5x, its brightness fading faster than its body.
void bell(Buf& b, double at, double len, double f, float amp) {
    const size_t s0 = static_cast<size_t>(at * kRate);
    const size_t n = static_cast<size_t>(len * kRate);
    for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double index = 2.5 * std::exp(-8.0 * t);
        const double mod = index * std::sin(kTau * f * 3.5 * t);
        b[s0 + i] += amp * shape(t, len, 0.001, 0) * static_cast<float>(std::sin(kTau * f * t + mod));
    }
}

// Crackle: sparse random clicks, denser at the start.
void crackle(Buf& b, double at, double len, float amp, uint32_t seed) {
    synth::Noise nz(seed);
    const size_t s0 = static_cast<size_t>(at * kRate);
    const size_t n = static_cast<size_t>(len * kRate);
    for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const float env = shape(t, len, 0.001, 0.1);
        if (nz.below(1000) < static_cast<int>(12 * env)) {
            const float v = nz.next() * amp * env;
            for (size_t k = 0; k < 60 && s0 + i + k < b.size(); ++k)
                b[s0 + i + k] += v * static_cast<float>(std::exp(-static_cast<double>(k) / 12.0)) * ((k & 1) ? -1.f : 1.f);
        }
    }
}

// Holds every sample for `hold` samples: the gritty, crushed sound of old machines.
void crush(Buf& b, size_t from, int hold, float levels) {
    for (size_t i = from; i < b.size(); i += static_cast<size_t>(hold))
        for (size_t k = 1; k < static_cast<size_t>(hold) && i + k < b.size(); ++k) b[i + k] = b[i];
    for (size_t i = from; i < b.size(); ++i) b[i] = std::round(b[i] * levels) / levels;
}

// Soft saturation: loud explosions stay punchy instead of clipping.
void saturate(Buf& b, float drive) {
    for (float& v : b) v = std::tanh(v * drive);
}

// Vowel formants (Hz) of a deep, rough voice.
struct Vowel {
    float f1, f2, f3;
};
constexpr Vowel kA{750, 1200, 2500}, kO{450, 800, 2400}, kU{330, 700, 2300}, kE{500, 1700, 2450};

// A voice: a buzzing glottal pulse at pitch p0 -> p1 through three formant filters that slide
// from vowel v0 to v1.
void voice(Buf& b, double at, double len, double p0, double p1, Vowel v0, Vowel v1, float amp, uint32_t seed,
           double attack = 0.03) {
    synth::Svf f1, f2, f3;
    synth::Noise nz(seed);
    double ph = 0;
    const size_t s0 = static_cast<size_t>(at * kRate);
    const size_t n = static_cast<size_t>(len * kRate);
    for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double u = t / len;
        const double pitch = p0 * std::pow(p1 / p0, u) * (1.0 + 0.012 * std::sin(kTau * 5.5 * t));
        ph += pitch / kRate;
        // a sharp pulse rich in harmonics, with breath
        const double p = ph - std::floor(ph);
        const float src = static_cast<float>(p < 0.1 ? std::sin(kTau * p * 5.0) : 0.0) * 2.0f + nz.next() * 0.15f;
        const float mix = static_cast<float>(std::min(1.0, u * 1.6));
        auto lerp = [&](float a, float c) { return a + (c - a) * mix; };
        f1.run(src, lerp(v0.f1, v1.f1), 0.15f, kRate);
        f2.run(src, lerp(v0.f2, v1.f2), 0.18f, kRate);
        f3.run(src, lerp(v0.f3, v1.f3), 0.2f, kRate);
        const float out = f1.band + 0.6f * f2.band + 0.25f * f3.band;
        b[s0 + i] += amp * shape(t, len, attack, 0.55) * out;
    }
}

// ---- The effects, in catalogue order ---------------------------------------------------------

Buf hit() {  // a bullet striking armour: a bright tick over a falling blip
    Buf b = make(0.09);
    noise_burst(b, 0, 0.04, 6000, 3000, HIGHPASS, 0.7f, 11);
    glide(b, 0, 0.08, 1500, 500, SQUARE, 0.35f);
    return b;
}

Buf small_explosion() {  // bak1
    Buf b = make(0.5);
    noise_burst(b, 0, 0.48, 5000, 250, LOWPASS, 1.0f, 21);
    thump(b, 0, 0.25, 140, 45, 0.8f);
    saturate(b, 1.5f);
    return b;
}

Buf enemy_shot() {  // tekitama: a short falling saw blip
    Buf b = make(0.1);
    glide(b, 0, 0.09, 950, 560, SAW, 0.6f, 0.2);
    return b;
}

Buf enemy_shot2() {  // tekitama2: a pulse "pew" with a wobble
    Buf b = make(0.14);
    glide(b, 0, 0.13, 1700, 320, PULSE25, 0.5f, 0.1, 0.002, 40, 0.05);
    return b;
}

Buf medium_explosion() {  // bak2
    Buf b = make(0.85);
    noise_burst(b, 0, 0.82, 3500, 120, LOWPASS, 1.1f, 51, 0.05);
    thump(b, 0, 0.4, 110, 35, 0.9f);
    crackle(b, 0.02, 0.5, 0.4f, 52);
    saturate(b, 1.8f);
    return b;
}

Buf large_explosion() {  // bak3: two thumps, a roar and a crackling tail
    Buf b = make(1.3);
    noise_burst(b, 0, 1.28, 2800, 70, LOWPASS, 1.2f, 61, 0.1);
    noise_burst(b, 0, 0.15, 8000, 2000, HIGHPASS, 0.4f, 62);
    thump(b, 0, 0.5, 95, 30, 1.0f);
    thump(b, 0.12, 0.6, 70, 25, 0.8f);
    crackle(b, 0.05, 1.0, 0.45f, 63);
    saturate(b, 2.0f);
    return b;
}

Buf cursor() {  // cursol: a short rounded blip
    Buf b = make(0.06);
    glide(b, 0, 0.055, 1320, 1320, TRI, 0.5f, 0.4);
    glide(b, 0, 0.055, 2640, 2640, SINE, 0.12f, 0.4);
    return b;
}

Buf player_shot() {  // shot: fired every few frames, so a soft, low tick without hiss
    Buf b = make(0.07);
    glide(b, 0, 0.065, 900, 560, TRI, 0.5f, 0.15);
    glide(b, 0, 0.03, 1800, 1100, PULSE25, 0.12f, 0.1);
    return b;
}

Buf grenade() {  // gure: a hollow launcher "thoomp" with a short hiss
    Buf b = make(0.26);
    glide(b, 0, 0.22, 320, 120, SQUARE, 0.35f, 0.1);
    thump(b, 0, 0.2, 180, 60, 0.7f);
    noise_burst(b, 0, 0.2, 2500, 600, BANDPASS, 0.6f, 91);
    return b;
}

Buf charge() {  // charge: a rising tone with a quickening tremolo
    Buf b = make(1.0);
    glide(b, 0, 1.0, 180, 1500, PULSE25, 0.3f, 0.85, 0.05, 9, 0.03);
    glide(b, 0, 1.0, 360, 3000, SINE, 0.25f, 0.85, 0.05);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        b[i] *= static_cast<float>(0.75 + 0.25 * std::sin(kTau * (8 * t + 10 * t * t)));
    }
    return b;
}

Buf boss_laser() {  // a heavy beam: a falling saw sweep with a ringing core
    Buf b = make(0.75);
    glide(b, 0, 0.72, 2200, 180, SAW, 0.45f, 0.35, 0.005);
    glide(b, 0, 0.72, 1100, 90, SQUARE, 0.3f, 0.35, 0.005, 30, 0.08);
    noise_burst(b, 0, 0.6, 4000, 800, BANDPASS, 0.5f, 111, 0.3, 0.005, 0.3f);
    return b;
}

Buf boss_drill() {  // a big drill: a low grinding buzz, throbbing
    Buf b = make(0.55);
    glide(b, 0, 0.55, 85, 110, SAW, 0.5f, 0.7, 0.01);
    noise_burst(b, 0, 0.55, 1800, 2400, BANDPASS, 0.7f, 121, 0.7, 0.01, 0.4f);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        b[i] *= static_cast<float>(0.6 + 0.4 * synth::square(32 * t, 0.6));
    }
    saturate(b, 1.6f);
    return b;
}

Buf gun() {  // a sharp crack with a short body
    Buf b = make(0.16);
    noise_burst(b, 0, 0.14, 9000, 1500, LOWPASS, 1.0f, 131);
    thump(b, 0, 0.08, 250, 90, 0.6f);
    saturate(b, 1.5f);
    return b;
}

Buf docking() {  // gattai: a mechanical clunk, a latch, then a rising two-note chime
    Buf b = make(1.1);
    thump(b, 0, 0.18, 120, 55, 0.9f);
    noise_burst(b, 0, 0.09, 1400, 500, LOWPASS, 0.9f, 141);
    noise_burst(b, 0.1, 0.05, 5000, 3000, BANDPASS, 0.6f, 142, 0, 0.001, 0.3f);
    bell(b, 0.22, 0.8, 1318.5, 0.35f);
    bell(b, 0.36, 0.74, 1975.5, 0.35f);
    return b;
}

Buf player_laser() {  // laser: a bright falling sweep with a shimmer
    Buf b = make(0.32);
    glide(b, 0, 0.3, 3200, 1400, PULSE12, 0.35f, 0.3, 0.002, 60, 0.04);
    glide(b, 0, 0.3, 1600, 700, SAW, 0.3f, 0.3);
    return b;
}

Buf crushed_explosion() {  // baku4: a crunchy, lo-fi blast
    Buf b = make(0.9);
    noise_burst(b, 0, 0.88, 4000, 150, LOWPASS, 1.1f, 161, 0.05);
    thump(b, 0, 0.35, 130, 40, 0.8f);
    crush(b, 0, 6, 24);
    saturate(b, 1.6f);
    return b;
}

Buf huge_explosion() {  // baku5: the big one -- layered blasts and a long rumble
    Buf b = make(1.5);
    noise_burst(b, 0, 1.48, 2400, 55, LOWPASS, 1.2f, 171, 0.15);
    noise_burst(b, 0.18, 1.1, 1600, 60, LOWPASS, 0.8f, 172, 0.1);
    noise_burst(b, 0, 0.2, 9000, 2500, HIGHPASS, 0.4f, 173);
    thump(b, 0, 0.6, 90, 28, 1.0f);
    thump(b, 0.18, 0.7, 75, 25, 0.8f);
    thump(b, 0.42, 0.8, 60, 22, 0.6f);
    crackle(b, 0.05, 1.3, 0.5f, 174);
    saturate(b, 2.2f);
    return b;
}

Buf rocket_shot() {  // RocketSht: a launch -- a click and a rising whoosh
    Buf b = make(0.38);
    noise_burst(b, 0, 0.36, 900, 4500, BANDPASS, 1.0f, 181, 0.3, 0.01, 0.5f);
    glide(b, 0, 0.12, 220, 140, SQUARE, 0.25f);
    return b;
}

Buf rocket_charge() {  // RocketCrg: a rising pulse with ticks speeding up
    Buf b = make(0.7);
    glide(b, 0, 0.7, 110, 440, PULSE25, 0.3f, 0.8, 0.02);
    double next = 0, gap = 0.1;
    uint32_t seed = 191;
    while (next < 0.65) {
        noise_burst(b, next, 0.02, 6000, 4000, HIGHPASS, 0.6f, seed++);
        next += gap;
        gap = std::max(0.025, gap * 0.8);
    }
    return b;
}

Buf rocket_bomb() {  // RocketBom: a punchy blast with a bright edge
    Buf b = make(0.95);
    noise_burst(b, 0, 0.92, 5000, 100, LOWPASS, 1.1f, 201, 0.05);
    thump(b, 0, 0.35, 160, 40, 1.0f);
    noise_burst(b, 0, 0.08, 9000, 5000, HIGHPASS, 0.5f, 202);
    crackle(b, 0.03, 0.6, 0.4f, 203);
    saturate(b, 1.9f);
    return b;
}

Buf needle_shot() {  // needleSht: a quick glassy pip (fired every few frames: no hiss)
    Buf b = make(0.08);
    glide(b, 0, 0.07, 2100, 1500, TRI, 0.4f, 0.1);
    glide(b, 0, 0.05, 3150, 2250, SINE, 0.12f, 0.1);
    return b;
}

Buf needle_charge() {  // needleCrg: a glassy rising arpeggio
    Buf b = make(0.65);
    const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0, 2637.0, 3136.0};
    for (int k = 0; k < 6; ++k) glide(b, k * 0.08, 0.22, notes[k], notes[k], TRI, 0.35f, 0.1);
    glide(b, 0, 0.64, 2000, 4000, SINE, 0.1f, 0.7, 0.05, 18, 0.01);
    return b;
}

Buf needle_bomb() {  // needleBom: a burst of tiny high ticks scattering away
    Buf b = make(0.6);
    synth::Noise nz(231);
    for (int k = 0; k < 26; ++k) {
        const double at = 0.45 * std::pow(nz.below(1000) / 1000.0, 1.6);
        const double f = 2500 + nz.below(3500);
        glide(b, at, 0.06, f, f * 0.7, SINE, 0.35f * static_cast<float>(1.0 - at * 1.5));
    }
    noise_burst(b, 0, 0.25, 9000, 4000, HIGHPASS, 0.4f, 232);
    return b;
}

Buf thunder_shot() {  // thunderSht: an electric zap -- a square jumping between pitches
    Buf b = make(0.22);
    synth::Noise nz(241);
    double ph = 0, f = 800;
    for (size_t i = 0; i < b.size(); ++i) {
        if (i % 300 == 0) f = 300 + nz.below(2200);
        ph += f / kRate;
        const double t = static_cast<double>(i) / kRate;
        b[i] += 0.35f * shape(t, 0.22, 0.002, 0.3) * wave_at(SQUARE, ph, f);
    }
    noise_burst(b, 0, 0.2, 5000, 2000, HIGHPASS, 0.5f, 242, 0.3);
    return b;
}

Buf thunder_charge() {  // thunderCrg: a mains hum swelling and rising, crackling
    Buf b = make(0.8);
    glide(b, 0, 0.8, 60, 240, SAW, 0.35f, 0.8, 0.1, 7, 0.02);
    glide(b, 0, 0.8, 120, 480, SQUARE, 0.15f, 0.8, 0.1);
    crackle(b, 0.1, 0.7, 0.6f, 251);
    return b;
}

Buf thunder_bomb() {  // thunderBom: a crack of lightning and a rolling rumble
    Buf b = make(1.4);
    noise_burst(b, 0, 0.12, 12000, 3000, HIGHPASS, 1.0f, 261);
    crackle(b, 0, 0.25, 0.9f, 262);
    noise_burst(b, 0.05, 1.33, 900, 60, LOWPASS, 1.3f, 263, 0.2, 0.05);
    for (size_t i = 0; i < b.size(); ++i) {  // the roll: slow swells in the rumble
        const double t = static_cast<double>(i) / kRate;
        if (t > 0.15) b[i] *= static_cast<float>(0.7 + 0.3 * std::sin(kTau * 3.3 * t));
    }
    saturate(b, 1.5f);
    return b;
}

Buf drill_shot() {  // drillSht: a whirring buzz
    Buf b = make(0.3);
    glide(b, 0, 0.3, 180, 260, SAW, 0.45f, 0.5, 0.005, 45, 0.1);
    noise_burst(b, 0, 0.3, 2500, 3500, BANDPASS, 0.5f, 271, 0.5, 0.005, 0.4f);
    return b;
}

Buf drill_charge() {  // drillCrg: a motor spinning up
    Buf b = make(0.8);
    glide(b, 0, 0.8, 50, 380, SAW, 0.45f, 0.85, 0.05);
    noise_burst(b, 0, 0.8, 600, 4000, BANDPASS, 0.5f, 281, 0.85, 0.05, 0.5f);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        b[i] *= static_cast<float>(0.7 + 0.3 * synth::square(12 * t + 25 * t * t));
    }
    return b;
}

Buf drill_bomb() {  // drillBom: a grinding burst of metal
    Buf b = make(0.6);
    glide(b, 0, 0.55, 300, 70, SAW, 0.45f, 0.2, 0.002, 28, 0.15);
    noise_burst(b, 0, 0.58, 6000, 300, LOWPASS, 0.9f, 291, 0.1);
    thump(b, 0, 0.2, 150, 50, 0.8f);
    crush(b, 0, 3, 32);
    saturate(b, 1.8f);
    return b;
}

Buf rocket_punch() {  // RocketPanchi: a whoosh of a fist and a heavy impact
    Buf b = make(0.45);
    noise_burst(b, 0, 0.14, 500, 2500, BANDPASS, 0.8f, 301, 0.4, 0.05, 0.6f);
    thump(b, 0.12, 0.3, 170, 45, 1.0f);
    noise_burst(b, 0.12, 0.22, 3500, 400, LOWPASS, 1.0f, 302);
    saturate(b, 1.7f);
    return b;
}

Buf decide() {  // a bright rising pair of blips: confirmed
    Buf b = make(0.22);
    glide(b, 0, 0.08, 1046.5, 1046.5, PULSE25, 0.4f, 0.5);
    glide(b, 0.07, 0.15, 1568.0, 1568.0, PULSE25, 0.4f, 0.3);
    glide(b, 0.07, 0.15, 3136.0, 3136.0, SINE, 0.15f, 0.2);
    return b;
}

Buf gogoh_come() {  // a deep robotic call in two syllables, the second rising: "go-GOH!"
    Buf b = make(1.0);
    voice(b, 0, 0.3, 95, 90, kU, kO, 0.9f, 321);
    voice(b, 0.34, 0.62, 100, 135, kO, kA, 1.0f, 322);
    glide(b, 0.34, 0.62, 50, 67, SQUARE, 0.06f, 0.55, 0.03);  // a metallic undertone
    return b;
}

Buf gogoh_death() {  // a long falling cry from a bright vowel to a dying one, breaking up
    Buf b = make(1.4);
    voice(b, 0, 1.35, 160, 55, kA, kO, 1.0f, 331, 0.02);
    voice(b, 0.05, 1.2, 240, 80, kE, kU, 0.35f, 332, 0.05);
    noise_burst(b, 0.5, 0.85, 2000, 200, LOWPASS, 0.5f, 333, 0.2);
    crush(b, kRate * 7 / 10, 4, 40);
    return b;
}

struct EffectRow {
    const char* file;
    Buf (*make)();
    float level = 1.0f;  // peak against the others: the menu's blips sit under the play's sounds
};

constexpr EffectRow kEffects[] = {
    {"hit.wav", hit},
    {"bak1.wav", small_explosion},
    {"tekitama.wav", enemy_shot},
    {"tekitama2.wav", enemy_shot2},
    {"bak2.wav", medium_explosion},
    {"bak3.wav", large_explosion},
    {"cursol.wav", cursor, 0.35f},
    {"shot.wav", player_shot},
    {"gure.wav", grenade},
    {"charge.wav", charge},
    {"boss_laser.wav", boss_laser},
    {"boss_drill.wav", boss_drill},
    {"gun.wav", gun},
    {"gattai.wav", docking},
    {"laser.wav", player_laser},
    {"baku4.wav", crushed_explosion},
    {"baku5.wav", huge_explosion},
    {"RocketSht.wav", rocket_shot},
    {"RocketCrg.wav", rocket_charge},
    {"RocketBom.wav", rocket_bomb},
    {"needleSht.wav", needle_shot},
    {"needleCrg.wav", needle_charge},
    {"needleBom.wav", needle_bomb},
    {"thunderSht.wav", thunder_shot},
    {"thunderCrg.wav", thunder_charge},
    {"thunderBom.wav", thunder_bomb},
    {"drillSht.wav", drill_shot},
    {"drillCrg.wav", drill_charge},
    {"drillBom.wav", drill_bomb},
    {"RocketPanchi.wav", rocket_punch},
    {"decide.wav", decide, 0.5f},
    {"gogohcome.wav", gogoh_come},
    {"gogohdeath.wav", gogoh_death},
};
static_assert(sizeof kEffects / sizeof kEffects[0] == 33, "one row per effect of the catalogue");

}  // namespace

std::vector<SoundReport> bake_effects(const std::string& data_dir) {
    constexpr size_t kCount = sizeof kEffects / sizeof kEffects[0];
    std::vector<SoundReport> out(kCount);
    run_on_every_core(kCount, [&](size_t i) {
        const EffectRow& row = kEffects[i];
        Buf b = row.make();
        // mastered dense: a soft clip lifts the body of every effect toward its peak, so
        // hits and blasts carry over the music at the catalogue's volumes
        synth::normalise(b, 1.0f);
        saturate(b, 1.8f);
        synth::remove_dc(b, kRate);
        // a 2 ms fade-out: no effect stops with a click (the attacks are shaped by their layers)
        const size_t fade = std::min(b.size() / 4, static_cast<size_t>(kRate / 500));
        for (size_t i = 0; i < fade; ++i) {
            const float g = static_cast<float>(i) / static_cast<float>(fade);
            b[b.size() - 1 - i] *= g;
        }
        synth::normalise(b, 0.89f * row.level);  // about -1 dB
        SoundReport r;
        r.file = row.file;
        r.seconds = static_cast<double>(b.size()) / kRate;
        const synth::Levels l = synth::measure(b);
        r.peak = l.peak;
        r.rms = l.rms;
        r.ok = synth::write_wav(data_dir + "/" + row.file, b, 1, kRate);
        r.bytes = 44 + b.size() * 2;
        out[i] = r;
    });
    return out;
}
