#include <iostream>

#include "PatternExtraction.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cout << "This program needs 3 arguments:\n"
              << "  1) The input directory where all the Bcf files were extracted.\n"
              << "  2) The output directory where you want all the patterns created\n"
              << "  3) The output file to generate the Index Results" << std::endl;
    return 1;
  }
  const std::string inputDirectory = argv[1];
  Pattrex::FrameDescription description;
  if (Pattrex::checkFileParameters(inputDirectory, argv[2], argv[3]) < 0 ||
      Pattrex::readFrameDescription(inputDirectory, description) < 0 ||
      Pattrex::convertIndexingResults(inputDirectory, argv[3], description) < 0 ||
      Pattrex::extractPatternImages(inputDirectory, argv[2], argv[3], description) < 0) {
    return 1;
  }
  return 0;
}
