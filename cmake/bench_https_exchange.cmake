# The HTTPS exchange benchmark's driver (bench/https_exchange.sh runs it against curl).
add_executable(https_exchange bench/https_exchange.cpp)
target_link_libraries(https_exchange PRIVATE memegrid_web memegrid_platform memegrid_runtime)
