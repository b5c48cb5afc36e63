// Entry point of the game.
#include "app/cli.h"

int main(int argc, char** argv) {
  return RunSproutwall(argc, argv);
}
