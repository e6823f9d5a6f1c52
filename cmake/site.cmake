# The local meme site's own self-test: HTTP and HTTPS on one port, page shapes, pictures.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME site_selftest COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/site/selftest.py)
set_tests_properties(site_selftest PROPERTIES LABELS memegrid_site TIMEOUT 120)
