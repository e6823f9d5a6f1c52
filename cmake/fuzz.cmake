# libFuzzer targets over the code that reads outside input: texts cut from pages and
# headers, code pages, INI files, regular expressions and pictures. Each target is also a
# CTest test that replays its seed corpus and its saved reproducers once (seconds); a long
# run by hand is fuzz/run.sh <target> <seconds>.
find_package(Qt6 REQUIRED COMPONENTS Gui)  # the BMP decoder reads through Qt's image reader
include(cmake/pictures.cmake)

function(memegrid_fuzz_target name)
    add_executable(fuzz_${name} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/${name}_fuzzer.cpp)
    target_link_libraries(fuzz_${name} PRIVATE ${ARGN})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                                  ${CMAKE_CURRENT_BINARY_DIR}/fuzz)
    add_test(NAME fuzz_${name}_replay
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/replay.sh $<TARGET_FILE:fuzz_${name}>
                     ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${name}
                     ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/reproducers/${name})
    set_tests_properties(fuzz_${name}_replay PROPERTIES LABELS memegrid_fuzz TIMEOUT 120)
endfunction()

memegrid_fuzz_target(marker_cutters memegrid_web)
memegrid_fuzz_target(cookie_texts memegrid_web)
memegrid_fuzz_target(url_parts memegrid_web)
memegrid_fuzz_target(code_pages memegrid_web)
memegrid_fuzz_target(charset_redecode memegrid_web)
memegrid_fuzz_target(charset_pieces memegrid_platform)
memegrid_fuzz_target(list_page_parsing memegrid_browse_parsing)
memegrid_fuzz_target(ini_file memegrid_runtime)
memegrid_fuzz_target(regex_object memegrid_web)
foreach(kind IN ITEMS png jpeg gif bmp ico tiff)
    memegrid_fuzz_target(${kind}_decoding memegrid_pictures)
endforeach()
