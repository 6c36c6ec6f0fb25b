#pragma once

// Marks a function as one of a library's exported entry points; everything else a library of
// entry points holds stays hidden (see cmake/entry_point_library.cmake).
#ifdef _WIN32
#define ZEMBRA_EXPORT __declspec(dllexport)
#else
#define ZEMBRA_EXPORT __attribute__((visibility("default")))
#endif
