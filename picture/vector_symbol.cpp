// SPDX-License-Identifier: MIT
#include "picture/vector_symbol.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace picture {
namespace {

// ---- Outlines ------------------------------------------------------------------------------

// Clockwise, so that the next direction is a right turn.
enum Direction { East, South, West, North };
constexpr int stepX[] = {1, 0, -1, 0};
constexpr int stepY[] = {0, 1, 0, -1};

// The edges between dark and light modules, each directed so that the dark module is on its
// right, kept by the corner they start from: (modules + 1)² corners, the outer ones included.
class BoundaryEdges {
 public:
  explicit BoundaryEdges(const ModuleGrid& grid)
      : corners_(grid.modules + 1), directions_(static_cast<std::size_t>(corners_) * corners_) {
    const auto dark = [&grid](int column, int row) {
      return column >= 0 && row >= 0 && column < grid.modules && row < grid.modules &&
             grid.isDark(column, row);
    };
    for (int y = 0; y < corners_; ++y) {
      for (int x = 0; x < corners_; ++x) {
        std::uint8_t& out = directions_[index(x, y)];
        // The four modules round the corner, and which pair an edge from it runs between.
        const bool aboveLeft = dark(x - 1, y - 1), aboveRight = dark(x, y - 1);
        const bool belowLeft = dark(x - 1, y), belowRight = dark(x, y);
        if (belowRight && !aboveRight) out |= 1 << East;
        if (belowLeft && !belowRight) out |= 1 << South;
        if (aboveLeft && !belowLeft) out |= 1 << West;
        if (aboveRight && !aboveLeft) out |= 1 << North;
      }
    }
  }

  int corners() const { return corners_; }
  bool has(int x, int y, int direction) const { return bit(x, y, direction) != 0; }
  bool followed(int x, int y, int direction) const { return bit(x, y, direction + 4) != 0; }
  void follow(int x, int y, int direction) {
    directions_[index(x, y)] |= static_cast<std::uint8_t>(1 << (direction + 4));
  }

  // The edge out of the corner (x, y) that continues one arriving in `direction`: the only
  // one, or, where two dark modules meet at the corner, the right turn, round the module
  // arrived along, so that regions joined only at a corner are outlined apart.
  int next(int x, int y, int direction) const {
    for (const int turn : {1, 0, 3}) {
      const int candidate = (direction + turn) % 4;
      if (has(x, y, candidate)) return candidate;
    }
    return -1;
  }

 private:
  std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * corners_ + x; }
  int bit(int x, int y, int at) const { return directions_[index(x, y)] >> at & 1; }

  int corners_;
  std::vector<std::uint8_t> directions_;  // low four bits: the edges; high four: followed
};

// Follows edges from an eastward one until the outline closes on it, keeping only the corners
// where it turns.
Outline traceOutline(BoundaryEdges& edges, int startX, int startY, int offset) {
  Outline outline{{startX + offset, startY + offset}};
  int x = startX, y = startY, direction = East;
  while (true) {
    edges.follow(x, y, direction);
    x += stepX[direction];
    y += stepY[direction];
    const int next = edges.next(x, y, direction);
    // Every corner has as many edges in as out, so an outline always closes.
    if (next < 0 || edges.followed(x, y, next)) break;
    if (next != direction) outline.push_back({x + offset, y + offset});
    direction = next;
  }
  return outline;
}

bool isWellFormed(const ModuleGrid& grid) {
  return grid.modules >= 1 && grid.modules <= largestSymbolModules &&
         grid.darkModules.size() == static_cast<std::size_t>(grid.modules) * grid.modules &&
         grid.quietZone >= 0 && grid.quietZone <= standardQuietZone && !grid.symbol.isEmpty() &&
         grid.symbol.width == grid.symbol.height;
}

// ---- Text --------------------------------------------------------------------------------

// At most `decimals` (0 to 9) digits after the point, rounded to the nearest (halves, and what
// the scaling makes a half, away from zero), trailing zeros dropped, never an exponent; the
// same in every locale. Done in whole numbers: the standard library's floating-point to_chars
// brings tables that add some 280 KB to a static Windows build. The values are page sizes and
// colour channels, far inside what a 64-bit count of the last decimal holds.
std::string decimal(double value, int decimals) {
  std::int64_t scale = 1;
  for (int digit = 0; digit < decimals; ++digit) scale *= 10;
  const double scaled = std::round(std::fabs(value) * static_cast<double>(scale));
  if (!(scaled < 9e15)) return "0";  // NaN or out of range: never reached from a grid
  const auto units = static_cast<std::int64_t>(scaled);
  std::string text = units != 0 && value < 0 ? "-" : "";
  text += std::to_string(units / scale);
  if (const std::int64_t fraction = units % scale; fraction != 0) {
    std::string digits = std::to_string(fraction);
    digits.insert(0, static_cast<std::size_t>(decimals) - digits.size(), '0');
    digits.erase(digits.find_last_not_of('0') + 1);
    text += '.' + digits;
  }
  return text;
}

std::string number(long value) {
  return std::to_string(value);
}

unsigned redOf(Pixel pixel) {
  return pixel >> 16 & 0xFF;
}
unsigned greenOf(Pixel pixel) {
  return pixel >> 8 & 0xFF;
}
unsigned blueOf(Pixel pixel) {
  return pixel & 0xFF;
}

std::string hexColour(Pixel pixel) {
  constexpr char digits[] = "0123456789abcdef";
  std::string text = "#";
  for (const unsigned channel : {redOf(pixel), greenOf(pixel), blueOf(pixel)}) {
    text += digits[channel >> 4];
    text += digits[channel & 0xF];
  }
  return text;
}

// Four decimals bring every channel back to the same byte.
std::string pdfColour(Pixel pixel) {
  std::string text;
  for (const unsigned channel : {redOf(pixel), greenOf(pixel), blueOf(pixel)})
    text += decimal(channel / 255.0, 4) + ' ';
  return text + "rg";
}

std::vector<std::uint8_t> bytesOf(std::string_view text) {
  return {text.begin(), text.end()};
}

// ---- Metafile records -----------------------------------------------------------------------

namespace emf {
constexpr std::uint32_t header = 1;
constexpr std::uint32_t polyPolygon16 = 91;
constexpr std::uint32_t polygon16 = 86;
constexpr std::uint32_t setWindowExtent = 9;
constexpr std::uint32_t setViewportExtent = 11;
constexpr std::uint32_t endOfFile = 14;
constexpr std::uint32_t setMapMode = 17;
constexpr std::uint32_t setPolyFillMode = 19;
constexpr std::uint32_t selectObject = 37;
constexpr std::uint32_t createBrushIndirect = 39;
constexpr std::uint32_t deleteObject = 40;

constexpr std::uint32_t signature = 0x464D4520;  // " EMF"
constexpr std::uint32_t version = 0x10000;
constexpr std::uint32_t anisotropicMapping = 8;  // window extents onto viewport extents
constexpr std::uint32_t alternateFill = 1;
constexpr std::uint32_t solidBrush = 0;
constexpr std::uint32_t stockWhiteBrush = 0x80000000;
constexpr std::uint32_t stockNullPen = 0x80000008;
constexpr int unitsPerMillimetre = 100;  // the reference device: 0.01 mm, the frame's unit
}  // namespace emf

// Records of little-endian 32-bit words, each record's size filled in when it ends.
class MetafileWriter {
 public:
  void begin(std::uint32_t type) {
    recordStart_ = bytes_.size();
    put(type);
    put(0);
  }
  void end() {
    putAt(recordStart_ + 4, static_cast<std::uint32_t>(bytes_.size() - recordStart_));
    ++records_;
  }
  void record(std::uint32_t type, std::initializer_list<std::int64_t> words) {
    begin(type);
    for (const std::int64_t word : words) put(word);
    end();
  }

  void put(std::int64_t word) {
    const auto bits = static_cast<std::uint32_t>(word);
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(bits >> shift & 0xFF);
  }
  void put(const std::array<std::int64_t, 4>& words) {
    for (const std::int64_t word : words) put(word);
  }
  void putPoint(ModulePoint point) {
    for (const int coordinate : {point.x, point.y}) {
      const auto bits = static_cast<std::uint16_t>(coordinate);
      bytes_.push_back(bits & 0xFF);
      bytes_.push_back(bits >> 8);
    }
  }
  std::size_t size() const { return bytes_.size(); }
  void putAt(std::size_t offset, std::uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) bytes_[offset + shift / 8] = word >> shift & 0xFF;
  }

  // The whole file, with its size and record count put where the header keeps them.
  std::vector<std::uint8_t> finish(std::size_t countsAt) {
    putAt(countsAt, static_cast<std::uint32_t>(bytes_.size()));
    putAt(countsAt + 4, records_);
    return std::move(bytes_);
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t recordStart_ = 0;
  std::uint32_t records_ = 0;
};

std::uint32_t colourReference(Pixel pixel) {
  return blueOf(pixel) << 16 | greenOf(pixel) << 8 | redOf(pixel);
}

}  // namespace

std::vector<Outline> outlineDarkModules(const ModuleGrid& grid) {
  std::vector<Outline> outlines;
  if (!isWellFormed(grid)) return outlines;
  BoundaryEdges edges(grid);
  // In reading order every outline is first met at its top-left corner, by an eastward edge.
  for (int y = 0; y < edges.corners(); ++y)
    for (int x = 0; x < edges.corners(); ++x)
      if (edges.has(x, y, East) && !edges.followed(x, y, East))
        outlines.push_back(traceOutline(edges, x, y, grid.quietZone));
  return outlines;
}

double moduleMillimetres(const ModuleGrid& grid) {
  if (!isWellFormed(grid)) return 0;
  constexpr double millimetresPerPixel = 25.4 / 96;
  return static_cast<double>(grid.symbol.width) / grid.modules * millimetresPerPixel;
}

std::vector<std::uint8_t> symbolSvg(const ModuleGrid& grid) {
  if (!isWellFormed(grid)) return {};
  const std::string side = number(grid.side());
  const std::string size = decimal(grid.side() * moduleMillimetres(grid), 3) + "mm";
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
      size + "\" height=\"" + size + "\" viewBox=\"0 0 " + side + ' ' + side +
      "\" shape-rendering=\"crispEdges\">\n"
      "<rect width=\"" +
      side + "\" height=\"" + side + "\" fill=\"" + hexColour(grid.light) + "\"/>\n";
  const std::vector<Outline> outlines = outlineDarkModules(grid);
  if (!outlines.empty()) {
    svg += "<path fill=\"" + hexColour(grid.dark) + "\" d=\"";
    // Edges alternate, so each is one relative h or v; z draws the last, a vertical one.
    for (const Outline& outline : outlines) {
      svg += 'M' + number(outline[0].x) + ' ' + number(outline[0].y);
      for (std::size_t corner = 1; corner < outline.size(); ++corner) {
        const ModulePoint& from = outline[corner - 1];
        const ModulePoint& to = outline[corner];
        svg += corner % 2 == 1 ? 'h' + number(to.x - from.x) : 'v' + number(to.y - from.y);
      }
      svg += "z\n";
    }
    svg.back() = '"';
    svg += "/>\n";
  }
  svg += "</svg>\n";
  return bytesOf(svg);
}

std::vector<std::uint8_t> symbolPdf(const ModuleGrid& grid) {
  if (!isWellFormed(grid)) return {};
  constexpr double pointsPerMillimetre = 72 / 25.4;
  const double module = moduleMillimetres(grid) * pointsPerMillimetre;
  const std::string page = decimal(grid.side() * module, 4);

  // The page in the light colour, then module units with y downwards for the outlines.
  std::string content = pdfColour(grid.light) + "\n0 0 " + page + ' ' + page + " re f\n";
  const std::vector<Outline> outlines = outlineDarkModules(grid);
  if (!outlines.empty()) {
    content += pdfColour(grid.dark) + '\n' + decimal(module, 6) + " 0 0 " + decimal(-module, 6) +
               " 0 " + page + " cm\n";
    for (const Outline& outline : outlines) {
      content += number(outline[0].x) + ' ' + number(outline[0].y) + " m";
      for (std::size_t corner = 1; corner < outline.size(); ++corner)
        content += ' ' + number(outline[corner].x) + ' ' + number(outline[corner].y) + " l";
      content += " h\n";
    }
    content += "f\n";
  }
  content.pop_back();  // the line break before endstream is not the stream's

  const std::string objects[] = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + page + ' ' + page +
          "] /Resources << >> /Contents 4 0 R >>",
      "<< /Length " + number(static_cast<long>(content.size())) + " >>\nstream\n" + content +
          "\nendstream",
  };
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t object = 0; object < std::size(objects); ++object) {
    offsets.push_back(pdf.size());
    pdf += number(static_cast<long>(object) + 1) + " 0 obj\n" + objects[object] + "\nendobj\n";
  }
  const std::size_t crossReference = pdf.size();
  // Each entry exactly 20 bytes: ten digits of offset, five of generation, a type, two of EOL.
  pdf += "xref\n0 " + number(static_cast<long>(offsets.size()) + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t offset : offsets) {
    std::string digits = number(static_cast<long>(offset));
    pdf += std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
  }
  pdf += "trailer\n<< /Size " + number(static_cast<long>(offsets.size()) + 1) +
         " /Root 1 0 R >>\nstartxref\n" + number(static_cast<long>(crossReference)) + "\n%%EOF\n";
  return bytesOf(pdf);
}

std::vector<std::uint8_t> symbolEmf(const ModuleGrid& grid) {
  if (!isWellFormed(grid)) return {};
  const int side = grid.side();
  // The frame and the reference device share their unit, so one number serves both.
  const std::int64_t extent = std::max<std::int64_t>(
      1, std::llround(side * moduleMillimetres(grid) * emf::unitsPerMillimetre));
  const std::int64_t deviceMillimetres =
      (extent + emf::unitsPerMillimetre - 1) / emf::unitsPerMillimetre;
  // Bounds in device units, both ends included.
  const auto toDevice = [&](int modules) { return std::int64_t{modules} * extent / side; };
  const auto bounds = [&](int left, int top, int right, int bottom) {
    return std::array<std::int64_t, 4>{toDevice(left), toDevice(top),
                                       std::max(toDevice(right) - 1, toDevice(left)),
                                       std::max(toDevice(bottom) - 1, toDevice(top))};
  };

  MetafileWriter out;
  out.begin(emf::header);
  out.put(bounds(0, 0, side, side));
  out.put({0, 0, extent, extent});  // the frame
  out.put(emf::signature);
  out.put(emf::version);
  const std::size_t countsAt = out.size();
  out.put(0);  // the file's size and its record count, once known
  out.put(0);
  out.put(3);  // handles in the lower half: the reserved 0 and two brushes
  out.put(0);  // no description
  out.put(0);
  out.put(0);  // no palette
  out.put({deviceMillimetres * emf::unitsPerMillimetre, deviceMillimetres * emf::unitsPerMillimetre,
           deviceMillimetres, deviceMillimetres});
  out.put(0);  // no pixel format, no OpenGL
  out.put(0);
  out.put(0);
  out.put(deviceMillimetres * 1000);  // the device in micrometres
  out.put(deviceMillimetres * 1000);
  out.end();

  out.record(emf::setMapMode, {emf::anisotropicMapping});
  out.record(emf::setWindowExtent, {side, side});
  out.record(emf::setViewportExtent, {extent, extent});
  out.record(emf::setPolyFillMode, {emf::alternateFill});
  // No pen: an outline drawn round each polygon would widen the modules.
  out.record(emf::selectObject, {emf::stockNullPen});

  out.record(emf::createBrushIndirect, {1, emf::solidBrush, colourReference(grid.light), 0});
  out.record(emf::selectObject, {1});
  out.begin(emf::polygon16);
  out.put(bounds(0, 0, side, side));
  out.put(4);
  for (const ModulePoint corner : {ModulePoint{0, 0}, {side, 0}, {side, side}, {0, side}})
    out.putPoint(corner);
  out.end();

  out.record(emf::createBrushIndirect, {2, emf::solidBrush, colourReference(grid.dark), 0});
  out.record(emf::selectObject, {2});
  out.record(emf::deleteObject, {1});
  const std::vector<Outline> outlines = outlineDarkModules(grid);
  if (!outlines.empty()) {
    std::size_t points = 0;
    int left = side, top = side, right = 0, bottom = 0;
    for (const Outline& outline : outlines) {
      points += outline.size();
      for (const ModulePoint& corner : outline) {
        left = std::min(left, corner.x);
        top = std::min(top, corner.y);
        right = std::max(right, corner.x);
        bottom = std::max(bottom, corner.y);
      }
    }
    out.begin(emf::polyPolygon16);
    out.put(bounds(left, top, right, bottom));
    out.put(static_cast<std::int64_t>(outlines.size()));
    out.put(static_cast<std::int64_t>(points));
    for (const Outline& outline : outlines) out.put(static_cast<std::int64_t>(outline.size()));
    for (const Outline& outline : outlines)
      for (const ModulePoint& corner : outline) out.putPoint(corner);
    out.end();
  }
  out.record(emf::selectObject, {emf::stockWhiteBrush});
  out.record(emf::deleteObject, {2});
  // No palette: its count, where it would start, and the record's own size.
  out.record(emf::endOfFile, {0, 16, 20});
  return out.finish(countsAt);
}

}  // namespace picture
