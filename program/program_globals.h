// The program's state that lives for the whole run: created by the entry before the main
// window is loaded, freed once by the exit routine after the message loop has ended. Only
// the UI thread touches it.
#pragma once

#include "runtime/byte_set.h"
#include "runtime/text.h"
#include "runtime/text_list.h"

// The paging state of the latest-pictures and search panel.
struct SearchPanelState {
    TextList latest_list;  // the latest pictures (search mode 1)
    TextList search_list;  // keyword-search results (every other mode)
    int page = 0;
    int site_page = 0;
    int total = 0;
    int search_mode = 0;
    Text keyword_prefix;
    Text more_results_address;
};

// The paging state of the sets panel and of the templates panel.
struct PanelState {
    TextList picture_list;
    int page = 0;
    int site_page = 0;
    int total = 0;
    int first_load = 0;  // 1 not loaded yet, 2 loaded
};

struct ProgramGlobals {
    TextList temp_gif_files;  // temporary GIF files, deleted when the main window goes
    int temp_gif_counter = 0;
    double latest_version = 0;
    Text group_key;
    Text favourites_folder;
    Text share_path;
    SearchPanelState search_panel;
    PanelState sets_panel;
    PanelState templates_panel;
    ByteSet editor_opened_picture;  // the editor's picture as last opened, for reset
};

extern ProgramGlobals globals;

// Every global at its start value: empty lists, texts and byte sets, zero numbers.
void init_program_globals();
// Releases every text, list and byte set the globals hold.
void free_program_globals();
