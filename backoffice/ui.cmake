# The back office's windows and the program.
add_library(vendaroad_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/app/TfmBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/catalogs/TfmSimples.cpp
  ${CMAKE_CURRENT_LIST_DIR}/catalogs/TfmCartas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/catalogs/TfmCartasAcciones.cpp
  ${CMAKE_CURRENT_LIST_DIR}/catalogs/TfmCartasPaginas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/catalogs/TfmOpciones.cpp
  ${CMAKE_CURRENT_LIST_DIR}/catalogs/TfmProductos.cpp
  ${CMAKE_CURRENT_LIST_DIR}/catalogs/TfmSucursales.cpp
  ${CMAKE_CURRENT_LIST_DIR}/catalogs/TfmParametros.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/TfmAcceso.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/Tppal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/Programa.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inventory/Controles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inventory/InformesInventario.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inventory/TfmArtBuscar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inventory/TfmInventario.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inventory/TfmMovimientos.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inventory/TfmMovimientosPaginas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inventory/InformesExistencias.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inventory/TfmInformesInv.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inventory/TfmRecetas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reports/TfmInformes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reports/Disenos.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reports/DisenosCuentas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reports/DisenosProductos.cpp
)
target_link_libraries(vendaroad_ui PUBLIC vendaroad_core vendaro_informes_ui vendaro_common_ui Qt6::Widgets)

add_executable(VendaroAd ${CMAKE_CURRENT_LIST_DIR}/app/main.cpp)
target_link_libraries(VendaroAd PRIVATE vendaroad_ui)
# The security program is started from the back office's own folder.
add_custom_command(TARGET VendaroAd POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:OndoSeguridad> $<TARGET_FILE_DIR:VendaroAd>/OndoSeguridad)
add_dependencies(VendaroAd OndoSeguridad)
