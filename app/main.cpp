// Entry point of the game.
#include "app/cli.h"
#include "engine/heap.h"

int main(int argc, char** argv) {
  Heap::SetUp();
  return RunSproutwall(argc, argv);
}
