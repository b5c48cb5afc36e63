// Parses the command line and starts the requested mode.
#include "app/cli.h"

int RunSproutwall(int, char**) { return 0; }
