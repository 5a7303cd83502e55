find_package(benchmark REQUIRED)

# vendaro_bench(NAME LIBS...): one benchmark program (not run by the tests),
# with the scratch demo databases every benchmark starts from and the
# measuring of an operation and its baseline in turns, with statements run
# by the engine alone.
function(vendaro_bench name)
  add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp ${CMAKE_CURRENT_LIST_DIR}/Demo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Alterna.cpp ${CMAKE_CURRENT_LIST_DIR}/Motor.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN} benchmark::benchmark Qt6::Core)
  target_compile_definitions(${name} PRIVATE VENDARO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

# The database layer against isql.
vendaro_bench(bench_firebird vendaro_platform)
# Saving a 100-line stock entry.
vendaro_bench(bench_inventario vendaroad_core)
# The sales-history reports on a generated year.
vendaro_bench(bench_informes vendaroad_core)
# The stock report and the kardex on generated stock and movements.
vendaro_bench(bench_existencias vendaroad_core)
# Sending a 20-line order to three print locations.
vendaro_bench(bench_envio vendaro_checks)
# The open-checks refresh with 500 open checks.
vendaro_bench(bench_cuentas vendaro_checks_ui)
# The day cut of a branch with 5,000 checks.
vendaro_bench(bench_corte vendaro_funciones_caja)
# Paying a check with three methods, one on credit.
vendaro_bench(bench_pago vendaro_checks)
# The time to the message of a payment that meets a held row or a server
# that stopped answering (the tests' relay in front of the server).
vendaro_bench(bench_esperas vendaro_checks vendaro_testsupport)

# The busy-night load run on a real server (a program, not a benchmark of
# Google Benchmark): terminal processes of the front's logic, their timings
# and the database checked afterwards.
add_executable(carga_noche ${CMAKE_CURRENT_LIST_DIR}/carga/Noche.cpp ${CMAKE_CURRENT_LIST_DIR}/carga/Terminal.cpp)
target_link_libraries(carga_noche PRIVATE vendaro_ventas OndoSeguridadDLL Qt6::Core)
target_compile_definitions(carga_noche PRIVATE VENDARO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
