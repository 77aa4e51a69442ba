# SPDX-License-Identifier: MIT
# Project-wide compile flags: warnings everywhere, sanitizers on request, and on Linux the
# hardening Debian builds its own packages with.
# Warnings are errors through CMAKE_COMPILE_WARNING_AS_ERROR, which the presets set.
add_compile_options(-Wall -Wextra)
if(QRGEN_SANITIZE)
  # vptr checks are left out: Qt's objects cross library boundaries whose
  # type information the check cannot match, and report false faults.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined -fno-sanitize=vptr)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT QRGEN_FUZZ)
  # Checked buffer functions need the optimiser, so the Debug configuration goes without them.
  add_compile_options(-fstack-protector-strong $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  add_link_options(-Wl,-z,relro,-z,now)
endif()

# Targets whose string literals are the system's own texts: they are compiled
# into code-page bytes, so "版本_" in the source is GB18030 in the binary.
function(qrgen_codepage_literals target)
  # clang (fuzz builds) has no execution character set but UTF-8; fuzz targets show no texts.
  if(QRGEN_FUZZ)
    return()
  endif()
  target_compile_options(${target} PRIVATE -fexec-charset=GB18030)
endfunction()

# Fuzz builds give every library coverage feedback; only the fuzz targets link libFuzzer's main.
if(QRGEN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QRGEN_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
