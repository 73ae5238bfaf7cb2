// Junction Keeper sound generator.
//
// Synthesises the three interface/game effects straight to WAV and composes the
// two background tracks as General MIDI files; tools/make_sounds.sh renders the
// MIDI with fluidsynth, evens out the loudness with sox and encodes Ogg Vorbis.
//
//   g++ -std=c++20 -O2 -o make_sounds tools/make_sounds.cpp && ./make_sounds OUTDIR
//
// Everything is deterministic: the same source always gives the same files.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// Small fixed PRNG so noise and melodies come out the same on every machine.
struct Rng {
  uint32_t s;
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  double Uniform() { return (Next() & 0xFFFFFF) / double(0x1000000); }
  int Pick(int n) { return int(Next() % uint32_t(n)); }
};

void WriteWav(const std::string& path, std::vector<double> x) {
  // Gentle edges: start and end exactly at zero so no player clicks on them.
  const int fade = std::min<int>(int(x.size() / 4), kRate / 400);
  for (int i = 0; i < fade; ++i) {
    x[i] *= double(i) / fade;
    x[x.size() - 1 - i] *= double(i) / fade;
  }
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t bytes = uint32_t(x.size() * 2);
  f.write("RIFF", 4);
  u32(36 + bytes);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(bytes);
  for (double v : x) {
    const int16_t s = int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
    u16(uint16_t(s));
  }
}

std::vector<double> Buffer(double seconds) { return std::vector<double>(size_t(seconds * kRate), 0.0); }

// A struck bell-like tone: inharmonic partials, each decaying on its own.
void AddBell(std::vector<double>& out, double start, double freq, double amp, double decay) {
  struct Partial {
    double ratio, gain, decayScale;
  };
  const Partial partials[] = {{1.0, 1.0, 1.0}, {2.0, 0.35, 0.6}, {2.76, 0.22, 0.45}, {5.4, 0.08, 0.25}};
  const size_t s0 = size_t(start * kRate);
  for (size_t i = s0; i < out.size(); ++i) {
    const double t = double(i - s0) / kRate;
    double v = 0;
    for (const auto& p : partials) v += p.gain * std::exp(-t / (decay * p.decayScale)) * std::sin(2 * kPi * freq * p.ratio * t);
    // 2 ms attack keeps the onset crisp but not clicky
    v *= std::min(1.0, t / 0.002);
    out[i] += amp * v;
  }
}

std::vector<double> ButtonClick() {
  // A soft wooden "tock": a falling sine blip over a very short noise tick.
  auto x = Buffer(0.09);
  Rng rng{0x1234567u};
  double lp = 0, phase = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double t = double(i) / kRate;
    const double f = 700 + 900 * std::exp(-t / 0.01);
    phase += 2 * kPi * f / kRate;
    double v = 0.8 * std::sin(phase) * std::exp(-t / 0.018) * std::min(1.0, t / 0.001);
    lp += 0.35 * ((rng.Uniform() * 2 - 1) - lp);
    v += 0.25 * lp * std::exp(-t / 0.004);
    x[i] = v;
  }
  return x;
}

std::vector<double> MissionComplete() {
  // The coin chime: a quick rising fourth, B5 then E6, with a faint octave sparkle.
  auto x = Buffer(0.75);
  AddBell(x, 0.0, 987.77, 0.45, 0.12);
  AddBell(x, 0.075, 1318.51, 0.55, 0.22);
  AddBell(x, 0.075, 2637.02, 0.08, 0.12);
  return x;
}

std::vector<double> MissionClaim() {
  // Short and punchy so it works both as a bump of two cars and, repeated fast,
  // as the patter of coins flying to the counter: a low thump, a noise knock and
  // a small bright ping on top.
  auto x = Buffer(0.28);
  Rng rng{0xBEEF01u};
  double phase = 0, lp = 0, hp = 0, prev = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double t = double(i) / kRate;
    const double f = 55 + 170 * std::exp(-t / 0.025);
    phase += 2 * kPi * f / kRate;
    double v = 0.9 * std::sin(phase) * std::exp(-t / 0.06) * std::min(1.0, t / 0.0015);
    const double n = rng.Uniform() * 2 - 1;
    lp += 0.25 * (n - lp);
    hp = 0.9 * (hp + lp - prev);
    prev = lp;
    v += 0.45 * hp * std::exp(-t / 0.025);
    x[i] = v;
  }
  AddBell(x, 0.004, 1760.0, 0.16, 0.06);
  return x;
}

// ------------------------------------------------------------------ MIDI
struct Note {
  int tick, channel, key, velocity, length;
};

struct Song {
  int tempoBpm;
  int ppq = 480;
  std::vector<std::pair<int, int>> programs;  // channel, GM program
  std::vector<std::pair<int, int>> volumes;   // channel, CC7
  std::vector<Note> notes;
  int endTick = 0;
  void Add(int tick, int ch, int key, int vel, int len) {
    notes.push_back({tick, ch, key, vel, len});
    endTick = std::max(endTick, tick + len);
  }
};

void WriteMidi(const std::string& path, const Song& song) {
  struct Ev {
    int tick, order;
    std::vector<uint8_t> bytes;
  };
  std::vector<Ev> evs;
  const int usPerQuarter = 60000000 / song.tempoBpm;
  evs.push_back({0, 0, {0xFF, 0x51, 0x03, uint8_t(usPerQuarter >> 16), uint8_t(usPerQuarter >> 8), uint8_t(usPerQuarter)}});
  for (auto [ch, prog] : song.programs) evs.push_back({0, 1, {uint8_t(0xC0 | ch), uint8_t(prog)}});
  for (auto [ch, vol] : song.volumes) evs.push_back({0, 1, {uint8_t(0xB0 | ch), 7, uint8_t(vol)}});
  // note-offs sort before note-ons on the same tick so repeated keys retrigger
  for (const auto& n : song.notes) {
    evs.push_back({n.tick, 3, {uint8_t(0x90 | n.channel), uint8_t(n.key), uint8_t(n.velocity)}});
    evs.push_back({n.tick + n.length, 2, {uint8_t(0x80 | n.channel), uint8_t(n.key), 0}});
  }
  std::stable_sort(evs.begin(), evs.end(), [](const Ev& a, const Ev& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });
  std::vector<uint8_t> track;
  int last = 0;
  auto vlq = [&](uint32_t v) {
    uint8_t buf[4];
    int n = 0;
    buf[n++] = v & 0x7F;
    while (v >>= 7) buf[n++] = uint8_t(0x80 | (v & 0x7F));
    while (n) track.push_back(buf[--n]);
  };
  for (const auto& e : evs) {
    vlq(uint32_t(e.tick - last));
    last = e.tick;
    track.insert(track.end(), e.bytes.begin(), e.bytes.end());
  }
  vlq(0);
  track.insert(track.end(), {0xFF, 0x2F, 0x00});
  std::ofstream f(path, std::ios::binary);
  auto be32 = [&](uint32_t v) { uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; f.write(reinterpret_cast<char*>(b), 4); };
  auto be16 = [&](uint16_t v) { uint8_t b[2] = {uint8_t(v >> 8), uint8_t(v)}; f.write(reinterpret_cast<char*>(b), 2); };
  f.write("MThd", 4);
  be32(6);
  be16(0);
  be16(1);
  be16(uint16_t(song.ppq));
  f.write("MTrk", 4);
  be32(uint32_t(track.size()));
  f.write(reinterpret_cast<const char*>(track.data()), std::streamsize(track.size()));
}

// A chord as a root (MIDI key) and its chord tones as semitone offsets.
struct Chord {
  int root;
  std::vector<int> tones;
};

constexpr int kDrums = 9;

// Melody: mostly chord tones on strong beats, scale steps between, rests so it
// breathes. The motif of each 4-bar phrase repeats with a varied ending, which
// keeps the tune recognisable without looping one bar to death.
void Melody(Song& s, Rng& rng, int ch, int bar0, const std::vector<Chord>& chords, const std::vector<int>& scale, int base, int vel,
            bool sparse) {
  const int bar = s.ppq * 4, e = s.ppq / 2;
  std::vector<std::vector<int>> motif;  // per bar: 8 eighth-note slots, -1 rest, -2 hold, else scale degree
  for (int b = 0; b < 4; ++b) {
    std::vector<int> slots(8, -1);
    for (int k = 0; k < 8; ++k) {
      const bool strong = (k % 2 == 0);
      const double p = sparse ? (strong ? 0.55 : 0.2) : (strong ? 0.8 : 0.45);
      if (rng.Uniform() < p) slots[k] = rng.Pick(5);
      else if (k > 0 && slots[k - 1] >= 0 && rng.Uniform() < 0.5) slots[k] = -2;
    }
    if (b == 3) {  // land the phrase on a long note
      for (int k = 4; k < 8; ++k) slots[k] = -2;
      slots[4] = 0;
    }
    motif.push_back(slots);
  }
  for (size_t c = 0; c < chords.size(); ++c) {
    const auto& slots = motif[c % 4];
    const Chord& ch8 = chords[c];
    const int t0 = (bar0 + int(c)) * bar;
    for (int k = 0; k < 8; ++k) {
      if (slots[k] < 0) continue;
      int len = 1;
      while (k + len < 8 && slots[k + len] == -2) ++len;
      int key;
      if (k % 2 == 0 || slots[k] == 0) {
        // chord tone nearest the melody's home range
        const int tone = ch8.tones[size_t(slots[k]) % ch8.tones.size()];
        key = ch8.root + tone;
        while (key < base) key += 12;
        while (key >= base + 12) key -= 12;
      } else {
        key = base + scale[size_t(slots[k] + (c % 2) * 2) % scale.size()];
      }
      s.Add(t0 + k * e, ch, key, vel - 8 + rng.Pick(16), len * e - 20);
    }
  }
}

Song SunnyStreets() {
  // Track 1: 112 bpm in C, marimba tune over pizzicato and soft vibraphone chords.
  Song s;
  s.tempoBpm = 112;
  const int mar = 0, vib = 1, bass = 2, flute = 3, pizz = 4;
  s.programs = {{mar, 12}, {vib, 11}, {bass, 32}, {flute, 73}, {pizz, 45}};
  s.volumes = {{mar, 100}, {vib, 70}, {bass, 96}, {flute, 78}, {pizz, 72}, {kDrums, 70}};
  const std::vector<int> scale = {0, 2, 4, 7, 9, 12, 14};  // C major pentatonic
  const Chord C{48, {0, 4, 7}}, Am{45, {0, 3, 7}}, F{41, {0, 4, 7, 9}}, G{43, {0, 4, 7, 10}}, Dm{50, {0, 3, 7}}, Em{52, {0, 3, 7}};
  const std::vector<Chord> A = {C, Am, F, G, C, Am, Dm, G};
  const std::vector<Chord> B = {F, G, Em, Am, F, G, C, C};
  std::vector<Chord> form;
  for (const auto* part : {&A, &A, &B, &A}) form.insert(form.end(), part->begin(), part->end());
  Rng rng{20240611u};
  const int bar = s.ppq * 4, q = s.ppq;
  for (size_t i = 0; i < form.size(); ++i) {
    const int t = int(i) * bar;
    const Chord& c = form[i];
    const bool last = i + 1 == form.size();
    // bass: root and fifth, bouncing
    s.Add(t, bass, c.root - 12, 92, q - 40);
    if (!last) {
      s.Add(t + q, bass, c.root - 12 + 7, 78, q / 2);
      s.Add(t + 2 * q, bass, c.root - 12, 86, q - 40);
      s.Add(t + 3 * q + q / 2, bass, c.root - 12 + (i % 2 ? 5 : 7), 74, q / 2 - 20);
    }
    // vibraphone pad on beat one, held
    for (int tone : c.tones) s.Add(t, vib, c.root + 12 + tone, 48, last ? 2 * bar : bar - 60);
    // pizzicato off-beat chops
    if (!last)
      for (int k = 1; k < 8; k += 2) s.Add(t + k * q / 2, pizz, c.root + 12 + c.tones[size_t(k / 2) % c.tones.size()], 58, q / 3);
    // drums: kick, side stick, closed hats; hats thin out in the B part
    if (!last) {
      s.Add(t, kDrums, 36, 80, q / 4);
      s.Add(t + 2 * q + q / 2, kDrums, 36, 60, q / 4);
      s.Add(t + q, kDrums, 37, 62, q / 4);
      s.Add(t + 3 * q, kDrums, 37, 66, q / 4);
      const bool b = i >= 16 && i < 24;
      for (int k = 0; k < 8; ++k)
        if (!b || k % 2 == 0) s.Add(t + k * q / 2, kDrums, 42, k % 2 ? 34 : 50, q / 4);
    } else {
      s.Add(t, kDrums, 36, 70, q / 4);
      s.Add(t, kDrums, 49, 50, q);
    }
  }
  // marimba carries the A parts, the flute answers in B; the first A is lighter
  auto slice = [&](int from, int n) { return std::vector<Chord>(form.begin() + from, form.begin() + from + n); };
  Melody(s, rng, mar, 0, slice(0, 8), scale, 72, 84, true);
  Melody(s, rng, mar, 8, slice(8, 8), scale, 72, 90, false);
  Melody(s, rng, flute, 16, slice(16, 8), scale, 74, 76, true);
  Melody(s, rng, mar, 24, slice(24, 7), scale, 72, 88, false);
  s.Add(31 * bar, mar, 72, 90, 2 * q);
  s.Add(31 * bar, mar, 76, 80, 2 * q);
  return s;
}

Song CrossingBreeze() {
  // Track 2: 100 bpm in G, a lighter shuffle with nylon guitar, glockenspiel and clarinet.
  Song s;
  s.tempoBpm = 100;
  const int gtr = 0, glock = 1, bass = 2, clar = 3, pad = 4;
  s.programs = {{gtr, 24}, {glock, 9}, {bass, 33}, {clar, 71}, {pad, 89}};
  s.volumes = {{gtr, 96}, {glock, 62}, {bass, 96}, {clar, 80}, {pad, 52}, {kDrums, 64}};
  const std::vector<int> scale = {0, 2, 4, 7, 9, 12, 14};  // G major pentatonic, from G
  const Chord G{43, {0, 4, 7}}, Em{40, {0, 3, 7}}, C{48, {0, 4, 7}}, D{50, {0, 4, 7}}, Am{45, {0, 3, 7}}, Bm{47, {0, 3, 7}};
  const std::vector<Chord> A = {G, D, Em, C, G, D, C, D};
  const std::vector<Chord> B = {Am, D, G, Em, Am, Bm, C, D};
  std::vector<Chord> form;
  for (const auto* part : {&A, &B, &A}) form.insert(form.end(), part->begin(), part->end());
  form.push_back(G);
  form.push_back(G);
  Rng rng{777013u};
  const int bar = s.ppq * 4, q = s.ppq;
  for (size_t i = 0; i < form.size(); ++i) {
    const int t = int(i) * bar;
    const Chord& c = form[i];
    const bool last = i + 1 == form.size();
    // guitar: a gentle strum pattern, down on the beat, light on the "and"
    const int strum[] = {0, 3 * q / 2, 2 * q, 3 * q, 7 * q / 2};
    for (int k = 0; k < (last ? 1 : 5); ++k)
      for (size_t n = 0; n < c.tones.size(); ++n)
        s.Add(t + strum[k] + int(n) * 12, gtr, c.root + 12 + c.tones[n], k == 0 ? 72 : 52, last ? 2 * bar : q / 2 + 60);
    s.Add(t, bass, c.root - 12, 90, last ? bar : 3 * q / 2);
    if (!last) s.Add(t + 2 * q, bass, c.root - 12 + 7, 80, q);
    if (!last) s.Add(t + 7 * q / 2, bass, c.root - 12 + 12, 66, q / 2 - 20);
    for (int tone : c.tones) s.Add(t, pad, c.root + tone, 40, last ? bar : bar - 20);
    if (!last) {
      s.Add(t, kDrums, 36, 70, q / 4);
      s.Add(t + 2 * q, kDrums, 36, 58, q / 4);
      s.Add(t + q, kDrums, 39, 50, q / 4);  // hand clap, soft
      s.Add(t + 3 * q, kDrums, 39, 54, q / 4);
      for (int k = 0; k < 4; ++k) {  // shaker in a swung pair on each beat
        s.Add(t + k * q, kDrums, 70, 46, q / 4);
        s.Add(t + k * q + 2 * q / 3, kDrums, 70, 30, q / 4);
      }
    }
  }
  auto slice = [&](int from, int n) { return std::vector<Chord>(form.begin() + from, form.begin() + from + n); };
  Melody(s, rng, clar, 0, slice(0, 8), scale, 67, 80, true);
  Melody(s, rng, glock, 8, slice(8, 8), scale, 79, 70, true);
  Melody(s, rng, clar, 16, slice(16, 8), scale, 67, 84, false);
  s.Add(24 * bar, glock, 79, 70, 2 * q);
  s.Add(24 * bar + 2 * q, glock, 83, 60, 2 * q);
  s.Add(25 * bar, glock, 86, 64, bar);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  const std::string out = argv[1];
  WriteWav(out + "/ButtonClick.wav", ButtonClick());
  WriteWav(out + "/MissionComplete.wav", MissionComplete());
  WriteWav(out + "/MissionClaim.wav", MissionClaim());
  WriteMidi(out + "/music_sunny_streets.mid", SunnyStreets());
  WriteMidi(out + "/music_crossing_breeze.mid", CrossingBreeze());
  return 0;
}
