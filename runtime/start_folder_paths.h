// Paths the user hands the program through its environment mean what they mean in the folder
// the program was started from, although the run time then moves into the program's own
// folder (run_directory) and reads them, has its libraries read them or starts programs that
// read them only later.
#pragma once

#include <string>
#include <vector>

// Makes the relative paths among these variables absolute against the current directory, in
// the environment itself, so that whatever reads them after a change of directory, and any
// program started from this one, finds the same files. Called before the directory changes.
//   SSL_CERT_FILE  the CA bundle trusted beside the system's, read at each TLS connection;
//   XCOMPOSEFILE   the compose table, read when the first key is typed;
//   XLOCALEDIR     the X locale folders (a list separated by ':'), read with it;
//   XAUTHORITY     the X authority file, read by the programs the desktop services start
//                  (a browser, a file manager), which start in the program's folder.
// An unset or empty variable, and an empty entry of a list, stay as they are.
void make_start_folder_paths_absolute();

// The command line with the relative file named by the toolkit's -stylesheet option (also
// spelt --stylesheet, and with "=" before the file) made absolute against the current
// directory: the toolkit reads that file only after the directory has changed. Every other
// argument stays as it is.
std::vector<std::string> start_folder_arguments(int argc, char** argv);
