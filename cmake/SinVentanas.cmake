# The rule that logic cannot reach a window, checked as the build is
# configured. Each area builds its logic and services into a library that
# does not link Qt Widgets, and its windows into a library over it: a file of
# a logic library that includes a widget header does not compile, since the
# widgets' include folder is not on its path. vendaro_sin_ventanas() keeps it
# that way: it stops the configuration when a logic library links Qt Widgets
# or Qt PrintSupport (which brings Widgets), itself or through any library it
# links.

# Every target `target` links, itself included, followed through the
# libraries' usage requirements.
function(vendaro_enlaces target salida)
  set(pendientes ${target})
  set(vistos)
  while(pendientes)
    list(POP_FRONT pendientes t)
    if(NOT TARGET ${t})
      continue()
    endif()
    get_target_property(real ${t} ALIASED_TARGET)
    if(real)
      set(t ${real})
    endif()
    if(t IN_LIST vistos)
      continue()
    endif()
    list(APPEND vistos ${t})
    set(propiedades INTERFACE_LINK_LIBRARIES)
    get_target_property(tipo ${t} TYPE)
    get_target_property(importado ${t} IMPORTED)
    if(NOT tipo STREQUAL "INTERFACE_LIBRARY" AND NOT importado)
      list(APPEND propiedades LINK_LIBRARIES)
    endif()
    foreach(p ${propiedades})
      get_target_property(libs ${t} ${p})
      if(NOT libs)
        continue()
      endif()
      foreach(l ${libs})
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" l "${l}")
        if(NOT l MATCHES "^\\$<" AND TARGET ${l})
          list(APPEND pendientes ${l})
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${salida} ${vistos} PARENT_SCOPE)
endfunction()

# vendaro_sin_ventanas(TARGET...): the logic libraries named link no widget.
function(vendaro_sin_ventanas)
  set(prohibidos)
  foreach(q Qt6::Widgets Qt6::PrintSupport)
    get_target_property(real ${q} ALIASED_TARGET)
    list(APPEND prohibidos ${q} ${real})
  endforeach()
  foreach(t ${ARGN})
    if(NOT TARGET ${t})
      message(FATAL_ERROR "vendaro_sin_ventanas: there is no library ${t}")
    endif()
    vendaro_enlaces(${t} enlaces)
    foreach(q ${prohibidos})
      if(q AND q IN_LIST enlaces)
        message(FATAL_ERROR "${t} is a logic library and must not link ${q} (directly or through a "
                            "library it links): put the window in the area's _ui library")
      endif()
    endforeach()
  endforeach()
endfunction()
