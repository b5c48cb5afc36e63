// Command-line helpers for balance documents: checking document files and dumping the derived tables.
#pragma once

#include <filesystem>
#include <ostream>
#include <vector>

// Each file is named after its remote key ("PlantDatabase.json", "EnemyDatabase.json", ...) and is checked
// as that document would be before it replaces the tables. Prints one "<file>: <reason>" line per problem
// (an unknown file name is one) and returns 1 when there is any, 0 when every file passes.
int CheckTableFiles(const std::vector<std::filesystem::path>& files, std::ostream& out);

// The tables derived from the built-in documents as CSV: each table's name on a line of its own, a header
// row, then one row per level, numbers in shortest round-trip form.
void DumpDerivedTables(std::ostream& out);
