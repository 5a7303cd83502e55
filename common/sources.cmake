# Message-box routines, dialog frames and Qt's Spanish texts of the programs.
add_library(vendaro_common STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Dialogos.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Marcos.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Idioma.cpp
)
target_link_libraries(vendaro_common PUBLIC Qt6::Widgets)
