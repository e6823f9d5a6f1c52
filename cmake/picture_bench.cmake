# The picture benchmark's own programs (bench/picture_bench.py runs them): a minimal Qt 6
# window as the baseline of the program's idle cost, and the decoding of picture files.
add_executable(minimal_qt_window bench/minimal_window.cpp)
target_link_libraries(minimal_qt_window PRIVATE Qt6::Widgets)

add_executable(picture_decode_bench bench/picture_decode_bench.cpp)
target_link_libraries(picture_decode_bench PRIVATE memegrid_pictures)

# Presses the window and times its answers to pointer moves, read back from the X server.
if(NOT TARGET PkgConfig::XCB)
    pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
endif()
add_executable(bench_hover_answer bench/hover_answer.cpp)
target_link_libraries(bench_hover_answer PRIVATE PkgConfig::XCB)
