# Message-box routines of the back office and the security program.
add_library(vendaro_common STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Dialogos.cpp
)
target_include_directories(vendaro_common PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(vendaro_common PUBLIC Qt6::Widgets)
