# SPDX-License-Identifier: MIT
# The tests of toolkit/rules/, for the Linux build (tests/toolkit/) and the Windows one
# (tests/win32/) alike.
set(QRGEN_RULES_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/edit_limit_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keyboard_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paths_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_offer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/placement_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/retry_policy_test.cpp
)
