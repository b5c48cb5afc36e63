// Where the game keeps its prefs and log when no --data-dir is given.
#pragma once

#include <filesystem>

// $XDG_DATA_HOME/sproutwall, else ~/.local/share/sproutwall, else ./sproutwall-data.
std::filesystem::path DefaultDataDir();
