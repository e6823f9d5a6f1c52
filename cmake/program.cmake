# The program's browsing code (picture panels, paging buttons), picture actions and editor,
# on what the panels share (memegrid_program), below the shell (memegrid_app); and the hosts
# the program talks to.

# The hosts are build settings. Their defaults point at the local meme site (site/), so a
# fresh build shows pictures with no internet.
set(MEME_SITE_HOST "127.0.0.1:18765" CACHE STRING "Host and optional port of the meme site")
set(ANNOUNCEMENT_HOST "127.0.0.1:18765" CACHE STRING
    "Host and optional port of the announcement page (its root path)")
set(FORUM_THREAD_URL "http://127.0.0.1:18765/forum/thread-1024-1-1.html" CACHE STRING
    "Whole address of the forum thread whose read count is the use count")
set(CLOUD_DRIVE_HOST "127.0.0.1:18765" CACHE STRING "Host of the cloud-drive share of updates")
set(GROUP_JOIN_HOST "127.0.0.1:18765" CACHE STRING "Host of the messenger's group-join link")

set(site_host_settings MEME_SITE_HOST ANNOUNCEMENT_HOST FORUM_THREAD_URL CLOUD_DRIVE_HOST
                       GROUP_JOIN_HOST)
set(site_host_definitions "")
foreach(setting IN LISTS site_host_settings)
    # They become C string literals: a quote, a backslash or a blank has no place in a host.
    if("${${setting}}" MATCHES "[\"\\\\ \t]" OR "${${setting}}" STREQUAL "")
        message(FATAL_ERROR "${setting} must be a host (or an address) without blanks, quotes "
                            "or backslashes; it is \"${${setting}}\"")
    endif()
    list(APPEND site_host_definitions "MEMEGRID_${setting}=\"${${setting}}\"")
endforeach()
# One source reads them, so a change rebuilds that file alone.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/program/site_addresses.cpp PROPERTIES
                            COMPILE_DEFINITIONS "${site_host_definitions}")

# The picture panels keep their state in the program's globals (program/), which the
# start-up in memegrid_app fills; the actions and the editor likewise.
file(GLOB browse_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/browse/*.cpp)
add_library(memegrid_browse STATIC ${browse_sources})
target_include_directories(memegrid_browse PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(memegrid_browse PUBLIC memegrid_program memegrid_windows memegrid_web
                                             memegrid_browse_parsing)

# Picture actions (clipboard copy, favourites, the favourites folder) and the local editor,
# which copies through the actions.
file(GLOB actions_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/actions/*.cpp)
add_library(memegrid_actions STATIC ${actions_sources})
target_include_directories(memegrid_actions PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(memegrid_actions PUBLIC memegrid_program memegrid_windows memegrid_web)
file(GLOB editor_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/editor/*.cpp)
add_library(memegrid_editor STATIC ${editor_sources})
target_include_directories(memegrid_editor PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(memegrid_editor PUBLIC memegrid_program memegrid_windows memegrid_actions)
target_link_libraries(memegrid_app PUBLIC memegrid_browse memegrid_actions memegrid_editor
                                          memegrid_web)

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# What the program's headless tests share: the GUI tests' main (the Qt application and the
# run time as the program initialises them) and the local meme site started from a test.
add_library(memegrid_program_test_support STATIC
            ${CMAKE_CURRENT_SOURCE_DIR}/tests/program_support/local_meme_site.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/tests/gui/gui_test_main.cpp)
target_include_directories(memegrid_program_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(memegrid_program_test_support PUBLIC memegrid_app memegrid_forms
                                                           Qt6::Widgets Qt6::Test GTest::gtest)
target_compile_definitions(memegrid_program_test_support PRIVATE
    MEMEGRID_SITE_SCRIPT="${CMAKE_CURRENT_SOURCE_DIR}/site/meme_site.py"
    MEMEGRID_SITE_PICTURES="${CMAKE_CURRENT_SOURCE_DIR}/site/pictures"
    MEMEGRID_SITE_STATE_DIR="${CMAKE_CURRENT_BINARY_DIR}/site-state"
    MEMEGRID_PYTHON="${Python3_EXECUTABLE}")

# Each test program is one CTest test, so that its test files share their site servers
# (one per file) instead of starting one per test.
function(memegrid_program_tests name dir)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/${dir}/*.cpp)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE memegrid_program_test_support memegrid_forms
                                          memegrid_test_support GTest::gmock)
    # Its own folder: the program's folder is where the settings file lives.
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                             ${CMAKE_CURRENT_BINARY_DIR}/${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS memegrid_gui TIMEOUT 120
                                            ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()
memegrid_program_tests(browse_panel_tests browse_panels)
memegrid_program_tests(startup_tests startup)

# The real program under Xvfb against the local site on its default port. Such tests take
# one lock, so that one does not stop a site another still reads.
function(memegrid_site_e2e_test name script)
    add_test(NAME ${name} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/${script}
                                       $<TARGET_FILE:memegrid>)
    set_tests_properties(${name} PROPERTIES
                         LABELS memegrid_e2e TIMEOUT 120 RESOURCE_LOCK meme_site_default_port)
endfunction()

target_link_libraries(memegrid_actions PRIVATE PNG::PNG)  # the clipboard's PNG of a copy
memegrid_program_tests(status_row_tests status_row)
memegrid_program_tests(picture_action_tests actions)
memegrid_program_tests(editor_tests editor)
memegrid_program_tests(browsing_tests browsing)
memegrid_site_e2e_test(e2e_startup_shows_the_sites_pictures tests/e2e/startup_pictures_test.sh)
memegrid_site_e2e_test(e2e_clipboard_copy_and_favourite tests/e2e/clipboard_copy_test.sh)
# The program in a folder whose name GBK cannot write: ö and an emoji.
memegrid_site_e2e_test(e2e_folder_named_beyond_gbk tests/e2e/folder_beyond_gbk_test.sh)
# A GIF copy pasted into a web page in Chromium (Debian's chromium package).
memegrid_site_e2e_test(e2e_gif_paste_in_browser tests/e2e/gif_paste_in_browser_test.sh)
memegrid_site_e2e_test(e2e_close_zone_ends_a_stalled_load tests/e2e/stalled_close_test.sh)
memegrid_site_e2e_test(e2e_editor_copies_its_baked_text tests/editor/editor_copy_test.sh)
# Names with ö and 김 chosen in the real open-file dialog and folder chooser.
memegrid_site_e2e_test(e2e_editor_opens_a_file_named_beyond_gbk
                       tests/e2e/editor_open_beyond_gbk_test.sh)
memegrid_site_e2e_test(e2e_favourites_folder_named_beyond_gbk
                       tests/e2e/favourites_folder_beyond_gbk_test.sh)
memegrid_site_e2e_test(e2e_balloon_passes_presses_through tests/e2e/balloon_passes_presses_test.sh)
# SSL_CERT_FILE relative to the folder the program is started from, not its own.
memegrid_site_e2e_test(e2e_relative_cert_file_names_the_start_folders
                       tests/e2e/start_folder_cert_file_test.sh)
# Input held by a load, under Debian's openbox for the window's drag.
memegrid_site_e2e_test(e2e_held_input_is_delivered_as_it_came tests/e2e/held_input_test.sh)
