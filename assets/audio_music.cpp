// The music: a tiny sequencer (notes on a beat grid, a dozen instruments, a ping-pong echo) and
// one composition per track. Loops are rendered on a ring: whatever rings past the loop point
// is folded back onto the head, so the end flows into the start without a click.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio_parts.h"
#include "audio_synth.h"
#include "parallel.h"

namespace {

using synth::kTau;
constexpr int kRate = 44100;  // the full band: the encoder keeps everything up to 22 kHz
constexpr float kQuality = 0.12f;
// The music's level under full scale (-14 dB): a stage track then measures about -27 LUFS, and
// the whole mix in play about -23 LUFS, the loudness games are mastered to.
constexpr float kMusicMaster = 0.2f;

enum Inst {
    LEAD_PULSE, LEAD_SAW, LEAD_SOFT, BELL, PAD, ARP, BRASS,
    BASS_TRI, BASS_SAW,
    KICK, SNARE, HAT, OPEN_HAT, CRASH, TOM,
};

struct Note {
    double beat, len;  // in beats
    float pitch;       // MIDI note; drums ignore it except the tom
    float vel;
    Inst inst;
    float pan = 0;   // -1 left .. 1 right
    float bend = 0;  // semitones reached at the end of the note
};

struct Song {
    const char* file = "";
    double bpm = 120;
    int bars = 16;
    bool loop = true;
    double tail = 0;          // seconds of ringing kept after the last bar (once-only tracks)
    double echo_beats = 0.75;  // the lead's echo
    float echo_mix = 0.22f;
    std::vector<Note> notes;
};

// ---- Instruments ------------------------------------------------------------------------------

struct InstRow {
    float gain, send, release;  // release: seconds of sound after the note ends
};
constexpr InstRow kInst[] = {
    {0.20f, 0.35f, 0.10f},  // LEAD_PULSE
    {0.16f, 0.35f, 0.10f},  // LEAD_SAW
    {0.30f, 0.40f, 0.20f},  // LEAD_SOFT
    {0.26f, 0.45f, 1.20f},  // BELL
    {0.05f, 0.10f, 0.50f},  // PAD (per voice of the chord)
    {0.07f, 0.50f, 0.15f},  // ARP
    {0.10f, 0.20f, 0.12f},  // BRASS (per voice of the chord)
    {0.34f, 0.00f, 0.05f},  // BASS_TRI
    {0.22f, 0.00f, 0.05f},  // BASS_SAW
    {0.75f, 0.00f, 0.30f},  // KICK
    {0.34f, 0.08f, 0.20f},  // SNARE
    {0.10f, 0.00f, 0.05f},  // HAT
    {0.08f, 0.00f, 0.30f},  // OPEN_HAT
    {0.12f, 0.05f, 1.40f},  // CRASH
    {0.40f, 0.05f, 0.35f},  // TOM
};
static_assert(sizeof kInst / sizeof kInst[0] == TOM + 1, "one row per instrument");

// One note into `out` (mono, starting at the note's start), `held` seconds held.
void voice_of(const Note& n, double held, std::vector<float>& out, uint32_t seed) {
    const size_t len = out.size();
    synth::Noise nz(seed);
    synth::Svf f;
    double ph = 0, ph2 = 0, ph3 = 0;
    const double hz = synth::midi_hz(n.pitch);
    auto pitch_at = [&](double t) {
        if (n.bend == 0) return hz;
        return synth::midi_hz(n.pitch + n.bend * std::min(1.0, t / std::max(held, 1e-3)));
    };
    for (size_t i = 0; i < len; ++i) {
        const double t = static_cast<double>(i) / kRate;
        float v = 0;
        switch (n.inst) {
        case LEAD_PULSE: case LEAD_SAW: {
            const double vib = t > 0.18 ? 1.0 + 0.004 * std::sin(kTau * 5.5 * t) : 1.0;
            const double p = pitch_at(t) * vib;
            ph += p / kRate;
            ph2 += p * 1.0035 / kRate;
            const float env = synth::adsr(t, held, 0.005, 0.15, 0.6, 0.1);
            float raw;
            if (n.inst == LEAD_PULSE) raw = synth::blep_pulse(ph, p / kRate, 0.3 + 0.15 * std::sin(kTau * 0.7 * t));
            else raw = 0.5f * (synth::blep_saw(ph, p / kRate) + synth::blep_saw(ph2, p * 1.0035 / kRate));
            if ((i & 15) == 0) f.set(static_cast<float>(900 + 4500 * std::exp(-6 * t)), kRate);
            f.step(raw, 0.7f);
            v = f.low * env;
            break;
        }
        case LEAD_SOFT: {
            const double p = pitch_at(t) * (t > 0.25 ? 1.0 + 0.005 * std::sin(kTau * 5 * t) : 1.0);
            ph += p / kRate;
            v = (synth::tri(ph) * 0.7f + synth::sine(2 * ph) * 0.2f) * synth::adsr(t, held, 0.03, 0.3, 0.7, 0.2);
            break;
        }
        case BELL: {
            const double index = 2.0 * std::exp(-6.0 * t);
            ph += hz / kRate;
            v = static_cast<float>(std::sin(kTau * ph + index * std::sin(kTau * ph * 3.5))) *
                synth::perc(t, 0.002, 1.2 + held * 0.3);
            break;
        }
        case PAD: case BRASS: {
            const bool pad = n.inst == PAD;
            ph += hz / kRate;
            ph2 += hz * 1.006 / kRate;
            ph3 += hz * 0.994 / kRate;
            const double dt = hz / kRate;
            const float raw = (synth::blep_saw(ph, dt) + synth::blep_saw(ph2, dt * 1.006) + synth::blep_saw(ph3, dt * 0.994)) / 3;
            if ((i & 15) == 0)
                f.set(pad ? 1500.0f : static_cast<float>(700 + 2600 * std::min(1.0, t / 0.06) * std::exp(-3 * t)), kRate);
            f.step(raw, 0.9f);
            v = f.low * (pad ? synth::adsr(t, held, 0.35, 0.5, 0.8, 0.5) : synth::adsr(t, held, 0.02, 0.2, 0.7, 0.12));
            break;
        }
        case ARP: {
            ph += hz / kRate;
            if (i == 0) f.set(3000, kRate);
            f.step(synth::blep_pulse(ph, hz / kRate, 0.125), 1.0f);
            v = f.low * synth::perc(t, 0.002, 0.18);
            break;
        }
        case BASS_TRI: {
            ph += pitch_at(t) / kRate;
            v = (synth::tri(ph) * 0.8f + synth::sine(ph) * 0.4f) * synth::adsr(t, held, 0.003, 0.12, 0.8, 0.05);
            break;
        }
        case BASS_SAW: {
            const double dt = pitch_at(t) / kRate;
            ph += dt;
            if ((i & 15) == 0) f.set(static_cast<float>(250 + 1400 * std::exp(-12 * t)), kRate);
            f.step(synth::blep_saw(ph, dt), 0.5f);
            v = f.low * synth::adsr(t, held, 0.003, 0.1, 0.85, 0.05);
            break;
        }
        case KICK: {
            ph += (45 + 110 * std::exp(-t / 0.03)) / kRate;
            v = synth::sine(ph) * synth::perc(t, 0.001, 0.3) + (t < 0.004 ? nz.next() * 0.3f : 0.0f);
            break;
        }
        case SNARE: {
            ph += (180 + 40 * std::exp(-t / 0.02)) / kRate;
            if (i == 0) f.set(2200, kRate);
            f.step(nz.next(), 0.8f);
            v = synth::sine(ph) * synth::perc(t, 0.001, 0.09) * 0.6f + (f.band * 1.1f + f.high * 0.4f) * synth::perc(t, 0.001, 0.2);
            break;
        }
        case HAT: case OPEN_HAT: {
            if (i == 0) f.set(7000, kRate);
            f.step(nz.next(), 0.6f);
            v = f.high * synth::perc(t, 0.001, n.inst == HAT ? 0.045 : 0.3);
            break;
        }
        case CRASH: {
            if (i == 0) f.set(5000, kRate);
            f.step(nz.next(), 0.5f);
            v = (f.high + f.band * 0.5f) * synth::perc(t, 0.002, 1.4);
            break;
        }
        case TOM: {
            ph += (hz * (1.0 + 0.6 * std::exp(-t / 0.04))) / kRate;
            v = synth::sine(ph) * synth::perc(t, 0.001, 0.35);
            break;
        }
        }
        out[i] = v;
    }
    // no note may stop on a non-zero sample
    const size_t fade = std::min(len, static_cast<size_t>(kRate / 200));
    for (size_t i = 0; i < fade; ++i) out[len - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

// ---- Rendering --------------------------------------------------------------------------------

struct Render {
    std::vector<float> mix;  // interleaved stereo
    size_t frames = 0;
    size_t loop_frames = 0;  // 0 = not a loop
};

// Adds mono `v` at frame `at`, panned; on a loop the frames past the end fold onto the head.
void add_panned(Render& r, std::vector<float>& dst, size_t at, const std::vector<float>& v, float gain, float pan) {
    const float gl = gain * std::sqrt(0.5f * (1 - pan)), gr = gain * std::sqrt(0.5f * (1 + pan));
    for (size_t i = 0; i < v.size(); ++i) {
        size_t k = at + i;
        if (r.loop_frames) k %= r.loop_frames;
        else if (k >= r.frames) break;
        dst[k * 2] += v[i] * gl;
        dst[k * 2 + 1] += v[i] * gr;
    }
}

// A ping-pong echo over the send: on a loop it runs the ring twice so the echoes of the tail
// land on the head.
void echo(Render& r, const std::vector<float>& send, double delay_s, float feedback, float mix) {
    const size_t d = static_cast<size_t>(delay_s * kRate);
    if (d == 0) return;
    std::vector<float> line_l(d, 0.0f), line_r(d, 0.0f);
    size_t pos = 0;
    const int passes = r.loop_frames ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (size_t k = 0; k < r.frames; ++k) {
            const float in = 0.5f * (send[k * 2] + send[k * 2 + 1]);
            const float out_l = line_l[pos], out_r = line_r[pos];
            // left feeds right and right feeds left: the echo walks across the stereo field
            line_l[pos] = in + out_r * feedback;
            line_r[pos] = out_l * feedback;
            pos = (pos + 1) % d;
            if (pass == passes - 1) {
                r.mix[k * 2] += out_l * mix;
                r.mix[k * 2 + 1] += out_r * mix;
            }
        }
}

Render render(const Song& s) {
    Render r;
    const double spb = 60.0 / s.bpm;  // seconds per beat
    const size_t body = static_cast<size_t>(std::llround(s.bars * 4 * spb * kRate));
    r.loop_frames = s.loop ? body : 0;
    r.frames = body + (s.loop ? 0 : static_cast<size_t>(s.tail * kRate));
    r.mix.assign(r.frames * 2, 0.0f);
    std::vector<float> send(r.frames * 2, 0.0f), v;
    uint32_t seed = 1;
    for (const Note& n : s.notes) {
        const double held = n.len * spb;
        const InstRow& row = kInst[n.inst];
        v.assign(static_cast<size_t>((held + row.release) * kRate), 0.0f);
        voice_of(n, held, v, seed++ * 2654435761u);
        const size_t at = static_cast<size_t>(std::llround(n.beat * spb * kRate));
        add_panned(r, r.mix, at, v, row.gain * n.vel, n.pan);
        if (row.send > 0) add_panned(r, send, at, v, row.gain * n.vel * row.send, n.pan);
    }
    echo(r, send, s.echo_beats * spb, 0.45f, s.echo_mix * 2.5f);
    // a gentle limiter, then a common peak: every track as loud as the others, mastered well
    // under full scale so the effects, played at their catalogue volumes, sit above the music
    for (float& x : r.mix) x = std::tanh(x * 1.1f);
    synth::normalise(r.mix, 0.9f * kMusicMaster);
    if (!s.loop) {  // a once-only track fades its last half second to silence
        const size_t fade = std::min(r.frames, static_cast<size_t>(kRate / 2));
        for (size_t i = 0; i < fade; ++i) {
            const float g = static_cast<float>(i) / static_cast<float>(fade);
            r.mix[(r.frames - 1 - i) * 2] *= g;
            r.mix[(r.frames - 1 - i) * 2 + 1] *= g;
        }
    }
    return r;
}

// ---- Composition helpers -------------------------------------------------------------------

constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
constexpr int kDorian[7] = {0, 2, 3, 5, 7, 9, 10};
constexpr int kHarmonic[7] = {0, 2, 3, 5, 7, 8, 11};
constexpr int kPhrygian[7] = {0, 1, 3, 5, 7, 8, 10};
constexpr int kMixolydian[7] = {0, 2, 4, 5, 7, 9, 10};
constexpr int kLydian[7] = {0, 2, 4, 6, 7, 9, 11};

enum DrumStyle { DR_NONE, DR_ROCK, DR_FOUR, DR_HALF, DR_BREAK, DR_MARCH, DR_LIGHT, DR_SHUFFLE };
enum BassStyle { BS_ROOT8, BS_OCTAVE, BS_WALK, BS_HOLD, BS_SYNC, BS_GALLOP };

// Each bar of a rhythm cell is 8 eighths: 'x' a note, '-' held, '.' rest.
constexpr const char* kCalmCells[] = {"x---x---", "x-----x-", "x--x--x-", "x---x-x-", "x-x-x---", "x--x----"};
constexpr const char* kMidCells[] = {"x.x.x-x-", "x--x--x.", "x-x-x---", ".xx-x-x-", "x.xxx---", "x-xx-x-.",
                                     "x--x-xx-", "xx-x-x--"};
constexpr const char* kBusyCells[] = {"xxx.x.xx", "x.xxx.x.", "xx.xx.x.", "x.x.xxxx", "xxxxx-x-", "x-xxx-xx"};
constexpr const char* kEndCells[] = {"x-------", "x---x---", "x.x.x---", "xx-x----"};

struct Motif {
    const char* cell;
    int moves[8];
};

struct Composer {
    Song& song;
    int root;
    const int* scale;
    synth::Noise rng;
    // octaves that put the lead, the chords and the bass in their registers whatever the key
    int lead_oct, pad_oct, bass_oct;

    Composer(Song& s, int root_note, const int* sc, uint32_t seed)
        : song(s), root(root_note), scale(sc), rng(seed), lead_oct(static_cast<int>(std::lround((67 - root_note) / 12.0))),
          pad_oct(static_cast<int>(std::lround((57 - root_note) / 12.0))),
          bass_oct(static_cast<int>(std::lround((33 - root_note) / 12.0))) {}

    // Scale degree (any integer, 0 = root) to a MIDI note.
    float pitch(int deg, int octave = 0) const {
        const int o = deg >= 0 ? deg / 7 : -((6 - deg) / 7);
        const int d = deg - o * 7;
        return static_cast<float>(root + 12 * (o + octave) + scale[d]);
    }
    void add(double beat, double len, float p, float vel, Inst inst, float pan = 0, float bend = 0) {
        song.notes.push_back({beat, len, p, vel, inst, pan, bend});
    }
    // a touch of life: velocities wander a little
    float human(float v) { return v * (0.9f + 0.1f * (rng.below(100) / 100.0f)); }

    void drums(int bar0, int bars, DrumStyle st, bool fill_last = true, float vel = 1.0f) {
        for (int b = 0; b < bars; ++b) {
            const double B = (bar0 + b) * 4.0;
            const bool fill = fill_last && b == bars - 1;
            drum_bar(B, st, fill, vel);
        }
    }
    void drum_bar(double B, DrumStyle st, bool fill, float vel) {
        auto hit = [&](double beat, Inst i, float v, float pan = 0) { add(B + beat, 0.1, 45, human(v * vel), i, pan); };
        const int beats_played = fill ? 2 : 4;  // a fill takes the second half of the bar
        switch (st) {
        case DR_NONE: break;
        case DR_ROCK:
            hit(0, KICK, 1); hit(2, KICK, 0.9f); hit(2.5, KICK, 0.7f);
            if (!fill) { hit(1, SNARE, 1); hit(3, SNARE, 1); } else hit(1, SNARE, 1);
            for (int e = 0; e < beats_played * 2; ++e) hit(e * 0.5, HAT, e % 2 ? 0.6f : 1.0f, 0.3f);
            break;
        case DR_FOUR:
            for (int q = 0; q < beats_played; ++q) hit(q, KICK, 1);
            hit(1, SNARE, 1);
            if (!fill) hit(3, SNARE, 1);
            for (int q = 0; q < beats_played; ++q) { hit(q + 0.5, OPEN_HAT, 0.9f, 0.3f); hit(q + 0.25, HAT, 0.4f, -0.3f); hit(q + 0.75, HAT, 0.4f, -0.3f); }
            break;
        case DR_HALF:
            hit(0, KICK, 1); hit(1.5, KICK, 0.6f);
            if (!fill) hit(2, SNARE, 1);
            for (int e = 0; e < beats_played * 2; ++e) hit(e * 0.5, HAT, e % 2 ? 0.5f : 0.9f, 0.3f);
            break;
        case DR_BREAK:
            hit(0, KICK, 1); hit(0.75, KICK, 0.7f); hit(1.5, KICK, 0.8f);
            hit(1, SNARE, 1);
            if (!fill) { hit(2.5, KICK, 0.9f); hit(3, SNARE, 1); hit(3.75, SNARE, 0.4f); }
            for (int s = 0; s < beats_played * 4; ++s) hit(s * 0.25, HAT, s % 2 ? 0.45f : 0.9f, 0.35f);
            break;
        case DR_MARCH:
            hit(0, KICK, 1); hit(2, KICK, 1);
            for (int s = 0; s < beats_played * 4; ++s)
                if (s % 4 == 0 || s % 4 == 3 || s % 8 == 6) hit(s * 0.25, SNARE, s % 4 == 0 ? 0.8f : 0.45f, -0.1f);
            break;
        case DR_LIGHT:
            hit(0, KICK, 0.7f);
            if (!fill) hit(2.5, KICK, 0.5f);
            for (int q = 0; q < beats_played; ++q) hit(q + 0.5, HAT, 0.7f, 0.3f);
            if (!fill) hit(3, SNARE, 0.45f);
            break;
        case DR_SHUFFLE:  // swung eighths: the off-beat lands two thirds through the beat
            hit(0, KICK, 1); hit(2, KICK, 0.8f);
            hit(1, SNARE, 0.8f);
            if (!fill) hit(3, SNARE, 0.8f);
            for (int q = 0; q < beats_played; ++q) { hit(q, HAT, 0.9f, 0.3f); hit(q + 2.0 / 3, HAT, 0.55f, 0.3f); }
            break;
        }
        if (fill) {  // toms falling across the stereo field, then a snare run
            for (int s = 0; s < 8; ++s) {
                if (s < 4) add(B + 2 + s * 0.25, 0.2, static_cast<float>(52 - s * 3), human(0.9f * vel), TOM, 0.6f - 0.4f * s);
                else add(B + 2 + s * 0.25, 0.1, 45, human((0.5f + 0.1f * s) * vel), SNARE);
            }
            hit(2, KICK, 1);
        }
    }
    void crash(int bar, float vel = 1.0f) { add(bar * 4.0, 1, 45, vel, CRASH, -0.2f); }

    // The chord of degree c: its three tones as scale degrees.
    static int chord_tone(int c, int k) { return c + 2 * k; }

    void bass(int bar0, int bars, const std::vector<int>& prog, BassStyle st, Inst inst = BASS_TRI, float vel = 1.0f) {
        for (int b = 0; b < bars; ++b) {
            const double B = (bar0 + b) * 4.0;
            const int c = prog[static_cast<size_t>(b) % prog.size()];
            const float r = pitch(c, bass_oct), fifth = pitch(c + 4, bass_oct), oct = pitch(c, bass_oct + 1);
            switch (st) {
            case BS_ROOT8:
                for (int e = 0; e < 8; ++e) add(B + e * 0.5, 0.4, e == 7 ? fifth : r, human(e % 2 ? 0.8f * vel : vel), inst);
                break;
            case BS_OCTAVE:
                for (int e = 0; e < 8; ++e) add(B + e * 0.5, 0.4, e % 2 ? oct : r, human(vel), inst);
                break;
            case BS_WALK: {
                const int next = prog[static_cast<size_t>(b + 1) % prog.size()];
                add(B, 0.9, r, vel, inst);
                add(B + 1, 0.9, pitch(c + 2, bass_oct), human(0.85f * vel), inst);
                add(B + 2, 0.9, fifth, human(0.9f * vel), inst);
                add(B + 3, 0.9, pitch(next + (next > c ? -1 : 1), bass_oct), human(0.85f * vel), inst);  // leads into the next root
                break;
            }
            case BS_HOLD:
                add(B, 3.8, r, vel, inst);
                break;
            case BS_SYNC:
                add(B, 1.3, r, vel, inst); add(B + 1.5, 1.3, r, 0.8f * vel, inst); add(B + 3, 0.45, fifth, 0.8f * vel, inst);
                add(B + 3.5, 0.45, oct, 0.7f * vel, inst);
                break;
            case BS_GALLOP:  // eighth and two sixteenths, the charge of a boss
                for (int q = 0; q < 4; ++q) {
                    add(B + q, 0.45, r, human(vel), inst);
                    add(B + q + 0.5, 0.2, q == 3 ? fifth : r, human(0.8f * vel), inst);
                    add(B + q + 0.75, 0.2, q == 3 ? oct : r, human(0.8f * vel), inst);
                }
                break;
            }
        }
    }

    void pad(int bar0, int bars, const std::vector<int>& prog, float vel = 1.0f, Inst inst = PAD) {
        for (int b = 0; b < bars; ++b) {
            const int c = prog[static_cast<size_t>(b) % prog.size()];
            for (int k = 0; k < 3; ++k) add((bar0 + b) * 4.0, 3.9, pitch(chord_tone(c, k), pad_oct), vel, inst, -0.5f + 0.5f * k);
        }
    }
    // Brass stabs on the chord: hits on 1 and the "and" of 2.
    void stabs(int bar0, int bars, const std::vector<int>& prog, float vel = 1.0f) {
        for (int b = 0; b < bars; ++b) {
            const int c = prog[static_cast<size_t>(b) % prog.size()];
            for (int k = 0; k < 3; ++k) {
                add((bar0 + b) * 4.0, 0.4, pitch(chord_tone(c, k), pad_oct), vel, BRASS, -0.4f + 0.4f * k);
                add((bar0 + b) * 4.0 + 1.5, 0.9, pitch(chord_tone(c, k), pad_oct), vel * 0.8f, BRASS, -0.4f + 0.4f * k);
            }
        }
    }
    // Sixteenth arpeggio up and down the chord.
    void arp(int bar0, int bars, const std::vector<int>& prog, float vel = 1.0f) {
        constexpr int shape[8] = {0, 1, 2, 3, 2, 1, 0, 1};
        for (int b = 0; b < bars; ++b) {
            const int c = prog[static_cast<size_t>(b) % prog.size()];
            for (int s = 0; s < 16; ++s)
                add((bar0 + b) * 4.0 + s * 0.25, 0.2, pitch(chord_tone(c, shape[s % 8]), pad_oct + 1), human(vel), ARP,
                    s % 2 ? 0.5f : -0.5f);
        }
    }

    Motif motif(int density) {
        Motif m{};
        switch (density) {
        case 0: m.cell = kCalmCells[rng.below(6)]; break;
        case 1: m.cell = kMidCells[rng.below(8)]; break;
        case 2: m.cell = kBusyCells[rng.below(6)]; break;
        default: m.cell = kEndCells[rng.below(4)]; break;
        }
        constexpr int steps[10] = {1, -1, 1, -1, 2, -2, 1, -1, 3, -3};
        for (int& mv : m.moves) mv = steps[rng.below(10)];
        return m;
    }

    // Plays a motif over one bar of chord c from the melody's current scale degree `cur`; strong
    // beats land on a chord tone, the line stays within lo..hi.
    void play_motif(const Motif& m, int bar, int c, int& cur, Inst inst, float vel, int lo, int hi) {
        for (int s = 0; s < 8; ++s) {
            if (m.cell[s] != 'x') continue;
            int len = 1;
            while (s + len < 8 && m.cell[s + len] == '-') ++len;
            int next = cur + m.moves[s];
            if (next < lo || next > hi) next = cur - m.moves[s];
            if (s % 4 == 0) {  // snap to the nearest chord tone
                int best = next, dist = 99;
                for (int o = -14; o <= 14; o += 7)
                    for (int k = 0; k < 3; ++k) {
                        const int t = ((c % 7) + 7) % 7 + 2 * k + o;
                        if (std::abs(t - next) < dist && t >= lo && t <= hi) { dist = std::abs(t - next); best = t; }
                    }
                next = best;
            }
            cur = next;
            add(bar * 4.0 + s * 0.5, len * 0.5 - 0.05, pitch(cur, lead_oct), human(s % 4 == 0 ? vel : 0.85f * vel), inst, 0.1f);
        }
    }

    // A four-bar phrase: a, b, a again, and a closing bar.
    struct Phrase {
        Motif a, b, end;
        int start;
    };
    Phrase phrase(int density, int start) { return {motif(density), motif(density), motif(3), start}; }
    void play_phrase(const Phrase& p, int bar0, const std::vector<int>& prog, Inst inst, float vel = 1.0f,
                     int lo = -2, int hi = 9) {
        int cur = p.start;
        const Motif* order[4] = {&p.a, &p.b, &p.a, &p.end};
        for (int b = 0; b < 4; ++b)
            play_motif(*order[b], bar0 + b, prog[static_cast<size_t>(b) % prog.size()], cur, inst, vel, lo, hi);
    }

    // A written tune, one character an eighth: '0'..'9' and 'a'..'e' scale degrees 0..14,
    // 'p'..'u' degrees -6..-1, '-' holds, '.' rests; spaces and '|' are ignored.
    void tune(double beat0, const char* t, Inst inst, float vel = 1.0f, int octave = 0, double step = 0.5) {
        std::string s;
        for (const char* p = t; *p; ++p)
            if (*p != ' ' && *p != '|') s += *p;
        for (size_t i = 0; i < s.size(); ++i) {
            const char ch = s[i];
            int deg;
            if (ch >= '0' && ch <= '9') deg = ch - '0';
            else if (ch >= 'a' && ch <= 'e') deg = 10 + ch - 'a';
            else if (ch >= 'p' && ch <= 'u') deg = ch - 'p' - 6;
            else continue;
            size_t len = 1;
            while (i + len < s.size() && s[i + len] == '-') ++len;
            add(beat0 + i * step, len * step - 0.04, pitch(deg, lead_oct + octave), vel, inst, 0.1f);
        }
    }
};

// ---- The compositions ----------------------------------------------------------------------

// The common shape of a stage loop, four bars a letter:
//   i intro (drums, bass, pad)   A theme   B second theme   b breakdown (arp and bell)
//   F the last A, ending in a fill into the head
struct LoopPlan {
    const char* file;
    double bpm;
    int root;
    const int* scale;
    uint32_t seed;
    const char* form;
    std::vector<int> prog_a, prog_b;
    DrumStyle drums;
    BassStyle bass;
    Inst bass_inst, lead;
    int density;  // 0 calm .. 2 busy
    bool stabs;   // brass on the second theme
};

Song compose_loop(const LoopPlan& p) {
    Song s;
    s.file = p.file;
    s.bpm = p.bpm;
    s.loop = true;
    const int letters = static_cast<int>(std::string(p.form).size());
    s.bars = letters * 4;
    Composer c(s, p.root, p.scale, p.seed);
    const auto A = c.phrase(p.density, 4);
    const auto A2 = Composer::Phrase{A.a, A.b, c.motif(3), 4};
    const auto B = c.phrase(std::min(2, p.density + 1), 2);
    for (int l = 0; l < letters; ++l) {
        const int bar = l * 4;
        const char kind = p.form[l];
        // a fill where the music changes, and at the loop point into the head
        const bool fill = l == letters - 1 || p.form[l + 1] != kind;
        const auto& prog = kind == 'B' ? p.prog_b : p.prog_a;
        switch (kind) {
        case 'i':
            c.drums(bar, 4, p.drums == DR_NONE ? DR_NONE : DR_LIGHT, true);
            c.bass(bar, 4, prog, p.bass, p.bass_inst, 0.9f);
            c.pad(bar, 4, prog);
            break;
        case 'A': case 'F':
            if (l > 0 && p.form[l - 1] != 'A') c.crash(bar);
            c.drums(bar, 4, p.drums, fill);
            c.bass(bar, 4, prog, p.bass, p.bass_inst);
            c.pad(bar, 4, prog, 0.7f);
            c.play_phrase(kind == 'F' || (l > 0 && p.form[l - 1] == 'A') ? A2 : A, bar, prog, p.lead);
            break;
        case 'B':
            c.crash(bar);
            c.drums(bar, 4, p.drums, fill);
            c.bass(bar, 4, prog, p.bass, p.bass_inst);
            if (p.stabs) c.stabs(bar, 4, prog, 0.8f);
            else c.pad(bar, 4, prog, 0.8f);
            c.play_phrase(B, bar, prog, p.lead);
            break;
        case 'b':
            c.drums(bar, 4, p.drums == DR_NONE ? DR_NONE : DR_HALF, true, 0.8f);
            c.bass(bar, 4, prog, BS_HOLD, p.bass_inst, 0.9f);
            c.arp(bar, 4, prog, 0.9f);
            c.play_phrase(A, bar, prog, BELL, 0.8f);
            break;
        }
    }
    return s;
}

const std::vector<LoopPlan>& loop_plans() {
    static const std::vector<LoopPlan> plans = {
        // stage 1: setting out -- E minor, driving eighths
        {"stage1.ogg", 144, 52, kMinor, 101, "iAABbAABF", {0, 5, 2, 6}, {3, 4, 5, 6}, DR_ROCK, BS_OCTAVE, BASS_TRI, LEAD_PULSE, 1, false},
        // stage 2: open sky -- A mixolydian, dance beat
        {"stage2.ogg", 132, 57, kMixolydian, 202, "iAABBbAAF", {0, 6, 3, 0}, {3, 4, 6, 4}, DR_FOUR, BS_ROOT8, BASS_SAW, LEAD_SAW, 1, true},
        // stage 3: caverns -- C# phrygian, half time, bells in the dark
        {"stage3.ogg", 116, 49, kPhrygian, 303, "iAAbBAbF", {0, 1, 0, 6}, {5, 1, 3, 0}, DR_HALF, BS_SYNC, BASS_TRI, LEAD_SOFT, 0, false},
        // stage 4: the fortress -- G harmonic minor, breakbeat, urgent
        {"stage4.ogg", 156, 55, kHarmonic, 404, "iAABBbAABF", {0, 5, 3, 4}, {0, 3, 6, 4}, DR_BREAK, BS_OCTAVE, BASS_SAW, LEAD_SAW, 2, true},
        // stage 5: the high orbit -- F lydian, soaring, walking bass
        {"stage5.ogg", 138, 53, kLydian, 505, "iAABbAABF", {0, 1, 0, 4}, {5, 3, 1, 4}, DR_ROCK, BS_WALK, BASS_TRI, LEAD_PULSE, 1, true},
        // stage 6: the core -- B minor, relentless
        {"stage6.ogg", 150, 47, kMinor, 606, "iAABBbAABF", {0, 6, 5, 4}, {5, 6, 0, 4}, DR_BREAK, BS_GALLOP, BASS_SAW, LEAD_SAW, 2, true},
        // the boss: A harmonic minor, galloping
        {"boss1.ogg", 168, 57, kHarmonic, 707, "AABbAABF", {0, 0, 5, 4}, {3, 4, 0, 4}, DR_BREAK, BS_GALLOP, BASS_SAW, LEAD_PULSE, 2, true},
        // the last boss: D# phrygian, heavier still
        {"stage6boss.ogg", 176, 51, kPhrygian, 808, "AABBbAABF", {0, 1, 0, 6}, {5, 6, 1, 0}, DR_BREAK, BS_GALLOP, BASS_SAW, LEAD_SAW, 2, true},
        // dialogue themes
        // mes0: calm talk -- F major, soft
        {"mes0.ogg", 92, 53, kMajor, 900, "iAAB", {0, 3, 4, 0}, {5, 3, 1, 4}, DR_LIGHT, BS_HOLD, BASS_TRI, LEAD_SOFT, 0, false},
        // mes1: tension -- D minor, a pulsing bass
        {"mes1.ogg", 108, 50, kMinor, 901, "ibAB", {0, 0, 5, 4}, {3, 3, 4, 4}, DR_HALF, BS_SYNC, BASS_SAW, LEAD_PULSE, 0, false},
        // mes2: sorrow -- A minor, slow, bells and pad
        {"mes2.ogg", 76, 57, kMinor, 902, "ibAB", {0, 5, 3, 4}, {5, 3, 0, 4}, DR_NONE, BS_HOLD, BASS_TRI, BELL, 0, false},
        // mes3: light-hearted -- G major, a shuffle
        {"mes3.ogg", 120, 55, kMajor, 903, "iAAB", {0, 5, 1, 4}, {3, 4, 2, 5}, DR_SHUFFLE, BS_WALK, BASS_TRI, LEAD_PULSE, 1, false},
        // mes4: resolve -- Eb major, a march
        {"mes4.ogg", 112, 51, kMajor, 904, "iAAB", {0, 3, 5, 4}, {3, 0, 1, 4}, DR_MARCH, BS_ROOT8, BASS_TRI, LEAD_SAW, 1, true},
    };
    return plans;
}

// The warning: a two-tone siren over a pounding kick, once.
Song compose_warning() {
    Song s;
    s.file = "warning.ogg";
    s.bpm = 120;
    s.bars = 3;
    s.loop = false;
    s.tail = 0.8;
    s.echo_mix = 0.1f;
    Composer c(s, 57, kHarmonic, 1001);
    for (int q = 0; q < 12; ++q) {
        c.add(q, 0.1, 45, 1.0f, KICK);
        if (q % 2) c.add(q + 0.5, 0.1, 45, 0.5f, TOM, 0, 0);
    }
    for (int k = 0; k < 6; ++k) {  // high-low, every two beats, sweeping up into each tone
        c.add(k * 2.0, 0.95, 81, 0.9f, LEAD_SAW, -0.4f, 3);
        c.add(k * 2.0 + 1, 0.95, 76, 0.9f, LEAD_SAW, 0.4f, -2);
        c.add(k * 2.0, 1.9, 45, 0.9f, BASS_SAW, 0, 0);
    }
    c.crash(0);
    c.add(11, 1.0, 45, 0.6f, CRASH);
    return s;
}

// The stage clear: a short fanfare in Bb major.
Song compose_clear() {
    Song s;
    s.file = "clear.ogg";
    s.bpm = 150;
    s.bars = 3;
    s.loop = false;
    s.tail = 1.8;
    Composer c(s, 58, kMajor, 1002);
    c.tune(0, "0.0.02-4|57--4-5-|7-------", LEAD_PULSE);
    c.tune(0, "t.t.t0-2|35--2-3-|5-------", LEAD_SAW, 0.6f);  // a third below
    c.stabs(0, 1, {0});
    c.stabs(1, 1, {3});
    c.pad(2, 1, {0});
    c.bass(0, 2, {0, 3}, BS_OCTAVE);
    c.add(8, 4, c.pitch(0, c.bass_oct), 1.0f, BASS_TRI);
    c.drums(0, 2, DR_ROCK, true);
    c.crash(2);
    c.add(8, 0.1, 45, 1.0f, KICK);
    return s;
}

// Game over: slow and falling, C minor.
Song compose_gameover() {
    Song s;
    s.file = "gameover.ogg";
    s.bpm = 72;
    s.bars = 3;
    s.loop = false;
    s.tail = 2.5;
    s.echo_beats = 1.0;
    s.echo_mix = 0.3f;
    Composer c(s, 48, kMinor, 1003);
    c.tune(0, "4-3-2-1-|2-1-0-u-|0-------", LEAD_SOFT);
    c.pad(0, 3, {0, 5, 0}, 0.9f);
    c.bass(0, 2, {0, 5}, BS_HOLD);
    c.add(8, 4, c.pitch(0, c.bass_oct), 1.0f, BASS_TRI);
    c.add(8, 4, c.pitch(0, c.lead_oct + 1), 0.6f, BELL);
    return s;
}

// A through-composed piece that ends on the tonic: intro, themes, a last chord and its tail.
struct PiecePlan {
    const char* file;
    double bpm;
    int root;
    const int* scale;
    uint32_t seed;
    const char* form;
    std::vector<int> prog_a, prog_b;
    DrumStyle drums;
    BassStyle bass;
    Inst lead;
    int density;
};

Song compose_piece(const PiecePlan& p) {
    Song s;
    s.file = p.file;
    s.bpm = p.bpm;
    s.loop = false;
    s.tail = 3.0;
    const int letters = static_cast<int>(std::string(p.form).size());
    s.bars = letters * 4 + 1;
    Composer c(s, p.root, p.scale, p.seed);
    const auto A = c.phrase(p.density, 4);
    const auto B = c.phrase(std::min(2, p.density + 1), 2);
    // a third theme only where the form asks for one, so the other pieces keep their notes
    const bool has_c = std::string(p.form).find('C') != std::string::npos;
    const auto C = has_c ? c.phrase(std::min(2, p.density + 1), 6) : A;
    for (int l = 0; l < letters; ++l) {
        const int bar = l * 4;
        const char kind = p.form[l];
        const auto& prog = kind == 'B' || kind == 'C' ? p.prog_b : p.prog_a;
        if (kind != 'i' && kind != 'b' && kind != 'a') c.crash(bar, 0.8f);
        switch (kind) {
        case 'i':
            c.pad(bar, 4, prog);
            c.arp(bar, 4, prog, 0.7f);
            c.bass(bar, 4, prog, BS_HOLD);
            if (l == letters - 1 || p.form[l + 1] != 'i') c.drums(bar + 3, 1, p.drums == DR_NONE ? DR_NONE : DR_LIGHT, true);
            break;
        case 'A': case 'B':
            c.drums(bar, 4, p.drums, true);
            c.bass(bar, 4, prog, p.bass);
            if (p.drums == DR_MARCH || kind == 'B') c.stabs(bar, 4, prog, 0.7f);
            else c.pad(bar, 4, prog, 0.8f);
            c.play_phrase(kind == 'A' ? A : B, bar, prog, p.lead);
            break;
        case 'b':
            c.arp(bar, 4, prog, 0.8f);
            c.pad(bar, 4, prog);
            c.bass(bar, 4, prog, BS_HOLD);
            c.play_phrase(A, bar, prog, BELL, 0.8f);
            break;
        case 'C':   // the third theme, brass behind it and the lead up high
            c.drums(bar, 4, p.drums, true);
            c.bass(bar, 4, prog, p.bass);
            c.stabs(bar, 4, prog, 0.8f);
            c.play_phrase(C, bar, prog, p.lead, 1.0f, 2, 11);
            break;
        case 'a':   // the first theme, quietly: light drums, a held bass, the soft lead
            c.drums(bar, 4, DR_LIGHT, l == letters - 1 || p.form[l + 1] != 'a', 0.8f);
            c.bass(bar, 4, prog, BS_HOLD);
            c.pad(bar, 4, prog);
            c.play_phrase(A, bar, prog, LEAD_SOFT, 0.9f);
            break;
        }
    }
    // the last chord, held
    const int end = letters * 4;
    c.crash(end);
    c.add(end * 4.0, 0.1, 45, 1.0f, KICK);
    for (int k = 0; k < 3; ++k) c.add(end * 4.0, 3.5, c.pitch(2 * k, c.pad_oct), 1.0f, BRASS, -0.4f + 0.4f * k);
    c.add(end * 4.0, 3.5, c.pitch(0, c.lead_oct), 0.9f, p.lead);
    c.add(end * 4.0, 4, c.pitch(0, c.bass_oct), 1.0f, BASS_TRI);
    return s;
}

const std::vector<PiecePlan>& piece_plans() {
    static const std::vector<PiecePlan> plans = {
        // the title: heroic, D major. Long enough for the opening and three idle minutes on the
        // title (it plays once), ending on the first theme and the tonic.
        {"title.ogg", 126, 50, kMajor, 1101, "iABABbABCACiaBbABACACbABaBAA", {0, 4, 5, 3}, {1, 4, 0, 4}, DR_ROCK,
         BS_OCTAVE, LEAD_SAW, 1},
        // the closing preview: reflective, Ab major, unhurried
        {"yokoku.ogg", 100, 56, kMajor, 1102, "ibAAB", {0, 5, 3, 4}, {5, 2, 3, 4}, DR_LIGHT, BS_WALK, LEAD_SOFT, 0},
        // the demo: the enemy machine on the march, C harmonic minor
        {"gogohdemo.ogg", 128, 48, kHarmonic, 1103, "iAAB", {0, 5, 0, 4}, {3, 4, 5, 4}, DR_MARCH, BS_GALLOP, LEAD_PULSE, 1},
    };
    return plans;
}

// How far the loop's last frame jumps to its first, against the larger of the track's mean step
// and the steps just before and after the loop point (a bar line, where drums strike anyway):
// about 1 when the tail flows into the head, far above when it breaks.
float loop_jump(const Render& r) {
    if (r.frames < 4) return 0;
    auto step = [&](size_t a, size_t b) {
        return 0.5 * (std::fabs(r.mix[b * 2] - r.mix[a * 2]) + std::fabs(r.mix[b * 2 + 1] - r.mix[a * 2 + 1]));
    };
    double sum = 0;
    for (size_t k = 1; k < r.frames; ++k) sum += step(k - 1, k);
    const size_t last = r.frames - 1;
    const double near = std::max({sum / static_cast<double>(r.frames - 1), step(0, 1), step(1, 2), step(last - 1, last),
                                  step(last - 2, last - 1)});
    return near > 0 ? static_cast<float>(step(last, 0) / near) : 0.0f;
}

SoundReport bake_track(const Song& s, const std::string& data_dir) {
    const Render r = render(s);
    SoundReport rep;
    rep.file = s.file;
    rep.seconds = static_cast<double>(r.frames) / kRate;
    const synth::Levels l = synth::measure(r.mix);
    rep.peak = l.peak;
    rep.rms = l.rms;
    if (s.loop) rep.loop_jump = loop_jump(r);
    const std::string path = data_dir + "/" + s.file;
    rep.ok = synth::write_ogg(path, r.mix, kRate, kQuality);
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        rep.bytes = static_cast<size_t>(std::ftell(f));
        std::fclose(f);
    }
    return rep;
}

}  // namespace

std::vector<SoundReport> bake_music(const std::string& data_dir) {
    std::vector<Song (*)()> fixed = {compose_warning, compose_clear, compose_gameover};
    std::vector<Song> songs;
    for (const LoopPlan& p : loop_plans()) songs.push_back(compose_loop(p));
    for (const PiecePlan& p : piece_plans()) songs.push_back(compose_piece(p));
    for (auto f : fixed) songs.push_back(f());

    // the longest first, so the cores finish together; each track has its own report slot
    std::vector<size_t> order(songs.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return songs[a].bars * 60.0 / songs[a].bpm > songs[b].bars * 60.0 / songs[b].bpm; });
    std::vector<SoundReport> reports(songs.size());
    run_on_every_core(order.size(), [&](size_t i) { reports[order[i]] = bake_track(songs[order[i]], data_dir); });
    return reports;
}
