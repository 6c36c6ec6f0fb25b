// Writes the control table as JSON to the file named by its one argument, for scripts that read
// the window's layout and button calls instead of keeping copies of them.

#include "tests/support/control_table_json.h"

#include <cstdio>
#include <fstream>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: control_table_writer OUTPUT.json\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << zembra::testing::controlTableJson();
    out.close();
    if (!out) {
        std::fprintf(stderr, "control_table_writer: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
