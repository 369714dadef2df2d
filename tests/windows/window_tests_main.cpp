// The window tests' entry (test_entry.h).
#include "test_entry.h"

int main(int argc, char** argv) {
    return runWindowTests(argc, argv);
}
