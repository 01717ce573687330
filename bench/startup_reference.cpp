// The reference of the start-up benchmark: linked with everything the game links (so the loader
// maps and initialises the same libraries), it only prints one line.

#include <cstdio>

int main()
{
    std::puts("reference");
    return 0;
}
