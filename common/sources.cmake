# The message-box routines (a widget-free library the programs' logic uses),
# and over it the real message boxes, dialog frames and Qt's Spanish texts.
add_library(vendaro_common STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Dialogos.cpp
)
target_link_libraries(vendaro_common PUBLIC Qt6::Core)

add_library(vendaro_common_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/AvisosQt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Avance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Marcos.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Idioma.cpp
)
target_link_libraries(vendaro_common_ui PUBLIC vendaro_common Qt6::Widgets)
