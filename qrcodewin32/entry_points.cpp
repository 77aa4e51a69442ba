// SPDX-License-Identifier: MIT
// The seven exported functions over one process-wide state. Errors and exceptions become errno
// values and a 0 result here and nowhere else.
#include "qrcodewin32/QRCodeWin32.h"

#include <cerrno>
#include <new>
#include <optional>
#include <stdexcept>

#include "qrcodewin32/bmp.h"
#include "qrcodewin32/payload.h"
#include "qrcodewin32/platform.h"
#include "qrcodewin32/raster.h"
#include "qrcodewin32/settings.h"
#include "qrcodewin32/symbol.h"

namespace {

using namespace qrcodewin32;

// A refusing setter leaves its reason here, and QRSaveAsBMP fails with it until the setting is
// given again: an older value is never used in its place.
struct State {
  Settings settings;
  Payload message;
  int messageError = 0;
  bool sizeValid = true;
};

State& state() {
  static State instance;
  return instance;
}

// How a call that can fail ended: error 0, or an errno value and the system's own code behind
// it (for a failed file operation; else 0).
struct Outcome {
  int error = 0;
  unsigned long systemError = 0;
};

// Runs `work` and turns whatever it throws into an errno value: the caller's frames know nothing
// of C++ exceptions, and one unwinding into them would end the process.
template <class Work>
Outcome guarded(Work work) noexcept {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    return {ENOMEM};
  } catch (const std::length_error&) {
    return {ENOMEM};  // a size beyond what any allocation could hold
  } catch (...) {
    return {EIO};
  }
}

// What an entry point returns: 1, or 0 with errno (and on Windows the last error) set, after
// every object of the call is gone.
int finish(const Outcome& outcome) {
  if (outcome.error == 0) return 1;
  reportFailure(outcome.error, outcome.systemError);
  return 0;
}

Outcome saveAsBmp(const char* path) {
  const State& current = state();
  const Settings& settings = current.settings;
  if (path == nullptr || *path == '\0' || !current.sizeValid) return {EINVAL};
  if (current.messageError != 0) return {current.messageError};
  if (luminanceContrast(settings.background, settings.bar) + 1e-9 < settings.minimumContrast)
    return {EDOM};

  const std::optional<SymbolPlan> plan =
      planSymbol(current.message, settings.level, settings.minimumVersion);
  if (!plan) return {EMSGSIZE};
  const ModuleGrid grid = encodeSymbol(current.message, *plan, settings.level);
  const std::optional<Layout> layout =
      layoutSymbol(grid.size, settings.width, settings.height, settings.moduleSize);
  if (!layout) return {ERANGE};

  // Index 0 fills the light modules and every margin, index 1 the dark modules.
  const bool inverted = settings.colours == Colours::Inverted;
  OneBitBmp picture(settings.width, settings.height, inverted ? settings.bar : settings.background,
                    inverted ? settings.background : settings.bar);
  drawSymbol(grid, *layout, picture);
  if (const int error = replaceFile(path, picture.bytes()); error != 0)
    return {error, lastReplaceError()};
  return {};
}

Outcome setMessage(const char* message) {
  State& current = state();
  current.message = {};
  const Outcome outcome = guarded([&current, message]() -> Outcome {
    std::optional<Payload> payload = payloadFromCodePage(message ? message : "");
    if (!payload) return {EMSGSIZE};
    current.message = std::move(*payload);
    return {};
  });
  current.messageError = outcome.error;
  return outcome;
}

}  // namespace

extern "C" {

int QRSetMessage(const char* message) {
  return finish(setMessage(message));
}

int QRSetBackColor(int red, int green, int blue) {
  state().settings.background = colourFromChannels(red, green, blue);
  return 1;
}

int QRSetBarColor(int red, int green, int blue) {
  state().settings.bar = colourFromChannels(red, green, blue);
  return 1;
}

int QRConfigure(int version, int errorCorrection, int /*quietZone*/) {
  Settings& settings = state().settings;
  settings.minimumVersion = minimumVersionFromPosition(version);
  settings.level = levelFromPosition(errorCorrection);
  return 1;
}

int QRAppearance(double minimumContrast, int largestModules, int invertedColours) {
  Settings& settings = state().settings;
  settings.minimumContrast = minimumContrastFromValue(minimumContrast);
  settings.moduleSize = largestModules != 0 ? ModuleSize::Largest : ModuleSize::Uniform;
  settings.colours = invertedColours != 0 ? Colours::Inverted : Colours::Normal;
  return 1;
}

int QRSetSize(int width, int height) {
  State& current = state();
  current.sizeValid = isValidPictureSize(width, height);
  if (!current.sizeValid) return finish({EINVAL});
  current.settings.width = width;
  current.settings.height = height;
  return 1;
}

int QRSaveAsBMP(const char* path) {
  return finish(guarded([path] { return saveAsBmp(path); }));
}

}  // extern "C"
