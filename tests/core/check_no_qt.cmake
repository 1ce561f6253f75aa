# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when the engine's target links anything of Qt or can include a Qt
# header through its include path.
foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES INCLUDE_DIRECTORIES)
    if("${${property}}" MATCHES "Qt")
        message(FATAL_ERROR "rename_core ${property} names Qt: ${${property}}")
    endif()
endforeach()

set(include_options "")
foreach(directory IN LISTS INCLUDE_DIRECTORIES)
    list(APPEND include_options "-I${directory}")
endforeach()
execute_process(COMMAND ${COMPILER} -fsyntax-only ${include_options} ${PROBE}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(status EQUAL 0)
    message(FATAL_ERROR "a Qt header compiles with rename_core's include path: ${INCLUDE_DIRECTORIES}")
endif()
message(STATUS "rename_core: no Qt on its link line (${LINK_LIBRARIES}) or include path (${INCLUDE_DIRECTORIES})")
