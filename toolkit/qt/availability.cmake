# SPDX-License-Identifier: MIT
# Whether the web view's page answers, found out without the web engine: the
# probe through Qt Network, the watch that runs it as the retry policy
# (toolkit/rules/retry_policy.h) says, and the note the frame draws while the
# page does not answer.
find_package(Qt6 REQUIRED COMPONENTS Network Widgets)

add_library(qrgen_page_watch STATIC
  ${CMAKE_CURRENT_LIST_DIR}/offline_note.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_probe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_watch.cpp
)
target_link_libraries(qrgen_page_watch PUBLIC qrgen_rules Qt6::Network Qt6::Widgets)
