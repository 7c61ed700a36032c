#include <cstdlib>

// Every target decodes text as the program does under a UTF-8 system locale,
// whatever the shell that starts it says.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    setenv("LC_ALL", "C.UTF-8", 1);
    return 0;
}
