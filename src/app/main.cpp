#include "src/app/program.h"

// The program reads no command-line arguments.
int main() { return zeppik::program_main(); }
