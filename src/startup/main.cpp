/*
 * Program entry: hands the arguments to runZevo and returns its exit code.
 */
#include "Startup.h"

int main(int argc, char* argv[])
{
    return runZevo(argc, argv);
}
