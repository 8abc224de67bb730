// A GTKWave save file for a recording: it opens the VCD with every line shown in pin order, the
// eight data lines grouped under a bus that shows the byte in hex, and the gap wire last.
#pragma once

#include <string>

namespace record {

// The save file's text for the VCD at vcdPath (written into it as given: an absolute path
// opens from anywhere).
std::string GtkwSave(const std::string& vcdPath);

}  // namespace record
