// The names of the program's three windows, as their definitions in forms/ are named.
#pragma once

#include <string_view>

inline constexpr std::string_view main_window = "main_window";
inline constexpr std::string_view update_window = "update_window";
inline constexpr std::string_view tip_window = "tip_window";
