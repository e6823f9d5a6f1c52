# Picture decoding of the run time: PNG through libpng's simplified interface, JPEG through
# libjpeg-turbo, GIF frames through giflib, BMP, ICO and TIFF through Qt's image readers
# (TIFF with Debian's qt6-image-formats-plugins).
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)

file(GLOB picture_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/pictures/*.cpp)
add_library(memegrid_pictures STATIC ${picture_sources})
target_include_directories(memegrid_pictures PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(memegrid_pictures PUBLIC memegrid_runtime
                      PRIVATE PNG::PNG JPEG::JPEG GIF::GIF Qt6::Gui)

# The tests encode their own sample pictures with the same libraries.
file(GLOB picture_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/picture/*.cpp)
if(picture_test_sources AND NOT MEMEGRID_FUZZ)
    add_executable(picture_tests ${picture_test_sources})
    target_link_libraries(picture_tests PRIVATE memegrid_pictures PNG::PNG JPEG::JPEG GIF::GIF
                          Qt6::Gui GTest::gtest_main GTest::gmock)
    gtest_discover_tests(picture_tests PROPERTIES LABELS memegrid_gui
                         ENVIRONMENT QT_QPA_PLATFORM=offscreen
                         DISCOVERY_TIMEOUT 60
                         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endif()
