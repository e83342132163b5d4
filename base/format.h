#pragma once

#include <string>

// A number formatted by the C library. The texts are as long as the value needs:
// "%.2f" of a huge mass runs to hundreds of digits.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
