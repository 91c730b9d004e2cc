// The program the control bar's tests start: writes each argument it received (after the program)
// to the file $ZB_ARGV_FILE, one a line as "<length>:<bytes>", so that the test sees exactly what
// arrived.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const char* path = std::getenv("ZB_ARGV_FILE");
    if (path == nullptr) {
        return 2;
    }
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr) {
        return 3;
    }
    for (int i = 1; i < argc; ++i) {
        std::fprintf(out, "%zu:%s\n", std::strlen(argv[i]), argv[i]);
    }
    std::fclose(out);
    return 7;
}
