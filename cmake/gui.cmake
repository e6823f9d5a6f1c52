# Libraries and the program that need the window system (Qt 6 Widgets).
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)

# Picture decoding of the run time (PNG, JPEG, GIF frames, BMP).
include(cmake/pictures.cmake OPTIONAL)

# The skinned controls.
include(cmake/kit.cmake OPTIONAL)

# The run time's windows, events and user-facing services; the window definitions; the
# program's own code and the executable.
include(cmake/windows.cmake OPTIONAL)

# The program's browsing, start-up and settings code on top of the windows.
include(cmake/program.cmake OPTIONAL)

# The picture benchmark's programs (bench/).
include(cmake/picture_bench.cmake OPTIONAL)
