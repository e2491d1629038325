// Reads classic match reports (`backspin --headless --report json ...`, one
// JSON line per match) from a file or standard input and prints the mean
// score and the make rate by accuracy band.
//
//   backspin --headless --autoplay random --seed 7 --matches 200 --report json | make_rate
#include <fstream>
#include <iostream>
#include <string>

#include "game/data/MakeRate.h"

int main(int argc, char** argv) {
  MakeRate stats;
  std::ifstream file;
  if (argc > 1) {
    file.open(argv[1]);
    if (!file) {
      std::cerr << "make_rate: cannot read " << argv[1] << "\n";
      return 2;
    }
  }
  std::istream& in = argc > 1 ? static_cast<std::istream&>(file) : std::cin;
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line.front() == '{') stats.Add(line);
  if (stats.matches == 0) {
    std::cerr << "make_rate: no match reports read\n";
    return 1;
  }
  std::cout << stats.Table();
  return 0;
}
