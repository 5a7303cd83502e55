find_package(benchmark REQUIRED)
add_executable(bench_firebird ${CMAKE_CURRENT_LIST_DIR}/bench_firebird.cpp)
target_link_libraries(bench_firebird PRIVATE vendaro_platform benchmark::benchmark Qt6::Core)
target_compile_definitions(bench_firebird PRIVATE VENDARO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

add_executable(bench_inventario ${CMAKE_CURRENT_LIST_DIR}/bench_inventario.cpp)
target_link_libraries(bench_inventario PRIVATE vendaroad_core benchmark::benchmark Qt6::Core)
target_compile_definitions(bench_inventario PRIVATE VENDARO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The sales-history reports on a generated year (not run by the tests).
add_executable(bench_informes ${CMAKE_CURRENT_LIST_DIR}/bench_informes.cpp)
target_link_libraries(bench_informes PRIVATE vendaroad_core benchmark::benchmark Qt6::Core)
target_compile_definitions(bench_informes PRIVATE VENDARO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The stock report and the kardex on generated stock and movements (not run by the tests).
add_executable(bench_existencias ${CMAKE_CURRENT_LIST_DIR}/bench_existencias.cpp)
target_link_libraries(bench_existencias PRIVATE vendaroad_core benchmark::benchmark Qt6::Core)
target_compile_definitions(bench_existencias PRIVATE VENDARO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# Sending a 20-line order to three print locations (not run by the tests).
add_executable(bench_envio ${CMAKE_CURRENT_LIST_DIR}/bench_envio.cpp)
target_link_libraries(bench_envio PRIVATE vendaro_checks benchmark::benchmark Qt6::Core)
target_compile_definitions(bench_envio PRIVATE VENDARO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
