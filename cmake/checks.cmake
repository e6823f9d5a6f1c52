# Checks of the source tree itself.
find_program(CLANG_FORMAT clang-format)
find_program(GIT git)
if(CLANG_FORMAT AND GIT AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/.git)
    add_test(NAME source_format COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check-format.sh)
    set_tests_properties(source_format PROPERTIES LABELS memegrid_checks TIMEOUT 120)
endif()

# Folders are floors: each includes only folders below it (docs/layout.md).
add_test(NAME source_layout_floors
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_layout.py
                 ${CMAKE_CURRENT_SOURCE_DIR})
set_tests_properties(source_layout_floors PROPERTIES LABELS memegrid_checks TIMEOUT 60)
