/*
 * Runs the reference script in a child with its standard output sent to a log, then parses the
 * filter time and triangle count back out of that log. It also writes the raw id files that the
 * script reads.
 */
#include "ReferenceMesher.h"

#include <fstream>
#include <iostream>

bool runReferenceMesher(const std::string& kind, const std::string& rawPath, uint32_t side,
                        uint32_t labels, const std::string& logPath, ReferenceMeshRun& run) {
  const std::string size = std::to_string(side);
  run = ReferenceMeshRun{};
  run.process = runChild(
      {PYTHON_PATH, REFERENCE_SCRIPT, kind, rawPath, size, size, size, "1", std::to_string(labels)},
      logPath);
  // The script prints "seconds <filter time> triangles <count>".
  std::string word;
  // A missing or malformed log leaves filterSeconds at 0, which the next test reports as a failure
  // even if the exit status was 0.
  std::ifstream(logPath) >> word >> run.filterSeconds >> word >> run.triangles;
  if (run.process.status != 0 || run.filterSeconds <= 0.0) {
    std::cout << "The VTK reference failed (see " << logPath << ")\n";
    return false;
  }
  return true;
}

bool writeRawIds(const std::string& path, const int32_t* ids, size_t count) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(ids), std::streamsize(count * sizeof(int32_t)));
  return bool(out);
}
