// kassiopa-make-media: writes the installation media from a manifest, one file a line
// with tab-separated fields
//
//   <source path> <name> <"%" for a data file, else "-"> <sub-folder or "-"> <"szdd"|"plain">
//
//   kassiopa-make-media --manifest FILE --output DIR --target DIR --main NAME
//                       --title TEXT [--capacity BYTES] [--extra FILE]...

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "install/setup/media_builder.h"

namespace {

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, '\t')) fields.push_back(field);
  return fields;
}

}  // namespace

int main(int argc, char** argv) {
  setup::MediaLayout layout;
  std::string manifest;
  std::string output;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const std::string value = argv[i + 1];
    if (option == "--manifest") {
      manifest = value;
    } else if (option == "--output") {
      output = value;
    } else if (option == "--target") {
      layout.target = value;
    } else if (option == "--main") {
      layout.mainProgram = value;
    } else if (option == "--title") {
      layout.title = value;
    } else if (option == "--capacity") {
      layout.capacity = std::strtoull(value.c_str(), nullptr, 10);
    } else if (option == "--extra") {
      layout.firstDiskExtras.emplace_back(value);
    } else {
      std::cerr << "kassiopa-make-media: unknown option " << option << "\n";
      return 2;
    }
  }
  if (manifest.empty() || output.empty() || layout.capacity == 0) {
    std::cerr << "kassiopa-make-media: --manifest and --output are needed\n";
    return 2;
  }
  std::ifstream in(manifest);
  std::vector<setup::MediaFile> files;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    const std::vector<std::string> fields = Split(line);
    if (fields.size() != 5) {
      std::cerr << "kassiopa-make-media: bad manifest line: " << line << "\n";
      return 2;
    }
    setup::MediaFile file;
    file.source = fields[0];
    file.name = fields[1];
    file.dataFile = fields[2] == "%";
    file.subFolder = fields[3] == "-" ? std::string() : fields[3];
    file.compress = fields[4] == "szdd";
    files.push_back(std::move(file));
  }
  const setup::MediaResult result = setup::BuildMedia(layout, files, output);
  if (!result.ok) {
    std::cerr << "kassiopa-make-media: " << result.error << "\n";
    return 1;
  }
  for (const std::string& name : result.oversize) {
    std::cerr << "kassiopa-make-media: warning: " << name
              << " is larger than one disk and has a disk of its own\n";
  }
  std::cout << "kassiopa-make-media: " << result.disks << " disks in " << output << "\n";
  return 0;
}
