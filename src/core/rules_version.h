// Which rules of play a recording was made under, and which build made it.
#pragma once

// Bump this whenever a rule of play changes: anything that makes the same input bytes play out
// differently (an enemy's path, a random draw, a rounding, the update order) or that changes what
// the state checksum covers. Replays and their sums carry it, so one recorded under other rules is
// told apart and never played as if it were valid. A test holds it to the golden plays
// (tests/golden): their checksums cannot change unless this number does.
//   1  sums written before the number was kept
//   2  the checksum leaves the menus' values out; a live play acts on the byte its replay holds
constexpr int kRulesVersion = 2;

// The build's own id ("unknown" when it was built without one): its git commit when built
// from a clone, or what the packager set. One word of letters, digits and ".-_+".
const char* build_id();
