# SPDX-License-Identifier: MIT
# The Windows edition's start-up, press and memory figures under Wine, beside a bare Win32
# program's start-up and the Linux edition's (from build/ of the same source tree, when built):
# `cmake --build build-windows --target bench_startup_windows`. Prints figures.
# Included by the Windows build's tests, which build the probe it drives Wine with.
if(NOT TARGET qrcodewin32 OR NOT TARGET qrgen OR NOT TARGET win_probe)
  return()
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
# The floor: a bare Win32 program with one window, an edit box and a button.
add_executable(bench_bare_window WIN32 ${CMAKE_CURRENT_LIST_DIR}/bare_window.cpp)
target_link_options(bench_bare_window PRIVATE -municode)
set_target_properties(bench_bare_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                      ${CMAKE_BINARY_DIR}/bench)
add_custom_target(bench_startup_windows
  COMMAND ${Python3_EXECUTABLE} -B ${CMAKE_CURRENT_LIST_DIR}/windows_bench.py
          --program $<TARGET_FILE:qrgen> --encoder $<TARGET_FILE:qrcodewin32>
          --probe $<TARGET_FILE:win_probe> --bare $<TARGET_FILE:bench_bare_window>
          --prefix ${CMAKE_BINARY_DIR}/wine-prefix-bench --runs 10
  DEPENDS qrgen qrcodewin32 win_probe bench_bare_window
  USES_TERMINAL
  VERBATIM)
