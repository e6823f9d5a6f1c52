# Libraries without a window system: the run time's text, file and time services,
# the platform stand-ins for code pages, regular expressions and HTTP, and web access.
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(Threads REQUIRED)
# GNU libunistring (Debian: libunistring-dev) composes combining marks for the code-page
# conversions; it ships no pkg-config file.
find_library(UNISTRING_LIBRARY NAMES unistring REQUIRED)
find_path(UNISTRING_INCLUDE_DIR NAMES uninorm.h REQUIRED)
add_library(Unistring::Unistring UNKNOWN IMPORTED)
set_target_properties(Unistring::Unistring PROPERTIES IMPORTED_LOCATION ${UNISTRING_LIBRARY}
                                                      INTERFACE_INCLUDE_DIRECTORIES ${UNISTRING_INCLUDE_DIR})

memegrid_library(memegrid_runtime runtime)

memegrid_library(memegrid_platform platform)
memegrid_link(memegrid_platform memegrid_runtime PkgConfig::PCRE2 CURL::libcurl Unistring::Unistring
              OpenSSL::SSL OpenSSL::Crypto)

memegrid_library(memegrid_web web)
memegrid_link(memegrid_web memegrid_platform memegrid_runtime)

# Loopback servers the network tests start (scripted HTTP, HTTPS with a test CA, proxy).
file(GLOB test_support_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/support/*.cpp)
if(test_support_sources AND NOT MEMEGRID_FUZZ)
    add_library(memegrid_test_support STATIC ${test_support_sources})
    target_include_directories(memegrid_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(memegrid_test_support PUBLIC memegrid_runtime OpenSSL::SSL OpenSSL::Crypto Threads::Threads)
endif()

set(core_test_support "")
if(TARGET memegrid_test_support)
    set(core_test_support memegrid_test_support)
endif()
memegrid_tests(runtime_tests runtime memegrid_core memegrid_runtime)
memegrid_tests(platform_tests platform memegrid_core memegrid_platform ${core_test_support})
memegrid_tests(web_tests web memegrid_core memegrid_web ${core_test_support})

# List-page reading of the browsing code: pure text work, tested without windows.
memegrid_library(memegrid_browse_parsing browse/parsing)
memegrid_link(memegrid_browse_parsing memegrid_web memegrid_runtime)
memegrid_tests(browse_parsing_tests browse memegrid_core memegrid_browse_parsing)

# Benchmarks, run by hand (bench/).
if(TARGET memegrid_test_support)
    add_executable(bench_capped_body_memory bench/capped_body_memory.cpp)
    target_link_libraries(bench_capped_body_memory PRIVATE memegrid_web memegrid_test_support)
endif()
