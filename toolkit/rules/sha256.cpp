// SPDX-License-Identifier: MIT
// Written from the hash standard's description: 512-bit blocks, a 64-round compression with
// the standard's constants, the message padded with one bit, zeros and its length in bits.
#include "toolkit/rules/sha256.h"

#include <algorithm>
#include <bit>

namespace toolkit::rules {
namespace {

using Word = std::uint32_t;

// The standard's round constants and initial hash value.
constexpr Word kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};
constexpr std::array<Word, 8> kInitial = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                          0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

constexpr std::size_t kBlock = 64;

Word bigEndianAt(const std::uint8_t* bytes) {
  return Word{bytes[0]} << 24 | Word{bytes[1]} << 16 | Word{bytes[2]} << 8 | Word{bytes[3]};
}

// Folds one 64-byte block into the state.
void compress(std::array<Word, 8>& state, const std::uint8_t* block) {
  // The message schedule, kept as the last sixteen words: word t replaces word t - 16.
  Word schedule[16];
  for (int t = 0; t < 16; ++t) schedule[t] = bigEndianAt(block + 4 * t);
  Word a = state[0], b = state[1], c = state[2], d = state[3];
  Word e = state[4], f = state[5], g = state[6], h = state[7];
  for (int t = 0; t < 64; ++t) {
    if (t >= 16) {
      const Word before15 = schedule[(t - 15) & 15];
      const Word before2 = schedule[(t - 2) & 15];
      const Word small0 = std::rotr(before15, 7) ^ std::rotr(before15, 18) ^ (before15 >> 3);
      const Word small1 = std::rotr(before2, 17) ^ std::rotr(before2, 19) ^ (before2 >> 10);
      schedule[t & 15] += small0 + schedule[(t - 7) & 15] + small1;
    }
    const Word big1 = std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25);
    const Word choose = (e & f) ^ (~e & g);
    const Word first = h + big1 + choose + kRound[t] + schedule[t & 15];
    const Word big0 = std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22);
    const Word majority = (a & b) ^ (a & c) ^ (b & c);
    const Word second = big0 + majority;
    h = g;
    g = f;
    f = e;
    e = d + first;
    d = c;
    c = b;
    b = a;
    a = first + second;
  }
  const Word worked[8] = {a, b, c, d, e, f, g, h};
  for (int i = 0; i < 8; ++i) state[static_cast<std::size_t>(i)] += worked[i];
}

}  // namespace

Sha256Digest sha256(std::span<const std::uint8_t> bytes) {
  std::array<Word, 8> state = kInitial;
  const std::size_t whole = bytes.size() / kBlock * kBlock;
  for (std::size_t at = 0; at < whole; at += kBlock) compress(state, bytes.data() + at);

  // The rest, the bit 1, zeros and the length in bits (64 bits, big-endian) fill one block, or
  // two when fewer than nine bytes are left for the bit and the length.
  std::uint8_t tail[2 * kBlock] = {};
  const std::size_t rest = bytes.size() - whole;
  std::copy_n(bytes.data() + whole, rest, tail);
  tail[rest] = 0x80;
  const std::size_t tailSize = rest + 9 <= kBlock ? kBlock : 2 * kBlock;
  const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8;
  for (int i = 0; i < 8; ++i)
    tail[tailSize - 1 - static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
  for (std::size_t at = 0; at < tailSize; at += kBlock) compress(state, tail + at);

  Sha256Digest digest;
  for (std::size_t i = 0; i < 8; ++i)
    for (std::size_t j = 0; j < 4; ++j)
      digest[4 * i + j] = static_cast<std::uint8_t>(state[i] >> (24 - 8 * j));
  return digest;
}

}  // namespace toolkit::rules
