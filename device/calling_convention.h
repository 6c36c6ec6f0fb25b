#pragma once

// The programmer library's calling convention: __stdcall on 32-bit Windows, where the vendor's
// DLL uses it, and the platform default everywhere else.
#if defined(_WIN32) && !defined(_WIN64)
#define ZEMBRA_CALL __stdcall
#else
#define ZEMBRA_CALL
#endif
