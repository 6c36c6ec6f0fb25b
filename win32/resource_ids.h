#pragma once

// Resource identifiers shared by the resource script and the program.
#define ZEMBRA_PROGRAM_ICON 1
