# Benchmarks of the program's own time (bench/, run by the scripts there). They are built
# on request only, by the scripts, never by a plain build or by CI.
add_executable(bench_scanners EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/bench/scanners.cpp)
target_link_libraries(bench_scanners PRIVATE memegrid_browse_parsing)

# The start-up: the program itself, pointed at a local site, and the watcher that times it
# from exec until its pictures can be read back from the X server. The floor's window is the
# picture benchmark's minimal window. Their own folder: the program keeps its settings file
# there.
add_executable(bench_startup_program EXCLUDE_FROM_ALL
               ${CMAKE_CURRENT_SOURCE_DIR}/bench/startup_program.cpp)
target_link_libraries(bench_startup_program PRIVATE memegrid_app memegrid_forms)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
add_executable(bench_screen_watch EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/bench/screen_watch.cpp)
target_link_libraries(bench_screen_watch PRIVATE PkgConfig::XCB)

# A page turn and a keyword search, driven through the program's own handlers.
add_executable(bench_page_turn_and_keyword_search EXCLUDE_FROM_ALL
               ${CMAKE_CURRENT_SOURCE_DIR}/bench/page_turn_and_keyword_search.cpp)
target_link_libraries(bench_page_turn_and_keyword_search PRIVATE memegrid_app memegrid_forms
                                                                 Qt6::Test)
set_target_properties(bench_startup_program bench_page_turn_and_keyword_search
                      PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/bench)

# The page fetch's charset step on a page of junk against an honest page of the same size.
add_executable(bench_junk_page_redecoding EXCLUDE_FROM_ALL
               ${CMAKE_CURRENT_SOURCE_DIR}/bench/junk_page_redecoding.cpp)
target_link_libraries(bench_junk_page_redecoding PRIVATE memegrid_platform)
