#pragma once

// The version of both programs, the project's version in the build ("1.0").
extern const char* const kSkirmaVersion;
