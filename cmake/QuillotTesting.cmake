# SPDX-License-Identifier: GPL-3.0-or-later
# How a test that runs Qt is registered: headless, and with LeakSanitizer
# off, as Qt and the font libraries keep caches until exit that it would
# count; leaks are looked for in the engine's tests, where they are ours.
function(quillot_add_qt_test name)
    add_test(NAME ${name} COMMAND ${ARGN})
    # A history of runs of its own, never the user's.
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0;XDG_STATE_HOME=${CMAKE_BINARY_DIR}/test-state/${name}")
endfunction()

# A test that drives the real program in its own virtual X server.
function(quillot_add_x_test name)
    add_test(NAME ${name} COMMAND ${ARGN})
    set_tests_properties(${name} PROPERTIES RUN_SERIAL ON TIMEOUT 300 ENVIRONMENT
        "ASAN_OPTIONS=detect_leaks=0;XDG_STATE_HOME=${CMAKE_BINARY_DIR}/test-state/${name}")
endfunction()

# Windows programs' tests, under wine: the gtest executables' tests (listed
# by running them, when the tests start), and scripts that start Windows
# programs themselves. All share the run's one wine server, which they leave
# running.
function(quillot_discover_wine_gtests target)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
        PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]" FIXTURES_REQUIRED wine_server)
endfunction()

function(quillot_add_wine_script_test name)
    add_test(NAME ${name} COMMAND ${ARGN})
    set_tests_properties(${name} PROPERTIES RUN_SERIAL ON TIMEOUT 600 FIXTURES_REQUIRED wine_server
        ENVIRONMENT "QUILLOT_WINE_SERVER_KEPT=1")
endfunction()
