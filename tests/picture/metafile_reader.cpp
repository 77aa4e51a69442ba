// SPDX-License-Identifier: MIT
#include "metafile_reader.h"

#include "vector_fixtures.h"

#include <map>
#include <optional>
#include <set>

namespace vectorFixtures {
namespace {

enum Record : std::uint32_t {
  Header = 1,
  SetWindowExtent = 9,
  SetViewportExtent = 11,
  EndOfFile = 14,
  SetMapMode = 17,
  SetPolyFillMode = 19,
  SelectObject = 37,
  CreateBrushIndirect = 39,
  DeleteObject = 40,
  Polygon16 = 86,
  PolyPolygon16 = 91,
};

constexpr std::uint32_t stockObject = 0x80000000;
constexpr std::uint32_t nullPen = 0x80000008;
constexpr std::uint32_t anisotropic = 8;

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool has(std::size_t offset, std::size_t length) const {
    return offset <= bytes_.size() && length <= bytes_.size() - offset;
  }
  std::uint32_t u32(std::size_t offset) const {
    return bytes_[offset] | bytes_[offset + 1] << 8 | bytes_[offset + 2] << 16 |
           static_cast<std::uint32_t>(bytes_[offset + 3]) << 24;
  }
  std::int32_t i32(std::size_t offset) const { return static_cast<std::int32_t>(u32(offset)); }
  std::int16_t i16(std::size_t offset) const {
    return static_cast<std::int16_t>(bytes_[offset] | bytes_[offset + 1] << 8);
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

}  // namespace

PlayedMetafile playMetafile(std::span<const std::uint8_t> bytes) {
  PlayedMetafile played;
  const Reader reader(bytes);
  const auto fail = [&played](std::string message) {
    played.error = std::move(message);
    return played;
  };

  std::map<std::uint32_t, std::uint32_t> brushes;  // handle -> colour
  std::set<std::uint32_t> selectedHandles;
  std::uint32_t brush = stockObject;  // the white stock brush and black pen, as a DC starts
  std::uint32_t pen = stockObject | 7;
  std::uint32_t mapMode = 1;
  int fillMode = 1;
  std::uint32_t declaredBytes = 0, declaredRecords = 0, handles = 0;

  std::size_t offset = 0;
  bool ended = false;
  while (offset < bytes.size()) {
    if (ended) return fail("records after the end-of-file record");
    if (!reader.has(offset, 8)) return fail("a record header cut short");
    const std::uint32_t type = reader.u32(offset);
    const std::uint32_t size = reader.u32(offset + 4);
    if (size < 8 || size % 4 != 0 || !reader.has(offset, size))
      return fail("record " + std::to_string(played.records) + " has size " + std::to_string(size));
    const std::size_t body = offset + 8;
    const auto needs = [&](std::size_t length) { return size >= 8 + length; };
    if (played.records == 0 && type != Header) return fail("the first record is not the header");
    switch (type) {
      case Header:
        if (played.records != 0 || !needs(100)) return fail("a misplaced or short header");
        for (int at = 0; at < 4; ++at) {
          played.bounds[at] = reader.i32(body + 4 * at);
          played.frame[at] = reader.i32(body + 16 + 4 * at);
        }
        if (reader.u32(body + 32) != 0x464D4520) return fail("no EMF signature");
        if (reader.u32(body + 36) != 0x10000) return fail("an unknown version");
        declaredBytes = reader.u32(body + 40);
        declaredRecords = reader.u32(body + 44);
        handles = reader.u32(body + 48) & 0xFFFF;
        if (reader.u32(body + 52) != 0 || reader.u32(body + 56) != 0)
          return fail("a description the writer does not write");
        played.device = {reader.i32(body + 64), reader.i32(body + 68)};
        played.deviceMillimetres = {reader.i32(body + 72), reader.i32(body + 76)};
        break;
      case SetMapMode:
        if (!needs(4)) return fail("a short map mode");
        mapMode = reader.u32(body);
        break;
      case SetWindowExtent:
      case SetViewportExtent: {
        if (!needs(8)) return fail("a short extent");
        auto& extent = type == SetWindowExtent ? played.windowExtent : played.viewportExtent;
        extent = {reader.i32(body), reader.i32(body + 4)};
        if (mapMode != anisotropic) return fail("extents set before the map mode that uses them");
        if (type == SetWindowExtent) {
          if (extent[0] <= 0 || extent[1] <= 0 || extent[0] > 4096 || extent[1] > 4096)
            return fail("a window extent out of range");
          played.units.assign(static_cast<std::size_t>(extent[0]) * extent[1],
                              PlayedMetafile::unpainted);
        }
        break;
      }
      case SetPolyFillMode:
        if (!needs(4)) return fail("a short fill mode");
        fillMode = static_cast<int>(reader.u32(body));
        if (fillMode != 1 && fillMode != 2) return fail("an unknown fill mode");
        break;
      case CreateBrushIndirect: {
        if (!needs(16)) return fail("a short brush");
        const std::uint32_t handle = reader.u32(body);
        if (handle == 0 || handle >= handles || brushes.count(handle))
          return fail("brush handle " + std::to_string(handle) + " out of the table or in use");
        if (reader.u32(body + 4) != 0) return fail("a brush that is not solid");
        brushes[handle] = reader.u32(body + 8);
        break;
      }
      case SelectObject: {
        if (!needs(4)) return fail("a short selection");
        const std::uint32_t handle = reader.u32(body);
        if (handle == nullPen || handle == (stockObject | 7)) {
          pen = handle;
        } else if (handle == stockObject) {
          selectedHandles.erase(brush);
          brush = handle;
        } else if (brushes.count(handle)) {
          selectedHandles.erase(brush);
          brush = handle;
          selectedHandles.insert(handle);
        } else {
          return fail("selects unknown object " + std::to_string(handle));
        }
        break;
      }
      case DeleteObject: {
        if (!needs(4)) return fail("a short deletion");
        const std::uint32_t handle = reader.u32(body);
        if (!brushes.count(handle)) return fail("deletes unknown object " + std::to_string(handle));
        if (selectedHandles.count(handle)) return fail("deletes the selected brush");
        brushes.erase(handle);
        break;
      }
      case Polygon16:
      case PolyPolygon16: {
        if (played.units.empty() || played.viewportExtent[0] <= 0)
          return fail("drawing before the mapping is set");
        // An outline of the pen round each polygon would widen the modules.
        if (pen != nullPen) return fail("a polygon drawn with a pen");
        if (!brushes.count(brush)) return fail("a polygon filled with a stock brush");
        const bool several = type == PolyPolygon16;
        const std::size_t countsAt = body + 16;
        if (!needs(16 + (several ? 8 : 4))) return fail("a short polygon record");
        const std::uint32_t polygonCount = several ? reader.u32(countsAt) : 1;
        const std::uint32_t pointCount = reader.u32(countsAt + (several ? 4 : 0));
        const std::size_t pointsAt = countsAt + (several ? 8 + 4 * std::size_t{polygonCount} : 4);
        if (polygonCount > size || pointCount > size ||
            pointsAt + 4 * std::size_t{pointCount} != offset + size)
          return fail("polygon counts that disagree with the record's size");
        std::vector<picture::Outline> polygons;
        std::size_t next = pointsAt;
        std::uint32_t total = 0;
        for (std::uint32_t polygon = 0; polygon < polygonCount; ++polygon) {
          const std::uint32_t points =
              several ? reader.u32(countsAt + 8 + 4 * polygon) : pointCount;
          total += points;
          if (points < 3 || total > pointCount) return fail("a polygon's count is wrong");
          polygons.emplace_back();
          for (std::uint32_t point = 0; point < points; ++point, next += 4)
            polygons.back().push_back({reader.i16(next), reader.i16(next + 2)});
        }
        if (total != pointCount) return fail("points left over");
        for (const picture::Outline& polygon : polygons)
          for (std::size_t at = 0; at < polygon.size(); ++at)
            if (polygon[at].x != polygon[(at + 1) % polygon.size()].x &&
                polygon[at].y != polygon[(at + 1) % polygon.size()].y)
              return fail("a slanted edge, which this player does not fill");
        const std::vector<Coverage> covered =
            coverage(polygons, played.windowExtent[0], played.windowExtent[1]);
        for (std::size_t unit = 0; unit < covered.size(); ++unit)
          if (fillMode == 1 ? covered[unit].evenOdd : covered[unit].nonZero)
            played.units[unit] = brushes[brush];
        break;
      }
      case EndOfFile:
        if (!needs(12) || reader.u32(body) != 0 || reader.u32(offset + size - 4) != size)
          return fail("a malformed end-of-file record");
        ended = true;
        break;
      default:
        return fail("unexpected record type " + std::to_string(type));
    }
    ++played.records;
    offset += size;
  }
  if (!ended) return fail("no end-of-file record");
  if (declaredBytes != bytes.size()) return fail("the header's byte count is wrong");
  if (declaredRecords != static_cast<std::uint32_t>(played.records))
    return fail("the header's record count is wrong");
  if (!brushes.empty()) return fail("brushes left undeleted");
  return played;
}

}  // namespace vectorFixtures
