# How a test that runs Qt is registered: headless, and with LeakSanitizer
# off, as Qt and the font libraries keep caches until exit that it would
# count; leaks are looked for in the engine's tests, where they are ours.
function(quillot_add_qt_test name)
    add_test(NAME ${name} COMMAND ${ARGN})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0")
endfunction()

# A test that drives the real program in its own virtual X server.
function(quillot_add_x_test name)
    add_test(NAME ${name} COMMAND ${ARGN})
    set_tests_properties(${name} PROPERTIES RUN_SERIAL ON TIMEOUT 300 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endfunction()
