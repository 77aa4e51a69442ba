// SPDX-License-Identifier: MIT
// A symbol's module grid written as vector graphics: SVG, PDF and an enhanced metafile (EMF),
// each a few kilobytes, exact at any size, with no raster image inside. Plain C++, shared by
// every platform backend: the Windows clipboard takes the metafile's bytes as they are.
//
// What it realises, and how:
//   [X] The dark modules as outlines: one closed outline for each boundary of every region of
//       dark modules joined by their sides, corners only; no seams between modules for an
//       anti-aliasing renderer to show, and far fewer points than one square a module
//   [X] The quiet zone and the picture's two colours; the light one fills the whole area
//   [X] Physical size: a module as large as the picture shows it at 96 pixels an inch
//   [X] SVG 1.1: one <path>, viewBox in modules, crisp edges, width and height in millimetres
//   [X] PDF 1.4: one page, one filled path, uncompressed, a cross-reference table of byte
//       offsets
//   [X] EMF: module units mapped onto a reference device of 0.01 mm, outlines as one
//       polypolygon with no pen, brushes deleted again
//   [ ] Colours are written as they are, with no colour profile
#pragma once

#include <cstdint>
#include <vector>

#include "picture/module_grid.h"

namespace picture {

// A corner of an outline, in modules from the top-left corner of the quiet zone; y downwards.
struct ModulePoint {
  int x = 0;
  int y = 0;
  bool operator==(const ModulePoint&) const = default;
};

// A closed outline: its corners in order, the first edge horizontal, so that edges alternate
// between horizontal and vertical and the last returns to the first corner. Walked in order,
// dark modules lie on the right: clockwise round a dark region, anticlockwise round a light
// hole in one. Filled by the non-zero or the even-odd rule alike.
using Outline = std::vector<ModulePoint>;

// The outlines of the grid's dark modules. Modules that touch only at a corner are outlined
// apart; an outline may pass through such a corner twice. Empty when no module is dark or the
// grid is not well formed (see symbolSvg()).
std::vector<Outline> outlineDarkModules(const ModuleGrid& grid);

// The size of one module on paper, in millimetres: its mean width in the picture at 96 pixels
// an inch, the resolution the encoder records in its bitmap. The vector forms then take the
// size the bitmap takes in a layout program, without margins beyond the quiet zone. 0 when the
// grid is not well formed.
double moduleMillimetres(const ModuleGrid& grid);

// The writers. Each returns the whole file's bytes, or none for a grid that is not well formed:
// modules outside [1, 177], darkModules not modules × modules entries, a quiet zone outside
// [0, 4] or an empty or non-square symbol rectangle. Grids from findModuleGrid() are well formed.

// An SVG 1.1 document in UTF-8: a light rectangle under one dark <path>, viewBox in modules with
// the quiet zone, shape-rendering="crispEdges", width and height in millimetres.
std::vector<std::uint8_t> symbolSvg(const ModuleGrid& grid);

// A PDF 1.4 file of one page the size of the symbol and its quiet zone, in points: the page
// filled light, the dark modules one filled path. Plain ASCII, no compression.
std::vector<std::uint8_t> symbolPdf(const ModuleGrid& grid);

// An enhanced metafile whose frame is the symbol and its quiet zone, for SetEnhMetaFileBits().
std::vector<std::uint8_t> symbolEmf(const ModuleGrid& grid);

}  // namespace picture
