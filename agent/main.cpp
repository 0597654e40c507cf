/*
 * Hands the arguments to sentrelMain and returns its result as exit code.
 */
#include "SentrelMain.h"

int main(int argc, char **argv)
{
    return sentrelMain(argc, argv);
}
