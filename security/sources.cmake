# The security program: its rules (a plain library the tests drive), its
# windows, and the program itself.
add_library(ondoseguridad_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Seguridad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Inicio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CajerosDelDia.cpp
)
target_link_libraries(ondoseguridad_core PUBLIC vendaro_platform vendaro_common OndoSeguridadDLL)

add_library(ondoseguridad_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Tmain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfmPassConf.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfmAcceso.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PreguntasVentanas.cpp
)
# On a touch terminal the sign-in asks on the front's on-screen keyboard.
target_link_libraries(ondoseguridad_ui PUBLIC ondoseguridad_core vendaro_common_ui vendaro_touch_ui Qt6::Widgets)
target_compile_definitions(ondoseguridad_ui PRIVATE VENDARO_VERSION="${PROJECT_VERSION}")

add_executable(OndoSeguridad ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(OndoSeguridad PRIVATE ondoseguridad_ui)
