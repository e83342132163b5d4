#pragma once

#include <cstdio>
#include <functional>
#include <string>

// Saves a file through write, which writes the whole content to the stream it is
// given and returns false when that failed. The content is written next to the target
// under another name and takes the target's place only once all of it has been
// written, so a failed save leaves the old file whole. False when the save failed;
// errno tells why.
bool SaveFile(const std::string& path, const std::function<bool(std::FILE*)>& write);
