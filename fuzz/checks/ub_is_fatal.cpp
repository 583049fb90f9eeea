// Built with the fuzz targets' flags: undefined behaviour must end the program, so that a
// fuzzer counts it as a crash instead of printing it and going on.
#include <climits>

int main(int argc, char**) {
    volatile int largest = INT_MAX;
    int sum = largest + argc; // overflows
    return sum == 0 ? 1 : 0;
}
