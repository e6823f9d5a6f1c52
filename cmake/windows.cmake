# The run time's windows on Qt: definitions loaded into windows, events, properties and the
# desktop's user services.
file(GLOB window_runtime_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/windows/*.cpp)
add_library(memegrid_windows STATIC ${window_runtime_sources})
target_include_directories(memegrid_windows PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(memegrid_windows PUBLIC memegrid_kit memegrid_platform memegrid_runtime
                                              Qt6::Widgets)
# Xlib tells whether a compositing manager runs, for the balloon's shape.
find_package(X11 REQUIRED)
target_link_libraries(memegrid_windows PRIVATE X11::X11)

# The window definitions and their pictures, carried inside the executable as resources
# (:/forms/<window>.json, :/forms/pictures/<picture>.png), so that the executable alone runs.
file(GLOB form_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/forms/*.json
     ${CMAKE_CURRENT_SOURCE_DIR}/forms/pictures/*.png)
add_library(memegrid_forms STATIC)
qt_add_resources(memegrid_forms forms PREFIX /forms
                 BASE ${CMAKE_CURRENT_SOURCE_DIR}/forms FILES ${form_files})
target_link_libraries(memegrid_forms PRIVATE Qt6::Core)

# What the program's panels share (program/: the globals, window names, site addresses, the
# settings file, tab switching), then the shell above them (app/: entry, start-up, status
# row, the main window's lifetime) and the executable. The program's code reaches Qt only
# through the run time.
memegrid_library(memegrid_program program)
memegrid_link(memegrid_program memegrid_windows memegrid_runtime)
file(GLOB app_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/app/*.cpp)
list(REMOVE_ITEM app_sources ${CMAKE_CURRENT_SOURCE_DIR}/app/main.cpp)
add_library(memegrid_app STATIC ${app_sources})
target_include_directories(memegrid_app PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(memegrid_app PUBLIC memegrid_program memegrid_windows memegrid_runtime)

add_executable(memegrid app/main.cpp)
target_link_libraries(memegrid PRIVATE memegrid_app memegrid_forms)

# Headless tests of the real windows built from forms/, on Qt's offscreen platform.
find_package(Qt6 REQUIRED COMPONENTS Test)
file(GLOB gui_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/gui/*.cpp)
if(gui_test_sources)
    add_executable(gui_tests ${gui_test_sources})
    target_link_libraries(gui_tests PRIVATE memegrid_app memegrid_forms memegrid_test_support
                                            Qt6::Test GTest::gtest GTest::gmock)
    # Windows of the tests' own, for the loader's behaviour apart from the program's.
    qt_add_resources(gui_tests test_forms PREFIX /forms
                     BASE ${CMAKE_CURRENT_SOURCE_DIR}/tests/gui/forms
                     FILES ${CMAKE_CURRENT_SOURCE_DIR}/tests/gui/forms/test_window.json
                           ${CMAKE_CURRENT_SOURCE_DIR}/tests/gui/forms/broken_window.json)
    gtest_discover_tests(gui_tests PROPERTIES LABELS memegrid_gui
                         ENVIRONMENT QT_QPA_PLATFORM=offscreen
                         DISCOVERY_TIMEOUT 60
                         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endif()

# The real program under Xvfb, driven by xdotool.
add_test(NAME e2e_close_zone_ends_the_program
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/close_zone_test.sh $<TARGET_FILE:memegrid>)
set_tests_properties(e2e_close_zone_ends_the_program PROPERTIES LABELS memegrid_e2e TIMEOUT 120)
# The real program on a Wayland desktop (Debian's weston, headless, beside an Xvfb).
add_test(NAME e2e_wayland_desktop_runs_on_x11
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/wayland_desktop_test.sh $<TARGET_FILE:memegrid>)
set_tests_properties(e2e_wayland_desktop_runs_on_x11 PROPERTIES LABELS memegrid_e2e TIMEOUT 120)
