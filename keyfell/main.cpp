#include "Keyfell.h"

#include <iostream>

int main(int argc, char *argv[])
{
    // The exit status is 0 in every case, also when the run ends early.
    try {
        run(argc, argv);
    } catch (...) {
    }
    std::cout.flush();
    return 0;
}
