// The program that the process tests start: exits with the code given as its first argument
// ("kill" ends it by SIGKILL instead) and writes the remaining arguments, one a line, to the
// file named by its second argument.
#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <string_view>

int main(int argc, char** argv) {
    if (argc < 2) {
        return 100;
    }
    if (argc >= 3) {
        std::ofstream out(argv[2], std::ios::binary);
        for (int i = 3; i < argc; ++i) {
            out << argv[i] << '\n';
        }
    }
    if (std::string_view(argv[1]) == "kill") {
        ::raise(SIGKILL);
    }
    return std::atoi(argv[1]);
}
