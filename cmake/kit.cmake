# The skinned control kit: custom-painted Qt widgets, showing pictures through the run
# time's picture decoding.
memegrid_library(memegrid_kit kit)
memegrid_link(memegrid_kit Qt6::Widgets)
if(TARGET memegrid_pictures)
    memegrid_link(memegrid_kit memegrid_pictures)
endif()

# Headless widget tests of the kit, on Qt's offscreen platform.
find_package(Qt6 REQUIRED COMPONENTS Test)
file(GLOB kit_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/kit/*.cpp)
if(kit_test_sources)
    add_executable(kit_tests ${kit_test_sources})
    # The tests encode their own animated GIFs with giflib.
    target_link_libraries(kit_tests PRIVATE memegrid_kit Qt6::Test GIF::GIF GTest::gtest_main
                          GTest::gmock)
    # Simulated mouse input goes through the window, as real input does: it reaches the
    # widget under the pointer, skips disabled and hidden ones and makes double-clicks.
    target_compile_definitions(kit_tests PRIVATE QTEST_QPA_MOUSE_HANDLING)
    gtest_discover_tests(kit_tests PROPERTIES LABELS memegrid_gui
                         ENVIRONMENT QT_QPA_PLATFORM=offscreen
                         DISCOVERY_TIMEOUT 60
                         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endif()
