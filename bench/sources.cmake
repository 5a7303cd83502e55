find_package(benchmark REQUIRED)

# vendaro_bench(NAME LIBS...): one benchmark program (not run by the tests),
# with the scratch demo databases every benchmark starts from.
function(vendaro_bench name)
  add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp ${CMAKE_CURRENT_LIST_DIR}/Demo.cpp)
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
vendaro_bench(bench_cuentas vendaro_checks Qt6::Widgets)
# The day cut of a branch with 5,000 checks.
vendaro_bench(bench_corte vendaro_funciones_caja)
# Paying a check with three methods, one on credit.
vendaro_bench(bench_pago vendaro_checks)
