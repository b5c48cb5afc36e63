// The command line of the game: windowed play, headless runs and developer tools.
#pragma once

int RunSproutwall(int argc, char** argv);
