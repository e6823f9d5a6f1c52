# Libraries and the program that need the window system (Qt 6 Widgets).
