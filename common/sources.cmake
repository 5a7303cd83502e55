# Message-box routines of the back office and the security program.
add_library(vendaro_common STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Dialogos.cpp
)
target_link_libraries(vendaro_common PUBLIC Qt6::Widgets)
