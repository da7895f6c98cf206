#include <cstdio>

int main(int argc, char **argv)
{
    std::fputs("usage: loopsmith-cli make -o OUT.gif [options] FILE...\n       loopsmith-cli effects\n", stderr);
    return 2;
}
