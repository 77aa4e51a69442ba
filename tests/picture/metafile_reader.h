// SPDX-License-Identifier: MIT
// A small enhanced-metafile player of the tests' own: it checks the records as a strict reader
// would and fills polygons at the centre of every logical unit, which is a module in the
// symbol's metafiles. Only the records a symbol needs are known; any other, a bitmap among
// them, makes the file unreadable.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vectorFixtures {

struct PlayedMetafile {
  std::string error;  // empty when the file was read and played to its end

  std::array<std::int32_t, 4> bounds{};  // header, device units, both ends included
  std::array<std::int32_t, 4> frame{};   // header, 0.01 mm
  std::array<std::int32_t, 2> device{};  // the reference device in its units and in millimetres
  std::array<std::int32_t, 2> deviceMillimetres{};
  std::array<std::int32_t, 2> windowExtent{};
  std::array<std::int32_t, 2> viewportExtent{};
  int records = 0;

  // windowExtent[0] × windowExtent[1] logical units, rows from the top: the colour (0x00BBGGRR)
  // filled over each unit's centre, or unpainted.
  static constexpr std::uint32_t unpainted = 0xFFFFFFFF;
  std::vector<std::uint32_t> units;
};

PlayedMetafile playMetafile(std::span<const std::uint8_t> bytes);

}  // namespace vectorFixtures
